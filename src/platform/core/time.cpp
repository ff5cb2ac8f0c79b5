/*
 * Defines the shared clock values with their starting settings and puts them back on Reset;
 * advancing them is left to the code that steps frames.
 */
#include "platform/core/time.h"

float Time::deltaTime = 0;
float Time::unscaledDeltaTime = 0;
float Time::time = 0;
float Time::unscaledTime = 0;
float Time::realtimeSinceStartup = 0;
float Time::timeScale = 1;
float Time::fixedDeltaTime = 0.02f;
float Time::fixedTime = 0;
float Time::maximumDeltaTime = 1.0f / 3.0f;
float Time::timeSinceLevelLoad = 0;
int Time::frameCount = 0;
bool Time::inFixedTimeStep = false;
double Time::timeAsDouble = 0;
double Time::unscaledTimeAsDouble = 0;
double Time::levelLoadTime = 0;

// Repeats the initial values above, so a changed default must be changed in both places.
void Time::Reset() {
  deltaTime = unscaledDeltaTime = time = unscaledTime = realtimeSinceStartup = 0;
  timeScale = 1;
  fixedDeltaTime = 0.02f;
  fixedTime = 0;
  maximumDeltaTime = 1.0f / 3.0f;
  timeSinceLevelLoad = 0;
  frameCount = 0;
  inFixedTimeStep = false;
  timeAsDouble = unscaledTimeAsDouble = levelLoadTime = 0;
}
