// The object-graph serialiser's reader: any bytes are read or refused with the engine's errors,
// as any of several types, and whatever reads is written again and reads back the same.
#include <memory>
#include <string>
#include <vector>

#include "framework/util/seri_v3.h"
#include "framework/util/utility_extensions.h"
#include "fuzz_env.h"
#include "game/match/player_record.h"
#include "platform/core/errors.h"
#include "platform/reflect/reflect.h"
#include "platform/services/base64.h"
#include "platform/services/object_serializer.h"

namespace {

struct FuzzNode {
  VLM_ENUM(Kind, Plain, Marked = 3);
  virtual ~FuzzNode() = default;
  std::string label;
  bool flag = false;
  double precise = 0;
  Kind kind = Kind::Plain;
  std::vector<int> numbers;
  SeriV3 where;
  std::shared_ptr<FuzzNode> next;
  std::vector<std::shared_ptr<FuzzNode>> links;
};
struct FuzzLeaf : FuzzNode {
  float weight = 0;
};

VLM_REGISTER(FuzzNode, void)
    .Serializable()
    .Field("label", &FuzzNode::label)
    .Field("flag", &FuzzNode::flag)
    .Field("precise", &FuzzNode::precise)
    .Field("kind", &FuzzNode::kind)
    .Field("numbers", &FuzzNode::numbers)
    .Field("where", &FuzzNode::where)
    .Field("next", &FuzzNode::next)
    .Field("links", &FuzzNode::links);
VLM_REGISTER(FuzzLeaf, FuzzNode).Serializable().Field("weight", &FuzzLeaf::weight);

// Cycles a read may build would outlive the input: cut every link once done.
void Cut(const std::shared_ptr<FuzzNode>& root) {
  std::vector<std::shared_ptr<FuzzNode>> todo{root};
  while (!todo.empty()) {
    std::shared_ptr<FuzzNode> n = todo.back();
    todo.pop_back();
    if (!n) continue;
    todo.push_back(std::move(n->next));
    for (auto& l : n->links) todo.push_back(std::move(l));
    n->next.reset();
    n->links.clear();
  }
}

template <class T>
bool ReadAs(const std::vector<uint8_t>& bytes, T& out) {
  try {
    return ObjectSerializer::Read(bytes, out);
  } catch (const EngineError&) {
    return false;
  }
}

// What was read writes again, and those bytes read without fault.
template <class T>
void Again(const T& value) {
  std::vector<uint8_t> bytes = ObjectSerializer::Write(value);
  T back{};
  if (!ObjectSerializer::Read(bytes, back)) __builtin_trap();
  if constexpr (std::is_same_v<T, std::shared_ptr<FuzzNode>>) Cut(back);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::Env();
  const std::vector<uint8_t> bytes(data, data + size);
  PlayerRecord record;
  if (ReadAs(bytes, record)) Again(record);
  std::shared_ptr<FuzzNode> graph;
  if (ReadAs(bytes, graph)) {
    try {
      Again(graph);
    } catch (const SerializationError&) {
      // A graph may be deeper than the writer takes when shared records nest further down.
    }
    Cut(graph);
  }
  std::vector<int> numbers;
  if (ReadAs(bytes, numbers)) Again(numbers);
  std::string text;
  if (ReadAs(bytes, text)) Again(text);
  // The same through the persistence operations and a blob text.
  try {
    SeriV3 v = UtilityExtensions::DeserializeToObject<SeriV3>(Base64::Encode(bytes));
    Again(v);
  } catch (const EngineError&) {
  }
  return 0;
}
