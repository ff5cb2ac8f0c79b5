#pragma once
// The one frame loop of the program, whatever the back end: it steps the engine, paces the
// frames by a policy chosen from the command line and the back end, and takes the picture of
// the last frame when asked.
#include <functional>

#include "platform/services/image_codec.h"

class AppBackend;
struct Options;

struct FramePacing {
  /// Frame time: measured between frames (clamped to [minDt, maxDt]) instead of `dt`.
  bool measured = false;
  float dt = 1.0f / 60.0f;
  float minDt = 0.001f, maxDt = 0.1f;
  /// Frames per second to keep by waiting after each frame; 0 runs flat out.
  float framesPerSecond = 0;
};

/// Interactive play in a window: real frame times, so a stall does not jump the game, paced
/// by vsync else by Application::targetFrameRate. A bot in a window plays at real speed with
/// the fixed --dt its plans use. Pictures and everything off-screen use the fixed --dt flat
/// out, so that the same frames give the same picture.
FramePacing PacingFor(const Options& o, const AppBackend& backend);

struct FrameLoop {
  FramePacing pacing;
  int frames = -1;           ///< frames to run; -1: until quit or done
  bool captureLast = false;  ///< take the picture of the last of `frames`
  std::function<bool()> done;

  /// Runs until the frame count, a quit request, a quit signal or `done`; returns the frames run.
  /// With captureLast the picture is left in `picture` (empty when it could not be taken).
  /// In a web page the browser runs the frames, one per animation frame: Run hands them over
  /// and does not return (the loop and the backend must outlive the program's main).
  int Run(AppBackend& backend);
  Bitmap picture;

  /// One frame, unless the loop is over; false when it is. `wait` keeps the pacing's rate.
  bool Frame(AppBackend& backend, bool wait);

 private:
  int count_ = 0;
  double last_ = 0;
};
