#pragma once
// The local advertising SDK: what the game uses when no network SDK is linked.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/services/ads.h"

class GameObject;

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

/// The placeholder over the game while a local advert shows: drawn, and taking the player's
/// presses. The ui layer installs these; without them a shown advert draws nothing and closes
/// only when its time is up.
struct AdPlaceholder {
  /// Creates the placeholder (an object kept across loads) for `secondsLeft`.
  static inline GameObject* (*create)(double secondsLeft) = nullptr;
  /// Shows the time left on a placeholder made by `create`.
  static inline void (*countdown)(GameObject* placeholder, double secondsLeft) = nullptr;
  /// Whether anything was pressed this frame (a key, a mouse button, a touch).
  static inline bool (*pressed)() = nullptr;
  /// Takes this frame's presses, releases and new touches away from the game.
  static inline void (*swallow)() = nullptr;
  /// The placeholder's words in the player's language: its title, and the countdown for a
  /// whole number of seconds left. The game sets them; unset or empty, the words are English.
  static inline std::function<std::string()> title;
  static inline std::function<std::string(int seconds)> countdownText;
};
