/*
 * Colour and texture calls test their reserved name first and use a dedicated field for it; other
 * names go to short vectors searched from the front. Setters overwrite the first match or append,
 * so names stay unique within a vector while writes go through them. Getters never insert and
 * return a default on a miss. Hash folds the property state into one number, which version()
 * compares with the one it saw last.
 */
#include "platform/render/material.h"

#include "platform/reflect/reflect.h"
#include "platform/render/digest.h"
#include "platform/render/texture.h"

namespace {
const char* const kColor = "_Color";
const char* const kMainTex = "_MainTex";
}  // namespace

Material* Material::Create(const std::string& shaderName) {
  auto* m = new Material();
  m->SetTypeInfo(&TypeInfoOf<Material>());
  m->shaderName = shaderName;
  return m;
}

// A new property field has to be added here, in Hash and in the registration below. Texture
// references are copied, not the textures, and the clone counts its versions from 1 again.
Material* Material::Clone(const Material& src) {
  Material* m = Create(src.shaderName);
  m->name = src.name;
  m->color = src.color;
  m->mainTexture = src.mainTexture;
  m->mainTextureOffset = src.mainTextureOffset;
  m->mainTextureScale = src.mainTextureScale;
  m->renderQueue = src.renderQueue;
  m->colors = src.colors;
  m->floats = src.floats;
  m->textures = src.textures;
  return m;
}

// True does not say which kind matched: after SetFloat("x", 2), HasProperty("x") holds while
// GetColor("x") still returns clear.
bool Material::HasProperty(const std::string& n) const {
  if (n == kColor || n == kMainTex) return true;
  for (auto& c : colors)
    if (c.name == n) return true;
  for (auto& f : floats)
    if (f.name == n) return true;
  return FindTexture(n) != nullptr;
}

void Material::SetColor(const std::string& n, const Color& c) {
  if (n == kColor) {
    color = c;
    return;
  }
  for (auto& p : colors)
    if (p.name == n) {
      p.value = c;
      return;
    }
  colors.push_back({n, c});
}

Color Material::GetColor(const std::string& n) const {
  if (n == kColor) return color;
  for (auto& p : colors)
    if (p.name == n) return p.value;
  return Color::clear();
}

// SetInt also stores through here, so integers beyond 2^24 lose exactness: 16777217 reads back as
// 16777216.
void Material::SetFloat(const std::string& n, float v) {
  for (auto& p : floats)
    if (p.name == n) {
      p.value = v;
      return;
    }
  floats.push_back({n, v});
}

float Material::GetFloat(const std::string& n) const {
  for (auto& p : floats)
    if (p.name == n) return p.value;
  return 0;
}

Material::TextureProperty* Material::FindTexture(const std::string& n) {
  for (auto& p : textures)
    if (p.name == n) return &p;
  return nullptr;
}
const Material::TextureProperty* Material::FindTexture(const std::string& n) const {
  return const_cast<Material*>(this)->FindTexture(n);
}
// The reference points into the vector, so use it before anything appends to textures. A new slot
// starts with offset (0, 0) and scale (1, 1), the same values the getters return for a missing
// name.
Material::TextureProperty& Material::TextureSlot(const std::string& n) {
  if (TextureProperty* p = FindTexture(n)) return *p;
  textures.push_back({});
  textures.back().name = n;
  return textures.back();
}

// Passing nullptr for a named texture keeps its slot, offset and scale, so HasProperty stays true.
void Material::SetTexture(const std::string& n, Texture2D* t) {
  if (n == kMainTex)
    mainTexture = t;
  else
    TextureSlot(n).value = t;
}

Texture2D* Material::GetTexture(const std::string& n) const {
  if (n == kMainTex) return mainTexture.get();
  const TextureProperty* p = FindTexture(n);
  return p ? p->value.get() : nullptr;
}

void Material::SetTextureOffset(const std::string& n, const Vector2& v) {
  if (n == kMainTex)
    mainTextureOffset = v;
  else
    TextureSlot(n).offset = v;
}

Vector2 Material::GetTextureOffset(const std::string& n) const {
  if (n == kMainTex) return mainTextureOffset;
  const TextureProperty* p = FindTexture(n);
  return p ? p->offset : Vector2(0, 0);
}

void Material::SetTextureScale(const std::string& n, const Vector2& v) {
  if (n == kMainTex)
    mainTextureScale = v;
  else
    TextureSlot(n).scale = v;
}

Vector2 Material::GetTextureScale(const std::string& n) const {
  if (n == kMainTex) return mainTextureScale;
  const TextureProperty* p = FindTexture(n);
  return p ? p->scale : Vector2(1, 1);
}

// Vectors are hashed in order, so reordering entries counts as a change. Textures count by
// address: new pixels in the same texture leave the hash alone, as does renaming the material.
uint64_t Material::Hash() const {
  Digest f;
  f.Str(shaderName);
  f.Pod(color);
  f.Pod(mainTexture.get());
  f.Pod(mainTextureOffset);
  f.Pod(mainTextureScale);
  f.Pod(renderQueue);
  for (auto& p : colors) f.Str(p.name), f.Pod(p.value);
  for (auto& p : floats) f.Str(p.name), f.Pod(p.value);
  for (auto& p : textures) f.Str(p.name), f.Pod(p.value.get()), f.Pod(p.offset), f.Pod(p.scale);
  return f.h;
}

uint64_t Material::version() const {
  // Fields are public (scene files and code write them directly), so changes are found by
  // comparing a digest rather than trusting every writer to report them.
  uint64_t h = Hash();
  // Several changes between two calls add one step, and a change undone before the next call adds
  // none. As hash_ starts at 0, the first call normally moves version_ from 1 to 2.
  if (h != hash_) {
    hash_ = h;
    ++version_;
  }
  return version_;
}

VLM_REGISTER(Material::ColorProperty, void)
    .Field("name", &Material::ColorProperty::name)
    .Field("value", &Material::ColorProperty::value);
VLM_REGISTER(Material::FloatProperty, void)
    .Field("name", &Material::FloatProperty::name)
    .Field("value", &Material::FloatProperty::value);
VLM_REGISTER(Material::TextureProperty, void)
    .Field("name", &Material::TextureProperty::name)
    .Field("value", &Material::TextureProperty::value)
    .Field("offset", &Material::TextureProperty::offset)
    .Field("scale", &Material::TextureProperty::scale);
// hash_ and version_ are left out because version() derives them from the fields listed here.
VLM_REGISTER(Material, Object)
    .Field("shaderName", &Material::shaderName)
    .Field("color", &Material::color)
    .Field("mainTexture", &Material::mainTexture)
    .Field("mainTextureOffset", &Material::mainTextureOffset)
    .Field("mainTextureScale", &Material::mainTextureScale)
    .Field("renderQueue", &Material::renderQueue)
    .Field("colors", &Material::colors)
    .Field("floats", &Material::floats)
    .Field("textures", &Material::textures);
