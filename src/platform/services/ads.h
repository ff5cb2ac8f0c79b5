#pragma once
// The advertising SDK layer: interstitial, banner and rewarded-video adverts behind small
// interfaces. Every event is raised on the main thread (from a frame hook or from the caller's
// own call), never from another thread. Ad objects are SDK objects, not engine objects: callers
// hold them by shared_ptr, and an ad that nobody holds any more raises no further events.
#include <memory>
#include <string>
#include <vector>

#include "platform/core/event.h"
#include "platform/core/object.h"

class GameObject;

/// The SDK's default request: no keywords, no test devices, no extras.
struct AdRequest {};

enum class AdSize { Banner, SmartBanner };
enum class AdPosition { Top, Bottom };

struct AdReward {
  std::string type;
  double amount = 0;
};

/// Events and load state shared by every kind of advert.
class AdBase {
 public:
  virtual ~AdBase() = default;
  Event<> onAdLoaded;
  Event<std::string> onAdFailedToLoad;  ///< the SDK's failure text
  Event<> onAdOpening;
  Event<> onAdClosed;
  Event<> onAdLeavingApplication;

  const std::string& adUnitId() const { return adUnitId_; }
  bool IsLoaded() const { return loaded_; }
  bool IsShowing() const { return showing_; }
  bool IsDestroyed() const { return destroyed_; }

  // SDK side: state changes that raise the matching events.
  void FinishLoad();
  void FailLoad(const std::string& message);
  void Open();
  void Close();
  void LeaveApplication();

 protected:
  std::string adUnitId_;
  bool loaded_ = false;
  bool showing_ = false;
  bool destroyed_ = false;
};

class InterstitialAd : public AdBase {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
};

class BannerView : public AdBase {
 public:
  virtual void LoadAd(const AdRequest& request) = 0;
  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual void Destroy() = 0;
  AdSize size() const { return size_; }
  AdPosition position() const { return position_; }
  /// Shown on screen (a banner stays while shown; Hide takes it away).
  bool IsVisible() const { return visible_; }

 protected:
  AdSize size_ = AdSize::SmartBanner;
  AdPosition position_ = AdPosition::Bottom;
  bool visible_ = false;
};

class RewardBasedVideoAd : public AdBase {
 public:
  Event<> onAdStarted;
  Event<AdReward> onAdRewarded;
  virtual void LoadAd(const AdRequest& request, const std::string& adUnitId) = 0;
  virtual void Show() = 0;
  void Start();
  void Reward(const AdReward& reward);
};

/// The advertising SDK.
class IAdSdk {
 public:
  virtual ~IAdSdk() = default;
  virtual void Initialize(const std::string& appId) = 0;
  virtual bool IsInitialized() const = 0;
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   AdPosition position) = 0;
  /// The SDK's single shared rewarded-video object.
  virtual std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() = 0;
};

/// The SDK in use: the local one unless a test or the platform sets another.
struct AdSdk {
  static IAdSdk& Get();
  /// nullptr restores the local implementation. The caller keeps ownership.
  static void Set(IAdSdk* sdk);
};
