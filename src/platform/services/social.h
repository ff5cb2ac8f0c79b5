#pragma once
// The social SDK layer: initialisation with two callbacks and the app-activation report.
// Callbacks run on the main thread.
#include <functional>
#include <string>
#include <vector>

/// The social SDK.
class ISocialSdk {
 public:
  using InitDelegate = std::function<void()>;
  /// Called with true when the SDK covers the game, false when it gives the screen back.
  using HideDelegate = std::function<void(bool)>;

  virtual ~ISocialSdk() = default;
  virtual void Init(InitDelegate onInitComplete, HideDelegate onHideUnity) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void ActivateApp() = 0;
};

/// The SDK in use: the local one unless a test or the platform sets another.
struct SocialSdk {
  static ISocialSdk& Get();
  /// nullptr restores the local implementation. The caller keeps ownership.
  static void Set(ISocialSdk* sdk);
};

/// Local stand-in: initialisation completes at the next frame (polled by a frame hook);
/// activation is only counted and logged.
class LocalSocialSdk : public ISocialSdk {
 public:
  LocalSocialSdk();
  ~LocalSocialSdk() override;
  void Init(InitDelegate onInitComplete, HideDelegate onHideUnity) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override;
  int activations() const { return activations_; }
  void ResetState();
  void Poll();

 private:
  InitDelegate pendingInit_;
  HideDelegate onHide_;
  bool initPending_ = false;
  bool initialized_ = false;
  int activations_ = 0;
  int initFrame_ = 0;
  int hook_ = 0;
};

/// Scripted SDK for tests: records calls; the test completes initialisation and raises the
/// hide callback when it chooses.
class ScriptedSocialSdk : public ISocialSdk {
 public:
  std::vector<std::string> calls;
  void Init(InitDelegate onInitComplete, HideDelegate onHideUnity) override;
  bool IsInitialized() const override { return initialized_; }
  void ActivateApp() override { calls.push_back("ActivateApp"); }
  /// Marks the SDK initialised and calls the init callback.
  void CompleteInit();
  void RaiseHide(bool hidden);

 private:
  InitDelegate onInit_;
  HideDelegate onHide_;
  bool initialized_ = false;
};
