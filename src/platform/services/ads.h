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

/// Local stand-in for a real ad network. Loads complete (or fail, on request) after `loadDelay`
/// seconds of real time, polled by a frame hook. A shown advert is a placeholder over the game
/// that closes after `showDuration` seconds of real time or on any key or press; headless or
/// without a back end it only logs and closes at the next frame.
class LocalAdSdk : public IAdSdk {
 public:
  LocalAdSdk();
  ~LocalAdSdk() override;

  float loadDelay = 1.0f;
  float showDuration = 3.0f;
  /// Loads fail with `failMessage` instead of completing.
  bool failLoads = false;
  std::string failMessage = "No fill";

  void Initialize(const std::string& appId) override;
  bool IsInitialized() const override { return initialized_; }
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           AdPosition position) override;
  std::shared_ptr<RewardBasedVideoAd> RewardBasedVideo() override;

  /// Forgets every pending load and showing advert (between tests and runs).
  void ResetState();
  /// One poll: finishes due loads and closes due adverts. The frame hook calls it.
  void Poll();

  // Used by the local ad objects.
  void QueueLoad(const std::shared_ptr<AdBase>& ad);
  void BeginShow(const std::shared_ptr<AdBase>& ad);

 private:
  struct Pending {
    std::weak_ptr<AdBase> ad;
    double due = 0;
  };
  void ShowPlaceholder(bool on);
  std::vector<Pending> loads_;
  std::vector<Pending> shows_;
  std::shared_ptr<RewardBasedVideoAd> video_;
  std::string appId_;
  bool initialized_ = false;
  int hook_ = 0;
  Ref<GameObject> overlay_;  // the placeholder over the game while an advert shows
};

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
