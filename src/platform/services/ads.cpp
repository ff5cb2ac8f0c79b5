#include "platform/services/ads.h"

// --- AdBase: state changes raise events; a destroyed advert stays silent. ---

void AdBase::FinishLoad() {
  if (destroyed_) return;
  loaded_ = true;
  onAdLoaded.Raise();
}

void AdBase::FailLoad(const std::string& message) {
  if (destroyed_) return;
  loaded_ = false;
  onAdFailedToLoad.Raise(message);
}

void AdBase::Open() {
  if (destroyed_) return;
  // A shown advert is used up: it must be loaded again before the next show.
  loaded_ = false;
  showing_ = true;
  onAdOpening.Raise();
}

void AdBase::Close() {
  if (destroyed_ || !showing_) return;
  showing_ = false;
  onAdClosed.Raise();
}

void AdBase::LeaveApplication() {
  if (destroyed_) return;
  onAdLeavingApplication.Raise();
}

void RewardBasedVideoAd::Start() {
  if (!destroyed_) onAdStarted.Raise();
}

void RewardBasedVideoAd::Reward(const AdReward& reward) {
  if (!destroyed_) onAdRewarded.Raise(reward);
}
