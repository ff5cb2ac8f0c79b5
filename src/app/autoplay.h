#pragma once
// --autoplay: plays the match scene headless with a bot and prints what happened.
struct Options;

/// Returns the process exit code.
int RunAutoplay(const Options& o);
