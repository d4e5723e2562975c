#include "camera/TovBGSpace.h"

#include "camera/ScreenRatio.h"
#include "platform/Engine.h"

void TovBGSpace::SetRatio(float orthographicSize) {
    const float height = 2 * orthographicSize;
    transform().localScale = {height * ScreenRatio(engine().screen()), height, 1};
}
