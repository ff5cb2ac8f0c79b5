#pragma once
// AnimateMaterial: drives named float properties of a material with a sine wave (real time, so
// it runs on while paused), a ramp that jumps back, or a value that runs to and fro. With
// getMaterialFromSelf it works on the first renderer's own copy of its material.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/reflect/reflect.h"

class Material;

class AnimateMaterial : public Behaviour {
 public:
  struct Animation {
    VLM_ENUM(Type, Float = 0);
    VLM_ENUM(Style, Sine = 0, Loop = 1, Pong = 2);

    std::string propertyName;
    Type type = Type::Float;
    Style style = Style::Sine;
    float variation = 1;
    float center = 0;
    float speed = 1;  ///< per second; Sine: radians per second

    /// Advances by the frame's time step and writes the property to `mat` (nothing for nullptr).
    void Update(Material* mat);
    float value() const { return value_; }

   private:
    float value_ = 0;
  };

  bool getMaterialFromSelf = true;
  std::vector<Animation> animations;
  Ref<Material> targetMaterial;

  void Awake() override;
  void Update() override;
};
