// The game's icon: every size the install puts in the hicolor theme, each drawn at its size.
#if __has_include("art_gen/icon.h")

#include "art_gen/icon.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ArtIconTest, EverySizeIsASquareBadgeOfItsOwnSize) {
  // The sizes the install rules copy (CMakeLists.txt) are the sizes drawn.
  EXPECT_EQ(artgen::IconSizes(), (std::vector<int>{CRICKET_ICON_SIZES}));
  std::vector<artgen::ArtFile> icons = artgen::RenderIcons();
  ASSERT_EQ(icons.size(), artgen::IconSizes().size());
  for (size_t i = 0; i < icons.size(); ++i) {
    const artgen::ArtFile& f = icons[i];
    int size = artgen::IconSizes()[i];
    SCOPED_TRACE(f.name);
    EXPECT_EQ(f.name, "icon_" + std::to_string(size) + ".png");
    ASSERT_EQ(f.width, size);
    ASSERT_EQ(f.height, size);
    ASSERT_EQ(f.rgba.size(), static_cast<size_t>(size * size * 4));
    auto alpha = [&](int x, int y) { return f.rgba[(static_cast<size_t>(y) * size + x) * 4 + 3]; };
    // Rounded corners let the desktop show through; the middle is solid.
    EXPECT_EQ(alpha(0, 0), 0);
    EXPECT_EQ(alpha(size - 1, size - 1), 0);
    EXPECT_EQ(alpha(size / 2, size / 2), 255);
    // A PNG of those pixels, the same bytes on every run.
    EXPECT_EQ(std::vector<uint8_t>(f.bytes.begin() + 1, f.bytes.begin() + 4),
              (std::vector<uint8_t>{'P', 'N', 'G'}));
    EXPECT_EQ(f.bytes, artgen::RenderIcons()[i].bytes);
  }
}

}  // namespace

#endif
