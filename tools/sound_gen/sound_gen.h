// Build-time sound: synthesises every sound of the game. Same samples on every run.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

struct Sound {
  std::string name;            // file stem: "bat" is written as bat.wav
  std::vector<float> samples;  // mono, -1..1, at kRate
  bool loops = false;          // its end leads seamlessly back into its start
};

// Every sound of the game.
std::vector<Sound> RenderSounds();

// 16-bit mono WAV bytes.
std::vector<uint8_t> EncodeWav(const std::vector<float>& samples);

// Writes <name>.wav for each sound and the manifest sounds.json into dir (created if missing),
// leaving files whose bytes are unchanged untouched. Returns the number of files rewritten.
// Throws std::runtime_error on I/O errors.
int WriteSounds(const std::string& dir, const std::vector<Sound>& sounds);

}  // namespace soundgen
