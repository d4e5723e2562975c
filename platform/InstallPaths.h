#pragma once
// Where the desktop game finds what it ships with and keeps what the player
// makes. A build tree has the data folder beside the executable; an installed
// game (the Debian package puts the program in /usr/games) finds it at
// ../share/games/bloomlight from its own folder, so an unpacked package runs
// from anywhere too. The player's files go under the XDG base folders.
#include <filesystem>

namespace platform {

struct InstallPaths {
    std::filesystem::path data;  // holds StreamingAssets
    bool installed = false;      // found in the installed layout, not beside the program
};

// The data beside `executableFolder` when there is one, else the installed
// layout's when that exists, else the (missing) folder beside the program.
InstallPaths LocateInstall(const std::filesystem::path& executableFolder);

// $XDG_DATA_HOME/bloomlight, or ~/.local/share/bloomlight.
std::filesystem::path UserDataFolder();

}  // namespace platform
