#pragma once
// content/: the game's templates, scenes, textures and sounds, all built in
// code.
// May include: platform/, units/, grid/, rules/, camera/, stagedata/,
// progress/, services/, input/, ui/, editor/, app/.
// To add a template:
// write its builder here and register it in RegisterContent().
//
// Textures: procedural images for the looks.
#include <memory>

#include "platform/Mesh.h"

namespace content {

// One board cell: a soft tile with a darker rim, meant to repeat per cell.
std::shared_ptr<platform::Texture> CellTexture();
// Thin cell borders on a clear background (the editor's grid overlay).
std::shared_ptr<platform::Texture> GridLineTexture();
// A rounded square, white inside and transparent outside (tiles, markers).
std::shared_ptr<platform::Texture> RoundedSquareTexture();
// A square frame with a glow, transparent in the middle (cursor marker).
std::shared_ptr<platform::Texture> FrameTexture();

}  // namespace content
