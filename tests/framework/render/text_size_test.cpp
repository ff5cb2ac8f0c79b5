// TextSize and ConstrainedTextMesh: measuring a text mesh by its rendered bounds, wrapping and
// fitting to a width.
#include "framework/render/text_size.h"

#include <gtest/gtest.h>

#include <string>

#include "framework/render/constrained_text_mesh.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/render/font_metrics.h"
#include "platform/render/text_mesh.h"

namespace {

// A font with known widths at 64 px: "i" 16, "m" 64, a space 16, anything else 32; the pair
// "a a" is kerned 4 px tighter. Counts its measurements.
class FakeFont : public FontMetrics {
 public:
  int LineWidth(const std::string& s, int px, FontStyle) override {
    ++calls;
    int w = 0;
    for (char c : s) w += c == 'i' ? 16 : c == 'm' ? 64 : c == ' ' ? 16 : 32;
    if (s.find("a a") != std::string::npos) w -= 4;
    return w * px / 64;
  }
  int calls = 0;
};

class TextSizeTest : public EngineTest {
 protected:
  void TearDown() override {
    FontMetrics::Uninstall(&font);
    EngineTest::TearDown();
  }
  // fontSize 10 at characterSize 1: glyphs 1 world unit high, so in the fixed-width model
  // every character (the space too) is 0.5 wide.
  TextMesh* Mesh(const std::string& text = "", float characterSize = 1) {
    auto* tm = GameObject::Create("Label")->AddComponent<TextMesh>();
    tm->fontSize = 10;
    tm->characterSize = characterSize;
    tm->text = text;
    return tm;
  }
  FakeFont font;
};

TEST_F(TextSizeTest, WrapsBeforeTheWordThatReachesTheWidth) {
  TextSize sizer(Mesh());
  struct Case {
    std::string in;
    float width;
    std::string out;
  };
  const Case cases[] = {
      {"ab cd", 2.51f, "ab cd"},  // 2.5 wide: fits
      {"ab cd", 2.5f, "ab\ncd"},  // exactly the width: breaks
      {"ab cd", 1.0f, "ab\ncd"},  // a first word as wide as the line stays on it
      {"ab cd ef", 2.6f, "ab cd\nef"},
      {"ab cd ef", 1.6f, "ab\ncd\nef"},
      {"abcdef", 1.0f, "abcdef"},   // one long word is never cut
      {"ab  cd", 1.6f, "ab \ncd"},  // a lone space is a word of its own
      {"a", 0.1f, "a"},             // the last character is never lost
      {"ab cd", 10.0f, "ab cd"},
      {"ab ", 10.0f, "ab"},      // a trailing space is dropped
      {"ab cd", 0.0f, "ab cd"},  // no width: unchanged
      {"ab cd", -1.0f, "ab cd"},
      {"", 1.0f, ""},
      {"\xC3\xA9\xC3\xA9 \xE6\x97\xA5", 1.4f, "\xC3\xA9\xC3\xA9\n\xE6\x97\xA5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.in + " at " + std::to_string(c.width));
    EXPECT_EQ(sizer.WrapLine(c.in, c.width), c.out);
  }
}

TEST_F(TextSizeTest, FitToWidthWrapsEachLineOnlyWhenTooWide) {
  TextMesh* tm = Mesh("ab\ncd");
  TextSize sizer(tm);
  EXPECT_FLOAT_EQ(sizer.width(), 2.0f);  // both lines end to end
  sizer.FitToWidth(2.0f);
  EXPECT_EQ(tm->text, "ab\ncd");  // not wider than wanted: untouched, line feeds and all

  tm->text = "ab cd\nef gh\n\nij";
  sizer.FitToWidth(2.0f);
  EXPECT_EQ(tm->text, "ab\ncd\nef\ngh\n\nij");

  tm->text = "ab cd";
  sizer.FitToWidth(3.0f);
  EXPECT_EQ(tm->text, "ab cd");
  sizer.FitToWidth(2.4f);
  EXPECT_EQ(tm->text, "ab\ncd");
}

TEST_F(TextSizeTest, MeasuresWithTheBackEndsFontAndCachesEachCharacter) {
  FontMetrics::Install(&font);
  TextMesh* tm = Mesh("kept", 2);  // glyphs 2 units high
  TextSize sizer(tm);
  EXPECT_EQ(tm->text, "kept");  // measuring puts the mesh's text back
  // "a" is 1 wide; "a a" is (32 + 16 + 32 - 4) / 64 * 2, so the space is what it adds.
  EXPECT_FLOAT_EQ(sizer.dict.at("a"), 1.0f);
  EXPECT_FLOAT_EQ(sizer.dict.at(" "), 0.375f);
  EXPECT_FLOAT_EQ(sizer.GetTextWidth("mia mi"), 2 + 0.5f + 1 + 0.375f + 2 + 0.5f);
  EXPECT_FLOAT_EQ(sizer.GetTextWidth("m\ni"), 2.5f);  // a line feed has no width

  int before = font.calls;
  EXPECT_FLOAT_EQ(sizer.GetTextWidth("immi mmii"), 10.375f);
  EXPECT_EQ(font.calls, before);  // every character already known
  sizer.GetTextWidth("xy");
  EXPECT_EQ(font.calls, before + 2);

  // Wrapping follows the real widths: "mm" is 4 wide, " i" 0.875.
  EXPECT_EQ(sizer.WrapLine("mm i i", 5.7f), "mm i\ni");
  EXPECT_FLOAT_EQ(sizer.height(), 2.0f);
  tm->text = "two\nlines";
  EXPECT_FLOAT_EQ(sizer.height(), 4.0f);
}

TEST_F(TextSizeTest, NeedsAMesh) {
  EXPECT_THROW(TextSize{nullptr}, NullReferenceError);
  TextMesh* tm = Mesh("a");
  TextSize sizer(tm);
  Object::Destroy(tm->gameObject());
  Step();
  EXPECT_THROW(sizer.width(), NullReferenceError);
}

TEST_F(TextSizeTest, ConstrainedTextMeshFitsEveryTextSet) {
  GameObject* root = GameObject::Create("Board");
  GameObject* child = GameObject::Create("Label");
  child->transform()->SetParent(root->transform(), false);
  auto* tm = child->AddComponent<TextMesh>();
  tm->fontSize = 10;
  auto* c = root->AddComponent<ConstrainedTextMesh>();  // finds the mesh below it
  c->targetWidth = 2.0f;
  ASSERT_EQ(c->mesh.get(), tm);
  ASSERT_NE(c->sizer, nullptr);
  c->SetText("ab cd ef");
  EXPECT_EQ(tm->text, "ab\ncd\nef");
  EXPECT_EQ(c->text(), "ab\ncd\nef");
  c->SetText("abc");
  EXPECT_EQ(tm->text, "abc");

  GameObject* bare = GameObject::Create("Bare");
  auto* lost = bare->AddComponent<ConstrainedTextMesh>();
  EXPECT_TRUE(log.Contains("No text mesh in children of Bare", LogLevel::Error));
  EXPECT_EQ(lost->text(), "");
  Step();
  EXPECT_EQ(bare->GetComponent<ConstrainedTextMesh>(), nullptr);
}

}  // namespace
