/*
 * Checks the container helpers for indexing, in-place edits, element-by-element work, copying and
 * joining. Each test calls the static functions on small literal vectors and compares whole
 * results, so a wrong order or length shows as well as a wrong value. The in-place helpers change
 * the vector they are given, and several checks continue from the result of the call before. The
 * copying helpers must leave their input alone, which is confirmed at the end of their test.
 */
#include "framework/util/array_extensions.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "util_test_support.h"

namespace {

using U = ArrayExtensions;

class ArrayExtensionsTest : public UtilTest {};

TEST_F(ArrayExtensionsTest, IndexHelpers) {
  std::vector<int> three{10, 20, 30};
  EXPECT_TRUE(U::IsValidIndexFor(2, three));
  EXPECT_FALSE(U::IsValidIndexFor(3, three));
  EXPECT_FALSE(U::IsValidIndexFor(-1, three));
  // The cast picks the pointer overload and gives it an element type, which a bare nullptr could
  // not. A null list has no valid index, not even 0.
  EXPECT_FALSE(U::IsValidIndexFor(0, static_cast<const std::vector<int>*>(nullptr)));
  EXPECT_TRUE(U::IsValidIndexFor(0, &three));

  struct Case {
    int index, value;
  };
  // Indices wrap in both directions. For length 3, 7 leaves 1 and gives 20, and -4 wraps to 2 and
  // gives 30. The remainder operator alone would give -1 for -4, outside the vector.
  for (Case c : {Case{-1, 30}, Case{7, 20}, Case{0, 10}, Case{3, 10}, Case{-4, 30}, Case{-6, 10}})
    EXPECT_EQ(U::IndexModLength(three, c.index), c.value) << c.index;
  // An empty vector has no length to divide by, so the element type's default value comes back.
  EXPECT_EQ(U::IndexModLength(std::vector<int>{}, 5), 0);

  std::set<int> seen;
  // With 200 draws from three elements, missing one by chance is practically impossible, so a
  // failure means the first or last element cannot be reached.
  for (int i = 0; i < 200; ++i) seen.insert(U::RandomElement(three));
  EXPECT_EQ(seen, (std::set<int>{10, 20, 30}));
  EXPECT_EQ(U::RandomElement(std::vector<std::string>{}), "");
}

TEST_F(ArrayExtensionsTest, InPlaceOperations) {
  std::vector<int> v{1, 2, 3};
  EXPECT_EQ(&U::Fill(v, 7), &v);
  EXPECT_EQ(v, (std::vector<int>{7, 7, 7}));
  v = {1, 2, 3};
  U::Swap(v, 0, 2);
  EXPECT_EQ(v, (std::vector<int>{3, 2, 1}));
  EXPECT_THROW(U::Swap(v, 0, 3), IndexError);
  int newA = 0, newB = 0;
  // This form takes plain values and writes them crosswise to the two outputs: 1 and 2 come out as
  // 2 and 1.
  U::Swap(1, 2, newA, newB);
  EXPECT_EQ(newA, 2);
  EXPECT_EQ(newB, 1);
  std::vector<int> list{1};
  U::AddIfNotIn(list, 1);
  U::AddIfNotIn(list, 2);
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
  std::map<std::string, int> dict{{"a", 1}};
  U::AddOrSet(dict, std::string("a"), 5);
  U::AddOrSet(dict, std::string("b"), 6);
  EXPECT_EQ(dict, (std::map<std::string, int>{{"a", 5}, {"b", 6}}));
}

TEST_F(ArrayExtensionsTest, MemberwiseOperations) {
  std::vector<std::pair<int, int>> pairs;
  // Stops at the end of the shorter list, so the 3 is never passed on.
  U::Memberwise<int>({1, 2, 3}, {4, 5}, [&](const int& a, const int& b) {
    pairs.push_back({a, b});
  });
  EXPECT_EQ(pairs, (std::vector<std::pair<int, int>>{{1, 4}, {2, 5}}));

  std::vector<int> a{1, 2}, same{1, 2}, other{1, 3}, longer{1, 2, 3};
  const std::vector<int>* none = nullptr;
  // Two null lists count as equal, but a null and a real list do not.
  EXPECT_TRUE(U::MemberwiseEquals(none, none));
  EXPECT_FALSE(U::MemberwiseEquals(&a, none));
  EXPECT_FALSE(U::MemberwiseEquals(none, &a));
  EXPECT_TRUE(U::MemberwiseEquals(&a, &same));
  EXPECT_FALSE(U::MemberwiseEquals(&a, &other));
  EXPECT_FALSE(U::MemberwiseEquals(&a, &longer));

  std::vector<float> f{1, 2};
  // Changes f itself, so the subtraction below starts from 1.5 and 2.5. This form ignores surplus
  // entries such as the 9 and throws only when the second list is too short.
  EXPECT_EQ(U::MemberwiseAdd(f, {0.5f, 0.5f, 9}), (std::vector<float>{1.5f, 2.5f}));
  EXPECT_EQ(U::MemberwiseSubtract(f, {1, 1}), (std::vector<float>{0.5f, 1.5f}));
  EXPECT_THROW(U::MemberwiseAdd(f, {1.0f}), IndexError);

  std::vector<int> i{1, 2};
  // With int vectors the lengths must match exactly, so a longer second list is refused as well,
  // as the messages below show.
  EXPECT_EQ(U::MemberwiseAdd(i, std::vector<int>{10, 20}), (std::vector<int>{11, 22}));
  EXPECT_EQ(U::MemberwiseSubtract(i, std::vector<int>{1, 2}), (std::vector<int>{10, 20}));
  // Turns the outcome into text, so a call that fails to throw shows up as a readable mismatch.
  auto message = [](auto fn) {
    try {
      fn();
    } catch (const EngineError& e) {
      return std::string(e.what());
    }
    return std::string("no failure");
  };
  EXPECT_EQ(message([&] { U::MemberwiseAdd(i, none); }), "Array to add cannot be null");
  EXPECT_EQ(message([&] { U::MemberwiseSubtract(i, none); }), "Array to subtract cannot be null");
  EXPECT_EQ(message([&] { U::MemberwiseAdd(i, longer); }), "Array lengths do not match (2,3)");
  EXPECT_EQ(message([&] { U::MemberwiseSubtract(i, longer); }), "Array lengths do not match (2,3)");
  // The refused calls left the vector as it was, so the checks come before the first write.
  EXPECT_EQ(i, (std::vector<int>{10, 20}));
}

TEST_F(ArrayExtensionsTest, ArrayCopiesLeaveTheirInputUntouched) {
  const std::vector<int> arr{1, 2, 1, 3, 1};
  EXPECT_EQ(U::With(arr, {4, 5}), (std::vector<int>{1, 2, 1, 3, 1, 4, 5}));
  EXPECT_EQ(U::Without(arr, {1, 3}), (std::vector<int>{2, 1, 1}));  // one per entry
  // Each entry takes away the first match still left: two entries of 1 remove the first two ones
  // and leave the last.
  EXPECT_EQ(U::Without(arr, {1, 1}), (std::vector<int>{2, 3, 1}));
  EXPECT_EQ(U::Without(arr, {9}), arr);
  EXPECT_EQ(U::WithoutAll(arr, {1, 3}), (std::vector<int>{2}));  // every occurrence
  // Positions 0 and 3 hold 1 and 3 and are dropped; position 9 does not exist and is ignored.
  EXPECT_EQ(U::WithoutIndices(arr, {0, 3, 9}), (std::vector<int>{2, 1, 1}));
  EXPECT_EQ(U::WithInsertion(arr, 0, 9), (std::vector<int>{9, 1, 2, 1, 3, 1}));
  EXPECT_EQ(U::WithInsertion(arr, 2, 9), (std::vector<int>{1, 2, 9, 1, 3, 1}));
  // An index equal to the length appends, and one beyond it throws.
  EXPECT_EQ(U::WithInsertion(arr, 5, 9), (std::vector<int>{1, 2, 1, 3, 1, 9}));
  EXPECT_THROW(U::WithInsertion(arr, 6, 9), IndexError);
  EXPECT_THROW(U::WithInsertion(arr, -1, 9), IndexError);
  EXPECT_EQ(U::Copy(arr), arr);
  EXPECT_EQ(arr, (std::vector<int>{1, 2, 1, 3, 1}));
  EXPECT_TRUE(U::ContainsElement(arr, 3));
  EXPECT_FALSE(U::ContainsElement(arr, 4));
}

TEST_F(ArrayExtensionsTest, CombineJoinsWithSpacersBetweenElements) {
  U::Convert<std::string, std::string> same = [](const std::string& s) { return s; };
  U::OneFromTwo<std::string> join = [](const std::string& a, const std::string& b) {
    return a + b;
  };
  EXPECT_EQ((U::Combine<std::string, std::string>({"a", "b", "c"}, ", ", same, join)), "a, b, c");
  EXPECT_EQ((U::Combine<std::string, std::string>({"a"}, ", ", same, join)), "a");
  EXPECT_EQ((U::Combine<std::string, std::string>({}, ", ", same, join)), "");
  // The start is the converter's value of the empty element.
  U::Convert<int, int> twice = [](const int& v) { return v * 2 + 1; };
  U::OneFromTwo<int> add = [](const int& a, const int& b) { return a + b; };
  // The start is 0 converted, which is 1. Then 1 becomes 3, the spacer adds 100 unconverted, and 2
  // becomes 5, giving 109. No spacer follows the last element.
  EXPECT_EQ((U::Combine<int, int>({1, 2}, 100, twice, add)), 1 + (3 + 100) + 5);
}

}  // namespace
