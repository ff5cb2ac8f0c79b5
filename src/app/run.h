#pragma once
// One run of the program after the command line is read: the back end from the table, the
// first scene, the frame loop, the picture.
struct Options;

/// Returns the process exit code: 2 when no back end can do what the options ask.
int RunApp(const Options& o);
