#pragma once
// Game time. `time` and `deltaTime` are scaled by `timeScale`; the unscaled values keep running
// while the game is paused (timeScale 0). Set by the engine at the start of each frame.
struct Time {
  static float deltaTime;  // scaled seconds of this frame (fixedDeltaTime in FixedUpdate)
  static float unscaledDeltaTime;
  static float time;  // scaled seconds since start
  static float unscaledTime;
  static float realtimeSinceStartup;  // unscaled seconds since start, as stepped by the engine
  static float timeScale;
  static float fixedDeltaTime;  // 0.02 s
  static float fixedTime;
  static float maximumDeltaTime;  // a frame never advances scaled time by more than this
  static float timeSinceLevelLoad;
  static int frameCount;
  static bool inFixedTimeStep;
  // Exact accumulators used by waits.
  static double timeAsDouble;
  static double unscaledTimeAsDouble;
  static double levelLoadTime;
  static void Reset();
};
