// The preferences file: any file loads or is set aside, and the store then still reads, writes
// and saves. The input's last bytes also go in as a string value, as a caller may pass any bytes.
#include <fstream>
#include <string>

#include "fuzz_env.h"
#include "platform/services/application.h"
#include "platform/services/preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const auto& dir = fuzz::Env();
  // The first byte is the value's length; the file comes before the value.
  size_t valueSize = 0;
  if (size) {
    valueSize = data[0];
    ++data;
    --size;
    if (valueSize > size) valueSize = size;
  }
  const std::string file = fuzz::Text(data, size - valueSize);
  const std::string value = fuzz::Text(data + size - valueSize, valueSize);
  {
    std::ofstream out(PlayerPrefs::filePath(), std::ios::binary | std::ios::trunc);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
  }
  PlayerPrefs::Reset();
  PlayerPrefs::Load();
  PlayerPrefs::GetInt("fuzz");
  PlayerPrefs::GetFloat("fuzz");
  PlayerPrefs::GetString("fuzz");
  PlayerPrefs::SetString("fuzz", value);
  PlayerPrefs::SetInt(value, 1);
  PlayerPrefs::Save();
  PlayerPrefs::Reset();
  // Each damaged file is kept aside under a new name: clear them, or the next inputs slow down.
  std::error_code e;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "data", e))
    std::filesystem::remove_all(entry.path(), e);
  return 0;
}
