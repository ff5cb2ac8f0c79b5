#pragma once
// One run of the program after the command line is read: the back end from the table, the
// first scene, the frame loop, the picture.
#include <string>

struct Options;

/// Returns the process exit code: 2 when no back end can do what the options ask.
int RunApp(const Options& o);

/// The script that tells the web page a scene has loaded: a "cricket:scene" event on the
/// document whose detail is the scene's name.
std::string SceneEventScript(const std::string& scene);
