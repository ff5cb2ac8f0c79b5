#include "platform/render/font_metrics.h"

#include <map>
#include <utility>

namespace {

struct MetricsState {
  FontMetrics* installed = nullptr;
  // Text meshes ask for their bounds every frame; a font lookup per line per frame is not cheap.
  std::map<std::pair<std::string, int>, float> widths;
};

MetricsState& M() {
  static MetricsState m;
  return m;
}

constexpr size_t kMaxCached = 4096;

int CodePoints(const std::string& s) {
  int n = 0;
  for (unsigned char c : s) n += (c & 0xC0) != 0x80;
  return n;
}

}  // namespace

FontMetrics* FontMetrics::installed() { return M().installed; }

void FontMetrics::Install(FontMetrics* metrics) {
  if (M().installed == metrics) return;
  M().installed = metrics;
  M().widths.clear();
}

void FontMetrics::Uninstall(FontMetrics* metrics) {
  if (M().installed == metrics) Install(nullptr);
}

float FontMetrics::LineWidthInGlyphs(const std::string& line, FontStyle style) {
  MetricsState& m = M();
  if (!m.installed || line.empty()) return CodePoints(line) * kFixedWidth;
  auto key = std::make_pair(line, static_cast<int>(style));
  auto it = m.widths.find(key);
  if (it != m.widths.end()) return it->second;
  if (m.widths.size() >= kMaxCached) m.widths.clear();
  float w = static_cast<float>(m.installed->LineWidth(line, kMeasureSize, style)) /
            static_cast<float>(kMeasureSize);
  m.widths.emplace(std::move(key), w);
  return w;
}
