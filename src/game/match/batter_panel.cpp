/*
 * Keeps the counters of one batting row and writes each to its label as it changes. The strike
 * rate is derived, so both the runs and the balls setter refresh it, but only once a ball has been
 * faced.
 */
#include "game/match/batter_panel.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/number_format.h"
#include "platform/reflect/reflect.h"
#include "platform/ui/graphic.h"

VLM_REGISTER(BatterPanel, VLMBehaviour)
    .Field("tName", &BatterPanel::tName)
    .Field("tOutReason", &BatterPanel::tOutReason)
    .Field("tRuns", &BatterPanel::tRuns)
    .Field("tBalls", &BatterPanel::tBalls)
    .Field("tSR", &BatterPanel::tSR)
    .Field("tFours", &BatterPanel::tFours)
    .Field("tSixes", &BatterPanel::tSixes)
    .Field("tFOW", &BatterPanel::tFOW)
    .Field("colorThisToShowOutStatus", &BatterPanel::colorThisToShowOutStatus)
    .Field("enableToHighlight", &BatterPanel::enableToHighlight)
    .Method("Reset", &BatterPanel::Reset);

namespace {
void SetText(const Ref<Text>& t, const std::string& s) {
  if (Text* p = t.get()) p->text = s;
}
}  // namespace

// Callers make sure iBalls is above zero, as this divides by it. Example: 6 runs off 4 balls give
// 150.
void BatterPanel::UpdateStrikeRate() {
  // Single precision on purpose: the displayed rounding follows the float value.
  float sr = static_cast<float>(iRuns) / static_cast<float>(iBalls) * 100.0f;
  SetText(tSR, NumberFormat::Format(sr, "N"));
}

void BatterPanel::SetRuns(int v) {
  iRuns = v;
  SetText(tRuns, std::to_string(v));
  if (iBalls > 0) UpdateStrikeRate();
}

void BatterPanel::SetBalls(int v) {
  iBalls = v;
  SetText(tBalls, "(" + std::to_string(v) + ")");
  if (v > 0) UpdateStrikeRate();
}

void BatterPanel::SetFours(int v) {
  iFours = v;
  SetText(tFours, std::to_string(v));
}

void BatterPanel::SetSixes(int v) {
  iSixes = v;
  SetText(tSixes, std::to_string(v));
}

// Goes straight to the label; no counter keeps it.
void BatterPanel::SetFallOfWicket(int v) { SetText(tFOW, std::to_string(v)); }

void BatterPanel::Reset() {
  SetSixes(0);
  SetFours(0);
  SetBalls(0);
  SetRuns(0);
  SetFallOfWicket(0);
  // At zero balls neither setter above touches the strike rate, so its text is reset separately.
  // The player's name stays.
  SetText(tSR, "0");
  SetText(tOutReason, "");
}
