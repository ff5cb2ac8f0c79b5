// art_gen <output folder>: regenerates the game's art, rewriting only changed files.
#include <cstdio>
#include <exception>

#include "art_gen.h"
#include "icon.h"

// Returns 2 on a wrong argument count, 1 when an exception is caught, and 0 otherwise, even if no
// file changed.
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: art_gen <output folder>\n");
    return 2;
  }
  try {
    auto files = artgen::RenderArt();
    auto icons = artgen::RenderIcons();
    files.insert(files.end(), icons.begin(), icons.end());
    // Comes after both renders, so an exception in either one skips the writing.
    int changed = artgen::WriteArt(argv[1], files);
    if (changed > 0) std::printf("art_gen: %d of %zu files updated\n", changed, files.size());
  } catch (const std::exception& e) {
    std::fprintf(stderr, "art_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
