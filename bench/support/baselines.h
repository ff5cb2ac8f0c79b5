#pragma once
// Baselines the engine's figures are measured against. They live in a unit of their own so
// that the optimiser sees neither the objects' types (their calls stay indirect) nor the work
// behind them.
#include <cmath>
#include <cstddef>
#include <memory>
#include <string>
#include <vector>

struct PlainBase {
  virtual ~PlainBase() = default;
  virtual void Update() = 0;
};

/// The size of an engine behaviour with one int of its own (engine_bench checks it): the vtable
/// pointer, the name and a few words of its own.
constexpr size_t kBehaviourSizedBytes = sizeof(std::string) + 48;

/// `n` objects of a type only baselines.cpp knows, side by side in one allocation. With
/// `behaviourSized`, each object is as large as an engine behaviour (kBehaviourSizedBytes) and
/// its count sits at the end, past the first cache line, as a behaviour's own fields do: the
/// same calls over the same memory a frame's Update walks.
class CompactObjects {
 public:
  explicit CompactObjects(size_t n, bool behaviourSized = false);
  ~CompactObjects();
  CompactObjects(const CompactObjects&) = delete;
  CompactObjects& operator=(const CompactObjects&) = delete;
  const std::vector<PlainBase*>& all() const { return all_; }
  /// The sum of every object's count: proves each call ran.
  long Total() const;

 private:
  struct Storage;
  std::unique_ptr<Storage> storage_;
  std::vector<PlainBase*> all_;
};

/// The same objects, each allocated on its own, in a shuffled order.
class ScatteredObjects {
 public:
  explicit ScatteredObjects(size_t n);
  ~ScatteredObjects();
  ScatteredObjects(const ScatteredObjects&) = delete;
  ScatteredObjects& operator=(const ScatteredObjects&) = delete;
  const std::vector<PlainBase*>& all() const { return all_; }
  long Total() const;

 private:
  std::vector<std::unique_ptr<PlainBase>> owned_;
  std::vector<PlainBase*> all_;
};

/// Round half to even, as `Mathf::Round` does, inline and without a library call: adding and
/// taking away 2^23 leaves no fraction bits, so the sum rounds in the default rounding mode.
/// The rounding an honest plain loop pays for.
inline int RoundHalfEvenToInt(float f) {
  if (!(std::fabs(f) < 8388608.0f)) return static_cast<int>(f);
  const float big = std::copysign(8388608.0f, f);
  return static_cast<int>((f + big) - big);
}

/// False when `RoundHalfEvenToInt` and the engine's rounding disagree on any of a range of
/// values, halves included.
bool RoundingMatchesEngine();
