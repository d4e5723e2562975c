#pragma once
// The names scenes are registered and loaded by. The logo scene is the first
// scene of a build and is never loaded by name from the game; it is
// registered under its own name so the program can start with it.
namespace scenes {
inline constexpr const char* kLogoScene = "LogoScene";
inline constexpr const char* kTitleScene = "TitleScene";
inline constexpr const char* kMainScene = "MainScene";
inline constexpr const char* kEndingScene = "EndingScene";
}  // namespace scenes
