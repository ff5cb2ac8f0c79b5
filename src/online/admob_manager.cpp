/*
 * Requests banner, interstitial and rewarded-video adverts from the SDK and reacts to their
 * events. Start claims the single instance, hands the placeholder its texts, initialises the SDK
 * and then requests each kind whose switch is on. Every request follows one path: get the ad
 * object, attach handlers through Bind, call LoadAd. A banner is shown as soon as it loads, while
 * the other two wait for a show call that first checks IsLoaded. Closing an interstitial or a
 * rewarded video requests the next one, and a failed load is only logged.
 */
#include "online/admob_manager.h"

#include <exception>

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/reflect/reflect.h"
#include "platform/services/local_ad_sdk.h"

Ref<AdmobManager> AdmobManager::instance;

// Start tests this reference, so clearing it lets the first component of the next run take the
// role.
VLM_ON_RESET({ AdmobManager::instance = nullptr; });

// ShowInterstitial passes "ShowAdmobInterstitialDelay" to Invoke as a string, so that entry, the
// string and the method must be renamed together.
VLM_REGISTER(AdmobManager, MonoBehaviour)
    .Field("AndroidAppid", &AdmobManager::AndroidAppid)
    .Field("AndroidBanner", &AdmobManager::AndroidBanner)
    .Field("AndroidInterstitial", &AdmobManager::AndroidInterstitial)
    .Field("AndroidRewardBased", &AdmobManager::AndroidRewardBased)
    .Field("iOSAppid", &AdmobManager::iOSAppid)
    .Field("iOSBanner", &AdmobManager::iOSBanner)
    .Field("iOSInterstitial", &AdmobManager::iOSInterstitial)
    .Field("iOSRewardBased", &AdmobManager::iOSRewardBased)
    .Field("isInterstitial", &AdmobManager::isInterstitial)
    .Field("isBanner", &AdmobManager::isBanner)
    .Field("isRewardedVideo", &AdmobManager::isRewardedVideo)
    .Field("advertTitle", &AdmobManager::advertTitle)
    .Field("advertCountdown", &AdmobManager::advertCountdown)
    .Method("ShowAdmobInterstitialDelay", &AdmobManager::ShowAdmobInterstitialDelay)
    .Method("showGameOverInterstitial", &AdmobManager::showGameOverInterstitial)
    .Method("ShowInterstitial", &AdmobManager::ShowInterstitial)
    .Method("showBannerAd", &AdmobManager::showBannerAd)
    .Method("hideBannerAd", &AdmobManager::hideBannerAd)
    .Method("ShowRewardBasedVideo", &AdmobManager::ShowRewardBasedVideo)
    .Method("initRewardBasedVideo", &AdmobManager::initRewardBasedVideo)
    .Method("GiveInterstitial", &AdmobManager::GiveInterstitial);

namespace {

// SDK events may outlive the component: a handler reaches it only while it is alive.
template <class... A>
std::function<void(A...)> Bind(AdmobManager* self, void (AdmobManager::*fn)(A...)) {
  // The parameter types are deduced from the handler, so a `const std::string&` message arrives as
  // a reference and must be copied if it is to be kept after the call.
  Ref<AdmobManager> ref(self);
  return [ref, fn](A... a) {
    if (AdmobManager* m = ref.get()) (m->*fn)(a...);
  };
}

}  // namespace

void AdmobManager::Start() {
  if (instance) {
    // A later scene's copy: the first one keeps the SDK.
    Object::Destroy(this);
    // Destroying the component does not end this method: without the return, the copy would
    // overwrite `instance` and request adverts of its own.
    return;
  }
  instance = this;
  Object::DontDestroyOnLoad(gameObject());
  // Done before the first request, so a placeholder made from here on finds its texts.
  ShowTextsInAdverts();
  initAdmobSDK();
  if (isInterstitial) RequestInterstitial();
  if (isBanner) RequestBanner();
  if (isRewardedVideo) {
    initRewardBasedVideo();
    RequestRewardedVideo();
  }
}

void AdmobManager::ShowTextsInAdverts() {
  Ref<AdmobManager> self(this);
  // Empty (so English) once this component is gone or while its texts are not set.
  AdPlaceholder::title = [self]() -> std::string {
    // The text is looked up at each call, not captured here, so it follows later changes to the
    // Translatable.
    AdmobManager* m = self.get();
    return m && m->advertTitle.translator ? m->advertTitle.ToString() : std::string();
  };
  AdPlaceholder::countdownText = [self](int seconds) -> std::string {
    AdmobManager* m = self.get();
    // With 5 seconds left, "5" is the argument that fills {0}. The translator is tested first
    // because both lambdas can be called before the texts are set.
    return m && m->advertCountdown.translator
               ? m->advertCountdown.WithArgs({std::to_string(seconds)})
               : std::string();
  };
}

void AdmobManager::initAdmobSDK() { AdSdk::Get().Initialize(AndroidAppid); }

// All three ad kinds load with this default request, so an option set here would reach each of
// them.
AdRequest AdmobManager::createAdRequest() const { return AdRequest{}; }

void AdmobManager::RequestInterstitial() {
  interstitial = AdSdk::Get().CreateInterstitial(AndroidInterstitial);
  // Handlers are attached before LoadAd, so an event raised during the load, even from inside that
  // call, is not missed.
  interstitial->onAdLoaded.Subscribe(Bind(this, &AdmobManager::HandleInterstitialLoaded));
  interstitial->onAdFailedToLoad.Subscribe(
      Bind(this, &AdmobManager::HandleInterstitialFailedToLoad));
  interstitial->onAdOpening.Subscribe(Bind(this, &AdmobManager::HandleInterstitialOpened));
  interstitial->onAdClosed.Subscribe(Bind(this, &AdmobManager::HandleInterstitialClosed));
  interstitial->onAdLeavingApplication.Subscribe(
      Bind(this, &AdmobManager::HandleInterstitialLeftApplication));
  interstitial->LoadAd(createAdRequest());
}

void AdmobManager::RequestBanner() {
  bannerView = AdSdk::Get().CreateBanner(AndroidBanner, AdSize::SmartBanner, AdPosition::Bottom);
  bannerView->onAdLoaded.Subscribe(Bind(this, &AdmobManager::HandleAdLoaded));
  bannerView->onAdFailedToLoad.Subscribe(Bind(this, &AdmobManager::HandleAdFailedToLoad));
  bannerView->onAdOpening.Subscribe(Bind(this, &AdmobManager::HandleAdOpened));
  bannerView->onAdClosed.Subscribe(Bind(this, &AdmobManager::HandleAdClosed));
  bannerView->onAdLeavingApplication.Subscribe(Bind(this, &AdmobManager::HandleAdLeftApplication));
  bannerView->LoadAd(createAdRequest());
}

void AdmobManager::RequestRewardedVideo() {
  // Goes to the SDK's shared object directly, so it does not depend on `rewardBasedVideo` being
  // set; the events reach this class only after initRewardBasedVideo.
  AdSdk::Get().RewardBasedVideo()->LoadAd(createAdRequest(), AndroidRewardBased);
}

void AdmobManager::initRewardBasedVideo() {
  // This object is not replaced by a request as an interstitial is. The handlers are therefore
  // attached here and not in RequestRewardedVideo, which runs again after every close and would
  // add another set each time.
  rewardBasedVideo = AdSdk::Get().RewardBasedVideo();
  rewardBasedVideo->onAdLoaded.Subscribe(Bind(this, &AdmobManager::HandleRewardBasedVideoLoaded));
  rewardBasedVideo->onAdFailedToLoad.Subscribe(
      Bind(this, &AdmobManager::HandleRewardBasedVideoFailedToLoad));
  rewardBasedVideo->onAdOpening.Subscribe(Bind(this, &AdmobManager::HandleRewardBasedVideoOpened));
  rewardBasedVideo->onAdStarted.Subscribe(Bind(this, &AdmobManager::HandleRewardBasedVideoStarted));
  rewardBasedVideo->onAdRewarded.Subscribe(
      Bind(this, &AdmobManager::HandleRewardBasedVideoRewarded));
  rewardBasedVideo->onAdClosed.Subscribe(Bind(this, &AdmobManager::HandleRewardBasedVideoClosed));
  rewardBasedVideo->onAdLeavingApplication.Subscribe(
      Bind(this, &AdmobManager::HandleRewardBasedVideoLeftApplication));
  RequestRewardedVideo();
}

void AdmobManager::ShowAdmobInterstitialDelay() {
  if (IsAdmobInterstitialLoaded()) {
    Log::Info("call inter ");
    interstitial->Show();
  } else {
    // Reached when nothing was requested, when the load failed and when it is still under way. It
    // is also how a failed load gets another try, since the failure handler requests nothing.
    RequestInterstitial();
  }
}

void AdmobManager::showGameOverInterstitial() { ShowAdmobInterstitialDelay(); }

// Whether an advert is loaded is tested when the delay ends, so one that finishes loading within
// the 1.5 s is still shown.
void AdmobManager::ShowInterstitial() { Invoke("ShowAdmobInterstitialDelay", 1.5f); }

void AdmobManager::showBannerAd() {
  // Only RequestBanner sets `bannerView`, and Start calls it only with `isBanner` on; with the
  // switch off, both showing and hiding throw.
  if (!bannerView) throw NullReferenceError(name + ": no banner has been requested");
  bannerView->Show();
}

void AdmobManager::hideBannerAd() {
  if (!bannerView) throw NullReferenceError(name + ": no banner has been requested");
  bannerView->Hide();
}

void AdmobManager::ShowRewardBasedVideo() {
  if (IsAdmobRewardedVideoLoaded()) {
    rewardBasedVideo->Show();
  } else {
    // Nothing is shown later by itself: the caller has to ask again once the video has loaded.
    RequestRewardedVideo();
    Log::Info("Reward based video ad is not ready yet.");
  }
}

bool AdmobManager::IsAdmobInterstitialLoaded() const {
  return interstitial && interstitial->IsLoaded();
}

bool AdmobManager::IsAdmobRewardedVideoLoaded() const {
  return rewardBasedVideo && rewardBasedVideo->IsLoaded();
}

void AdmobManager::GiveInterstitial() {
  try {
    // The whole request runs inside the try, so a std::exception from creating the ad, subscribing
    // or loading ends here.
    instance->RequestInterstitial();
  } catch (const std::exception&) {
    // An advert is never worth failing the caller for.
  }
}

void AdmobManager::HandleAdLoaded() {
  // `bannerView` is already set here, because RequestBanner assigns it before subscribing this
  // handler.
  bannerView->Show();
  Log::Error("Tavrin Banner ad loaded");
}

void AdmobManager::HandleAdFailedToLoad(const std::string& message) {
  Log::Info("HandleFailedToReceiveAd event received with message: " + message);
  Log::Error("Tavrin Banner ad FAILED to load");
}

void AdmobManager::HandleAdOpened() { Log::Info("HandleAdOpened event received"); }
void AdmobManager::HandleAdClosed() { Log::Info("HandleAdClosed event received"); }
void AdmobManager::HandleAdLeftApplication() {
  Log::Info("HandleAdLeftApplication event received");
}

void AdmobManager::HandleInterstitialLoaded() {
  Log::Info("HandleInterstitialLoaded event received.");
  Log::Error("Tavrin INTER ad loaded");
}

void AdmobManager::HandleInterstitialFailedToLoad(const std::string& message) {
  // Requesting again from here could loop without pause while loads keep failing, for example with
  // no network.
  Log::Error("Tavrin INTER ad FAILED to load");
  Log::Info("HandleInterstitialFailedToLoad event received with message: " + message);
}

void AdmobManager::HandleInterstitialOpened() {
  Log::Info("HandleInterstitialOpened event received");
}

void AdmobManager::HandleInterstitialClosed() {
  // An interstitial can be shown once, so the next is loaded now to be ready when the game asks.
  RequestInterstitial();
  Log::Info("HandleInterstitialClosed event received");
}

void AdmobManager::HandleInterstitialLeftApplication() {
  Log::Info("HandleInterstitialLeftApplication event received");
}

void AdmobManager::HandleRewardBasedVideoLoaded() {
  Log::Info("HandleRewardBasedVideoLoaded event received");
}

void AdmobManager::HandleRewardBasedVideoFailedToLoad(const std::string& message) {
  Log::Info("HandleRewardBasedVideoFailedToLoad event received with message: " + message);
}

void AdmobManager::HandleRewardBasedVideoOpened() {
  Log::Info("HandleRewardBasedVideoOpened event received");
}

void AdmobManager::HandleRewardBasedVideoStarted() {
  Log::Info("HandleRewardBasedVideoStarted event received");
}

void AdmobManager::HandleRewardBasedVideoRewarded(const AdReward&) {
  // The game grants no reward.
}

void AdmobManager::HandleRewardBasedVideoClosed() {
  Log::Info("HandleRewardBasedVideoClosed event received");
  // The shared object loads its next video with the handlers from initRewardBasedVideo still
  // attached.
  RequestRewardedVideo();
}

void AdmobManager::HandleRewardBasedVideoLeftApplication() {
  Log::Info("HandleRewardBasedVideoLeftApplication event received");
}
