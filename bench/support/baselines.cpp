/*
 * Builds two sets of counting objects that are called through base pointers, one packed in a
 * vector and one allocated singly and shuffled. A caller walks all() calling Update, then reads
 * Total to see how many calls landed. A separate check compares the inline rounding with the
 * engine's.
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

// The size of a behaviour with one int of its own, its count where that int would be.
struct BehaviourSized final : PlainBase {
  // The 16 bytes are the vtable pointer and n, 8 each on a 64-bit build. With a 32-byte
  // std::string the size is 80, so fields takes 64 bytes and n starts at offset 72.
  unsigned char fields[kBehaviourSizedBytes - 16] = {};
  long n = 0;
  void Update() override { ++n; }
};
static_assert(sizeof(BehaviourSized) == kBehaviourSizedBytes);

struct CompactObjects::Storage {
  std::vector<Plain> objects;
  std::vector<BehaviourSized> sized;
};

CompactObjects::CompactObjects(size_t n, bool behaviourSized) : storage_(new Storage) {
  all_.reserve(n);
  if (behaviourSized) {
    // Sized in full before addresses are taken, since a later growth would leave all_ dangling.
    storage_->sized.resize(n);
    for (BehaviourSized& p : storage_->sized) all_.push_back(&p);
  } else {
    storage_->objects.resize(n);
    for (Plain& p : storage_->objects) all_.push_back(&p);
  }
}

CompactObjects::~CompactObjects() = default;

long CompactObjects::Total() const {
  long t = 0;
  for (const Plain& p : storage_->objects) t += p.n;
  for (const BehaviourSized& p : storage_->sized) t += p.n;
  return t;
}

ScatteredObjects::ScatteredObjects(size_t n) {
  for (size_t i = 0; i < n; ++i) owned_.push_back(std::make_unique<Plain>());
  // A fixed seed repeats the same shuffle in each run.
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
    // Quarter steps from -1000 to 1000 include exact halves (i = 2 gives 0.5); multiples of 3 are
    // nudged just above theirs.
    float f = static_cast<float>(i) * 0.25f + ((i % 3) ? 0.0f : 1e-3f);
    if (RoundHalfEvenToInt(f) != Mathf::RoundToInt(f)) return false;
  }
  return true;
}
