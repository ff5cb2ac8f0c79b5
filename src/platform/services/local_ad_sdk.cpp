/*
 * Imitates an ad network using timed queues. Interstitials, banners and videos queue their loads
 * with the SDK, and interstitials and videos also queue their shows; each entry is a weak
 * reference with a due time. Poll, run by a frame hook, takes due entries out of the queues before
 * raising their events, so handlers may load or show again. Banners only switch a visible flag and
 * never enter the show queue. Adverts keep a plain pointer to the SDK, which must outlive them.
 */
#include "platform/services/local_ad_sdk.h"

#include <algorithm>

#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/services/application.h"

// --- The global accessor. ---

namespace {

// Never destroyed: its frame hook must not outlive the engine's tables at exit.
LocalAdSdk& LocalSdk() {
  static LocalAdSdk* sdk = new LocalAdSdk();
  return *sdk;
}
// Not owned; null selects the local SDK.
IAdSdk* currentSdk = nullptr;

}  // namespace

IAdSdk& AdSdk::Get() { return currentSdk ? *currentSdk : LocalSdk(); }
void AdSdk::Set(IAdSdk* sdk) { currentSdk = sdk; }

// Also drops an SDK installed through Set, so the next Get returns the local one with default
// settings.
VLM_ON_RESET({
  currentSdk = nullptr;
  LocalSdk().ResetState();
});

// --- Local implementation. ---

namespace {

// shared_from_this needs an owning shared_ptr, so objects must come from CreateInterstitial, not
// from the stack or a bare new.
class LocalInterstitial : public InterstitialAd,
                          public std::enable_shared_from_this<LocalInterstitial> {
 public:
  LocalInterstitial(LocalAdSdk* sdk, const std::string& unit) : sdk_(sdk) { adUnitId_ = unit; }
  void LoadAd(const AdRequest&) override {
    if (!destroyed_) sdk_->QueueLoad(shared_from_this());
  }
  void Show() override {
    // Showing before a load has finished is ignored without an event.
    if (loaded_ && !destroyed_) sdk_->BeginShow(shared_from_this());
  }
  // Raises no event itself; it makes later LoadAd and Show calls do nothing.
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
  }

 private:
  LocalAdSdk* sdk_;
};

class LocalBanner : public BannerView, public std::enable_shared_from_this<LocalBanner> {
 public:
  LocalBanner(LocalAdSdk* sdk, const std::string& unit, AdSize size, AdPosition position)
      : sdk_(sdk) {
    adUnitId_ = unit;
    size_ = size;
    position_ = position;
  }
  void LoadAd(const AdRequest&) override {
    if (!destroyed_) sdk_->QueueLoad(shared_from_this());
  }
  void Show() override {
    // Repeated calls log once. A banner may be shown before its load finishes, since loaded_ is
    // not checked.
    if (destroyed_ || visible_) return;
    visible_ = true;
    Log::Info("Banner shown: " + adUnitId_);
  }
  void Hide() override {
    if (!visible_) return;
    visible_ = false;
    Log::Info("Banner hidden: " + adUnitId_);
  }
  void Destroy() override {
    destroyed_ = true;
    loaded_ = false;
    visible_ = false;
  }

 private:
  LocalAdSdk* sdk_;
};

class LocalVideo : public RewardBasedVideoAd, public std::enable_shared_from_this<LocalVideo> {
 public:
  explicit LocalVideo(LocalAdSdk* sdk) : sdk_(sdk) {}
  void LoadAd(const AdRequest&, const std::string& unit) override {
    // One object serves all units, so the unit id arrives with each load rather than at
    // construction.
    adUnitId_ = unit;
    sdk_->QueueLoad(shared_from_this());
  }
  void Show() override {
    if (loaded_) sdk_->BeginShow(shared_from_this());
  }

 private:
  LocalAdSdk* sdk_;
};

}  // namespace

LocalAdSdk::LocalAdSdk() {
  // The hook captures this, so the destructor has to remove it before the object goes away.
  hook_ = Engine::AddFrameHook(FramePass::AdvertPoll, [this] { Poll(); });
}

LocalAdSdk::~LocalAdSdk() {
  Engine::RemoveFrameHook(hook_);
  ShowPlaceholder(false);
}

// Completes at once; loading and showing do not depend on it.
void LocalAdSdk::Initialize(const std::string& appId) {
  appId_ = appId;
  initialized_ = true;
}

std::shared_ptr<InterstitialAd> LocalAdSdk::CreateInterstitial(const std::string& adUnitId) {
  return std::make_shared<LocalInterstitial>(this, adUnitId);
}

std::shared_ptr<BannerView> LocalAdSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                     AdPosition position) {
  return std::make_shared<LocalBanner>(this, adUnitId, size, position);
}

std::shared_ptr<RewardBasedVideoAd> LocalAdSdk::RewardBasedVideo() {
  // Created on first request and held by the SDK, so it lives on when callers let go. After
  // ResetState the next call makes a new object.
  if (!video_) video_ = std::make_shared<LocalVideo>(this);
  return video_;
}

void LocalAdSdk::ResetState() {
  loads_.clear();
  shows_.clear();
  video_.reset();
  initialized_ = false;
  appId_.clear();
  // These four values repeat the defaults in the class definition; change both together.
  loadDelay = 1.0f;
  showDuration = 3.0f;
  failLoads = false;
  failMessage = "No fill";
  // The engine reset has destroyed the overlay with every other object.
  overlay_.Reset();
}

void LocalAdSdk::QueueLoad(const std::shared_ptr<AdBase>& ad) {
  if (!ad) return;
  // A second request while one is in flight joins the first, as ad networks do.
  for (auto& p : loads_)
    if (p.ad.lock() == ad) return;
  // With the default delay, a request at 12.0 is due at 13.0. A joined request keeps the first
  // one's due time.
  loads_.push_back({ad, Time::realtimeSinceStartup + static_cast<double>(loadDelay)});
}

namespace {
// Nothing on screen to cover: no window, or no back end that draws at all (tests).
bool NoScreen() { return Application::isHeadless || Engine::backend() == nullptr; }

}  // namespace

void LocalAdSdk::BeginShow(const std::shared_ptr<AdBase>& ad) {
  bool noScreen = NoScreen();
  // Without a screen the show is due immediately, so it counts as watched to the end and a video
  // still gives its reward.
  double due = noScreen ? Time::realtimeSinceStartup : Time::realtimeSinceStartup + showDuration;
  // Queued before Open raises its event, so the show is already registered when handlers run.
  shows_.push_back({ad, due});
  if (noScreen)
    Log::Info("Advert shown: " + ad->adUnitId());
  else
    ShowPlaceholder(true);
  ad->Open();
  if (auto* video = dynamic_cast<RewardBasedVideoAd*>(ad.get())) video->Start();
}

void LocalAdSdk::Poll() {
  double now = Time::realtimeSinceStartup;
  // Take what is due first: handlers may queue new loads and shows while we raise.
  std::vector<std::shared_ptr<AdBase>> loaded;
  for (auto it = loads_.begin(); it != loads_.end();) {
    // An advert nobody holds any more is dropped silently. Locked ones stay alive in the list
    // until their events have been raised.
    auto ad = it->ad.lock();
    if (!ad) {
      it = loads_.erase(it);
    } else if (it->due <= now) {
      loaded.push_back(ad);
      it = loads_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto& ad : loaded) {
    if (failLoads)
      ad->FailLoad(failMessage);
    else
      ad->FinishLoad();
  }

  // Checked after the load events, so a show started by a load handler is handled in this same
  // poll.
  if (shows_.empty()) return;
  // The placeholder covers the game: what the player presses while it shows is for the advert.
  const bool covering = static_cast<bool>(overlay_);
  // A missing hook means no press. One press closes every advert now showing.
  bool pressed = AdPlaceholder::pressed && AdPlaceholder::pressed();
  std::vector<std::pair<std::shared_ptr<AdBase>, bool>> closing;  // ad, watched to the end
  for (auto it = shows_.begin(); it != shows_.end();) {
    auto ad = it->ad.lock();
    // For a show due at 15.0, a press at 13.0 closes it with ended false and no reward; a poll at
    // 15.0 or later gives true, even with a press.
    bool ended = it->due <= now;
    // Adverts released or closed elsewhere leave the queue without another close event.
    if (!ad || !ad->IsShowing()) {
      it = shows_.erase(it);
    } else if (ended || pressed) {
      closing.push_back({ad, ended});
      it = shows_.erase(it);
    } else {
      ++it;
    }
  }
  if (shows_.empty())
    ShowPlaceholder(false);
  else if (overlay_) {
    double last = now;
    // The countdown follows the advert that ends last: with dues of 15 and 17 at time 14 it shows
    // 3 seconds.
    for (const auto& p : shows_) last = std::max(last, p.due);
    if (AdPlaceholder::countdown) AdPlaceholder::countdown(overlay_.get(), last - now);
  }
  // covering was read before the placeholder could be removed, so the press that closes the last
  // advert is also kept from the game.
  if (covering && AdPlaceholder::swallow) AdPlaceholder::swallow();
  // Runs after the loop because a handler may call Show, which appends to shows_ and would
  // invalidate the iterator.
  for (auto& [ad, watched] : closing) {
    auto* video = dynamic_cast<RewardBasedVideoAd*>(ad.get());
    // Rewarding before Close means close handlers run with the reward already given.
    if (video && watched) video->Reward({"coins", 1});
    ad->Close();
  }
}

void LocalAdSdk::ShowPlaceholder(bool on) {
  if (!on) {
    // Destroy needs the pointer, so it comes before the reference is cleared.
    if (overlay_) Object::Destroy(overlay_.get());
    overlay_.Reset();
    return;
  }
  // An existing placeholder is reused by overlapping shows. Without a create hook the advert still
  // runs, undrawn.
  if (overlay_ || !AdPlaceholder::create) return;
  overlay_.Reset(AdPlaceholder::create(showDuration));
}
