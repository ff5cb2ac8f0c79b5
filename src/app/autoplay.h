#pragma once
// --autoplay: the bot plays the match scene on the chosen back end and the batting cards are
// printed.
class AppBackend;
struct FrameLoop;
struct Options;

/// Plays with `loop` (its frame count and picture settings already chosen); returns the
/// process exit code of the play alone: 1 unless the bot played to its end (the scene did not
/// load, no match was played, the frames ran out first).
int RunAutoplay(const Options& o, AppBackend& backend, FrameLoop& loop);
