#pragma once
// Test helpers of the app's tests: an environment variable set for a scope, and a back end
// that records what the frame loop asks of it.
#include <cstdlib>
#include <optional>
#include <string>
#include <vector>

#include "app/backends.h"
#include "platform/core/time.h"

// Sets (or unsets, with nullptr) an environment variable for the life of the object.
class EnvVar {
 public:
  EnvVar(const char* name, const char* value) : name_(name) {
    if (const char* old = std::getenv(name)) old_ = std::string(old);
    if (value)
      setenv(name, value, 1);
    else
      unsetenv(name);
  }
  ~EnvVar() {
    if (old_)
      setenv(name_, old_->c_str(), 1);
    else
      unsetenv(name_);
  }

 private:
  const char* name_;
  std::optional<std::string> old_;
};

class FakeBackend : public AppBackend {
 public:
  FakeBackend(bool windowed, bool vsync) : windowed_(windowed), vsync_(vsync) {}
  Backend& engine() override { return backend_; }
  const char* name() const override { return "fake"; }
  bool windowed() const override { return windowed_; }
  bool vsync() const override { return vsync_; }
  bool CanCapture() const override { return true; }
  void CaptureNextFrame(bool on) override {
    if (on) captureFrames.push_back(Time::frameCount + 1);
  }
  Bitmap TakeCapture() override {
    Bitmap b;
    b.width = b.height = 1;
    b.rgba = {1, 2, 3, 4};
    return b;
  }
  std::vector<int> captureFrames;

 private:
  Backend backend_;
  bool windowed_, vsync_;
};
