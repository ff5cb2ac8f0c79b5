#pragma once
// The game controllers of the SDL backend: opened as they are plugged in (and those present at
// start-up), closed as they are pulled out, their buttons and left stick fed into Input.
// Internal to the SDL backend.
#include <memory>

union SDL_Event;

class SdlGamepads {
 public:
  SdlGamepads();
  ~SdlGamepads();
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;

  /// Starts SDL's controller subsystem; false (with a warning logged) when it cannot start,
  /// and the game plays on without controllers.
  bool Start();
  /// Takes the controller events; false for any other event.
  bool Handle(const SDL_Event& e);

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};
