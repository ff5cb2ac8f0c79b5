#include "framework/util/utility_extensions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "util_test_support.h"

namespace {

using U = UtilityExtensions;

class UtilityExtensionsTest : public UtilTest {};

// The topics' own tests cover each operation; here the one name callers use reaches them all.
TEST_F(UtilityExtensionsTest, OneNameReachesEveryTopic) {
  // Without is both an array and a text operation.
  EXPECT_EQ(U::Without(std::vector<int>{1, 2, 1}, {1}), (std::vector<int>{2, 1}));
  EXPECT_EQ(U::Without(std::string("a-b"), "-"), "ab");

  EXPECT_EQ(U::WithX(Vector3(1, 2, 3), 9), Vector3(9, 2, 3));
  EXPECT_EQ(U::BitMaskHighest(8), 3);
  EXPECT_EQ(U::WithA(Color(0, 0, 0, 0), 1), Color(0, 0, 0, 1));
  EXPECT_EQ(U::IndexModLength(std::vector<int>{1, 2, 3}, -1), 3);
  EXPECT_EQ(U::AsAcronym("Hello World"), "HW");
  GameObject* root = Make("Root");
  EXPECT_EQ(U::DescendantByName(root->transform(), "Root"), nullptr);
  EXPECT_EQ(U::Instantiate(static_cast<GameObject*>(nullptr)), nullptr);
  EXPECT_TRUE(U::IsNumericType<int>());
  EXPECT_EQ(U::OutOfRange(5, 2), "5 is out of range of array of size 2");
  SceneComment* note = root->AddComponent<SceneComment>();
  EXPECT_TRUE(note->comment.empty());
}

}  // namespace
