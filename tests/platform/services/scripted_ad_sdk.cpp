/*
 * Plays the advertising SDK by writing a line to the shared `calls` list for most requests and
 * changing a few flags. The ads it creates hold a pointer back to it, so their calls land in the
 * same list in the order made. Loading is only recorded, and an ad opens on Show only once it is
 * marked as loaded.
 */
#include "platform/services/scripted_ad_sdk.h"

#include <algorithm>

class ScriptedAdSdk::Interstitial : public InterstitialAd {
 public:
  Interstitial(ScriptedAdSdk* sdk, const std::string& unit) : sdk_(sdk) { adUnitId_ = unit; }
  void LoadAd(const AdRequest&) override { sdk_->calls.push_back("LoadInterstitial " + adUnitId_); }
  void Show() override {
    sdk_->calls.push_back("ShowInterstitial " + adUnitId_);
    // Showing too early is recorded but opens nothing.
    if (loaded_) Open();
  }
  void Destroy() override {
    sdk_->calls.push_back("DestroyInterstitial " + adUnitId_);
    // Only a flag: the SDK's list still holds the ad, so a test can inspect it afterwards.
    destroyed_ = true;
  }

 private:
  // Not owned; the SDK must outlive any use of the ad.
  ScriptedAdSdk* sdk_;
};

class ScriptedAdSdk::Banner : public BannerView {
 public:
  Banner(ScriptedAdSdk* sdk, const std::string& unit, AdSize size, AdPosition position)
      : sdk_(sdk) {
    adUnitId_ = unit;
    size_ = size;
    position_ = position;
  }
  void LoadAd(const AdRequest&) override { sdk_->calls.push_back("LoadBanner " + adUnitId_); }
  void Show() override {
    sdk_->calls.push_back("ShowBanner " + adUnitId_);
    visible_ = true;
  }
  void Hide() override {
    sdk_->calls.push_back("HideBanner " + adUnitId_);
    visible_ = false;
  }
  void Destroy() override {
    sdk_->calls.push_back("DestroyBanner " + adUnitId_);
    destroyed_ = true;
  }

 private:
  ScriptedAdSdk* sdk_;
};

class ScriptedAdSdk::Video : public RewardBasedVideoAd {
 public:
  explicit Video(ScriptedAdSdk* sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&, const std::string& unit) override {
    // Each load may name another unit, and Show reports the latest.
    adUnitId_ = unit;
    sdk_->calls.push_back("LoadRewardBasedVideo " + unit);
  }
  void Show() override {
    sdk_->calls.push_back("ShowRewardBasedVideo " + adUnitId_);
    if (loaded_) Open();
  }

 private:
  ScriptedAdSdk* sdk_;
};

void ScriptedAdSdk::Initialize(const std::string& appId) {
  calls.push_back("Initialize " + appId);
  initialized_ = true;
}

std::shared_ptr<InterstitialAd> ScriptedAdSdk::CreateInterstitial(const std::string& adUnitId) {
  calls.push_back("CreateInterstitial " + adUnitId);
  auto ad = std::make_shared<Interstitial>(this, adUnitId);
  // Shared with the caller, so the test can drive this same ad.
  interstitials.push_back(ad);
  return ad;
}

std::shared_ptr<BannerView> ScriptedAdSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                        AdPosition position) {
  calls.push_back("CreateBanner " + adUnitId);
  auto ad = std::make_shared<Banner>(this, adUnitId, size, position);
  banners.push_back(ad);
  return ad;
}

std::shared_ptr<RewardBasedVideoAd> ScriptedAdSdk::RewardBasedVideo() {
  // Created on first use; later calls return the same object, and asking for it is not recorded.
  if (!video_) video_ = std::make_shared<Video>(this);
  return video_;
}

int ScriptedAdSdk::Count(const std::string& call) const {
  // Compares whole lines, so the unit must be included, as in "ShowBanner x".
  return static_cast<int>(std::count(calls.begin(), calls.end(), call));
}
