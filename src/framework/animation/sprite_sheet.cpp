/*
 * Builds a sheet's sprites on demand and looks up sprites and animations. Access by index and
 * SpriteCount both go through EnsureSprites, so callers need no set-up call. Sprites built here
 * are also listed in ownedSprites_, which decides what the destructor destroys.
 */
#include "framework/animation/sprite_sheet.h"

#include "platform/core/engine.h"
#include "platform/core/errors.h"
#include "platform/render/sprite.h"
#include "platform/render/texture.h"

int SpriteSheet::buttonPad = 6;

VLM_ON_RESET({ SpriteSheet::buttonPad = 6; });

VLM_REGISTER(SpriteSheet::Frame, void)
    .Field("name", &SpriteSheet::Frame::name)
    .Field("rect", &SpriteSheet::Frame::rect)
    .Field("pivot", &SpriteSheet::Frame::pivot);

VLM_REGISTER(SpriteSheet, Behaviour)
    .Field("sourceTexture", &SpriteSheet::sourceTexture)
    .Field("sprites", &SpriteSheet::sprites)
    .Field("animations", &SpriteSheet::animations)
    .Field("spriteDrawingSize", &SpriteSheet::spriteDrawingSize)
    .Field("inspectorSpriteSize", &SpriteSheet::inspectorSpriteSize)
    .Field("frames", &SpriteSheet::frames)
    .Field("pixelsPerUnit", &SpriteSheet::pixelsPerUnit);

SpriteSheet::~SpriteSheet() {
  for (auto& r : ownedSprites_)
    if (Sprite* s = r.get()) Object::DestroyImmediate(s);
}

void SpriteSheet::EnsureSprites() {
  // Sprites that were set directly win over frames, and a second call finds the list filled and
  // does nothing.
  if (!sprites.empty() || frames.empty()) return;
  sprites.reserve(frames.size());
  for (const Frame& f : frames) {
    Sprite* s = Sprite::Create(sourceTexture.get(), f.rect, f.pivot, pixelsPerUnit);
    s->name = f.name;
    sprites.emplace_back(s);
    ownedSprites_.emplace_back(s);
  }
}

Sprite* SpriteSheet::SpriteAtSlow(int index) {
  EnsureSprites();
  // Checked only after building, because the inline SpriteAt also lands here when the list is
  // still empty and the index is good.
  if (index < 0 || index >= static_cast<int>(sprites.size()))
    throw IndexError("Sprite index " + std::to_string(index) + " is out of range of sheet " + name +
                     " (" + std::to_string(sprites.size()) + " sprites)");
  return sprites[static_cast<size_t>(index)].get();
}

int SpriteSheet::SpriteCount() {
  EnsureSprites();
  return static_cast<int>(sprites.size());
}

const SpriteAnimation* SpriteSheet::FindAnimation(const std::string& animation) const {
  const SpriteAnimation* found = nullptr;
  // No early exit, so a later duplicate replaces an earlier match. The result points into
  // animations and is invalid once that vector reallocates.
  for (const auto& a : animations)
    if (a.name == animation) found = &a;
  return found;
}
