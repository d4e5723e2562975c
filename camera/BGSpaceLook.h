#pragma once
// The look of the background plane: a soft dusk gradient with a glow where
// the board sits and a few faint out-of-focus lights, painted in code.
#include <memory>

#include "platform/Mesh.h"

// Shared, built once: 16:9 so the soft lights stay round on wide screens.
std::shared_ptr<platform::Texture> BGSpaceTexture();
// Unlit, so the scene's light never tints it.
std::shared_ptr<platform::Material> BGSpaceMaterial();
// The gradient's middle tone: the camera clears to it, so the views without
// the plane share its mood.
platform::Color BGSpaceClearColor();
