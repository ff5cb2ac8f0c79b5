// Build-time art: renders every picture of the game and its manifest art.json.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace artgen {

struct ArtFile {
  std::string name;            // file name inside the output folder
  int width = 0, height = 0;   // 0 for text files
  std::vector<uint8_t> rgba;   // 8-bit RGBA rows, top row first (pictures only)
  std::vector<uint8_t> bytes;  // exact file content
};

// Renders all pictures and the manifest in memory; same bytes on every run.
std::vector<ArtFile> RenderArt();

// Writes the files into dir (created if missing), leaving files whose content is unchanged
// untouched. Returns the number of files rewritten. Throws std::runtime_error on I/O errors.
int WriteArt(const std::string& dir, const std::vector<ArtFile>& files);

}  // namespace artgen
