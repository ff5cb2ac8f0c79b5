// sound_gen <output folder>: regenerates the game's sounds, rewriting only changed files.
#include <cstdio>
#include <exception>

#include "sound_gen.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: sound_gen <output folder>\n");
    // Exit code 2 means wrong usage, 1 a failure while rendering or writing.
    return 2;
  }
  try {
    auto sounds = soundgen::RenderSounds();
    int changed = soundgen::WriteSounds(argv[1], sounds);
    // The extra one in the total is sounds.json, which WriteSounds writes besides a .wav for each
    // sound.
    if (changed > 0)
      std::printf("sound_gen: %d of %zu files updated\n", changed, sounds.size() + 1);
  } catch (const std::exception& e) {
    std::fprintf(stderr, "sound_gen: %s\n", e.what());
    return 1;
  }
  return 0;
}
