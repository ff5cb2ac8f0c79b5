#pragma once
// Drives the advertising SDK: initialises it, requests the ad kinds switched on in the scene,
// shows an interstitial when the game asks for one and loads the next after each is closed.
// One instance for the whole run; it survives scene loads.
#include <memory>
#include <string>

#include "framework/core/translatable.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/services/ads.h"

class AdmobManager : public MonoBehaviour {
 public:
  /// The live instance; the game calls its operations through it.
  static Ref<AdmobManager> instance;

  std::shared_ptr<BannerView> bannerView;
  /// The interstitial loaded or loading now; replaced by every request.
  std::shared_ptr<InterstitialAd> interstitial;
  /// The SDK's single shared rewarded-video object.
  std::shared_ptr<RewardBasedVideoAd> rewardBasedVideo;

  std::string AndroidAppid;
  std::string AndroidBanner;
  std::string AndroidInterstitial;
  std::string AndroidRewardBased;
  std::string iOSAppid;
  std::string iOSBanner;
  std::string iOSInterstitial;
  std::string iOSRewardBased;
  bool isInterstitial = false;
  bool isBanner = false;
  bool isRewardedVideo = false;
  /// The words of the local SDK's placeholder advert: its title, and the countdown ({0}: whole
  /// seconds left).
  Translatable advertTitle;
  Translatable advertCountdown;

  void Start() override;

  /// Shows the interstitial if it is loaded, else requests a new one (nothing is shown; the
  /// game never waits for an advert).
  void ShowAdmobInterstitialDelay();
  void showGameOverInterstitial();
  /// ShowAdmobInterstitialDelay after 1.5 s.
  void ShowInterstitial();
  void showBannerAd();
  void hideBannerAd();
  void ShowRewardBasedVideo();
  bool IsAdmobInterstitialLoaded() const;
  bool IsAdmobRewardedVideoLoaded() const;
  void initRewardBasedVideo();
  /// Requests a new interstitial on `instance`; never lets a failure reach the caller.
  static void GiveInterstitial();

  void HandleAdLoaded();
  void HandleAdFailedToLoad(const std::string& message);
  void HandleAdOpened();
  void HandleAdClosed();
  void HandleAdLeftApplication();
  void HandleInterstitialLoaded();
  void HandleInterstitialFailedToLoad(const std::string& message);
  void HandleInterstitialOpened();
  void HandleInterstitialClosed();
  void HandleInterstitialLeftApplication();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const std::string& message);
  void HandleRewardBasedVideoOpened();
  void HandleRewardBasedVideoStarted();
  void HandleRewardBasedVideoRewarded(const AdReward& reward);
  void HandleRewardBasedVideoClosed();
  void HandleRewardBasedVideoLeftApplication();

 private:
  void RequestInterstitial();
  /// Gives the local SDK's placeholder this component's texts.
  void ShowTextsInAdverts();
  void RequestBanner();
  void RequestRewardedVideo();
  void initAdmobSDK();
  AdRequest createAdRequest() const;
};
