#include "grid/TovLineUVAni.h"

#include "platform/Engine.h"

void TovLineUVAni::FixedUpdate() { Step(static_cast<float>(engine().time().deltaTime())); }

void TovLineUVAni::Step(float elapsedSeconds) {
    offsetX -= elapsedSeconds;
    const platform::Vector2 offset{offsetX * unitPerSec, 0};
    if (MaterialForAni) MaterialForAni->mainTextureOffset = offset;
    for (auto& line : LinesForAni)
        if (line) line->textureOffset = offset;
    if (offsetX < -1) offsetX += 1;  // the offset just applied stays as it is
}
