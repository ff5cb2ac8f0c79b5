#pragma once
// TextAsset: the contents of a file loaded through Resources, as text and as raw bytes.
// Engine-owned asset.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/object.h"

class TextAsset : public Object {
 public:
  std::string text;
  std::vector<uint8_t> bytes;

  static TextAsset* Create(std::vector<uint8_t> bytes);
};
