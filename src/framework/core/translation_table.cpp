// Table files are Translator::Translation records written by the object-graph serialiser. The
// record serialises itself: entry "n" holds string n, and false where string n is none, so the
// number of strings is the number of entries and never a count read from the file.
#include <cstdlib>

#include "framework/core/translator.h"
#include "framework/util/serialization_extensions.h"
#include "platform/reflect/reflect.h"
#include "platform/services/object_serializer.h"
#include "platform/services/serialization_info.h"

namespace {

void WriteTranslation(const Translator::Translation& t, SerializationInfo& info) {
  for (size_t i = 0; i < t.strings.size(); ++i) {
    if (t.strings[i])
      info.AddValue(std::to_string(i), *t.strings[i]);
    else
      info.AddValue(std::to_string(i), false);
  }
}

// The string number an entry names ("0", "17"), or -1 for an entry of another kind.
long long NumberOf(const std::string& name) {
  if (name.empty() || name.size() > 9 || (name.size() > 1 && name[0] == '0')) return -1;
  for (char c : name)
    if (c < '0' || c > '9') return -1;
  return std::atoll(name.c_str());
}

void ReadTranslation(Translator::Translation& t, const SerializationInfo& info) {
  size_t n = 0;
  for (const auto& entry : info.entries()) n += NumberOf(entry.first) >= 0;
  t.strings.assign(n, std::nullopt);
  // Names are unique, so n numbers below n are each of 0 to n - 1 once.
  for (const auto& [name, value] : info.entries()) {
    long long i = NumberOf(name);
    if (i < 0) continue;
    if (static_cast<size_t>(i) >= n)
      throw SerializationError("Translation: string " + name + " of " + std::to_string(n));
    if (const std::string* s = std::get_if<std::string>(&value))
      t.strings[static_cast<size_t>(i)] = *s;
    else if (!std::holds_alternative<bool>(value) || std::get<bool>(value))
      throw SerializationError("Translation: string " + name + " is neither a text nor none");
  }
}

}  // namespace

VLM_REGISTER(Translator::Translation, void).SerializeWith(&WriteTranslation, &ReadTranslation);

std::vector<uint8_t> Translator::WriteTable(const Translation& t) {
  return ObjectSerializer::Write(t);
}

Translator::Translation Translator::ReadTable(const std::vector<uint8_t>& bytes) {
  Translation t;
  SerializationExtensions::DeserializeFromBytes(t, bytes);
  return t;
}
