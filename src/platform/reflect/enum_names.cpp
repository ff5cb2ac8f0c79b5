/*
 * Builds the name tables of VLM_ENUM enums, looks values and names up in them, and lists the
 * enums. ListEnum runs during static initialisation and keeps only getter functions; the
 * descriptors are built when something first calls those getters. MakeEnumInfo pairs the enum's
 * item text with its values, which arrive in the same order.
 */
#include "platform/reflect/enum_names.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/object.h"

namespace {

// A local static, so it exists by the time the first static initialiser calls ListEnum.
std::vector<const TypeDesc* (*)()>& listed() {
  static std::vector<const TypeDesc* (*)()> v;
  return v;
}

std::string Trim(std::string_view t) {
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front()))) t.remove_prefix(1);
  while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back()))) t.remove_suffix(1);
  return std::string(t);
}

// The enum is named as if it were declared where its holder is: "Image.Type", not
// "Image.Type_EnumNames.Type".
std::string QualifiedName(const std::type_info& holder, const char* name) {
  std::string scope = DemangledTypeName(holder.name());
  const std::string anonymous = "(anonymous namespace).";
  for (size_t at; (at = scope.find(anonymous)) != std::string::npos;)
    scope.erase(at, anonymous.size());
  size_t dot = scope.rfind('.');
  return dot == std::string::npos ? name : scope.substr(0, dot + 1) + name;
}

}  // namespace

const char* EnumInfo::NameOf(int v) const {
  // When two items share a value, the one declared first gives the name.
  for (auto& [n, val] : values)
    if (val == v) return n.c_str();
  return nullptr;
}

// On failure `out` keeps its old value.
bool EnumInfo::ValueOf(std::string_view n, int& out) const {
  for (auto& [name, val] : values)
    if (name == n) {
      out = val;
      return true;
    }
  return false;
}

namespace reflect_detail {

EnumInfo MakeEnumInfo(const std::type_info& holder, const char* name, const char* list,
                      std::initializer_list<int> values) {
  EnumInfo e;
  e.name = QualifiedName(holder, name);
  // Split where the preprocessor split the items: not at commas inside brackets.
  std::string_view rest = list;
  // With "Simple, Tiled = 5" and values 0 and 5, the first pass stores Simple as 0; the second
  // cuts " Tiled = 5" at the equals sign and trims it to Tiled, stored as 5.
  for (int value : values) {
    size_t end = 0;
    for (int depth = 0; end < rest.size() && (depth > 0 || rest[end] != ','); ++end) {
      if (rest[end] == '(' || rest[end] == '[' || rest[end] == '{') ++depth;
      if (rest[end] == ')' || rest[end] == ']' || rest[end] == '}') --depth;
    }
    std::string_view item = rest.substr(0, end);
    e.values.emplace_back(Trim(item.substr(0, item.find('='))), value);
    // The last item has no comma after it, so the min stops the removal at the end of the text.
    rest.remove_prefix(std::min(end + 1, rest.size()));
  }
  return e;
}

bool ListEnum(const TypeDesc* (*desc)()) {
  listed().push_back(desc);
  return true;
}

}  // namespace reflect_detail

std::vector<const TypeDesc*> TypeRegistry::Enums() {
  std::vector<const TypeDesc*> out;
  for (auto desc : listed()) out.push_back(desc());
  std::sort(out.begin(), out.end());
  // unique drops only neighbours, hence the sort by address before it.
  out.erase(std::unique(out.begin(), out.end()), out.end());
  std::stable_sort(out.begin(), out.end(),
                   [](auto* a, auto* b) { return a->enumInfo()->name < b->enumInfo()->name; });
  return out;
}
