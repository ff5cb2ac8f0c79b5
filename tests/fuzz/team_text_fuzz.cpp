// The team definition text: any text is read or refused with the engine's errors.
#include <vector>

#include "fuzz_env.h"
#include "game/teams/team_data.h"
#include "platform/core/errors.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  std::vector<Team> teams;
  try {
    TeamData::Parse(fuzz::Text(data, size), teams);
  } catch (const EngineError&) {
    // A refused line: what was read before it stays.
  }
  return 0;
}
