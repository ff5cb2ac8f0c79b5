/*
 * Routes callers to the SDK in use and supplies a local and a scripted implementation. The local
 * one stores the callbacks in Init and completes from a per-frame Poll; the scripted one completes
 * only when told to.
 */
#include "platform/services/social.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"

namespace {

// Never destroyed: its frame hook must not outlive the engine's tables at exit.
LocalSocialSdk& LocalSdk() {
  static LocalSocialSdk* sdk = new LocalSocialSdk();
  return *sdk;
}
ISocialSdk* currentSdk = nullptr;

}  // namespace

ISocialSdk& SocialSdk::Get() { return currentSdk ? *currentSdk : LocalSdk(); }
void SocialSdk::Set(ISocialSdk* sdk) { currentSdk = sdk; }

VLM_ON_RESET({
  currentSdk = nullptr;
  LocalSdk().ResetState();
});

LocalSocialSdk::LocalSocialSdk() {
  hook_ = Engine::AddFrameHook(FramePass::SocialPoll, [this] { Poll(); });
}

LocalSocialSdk::~LocalSocialSdk() { Engine::RemoveFrameHook(hook_); }

void LocalSocialSdk::Init(InitDelegate onInitComplete, HideDelegate onHideUnity) {
  pendingInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHideUnity);
  initPending_ = true;
  initFrame_ = Time::frameCount;
}

void LocalSocialSdk::ActivateApp() {
  ++activations_;
  Log::Info("Social SDK: app activated");
}

// The frame hook stays registered, so the same object can serve another Init afterwards.
void LocalSocialSdk::ResetState() {
  pendingInit_ = nullptr;
  onHide_ = nullptr;
  initPending_ = false;
  initialized_ = false;
  activations_ = 0;
}

void LocalSocialSdk::Poll() {
  // Never inside the frame of the request: callers finish their own set-up first.
  if (!initPending_ || Time::frameCount <= initFrame_) return;
  initPending_ = false;
  initialized_ = true;
  // The callback is moved out and the state updated before the call, so it may call Init again
  // without its new request being wiped.
  auto fn = std::move(pendingInit_);
  pendingInit_ = nullptr;
  try {
    if (fn) fn();
  } catch (const std::exception& e) {
    Log::Error(std::string("Exception in social SDK callback: ") + e.what());
  }
}

void ScriptedSocialSdk::Init(InitDelegate onInitComplete, HideDelegate onHideUnity) {
  calls.push_back("Init");
  onInit_ = std::move(onInitComplete);
  onHide_ = std::move(onHideUnity);
}

// The callback stays stored, so calling this twice without a new Init runs it twice.
void ScriptedSocialSdk::CompleteInit() {
  initialized_ = true;
  if (onInit_) onInit_();
}

void ScriptedSocialSdk::RaiseHide(bool hidden) {
  if (onHide_) onHide_(hidden);
}
