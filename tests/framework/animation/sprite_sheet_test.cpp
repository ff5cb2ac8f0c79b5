// Sheets built lazily from frame rectangles, in code and from a template file.
#include <gtest/gtest.h>

#include "anim_fixture.h"
#include "platform/core/errors.h"
#include "platform/scene/resources.h"
#include "platform/scene/scene_file.h"
#include "platform/services/file_io.h"

class SpriteSheetTest : public AnimTest {
 protected:
  /// A template sheet with a PNG under a temporary assets folder.
  void WriteSheetAssets() {
    assets = (dataDir / "assets").string();
    FileIO::CreateDirectories(assets + "/art");
    Texture2D* t = Texture2D::Create(40, 20);
    t->SetPixel(25, 5, Color::red());
    ASSERT_TRUE(FileIO::WriteAllBytes(assets + "/art/batter.png", t->EncodeToPNG()));
    ASSERT_TRUE(FileIO::WriteAllText(assets + "/art/batter.sheet.json", R"({ "objects": [
      { "id": "sheet", "name": "BatterSheet", "components": [
        { "type": "SpriteSheet",
          "sourceTexture": { "asset": "art/batter.png" },
          "pixelsPerUnit": 20,
          "frames": [
            { "name": "stance0", "rect": [0, 0, 20, 20], "pivot": [0.5, 0] },
            { "name": "swing0", "rect": [20, 0, 20, 20], "pivot": [0.5, 0] } ],
          "animations": [
            { "name": "Swing", "frameFirst": 0, "frameLast": 1, "repeat": "PlayAnimation",
              "nextAnimation": "Stance",
              "messages": [ { "frame": 1, "message": "HitNow", "sendType": "Ancestors" } ] },
            { "name": "Stance", "animationStyle": "Advanced",
              "complexFrames": [ { "sprite": 0, "lengthInFrames": 3 } ] } ] } ] } ] })"));
    // Asset names such as "art/batter.png" are relative to this path, so it must be set before
    // anything is loaded from the template.
    Application::SetAssetsPath(assets);
  }
  std::string assets;
};

TEST_F(SpriteSheetTest, SpritesAreBuiltOnceFromFrames) {
  SpriteSheet* s = GameObject::Create("Cut")->AddComponent<SpriteSheet>();
  s->sourceTexture = texture;
  s->pixelsPerUnit = 10;
  s->frames = {{"a", Rect(0, 0, 10, 10), Vector2(0.5f, 0)},
               {"b", Rect(10, 0, 20, 10), Vector2(0, 0.5f)}};
  // Reading the field does not build anything. The first SpriteAt or SpriteCount call does, so
  // frames, texture and scale must be set before that.
  EXPECT_TRUE(s->sprites.empty());  // nothing until first use
  Sprite* b = s->SpriteAt(1);
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(s->SpriteCount(), 2);
  EXPECT_EQ(b->name, "b");
  EXPECT_EQ(b->texture, texture);
  EXPECT_EQ(b->rect, Rect(10, 0, 20, 10));
  // The frame's pivot is a fraction of its rectangle: (0, 0.5) of 20x10 becomes (0, 5).
  EXPECT_EQ(b->pivot, Vector2(0, 5));  // pixels from the rect's corner
  EXPECT_EQ(b->pixelsPerUnit, 10);
  // The same pointer again shows that a second request does not rebuild the sprites.
  EXPECT_EQ(s->SpriteAt(1), b);
  EXPECT_THROW(s->SpriteAt(2), IndexError);
  EXPECT_THROW(s->SpriteAt(-1), IndexError);

  // A Ref is used because it can be tested after the sprite is gone, which the plain pointer b
  // cannot.
  Ref<Sprite> built(b);
  Object::Destroy(s->gameObject());
  Step(1);
  EXPECT_FALSE(built);  // the sheet's own sprites go with it
}

TEST_F(SpriteSheetTest, SpritesSetInCodeAreKept) {
  // The fixture's sheet has eight sprites set directly; frames are ignored then.
  sheet->frames = {{"x", Rect(0, 0, 1, 1), Vector2()}};
  EXPECT_EQ(sheet->SpriteCount(), 8);
  EXPECT_EQ(sheet->SpriteAt(7)->name, "s7");
}

TEST_F(SpriteSheetTest, FindAnimationTakesTheLastOfDuplicateNames) {
  SpriteAnimation a, b;
  a.name = b.name = "Run";
  // The only difference between the two entries, so it tells which one was found. Names are
  // matched with case, and a name without a match gives null.
  b.frameFirst = 3;
  sheet->animations = {a, b};
  ASSERT_NE(sheet->FindAnimation("Run"), nullptr);
  EXPECT_EQ(sheet->FindAnimation("Run")->frameFirst, 3);
  EXPECT_EQ(sheet->FindAnimation("run"), nullptr);
}

// Follows the data the whole way: file to template object, sheet fields to animations, and frames
// to the sprite that the renderer shows.
TEST_F(SpriteSheetTest, TemplateFileDrivesASprite) {
  WriteSheetAssets();
  auto* tpl = Resources::Load<GameObject>("art/batter.sheet.json");
  ASSERT_NE(tpl, nullptr) << log.Lines().back();
  auto* s = tpl->GetComponent<SpriteSheet>();
  ASSERT_NE(s, nullptr);
  ASSERT_EQ(s->animations.size(), 2u);
  // The file gives enum values as text, so these checks show that the names are turned into the
  // right enumerators.
  EXPECT_EQ(s->animations[0].repeat, SpriteAnimation::RepeatStyle::PlayAnimation);
  EXPECT_EQ(s->animations[0].messages.at(0).sendType, AnimatedSpriteMessage::SendType::Ancestors);
  EXPECT_EQ(s->animations[1].animationStyle, SpriteAnimation::AnimationStyle::Advanced);
  EXPECT_EQ(s->animations[1].complexFrames.at(0).lengthInFrames, 3);

  GameObject* batter = GameObject::CreateWith<SpriteRenderer>("Batter");
  auto* as = batter->AddComponent<AnimatedSprite>();
  // The sheet stays on the template object; the sprite only refers to it.
  as->sheet = s;
  as->PlayAnimation("Swing");
  Sprite* shown = batter->GetComponent<SpriteRenderer>()->sprite.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->name, "stance0");
  ASSERT_TRUE(shown->texture);
  // The width matches the written PNG, so the sprite's texture really came from the file.
  EXPECT_EQ(shown->texture->width(), 40);
  // Swing has two frames and ends at step 16, where it chains to Stance. Its HitNow message went
  // out at step 8 without a receiver, which is silent.
  Step(16, kStep);
  EXPECT_EQ(as->CurrentAnimationName(), "Stance");
}

// Needs Resources::Load to resolve a component type to that component of the template's root.
TEST_F(SpriteSheetTest, SceneFieldNamesASheetTemplate) {
  WriteSheetAssets();
  std::vector<GameObject*> roots;
  std::string error;
  // The sheet field holds only an asset path, and the test checks that it ends up as the loaded
  // SpriteSheet component with both of its animations.
  ASSERT_TRUE(SceneFile::BuildFromText(R"({ "objects": [
    { "id": "b", "name": "Batter", "components": [
      { "type": "SpriteRenderer" },
      { "type": "AnimatedSprite", "sheet": { "asset": "art/batter.sheet.json" },
        "startAnimation": "Swing" } ] } ] })",
                                       "inline.json", roots, &error))
      << error;
  ASSERT_EQ(roots.size(), 1u);
  auto* as = roots[0]->GetComponent<AnimatedSprite>();
  ASSERT_TRUE(as->sheet);
  EXPECT_EQ(as->sheet->animations.size(), 2u);
}
