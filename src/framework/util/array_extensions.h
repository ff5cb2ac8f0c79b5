#pragma once
// Arrays, lists and sequences. std::vector stands for the arrays: With, Without, WithoutAll,
// WithoutIndices, WithInsertion and Copy return a new vector; Fill, Swap and the Memberwise
// add/subtract forms change their first argument in place. Every index is checked (IndexError).
#include <algorithm>
#include <functional>
#include <vector>

#include "framework/util/index_checks.h"
#include "platform/core/errors.h"
#include "platform/core/random.h"

struct ArrayExtensions : IndexChecks {
  template <class T, class U>
  using Convert = std::function<U(const T&)>;
  template <class U>
  using OneFromTwo = std::function<U(const U&, const U&)>;
  template <class T>
  using ArrayDuo = std::function<void(const T&, const T&)>;

  template <class T>
  static bool IsValidIndexFor(int index, const std::vector<T>& sequence) {
    return index >= 0 && index < static_cast<int>(sequence.size());
  }
  template <class T>
  static bool IsValidIndexFor(int index, const std::vector<T>* sequence) {
    return sequence && IsValidIndexFor(index, *sequence);
  }
  /// T{} for an empty sequence.
  template <class T>
  static T RandomElement(const std::vector<T>& sequence) {
    if (sequence.empty()) return T{};
    return sequence[Random::Range(0, static_cast<int>(sequence.size()))];
  }
  /// Element at index modulo the length (negative indices wrap); T{} for an empty array.
  template <class T>
  static T IndexModLength(const std::vector<T>& array, int index) {
    if (array.empty()) return T{};
    int n = static_cast<int>(array.size());
    return array[((index % n) + n) % n];
  }
  template <class T>
  static std::vector<T>& Fill(std::vector<T>& array, const T& with) {
    std::fill(array.begin(), array.end(), with);
    return array;
  }
  template <class T>
  static void Swap(std::vector<T>& array, int index1, int index2) {
    CheckIndex(index1, array.size());
    CheckIndex(index2, array.size());
    std::swap(array[index1], array[index2]);
  }
  template <class T>
  static void Swap(const T& a, const T& b, T& newA, T& newB) {
    T oldA = a;
    newA = b;
    newB = oldA;
  }
  template <class T>
  static bool ContainsElement(const std::vector<T>& arr, const T& element) {
    return std::find(arr.begin(), arr.end(), element) != arr.end();
  }
  /// function(arr[i], other[i]) for every i below both lengths.
  template <class T>
  static void Memberwise(const std::vector<T>& arr, const std::vector<T>& other,
                         const ArrayDuo<T>& function) {
    size_t n = std::min(arr.size(), other.size());
    for (size_t i = 0; i < n; ++i) function(arr[i], other[i]);
  }
  /// True when both are absent; false when one is or the lengths differ.
  template <class T>
  static bool MemberwiseEquals(const std::vector<T>* arr, const std::vector<T>* other) {
    if (!arr || !other) return !arr && !other;
    return *arr == *other;
  }
  template <class T>
  static bool MemberwiseEquals(const std::vector<T>& arr, const std::vector<T>& other) {
    return arr == other;
  }
  /// No length check beyond the bounds check every index gets.
  static std::vector<float>& MemberwiseAdd(std::vector<float>& arr, const std::vector<float>& ad);
  static std::vector<float>& MemberwiseSubtract(std::vector<float>& arr,
                                                const std::vector<float>& sub);
  /// Throws NullReferenceError for an absent `ad`, InvalidOperationError for differing lengths.
  static std::vector<int>& MemberwiseAdd(std::vector<int>& arr, const std::vector<int>* ad);
  static std::vector<int>& MemberwiseSubtract(std::vector<int>& arr, const std::vector<int>* ad);
  static std::vector<int>& MemberwiseAdd(std::vector<int>& arr, const std::vector<int>& ad) {
    return MemberwiseAdd(arr, &ad);
  }
  static std::vector<int>& MemberwiseSubtract(std::vector<int>& arr, const std::vector<int>& ad) {
    return MemberwiseSubtract(arr, &ad);
  }
  /// arr followed by other.
  template <class T>
  static std::vector<T> With(const std::vector<T>& arr, const std::vector<T>& other) {
    std::vector<T> out(arr);
    out.insert(out.end(), other.begin(), other.end());
    return out;
  }
  /// For each entry of `elements` in turn, its first remaining occurrence removed.
  template <class T>
  static std::vector<T> Without(const std::vector<T>& arr, const std::vector<T>& elements) {
    std::vector<T> out(arr);
    for (const T& e : elements)
      if (auto it = std::find(out.begin(), out.end(), e); it != out.end()) out.erase(it);
    return out;
  }
  /// Every occurrence of every element of `remove` removed.
  template <class T>
  static std::vector<T> WithoutAll(const std::vector<T>& arr, const std::vector<T>& remove) {
    std::vector<T> out;
    for (const T& e : arr)
      if (!ContainsElement(remove, e)) out.push_back(e);
    return out;
  }
  /// The elements whose positions are not listed, in order.
  template <class T>
  static std::vector<T> WithoutIndices(const std::vector<T>& arr, const std::vector<int>& indices) {
    std::vector<T> out;
    for (size_t i = 0; i < arr.size(); ++i)
      if (!ContainsElement(indices, static_cast<int>(i))) out.push_back(arr[i]);
    return out;
  }
  /// `insert` placed at atIndex, which must lie in [0, length].
  template <class T>
  static std::vector<T> WithInsertion(const std::vector<T>& arr, int atIndex, const T& insert) {
    if (atIndex < 0 || atIndex > static_cast<int>(arr.size()))
      throw IndexError(OutOfRange(atIndex, arr.size()));
    std::vector<T> out(arr);
    out.insert(out.begin() + atIndex, insert);
    return out;
  }
  /// A new array of the same elements (shared, if they are pointers or handles).
  template <class T>
  static std::vector<T> Copy(const std::vector<T>& arr) {
    return arr;
  }
  template <class T>
  static void AddIfNotIn(std::vector<T>& list, const T& arg) {
    if (!ContainsElement(list, arg)) list.push_back(arg);
  }
  /// Any map with operator[] (std::map, std::unordered_map).
  template <class Map, class K, class V>
  static void AddOrSet(Map& dict, const K& key, const V& value) {
    dict[key] = value;
  }
  /// converter(T{}), then adder(result, adder(converter(e), spacer)) per element but the last,
  /// which adds adder(result, converter(last)).
  template <class T, class U>
  static U Combine(const std::vector<T>& array, const U& spacer, const Convert<T, U>& converter,
                   const OneFromTwo<U>& adder) {
    U result = converter(T{});
    for (size_t i = 0; i < array.size(); ++i) {
      if (i + 1 < array.size())
        result = adder(result, adder(converter(array[i]), spacer));
      else
        result = adder(result, converter(array[i]));
    }
    return result;
  }

 private:
  // The memberwise sums: the float forms check each index as they reach it, the int forms check
  // presence and length before changing anything.
  template <class Op>
  static std::vector<float>& MemberwiseIndexChecked(std::vector<float>& arr,
                                                    const std::vector<float>& other, Op op);
  template <class Op>
  static std::vector<int>& MemberwiseLengthChecked(std::vector<int>& arr,
                                                   const std::vector<int>* other,
                                                   const char* nullMessage, Op op);
};
