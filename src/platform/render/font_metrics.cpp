/*
 * Measures text lines through the one installed measurer and caches the widths by style, or counts
 * characters at a fixed width when none is installed.
 */
#include "platform/render/font_metrics.h"

#include <unordered_map>

namespace {

struct MetricsState {
  FontMetrics* installed = nullptr;
  // Text meshes ask for their bounds every frame; a font lookup per line per frame is not cheap.
  // One table per FontStyle.
  std::unordered_map<std::string, float> widths[4];
};

MetricsState& M() {
  static MetricsState m;
  return m;
}

constexpr size_t kMaxCached = 4096;

int CodePoints(const std::string& s) {
  int n = 0;
  // Continuation bytes (10xxxxxx) are skipped, so the two bytes C3 A9 count as one character.
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

FontMetrics* FontMetrics::installed() { return M().installed; }

void FontMetrics::Install(FontMetrics* metrics) {
  if (M().installed == metrics) return;
  M().installed = metrics;
  // The cached widths came from the previous measurer and may not fit the new one.
  for (auto& w : M().widths) w.clear();
}

void FontMetrics::Uninstall(FontMetrics* metrics) {
  if (M().installed == metrics) Install(nullptr);
}

float FontMetrics::LineWidthInGlyphs(const std::string& line, FontStyle style) {
  MetricsState& m = M();
  if (!m.installed || line.empty()) return CodePoints(line) * kFixedWidth;
  auto& widths = m.widths[static_cast<int>(style) & 3];
  auto it = widths.find(line);
  if (it != widths.end()) return it->second;
  // A full table is emptied whole, which keeps each style to at most 4096 lines.
  if (widths.size() >= kMaxCached) widths.clear();
  float w = static_cast<float>(m.installed->LineWidth(line, kMeasureSize, style)) /
            static_cast<float>(kMeasureSize);
  widths.emplace(line, w);
  return w;
}
