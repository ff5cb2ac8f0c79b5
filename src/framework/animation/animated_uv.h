#pragma once
// AnimatedUV scrolls (and zooms) a material's main texture, continuously or in steps.
// AdvancedAnimatedUV plays a flip-book laid out as a grid of equal cells in one texture by
// stepping a texture offset cell by cell and row by row. Without a material given, both work on
// the own renderer's copy of its material, so a shared material asset is left alone.
#include <string>

#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"

class Material;

class AnimatedUV : public Behaviour {
 public:
  Ref<Material> material;
  Vector2 speed{0, 0};         ///< offset change per second, or per step
  Vector2 tileSpeed{0, 0};     ///< texture scale change per second, or per step
  Vector2 randomSpread{0, 0};  ///< up to this much is added to speed at start
  float timePerFrame = 0;      ///< 0: continuous; else seconds between steps

  void Start() override;
  void Update() override;
  /// Puts back the scale and offset the material had at start.
  void OnDisable() override;

 private:
  Vector2 initialTile{1, 1};
  Vector2 initialOffset{0, 0};
  float timer = 0;
  bool started_ = false;
};

class AdvancedAnimatedUV : public Behaviour {
 public:
  VLM_ENUM(Action, Loop = 0, Stop = 1, Die = 2);
  /// The end-of-flip-book notice (no arguments).
  using Empty = Event<>;

  Ref<Material> material;
  /// Name of the texture property whose offset is set ("_MainTex" for the main texture).
  std::string targetTextureProperty;
  /// The first cell; only its size is used.
  Rect frameZero{0, 0, 0, 0};
  /// 0: scroll one cell width per second; else seconds per cell.
  float timePerFrame = 0;
  /// After the last row: start again, hold the last cell, or remove the object.
  Action atEnd = Action::Loop;
  bool startAtTopRow = true;
  /// Raised each time the last row is passed.
  Empty onReachedEnd;

  Vector2 offset() const { return offset_; }
  /// (cell width, cell height) while playing; zero once stopped.
  Vector2 speed() const { return speed_; }

  void Start() override;
  void Update() override;

 private:
  Vector2 speed_{0, 0};
  Vector2 offset_{0, 0};
  float timer = 0;
};
