#pragma once
// Material: a shader name and its properties. "_Color" is `color` and "_MainTex" the main
// texture with its offset and scale; other properties are kept by name. version() changes with
// every change (setters and direct field writes alike), so renderers know when to rebuild.
// Engine-owned asset: create with Material::Create or Clone.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/math/color.h"
#include "platform/core/math/vector2.h"
#include "platform/core/object.h"

class Texture2D;

class Material : public Object {
 public:
  struct ColorProperty {
    std::string name;
    Color value{1, 1, 1, 1};
  };
  struct FloatProperty {
    std::string name;
    float value = 0;
  };
  struct TextureProperty {
    std::string name;
    Ref<Texture2D> value;
    Vector2 offset{0, 0};
    Vector2 scale{1, 1};
  };

  std::string shaderName = "Sprites/Default";
  Color color{1, 1, 1, 1};
  Ref<Texture2D> mainTexture;
  Vector2 mainTextureOffset{0, 0};
  Vector2 mainTextureScale{1, 1};
  int renderQueue = 3000;
  // Named properties other than "_Color" and "_MainTex" (as a material file states them).
  std::vector<ColorProperty> colors;
  std::vector<FloatProperty> floats;
  std::vector<TextureProperty> textures;

  static Material* Create(const std::string& shaderName = "Sprites/Default");
  /// A copy with every property of `m`.
  static Material* Clone(const Material& m);

  /// "_Color" and "_MainTex" always; other names once set.
  bool HasProperty(const std::string& name) const;
  void SetColor(const std::string& name, const Color& c);
  /// Clear for a property that was never set.
  Color GetColor(const std::string& name) const;
  void SetFloat(const std::string& name, float v);
  float GetFloat(const std::string& name) const;
  void SetInt(const std::string& name, int v) { SetFloat(name, static_cast<float>(v)); }
  int GetInt(const std::string& name) const { return static_cast<int>(GetFloat(name)); }
  void SetTexture(const std::string& name, Texture2D* t);
  Texture2D* GetTexture(const std::string& name) const;
  void SetTextureOffset(const std::string& name, const Vector2& v);
  Vector2 GetTextureOffset(const std::string& name) const;
  void SetTextureScale(const std::string& name, const Vector2& v);
  Vector2 GetTextureScale(const std::string& name) const;

  /// Changes whenever a property changed since the last call.
  uint64_t version() const;

 private:
  TextureProperty* FindTexture(const std::string& name);
  const TextureProperty* FindTexture(const std::string& name) const;
  TextureProperty& TextureSlot(const std::string& name);
  uint64_t Hash() const;
  mutable uint64_t version_ = 1;
  mutable uint64_t hash_ = 0;
};
