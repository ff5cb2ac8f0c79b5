#pragma once
// A test double of the advertising SDK.
#include <memory>
#include <string>
#include <vector>

#include "platform/services/ads.h"

/// Scripted SDK for tests: records every call in `calls` and does nothing by itself; the test
/// drives the ads (FinishLoad, FailLoad, Close, ...) at the moments it chooses.
class ScriptedAdSdk : public IAdSdk {
 public:
  class Interstitial;
  class Banner;
  class Video;

  std::vector<std::string> calls;
  std::vector<std::shared_ptr<InterstitialAd>> interstitials;  ///< in creation order
  std::vector<std::shared_ptr<BannerView>> banners;

  void Initialize(const std::string& appId) override;
  bool IsInitialized() const override { return initialized_; }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;
  int Count(const std::string& call) const;

 private:
  std::shared_ptr<RewardBasedVideoAd> video_;
  bool initialized_ = false;
};
