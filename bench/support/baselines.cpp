/*
 * Two sets of counting objects are built here, one packed in a single vector and one allocated
 * singly and shuffled, both reached through base pointers. Callers run Update through those
 * pointers, then Total sums the counts.
 */
#include "baselines.h"

#include <algorithm>
#include <random>

#include "platform/core/math/mathf.h"

namespace {

struct Plain final : PlainBase {
  long n = 0;
  void Update() override { ++n; }
};

}  // namespace

struct CompactObjects::Storage {
  std::vector<Plain> objects;
};

CompactObjects::CompactObjects(size_t n) : storage_(new Storage) {
  storage_->objects.resize(n);
  // The vector reaches its full size before addresses are taken, since growing it later would
  // leave these pointers dangling.
  all_.reserve(n);
  for (Plain& p : storage_->objects) all_.push_back(&p);
}

CompactObjects::~CompactObjects() = default;

long CompactObjects::Total() const {
  long t = 0;
  for (const Plain& p : storage_->objects) t += p.n;
  return t;
}

ScatteredObjects::ScatteredObjects(size_t n) {
  for (size_t i = 0; i < n; ++i) owned_.push_back(std::make_unique<Plain>());
  std::mt19937 rng(7);
  std::shuffle(owned_.begin(), owned_.end(), rng);
  for (auto& o : owned_) all_.push_back(o.get());
}

ScatteredObjects::~ScatteredObjects() = default;

long ScatteredObjects::Total() const {
  long t = 0;
  for (const auto& o : owned_) t += static_cast<const Plain&>(*o).n;
  return t;
}

bool RoundingMatchesEngine() {
  for (int i = -4000; i <= 4000; ++i) {
    // Multiples of three are nudged off the quarter: i = 2 tests the tie 0.5, i = 3 tests 0.751.
    float f = static_cast<float>(i) * 0.25f + ((i % 3) ? 0.0f : 1e-3f);
    if (RoundHalfEvenToInt(f) != Mathf::RoundToInt(f)) return false;
  }
  return true;
}
