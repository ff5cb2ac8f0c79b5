#pragma once
// Sheets built in code, a sprite under test, and a probe component that records the by-name
// calls it receives.
#include <string>
#include <vector>

#include "framework/animation/animated_sprite.h"
#include "framework/animation/sprite_sheet.h"
#include "platform/core/engine_fixture.h"
#include "platform/core/transform.h"
#include "platform/render/renderer.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

/// Records "Object.Method(arg)" for every call it receives, in order.
class AnimProbe : public Behaviour {
 public:
  static std::vector<std::string> calls;
  void Hit() { Record("Hit", ""); }
  void TakeInt(int v) { Record("TakeInt", std::to_string(v)); }
  void TakeFloat(float v);
  void TakeBool(bool v) { Record("TakeBool", v ? "true" : "false"); }
  void TakeString(std::string v) { Record("TakeString", v); }
  void TakeVector(Vector2 v);
  /// Switches the sprite on this object to "B".
  void PlayB();
  void OnEnd() { Record("OnEnd", ""); }
  void OnEndNext() { Record("OnEndNext", ""); }

 private:
  void Record(const std::string& method, const std::string& arg) {
    calls.push_back(gameObject()->name + "." + method + "(" + arg + ")");
  }
};

class AnimTest : public EngineTest {
 protected:
  // 18 frames per second at 1/144 s per update: the counter moves exactly 1/8 frame a step.
  static constexpr float kStep = 1.0f / 144.0f;

  void SetUp() override {
    EngineTest::SetUp();
    AnimProbe::calls.clear();
    texture = Texture2D::Create(80, 10);
    sheetObject = GameObject::Create("Sheet");
    sheet = sheetObject->AddComponent<SpriteSheet>();
    for (int i = 0; i < 8; ++i) {
      Sprite* s = Sprite::Create(texture, Rect(10.0f * i, 0, 10, 10), Vector2(0.5f, 0));
      s->name = "s" + std::to_string(i);
      sheet->sprites.emplace_back(s);
    }
    hero = GameObject::Create("Hero");
    renderer = hero->AddComponent<SpriteRenderer>();
    sprite = hero->AddComponent<AnimatedSprite>();
    sprite->sheet = sheet;
  }

  static SpriteAnimation Simple(const std::string& name, int first, int last,
                                SpriteAnimation::RepeatStyle repeat) {
    SpriteAnimation a;
    a.name = name;
    a.frameFirst = first;
    a.frameLast = last;
    a.repeat = repeat;
    return a;
  }

  static AnimatedSpriteMessage Msg(int frame, const std::string& method) {
    AnimatedSpriteMessage m;
    m.frame = frame;
    m.message = method;
    return m;
  }

  /// Sheet index shown by the renderer (-1 for none or a foreign sprite).
  int Shown() const {
    for (size_t i = 0; i < sheet->sprites.size(); ++i)
      if (renderer->sprite == sheet->sprites[i]) return static_cast<int>(i);
    return -1;
  }

  /// Sheet index shown after each of `n` steps.
  std::vector<int> Run(int n) {
    std::vector<int> shown;
    for (int i = 0; i < n; ++i) {
      Step(1, kStep);
      shown.push_back(Shown());
    }
    return shown;
  }

  /// Run-length form: (index, steps shown) pairs.
  static std::vector<std::pair<int, int>> Runs(const std::vector<int>& v) {
    std::vector<std::pair<int, int>> out;
    for (int x : v) {
      if (!out.empty() && out.back().first == x)
        ++out.back().second;
      else
        out.emplace_back(x, 1);
    }
    return out;
  }

  Texture2D* texture = nullptr;
  GameObject* sheetObject = nullptr;
  SpriteSheet* sheet = nullptr;
  GameObject* hero = nullptr;
  SpriteRenderer* renderer = nullptr;
  AnimatedSprite* sprite = nullptr;
};
