/*
 * Makes a TextAsset from raw bytes, filling the text first because the bytes are then moved away.
 */
#include "platform/scene/text_asset.h"

#include "platform/reflect/reflect.h"

TextAsset* TextAsset::Create(std::vector<uint8_t> bytes) {
  auto* t = new TextAsset();
  t->SetTypeInfo(&TypeInfoOf<TextAsset>());
  t->text.assign(bytes.begin(), bytes.end());
  t->bytes = std::move(bytes);
  return t;
}

VLM_REGISTER(TextAsset, Object).Field("text", &TextAsset::text);
