#pragma once
// SpriteSheet: the sprites cut from one texture and the named animations that play them.
//
// Sheets are data: usually a template file whose root carries this component. Templates never
// come to life, so `sprites` is built from `frames` on first use (EnsureSprites), not in Awake.
// Sprites set directly in `sprites` (in code or scene data) are used as they are.
#include <string>
#include <vector>

#include "framework/animation/sprite_animation.h"
#include "platform/core/component.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/object.h"

class Sprite;
class Texture2D;

class SpriteSheet : public Behaviour {
 public:
  /// How one sprite is cut from `sourceTexture`.
  struct Frame {
    std::string name;
    Rect rect;                  ///< pixels, origin at the texture's lower-left corner
    Vector2 pivot{0.5f, 0.5f};  ///< fraction of `rect`
  };

  Ref<Texture2D> sourceTexture;
  /// Indexed by the frame indices of the animations. Engine-owned assets.
  std::vector<Ref<Sprite>> sprites;
  std::vector<SpriteAnimation> animations;
  /// Picker button margin in pixels.
  static int buttonPad;
  float spriteDrawingSize = 2;
  int inspectorSpriteSize = 2;
  std::vector<Frame> frames;
  float pixelsPerUnit = 100;

  /// Builds `sprites` from `frames` when `sprites` is empty (once).
  void EnsureSprites();
  /// Sprite at `index` (built on demand); IndexError outside `sprites`. Inline: sprites ask on
  /// every frame change.
  Sprite* SpriteAt(int index) {
    if (index >= 0 && index < static_cast<int>(sprites.size()))
      return sprites[static_cast<size_t>(index)].get();
    return SpriteAtSlow(index);
  }
  int SpriteCount();
  /// Last animation named `name` (the last one wins with duplicates), or nullptr.
  const SpriteAnimation* FindAnimation(const std::string& name) const;

  ~SpriteSheet() override;

 private:
  Sprite* SpriteAtSlow(int index);
  Vector2 pickerScroll{0, 0};
  std::vector<Ref<Sprite>> ownedSprites_;  // built here, destroyed with the sheet
};
