/*
 * Adds or subtracts arrays element by element in place and returns the changed array, so calls can
 * be chained. The float versions check each index as they go; the int versions check for null and
 * equal lengths before touching an element.
 */
#include "framework/util/array_extensions.h"

#include <string>

template <class Op>
std::vector<float>& ArrayExtensions::MemberwiseIndexChecked(std::vector<float>& arr,
                                                            const std::vector<float>& other,
                                                            Op op) {
  for (size_t i = 0; i < arr.size(); ++i) {
    // Surplus elements of a longer `other` are ignored. With a shorter one the check fails midway,
    // after earlier elements have changed: {1, 2, 3} plus {10, 20} stands at {11, 22, 3} when
    // index 2 is refused.
    CheckIndex(static_cast<long long>(i), other.size());
    arr[i] = op(arr[i], other[i]);
  }
  return arr;
}

template <class Op>
std::vector<int>& ArrayExtensions::MemberwiseLengthChecked(std::vector<int>& arr,
                                                           const std::vector<int>* other,
                                                           const char* nullMessage, Op op) {
  if (!other) throw NullReferenceError(nullMessage);
  if (arr.size() != other->size())
    throw InvalidOperationError("Array lengths do not match (" + std::to_string(arr.size()) + "," +
                                std::to_string(other->size()) + ")");
  // Both checks are done, so a rejected call leaves `arr` as it was. {5, 7} minus {2, 3} gives {3,
  // 4}. `other` may be `arr` itself, as each element is read before it is written.
  for (size_t i = 0; i < arr.size(); ++i) arr[i] = op(arr[i], (*other)[i]);
  return arr;
}

std::vector<float>& ArrayExtensions::MemberwiseAdd(std::vector<float>& arr,
                                                   const std::vector<float>& ad) {
  return MemberwiseIndexChecked(arr, ad, std::plus<float>());
}

std::vector<float>& ArrayExtensions::MemberwiseSubtract(std::vector<float>& arr,
                                                        const std::vector<float>& sub) {
  return MemberwiseIndexChecked(arr, sub, std::minus<float>());
}

std::vector<int>& ArrayExtensions::MemberwiseAdd(std::vector<int>& arr,
                                                 const std::vector<int>* ad) {
  return MemberwiseLengthChecked(arr, ad, "Array to add cannot be null", std::plus<int>());
}

std::vector<int>& ArrayExtensions::MemberwiseSubtract(std::vector<int>& arr,
                                                      const std::vector<int>* ad) {
  return MemberwiseLengthChecked(arr, ad, "Array to subtract cannot be null", std::minus<int>());
}
