// How textures and sprites load through Resources.
#include "platform/core/object.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"
#include "platform/scene/resources.h"

namespace {

Object* LoadTexture(const AssetFile& file) {
  Texture2D* t = Texture2D::Create(0, 0);
  t->name = file.Stem();
  // The file is read whole only when its pixels are decoded (headless, perhaps never; while
  // drawing, when there is room for them among those decoded ahead), now only as far as its
  // size and layout.
  bool taken = false;
  std::string why;
  if (!t->LoadImageFileInBackground(file.full, &taken, &why)) {
    Object::DestroyImmediate(t);
    return file.Fail(file.rel + ": not a PNG or JPEG image, or the image is damaged (" + why + ")");
  }
  if (taken) return t;
  std::vector<uint8_t> bytes;
  if (!file.ReadBytes(bytes)) {
    Object::DestroyImmediate(t);
    return nullptr;
  }
  // Decoded on the worker pool while the scene goes on being built; drawing waits for it. Once
  // decoded, the file stands in for its bytes.
  if (!t->LoadImageInBackground(std::move(bytes), file.full)) {
    Object::DestroyImmediate(t);
    return file.Fail(file.rel + ": not a PNG or JPEG image, or the image is damaged");
  }
  return t;
}

// An image gives a sprite of the whole image with the pivot at the centre.
Object* LoadSprite(const AssetFile& file) {
  // The signature tells an image from a sprite asset; the texture reads what it needs itself.
  std::vector<uint8_t> bytes;
  if (!file.ReadHead(bytes, 4)) return nullptr;
  if (!AssetFile::LooksLikeImage(bytes)) return file.JsonAsset(&TypeInfoOf<Sprite>());
  auto* tex =
      static_cast<Texture2D*>(Resources::Load(file.path, &TypeInfoOf<Texture2D>(), file.error));
  if (!tex) return nullptr;
  Sprite* s = Sprite::Create(
      tex, Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height())),
      Vector2(0.5f, 0.5f));
  s->name = file.Stem();
  return s;
}

// A sprite asset may leave out the rect (whole texture) and the pivot (centre).
void FinishSprite(Object* asset, const std::function<bool(const char*)>& has) {
  auto* s = static_cast<Sprite*>(asset);
  if (Texture2D* tex = s->texture.get(); tex && s->rect.width == 0 && s->rect.height == 0)
    s->rect = Rect(0, 0, static_cast<float>(tex->width()), static_cast<float>(tex->height()));
  if (!has("pivot")) s->pivot = Vector2(s->rect.width * 0.5f, s->rect.height * 0.5f);
}

[[maybe_unused]] const bool kLoadersSet = [] {
  AssetLoader texture;
  texture.load = &LoadTexture;
  texture.imagesOnly = true;
  texture.forUntypedImages = true;
  Resources::SetLoader(&TypeInfoOf<Texture2D>(), texture);
  AssetLoader sprite;
  sprite.load = &LoadSprite;
  sprite.takesImages = true;
  sprite.finishJson = &FinishSprite;
  Resources::SetLoader(&TypeInfoOf<Sprite>(), sprite);
  return true;
}();

}  // namespace
