// The build-time art generator: sizes, repeatable bytes, exact key colours, quiet rewrites.
// Active once the test target sees tools/ on its include path and links the generator.
#if __has_include("art_gen/art_gen.h")

#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <string>

#include "art_gen/art_gen.h"
#include "art_gen/canvas.h"
#include "art_gen/figures.h"
#include "platform/render/frame_drawer.h"

namespace {

using artgen::ArtFile;
using artgen::Key;

// Rendered once, on first use, and shared by the tests below. The list is const and lives until
// the program ends, so references into it stay valid.
const std::vector<ArtFile>& Art() {
  static const std::vector<ArtFile> files = artgen::RenderArt();
  return files;
}

// Throws when the name is unknown, which gtest reports as a failure of the calling test, so
// callers can use the result without a check.
const ArtFile& Find(const std::string& name) {
  for (const ArtFile& f : Art())
    if (f.name == name) return f;
  throw std::runtime_error("no art file " + name);
}

// PNG stores its numbers with the highest byte first: 00 00 0A 02 reads as 2562. Bytes are widened
// to unsigned before shifting, since a top byte of 128 or more would not fit a signed int. The
// caller must make sure four bytes are there.
uint32_t Be32(const std::vector<uint8_t>& b, size_t at) {
  return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) |
         b[at + 3];
}

// Colours that look like a key family without being exactly on it: what a blended edge makes.
bool NearKey(const uint8_t* p) {
  // Held as int so the differences can go negative. The skin test wants green near half of red:
  // (200, 104, 0) is 8 off and counts, (200, 106, 0) is 12 off and doesn't. The floor of 40 leaves
  // out near-black. An exact key colour can pass too, so ask ClassifyKey first.
  int r = p[0], g = p[1], b = p[2];
  bool magenta = g <= 10 && std::abs(r - b) <= 10 && r >= 40;
  bool cyan = r <= 10 && std::abs(g - b) <= 10 && g >= 40;
  bool skin = b <= 10 && std::abs(2 * g - r) <= 10 && r >= 40;
  return magenta || cyan || skin;
}

TEST(ArtGenFiles, PicturesHaveTheirStatedSizes) {
  const std::map<std::string, std::pair<int, int>> expected = {{"ball.png", {32, 32}},
                                                               {"stumps.png", {48, 96}},
                                                               {"stumps_hit.png", {96, 96}},
                                                               {"ground.png", {2562, 1794}},
                                                               {"splash.png", {1024, 576}},
                                                               {"kit.png", {128, 128}},
                                                               {"ui_panel.png", {128, 128}},
                                                               {"ui_button.png", {72, 72}},
                                                               {"ui_button_pressed.png", {72, 72}},
                                                               {"flags.png", {256, 32}},
                                                               {"dust.png", {64, 48}},
                                                               {"cloud.png", {256, 96}}};
  for (auto& [name, size] : expected) {
    const ArtFile& f = Find(name);
    EXPECT_EQ(f.width, size.first) << name;
    EXPECT_EQ(f.height, size.second) << name;
  }
  for (const ArtFile& f : Art()) {
    // A width of 0 marks a file that isn't a picture, such as the manifest.
    if (f.width == 0) continue;
    // The PNG header states the same size as the pixels handed back.
    ASSERT_GT(f.bytes.size(), 24u) << f.name;
    EXPECT_EQ(f.bytes[1], 'P') << f.name;
    // Width and height follow the 8-byte signature and the first chunk's length and type, at
    // offsets 16 and 20. The size assertion above keeps these reads inside the data.
    EXPECT_EQ(Be32(f.bytes, 16), static_cast<uint32_t>(f.width)) << f.name;
    EXPECT_EQ(Be32(f.bytes, 20), static_cast<uint32_t>(f.height)) << f.name;
    EXPECT_EQ(f.rgba.size(), static_cast<size_t>(f.width) * f.height * 4) << f.name;
  }
}

TEST(ArtGenFiles, RenderingTwiceGivesTheSameBytes) {
  std::vector<ArtFile> again = artgen::RenderArt();
  // Stops here on a different count, since the loop indexes both lists together.
  ASSERT_EQ(again.size(), Art().size());
  for (size_t i = 0; i < again.size(); i++) {
    EXPECT_EQ(again[i].name, Art()[i].name);
    // Compared as a bool so that a failure gives the file's name and not a dump of its bytes.
    EXPECT_TRUE(again[i].bytes == Art()[i].bytes) << again[i].name;
  }
}

TEST(ArtGenFiles, ManifestNamesEveryPicture) {
  const ArtFile& m = Find("art.json");
  std::string text(m.bytes.begin(), m.bytes.end());
  for (const ArtFile& f : Art())
    if (f.width > 0) {
      // The quotes around the name keep it from matching as the tail of a longer file name.
      EXPECT_NE(text.find("\"" + f.name + "\""), std::string::npos) << f.name;
    }
  // Matched as raw text, spaces included, so a change in the manifest's formatting fails here as
  // well as a change in its values.
  for (const char* s : {"\"contactFrame\": 3", "\"releaseFrame\": 9", "\"pivot\": [0.5, 0]"})
    EXPECT_NE(text.find(s), std::string::npos) << s;
}

TEST(ArtGenKeys, KitRegionsAreExactAndOnlyInKitArt) {
  const std::map<std::string, std::set<Key>> kitArt = {
      {"batter.png", {Key::Primary, Key::Secondary, Key::Skin}},
      {"bowler.png", {Key::Primary, Key::Secondary, Key::Skin}},
      {"fielder.png", {Key::Primary, Key::Secondary, Key::Skin}},
      {"kit.png", {Key::Primary, Key::Secondary}}};
  for (const ArtFile& f : Art()) {
    if (f.width == 0) continue;
    auto it = kitArt.find(f.name);
    std::set<Key> seen;
    int blended = 0;
    for (size_t i = 0; i < f.rgba.size(); i += 4) {
      const uint8_t* p = &f.rgba[i];
      // Fully transparent pixels are skipped, whatever colour they hold.
      if (p[3] == 0) continue;
      Key k = artgen::ClassifyKey(p[0], p[1], p[2]);
      if (k != Key::None) {
        seen.insert(k);
      } else if (NearKey(p)) {
        // A pixel mixed from a key and its neighbour would no longer be recoloured and would leave
        // a fringe of the key colour, so none is allowed in any picture, kit art or not.
        blended++;
      }
    }
    EXPECT_EQ(blended, 0) << f.name << ": colours next to a key family";
    if (it == kitArt.end()) {
      EXPECT_TRUE(seen.empty()) << f.name << " would be recoloured";
    } else {
      // The sets must be equal: a kit picture that lacks one of its families fails just like one
      // with a family too many.
      EXPECT_EQ(seen, it->second) << f.name;
    }
  }
}

// The generator keeps plain colours out of exactly the colours the game recolours, so its
// classification must be the game's: every 8-bit colour, one kit colour set per family.
TEST(ArtGenKeys, ClassificationIsTheGamesRecolouring) {
  KitColors primary, secondary, skin;
  primary.hasPrimary = secondary.hasSecondary = skin.hasSkin = true;  // black: a key turns black
  int mismatches = 0;
  for (int r = 0; r < 256; r++) {
    for (int g = 0; g < 256; g++) {
      for (int b = 0; b < 256; b++) {
        Color32 p(static_cast<uint8_t>(r), static_cast<uint8_t>(g), static_cast<uint8_t>(b), 255);
        // Detects a key by its effect: a recoloured pixel turns black and so differs from the
        // input. Black itself can't show a change and counts as no key.
        auto changes = [&](const KitColors& k) {
          Color32 q = k.Apply(p);
          return q.r != p.r || q.g != p.g || q.b != p.b;
        };
        Key game = changes(primary)     ? Key::Primary
                   : changes(secondary) ? Key::Secondary
                   : changes(skin)      ? Key::Skin
                                        : Key::None;
        Key ours = artgen::ClassifyKey(p.r, p.g, p.b);
        // The counter goes up on every mismatch, but only the first five are printed; without that
        // limit a wrong rule could flood the log from 16.7 million colours.
        if (ours != game && mismatches++ < 5)
          ADD_FAILURE() << "(" << r << ", " << g << ", " << b << "): art_gen "
                        << static_cast<int>(ours) << ", game " << static_cast<int>(game);
      }
    }
  }
  EXPECT_EQ(mismatches, 0);
}

TEST(ArtGenSheets, AnimationsFitTheirFramesAndCounts) {
  struct Want {
    // Both bounds on the frame count are inclusive.
    const char* anim;
    int lo, hi;
  };
  const std::vector<std::pair<artgen::SheetArt, std::vector<Want>>> sheets = {
      {artgen::MakeBatterSheet(), {{"Stance", 2, 4}, {"SwingLeft", 6, 8}, {"SwingRight", 6, 8}}},
      {artgen::MakeBowlerSheet(), {{"Idle", 1, 4}, {"Pitch", 10, 14}}},
      {artgen::MakeFielderSheet(), {{"Stance", 1, 4}, {"Dive", 3, 8}}}};
  for (const auto& [sheet, wants] : sheets) {
    const ArtFile& f = Find(sheet.file);
    // Each animation has a row of its own and the longest one sets the number of columns: rows of
    // 4, 8 and 8 frames make a sheet 8 frames wide, with the short row leaving cells unused.
    size_t cols = 0;
    for (const auto& a : sheet.animations) cols = std::max(cols, static_cast<size_t>(a.frameCount));
    EXPECT_EQ(f.width, static_cast<int>(cols) * sheet.frameWidth) << sheet.file;
    EXPECT_EQ(f.height, static_cast<int>(sheet.animations.size()) * sheet.frameHeight);
    for (const Want& w : wants) {
      auto a = std::find_if(sheet.animations.begin(), sheet.animations.end(),
                            [&](const artgen::AnimationInfo& s) { return s.name == w.anim; });
      // Must stop the test here, as the lines below dereference the iterator.
      ASSERT_NE(a, sheet.animations.end()) << sheet.file << " " << w.anim;
      EXPECT_GE(a->frameCount, w.lo) << w.anim;
      EXPECT_LE(a->frameCount, w.hi) << w.anim;
      if (!a->eventName.empty()) {
        // Event frames count from 0, so an animation of 8 frames may use 0 to 7. Animations
        // without an event name are not held to this.
        EXPECT_GE(a->eventFrame, 0) << w.anim;
        EXPECT_LT(a->eventFrame, a->frameCount) << w.anim;
      }
    }
    // No figure is cut off: the left, right and top edges of every frame stay clear.
    for (size_t r = 0; r < sheet.animations.size(); r++) {
      for (int fi = 0; fi < sheet.animations[r].frameCount; fi++) {
        // Top-left pixel of this frame within the sheet, with rows counted from the top.
        int x0 = fi * sheet.frameWidth, y0 = static_cast<int>(r) * sheet.frameHeight;
        // Counts edge pixels with any alpha at all. The top corners are counted twice, which
        // doesn't matter as the total has to be 0. The bottom edge is left out, so a figure may
        // stand on it.
        int touching = 0;
        for (int y = y0; y < y0 + sheet.frameHeight; y++)
          for (int x : {x0, x0 + sheet.frameWidth - 1})
            touching += f.rgba[(static_cast<size_t>(y) * f.width + x) * 4 + 3] != 0;
        for (int x = x0; x < x0 + sheet.frameWidth; x++)
          touching += f.rgba[(static_cast<size_t>(y0) * f.width + x) * 4 + 3] != 0;
        EXPECT_EQ(touching, 0) << sheet.file << " " << sheet.animations[r].name << " " << fi;
      }
    }
  }
}

TEST(ArtGenWrite, UnchangedFilesAreLeftAlone) {
  namespace fs = std::filesystem;
  // The process id keeps test runs going on at the same time out of each other's folder; the
  // removal below clears anything left under the same id.
  fs::path dir = fs::temp_directory_path() / ("art_gen_test_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  std::vector<ArtFile> files = Art();
  // WriteArt returns how many files it wrote: all of them into a folder that doesn't exist yet,
  // then none when nothing has changed.
  EXPECT_EQ(artgen::WriteArt((dir / "gen").string(), files), static_cast<int>(files.size()));
  EXPECT_EQ(artgen::WriteArt((dir / "gen").string(), files), 0);
  {
    // The inner block closes the stream, so the spoiled content is on disk before the next
    // WriteArt compares it.
    std::ofstream spoil(dir / "gen" / "ball.png", std::ios::binary | std::ios::trunc);
    spoil << "x";
  }
  EXPECT_EQ(artgen::WriteArt((dir / "gen").string(), files), 1);
  std::ifstream in(dir / "gen" / "ball.png", std::ios::binary);
  // Stream buffer iterators read the raw bytes without skipping whitespace. The extra parentheses
  // keep the line from being parsed as a function declaration.
  std::vector<uint8_t> back((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_TRUE(back == Find("ball.png").bytes);
  // No temporary file may stay behind next to the rewritten picture.
  EXPECT_FALSE(fs::exists(dir / "gen" / "ball.png.tmp"));
  fs::remove_all(dir);
}

}  // namespace

#endif
