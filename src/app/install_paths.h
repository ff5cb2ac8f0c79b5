#pragma once
// Where the program finds its assets: beside itself (a build folder, or a copy of one), else
// in the share folder of the tree it is installed in. Nothing of the source folder is used.
#include <string>
#include <vector>

/// The folder of the running program (symbolic links resolved); empty when unknown.
std::string ExecutableDir();

/// The folders tried for the assets of a program in `exeDir`, in order: "<exeDir>/assets",
/// then "<exeDir>/<dataFromBin>" (the installed share folder, "../share/cricket").
std::vector<std::string> AssetCandidates(const std::string& exeDir, const std::string& dataFromBin);

/// The first candidate that holds the game's build list (scenes/build.json); empty when none.
std::string FindAssets(const std::vector<std::string>& candidates);

/// Points Application at the assets, unless CRICKET_ASSETS names them. False, with the folders
/// looked in in `error`, when there are none.
bool LocateAssets(std::string* error);
