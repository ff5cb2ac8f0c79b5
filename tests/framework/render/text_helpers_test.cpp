// ShadowTextMesh and the UI-or-3D wrappers over texts and sprites.
#include <gtest/gtest.h>

#include "framework/render/shadow_text_mesh.h"
#include "framework/render/ui_or_3d_sprite.h"
#include "framework/render/ui_or_3d_text.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/errors.h"
#include "platform/render/material.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/text_mesh.h"
#include "platform/render/texture.h"
#include "platform/ui/graphic.h"

class ShadowTextMeshTest : public EngineTest {};

TEST_F(ShadowTextMeshTest, CopiesTheTargetTextWhenItChanges) {
  auto* target = GameObject::Create("Score", true)->AddComponent<Text>();
  GameObject* go = GameObject::Create("ScoreShadow", true);
  // The shadow has no text of its own to set; it writes to the Text on the same object.
  auto* own = go->AddComponent<Text>();
  auto* shadow = go->AddComponent<ShadowTextMesh>();
  own->text = "old";
  Step();  // no target yet: nothing happens
  EXPECT_EQ(own->text, "old");

  shadow->shadowTarget = target;
  target->text = "";
  Step();  // the first text is copied, even an empty one
  EXPECT_EQ(own->text, "");
  target->text = "12 (7)";
  Step();
  EXPECT_EQ(own->text, "12 (7)");
  // The last copied text is remembered here and compared with the target on later frames. The
  // shadow's own text takes no part in that comparison, which is why the edit below survives until
  // the target changes.
  EXPECT_EQ(shadow->lastText, "12 (7)");
  own->text = "edited";
  Step();  // unchanged target: own text is left alone
  EXPECT_EQ(own->text, "edited");
  target->text = "13 (8)";
  Step();
  EXPECT_EQ(own->text, "13 (8)");
}

class UIor3DTest : public EngineTest {
 protected:
  // Makes one UI element and one 3D element for both texts and sprites, so a test can wrap either
  // one alone or the two together.
  void SetUp() override {
    EngineTest::SetUp();
    ui = GameObject::Create("Label", true)->AddComponent<Text>();
    mesh = GameObject::Create("Label3D")->AddComponent<TextMesh>();
    texture = Texture2D::Create(4, 4);
    sprite = Sprite::Create(texture, Rect(0, 0, 4, 4), Vector2(0.5f, 0.5f));
    image = GameObject::Create("Icon", true)->AddComponent<Image>();
    renderer = GameObject::Create("Icon3D")->AddComponent<SpriteRenderer>();
  }
  Text* ui = nullptr;
  TextMesh* mesh = nullptr;
  Texture2D* texture = nullptr;
  Sprite* sprite = nullptr;
  Image* image = nullptr;
  SpriteRenderer* renderer = nullptr;
};

TEST_F(UIor3DTest, TextReadsUIFirstAndWritesEveryElement) {
  UIor3DText none;
  EXPECT_FALSE(none);
  // Reading needs an element and throws without one, while writing to an empty wrapper does
  // nothing.
  EXPECT_THROW(none.text(), NullReferenceError);
  none.SetText("ignored");  // no element: nothing to write

  UIor3DText both{ui, mesh};
  // Different texts, so the read shows which element it came from.
  ui->text = "ui";
  mesh->text = "mesh";
  EXPECT_TRUE(both);
  EXPECT_EQ(both.text(), "ui");
  both.SetText("4/1");
  EXPECT_EQ(ui->text, "4/1");
  EXPECT_EQ(mesh->text, "4/1");

  UIor3DText only3d{nullptr, mesh};
  EXPECT_TRUE(only3d);
  EXPECT_EQ(only3d.text(), "4/1");
  Object::Destroy(mesh->gameObject());
  // Destruction takes effect at the end of the frame. The wrapper still holds its pointer
  // afterwards but tests as empty.
  Step();
  EXPECT_FALSE(only3d);  // a destroyed element no longer counts
}

TEST_F(UIor3DTest, ColourOfTheMeshIsItsMaterialColour) {
  UIor3DText both{ui, mesh};
  both.SetColor(Color::red());
  EXPECT_EQ(ui->color, Color::red());
  EXPECT_EQ(mesh->color, Color::red());  // no material: the mesh's own colour

  Material* shared = Material::Create();
  // From here the mesh's colour is read from its material, so the wrapper reports the material's
  // white, not the red written to the mesh above.
  mesh->SetSharedMaterial(shared);
  UIor3DText only3d{nullptr, mesh};
  EXPECT_EQ(only3d.color(), Color::white());
  EXPECT_EQ(mesh->sharedMaterial, shared);  // reading makes no copy
  // Writing gives the mesh a material of its own. Another mesh using the shared one would keep its
  // white.
  only3d.SetColor(Color::green());
  EXPECT_EQ(only3d.color(), Color::green());
  EXPECT_EQ(mesh->material()->color, Color::green());
  EXPECT_EQ(shared->color, Color::white());  // the shared asset is not changed
  EXPECT_EQ(both.color(), Color::red());     // the UI text wins when present
}

TEST_F(UIor3DTest, SpriteReadsImageFirstAndWritesEveryElement) {
  // The 3D element comes first here, the reverse of the text wrapper's order.
  UIor3DSprite both{renderer, image};
  both.SetSprite(sprite);
  EXPECT_EQ(image->sprite, sprite);
  EXPECT_EQ(renderer->sprite, sprite);
  // With the renderer emptied, the sprite read next can only come from the image.
  renderer->sprite = nullptr;
  EXPECT_EQ(both.sprite(), sprite);
  EXPECT_EQ(static_cast<Image*>(both), image);
  EXPECT_EQ(static_cast<SpriteRenderer*>(both), renderer);
  UIor3DSprite only3d{renderer, nullptr};
  EXPECT_EQ(only3d.sprite(), nullptr);
}

TEST_F(UIor3DTest, SetSpriteNullableHidesAnEmptyImage) {
  UIor3DSprite ui2d{nullptr, image};
  ui2d.SetSpriteNullable(nullptr);
  EXPECT_EQ(image->sprite, nullptr);
  EXPECT_EQ(image->color.a, 0);  // transparent, not a white box
  // The colour is set to opaque white, not just made visible again, so a tint on the image does
  // not come through this call.
  ui2d.SetSpriteNullable(sprite);
  EXPECT_EQ(image->sprite, sprite);
  EXPECT_EQ(image->color, Color::white());

  // A colour other than white, so that a write of either white or transparent would be noticed.
  renderer->color = Color::blue();
  UIor3DSprite world{renderer, nullptr};
  world.SetSpriteNullable(sprite);
  EXPECT_EQ(renderer->sprite, sprite);
  world.SetSpriteNullable(nullptr);
  EXPECT_EQ(renderer->sprite, nullptr);
  EXPECT_EQ(renderer->color, Color::blue());  // a renderer's colour is not touched
}
