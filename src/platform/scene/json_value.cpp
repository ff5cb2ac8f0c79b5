/*
 * Turns JSON text into nlohmann::json documents, and moves values between such documents and C++
 * objects described by the reflection types. Parse tries FastReader first and, if that gives up,
 * reads the text again with DomBuilder, which supplies the error message. Read and ReadFields call
 * each other down the TypeDesc tree, writing into the caller's memory and carrying a JsonPath, so
 * that a bad value throws JsonValueError naming its place. Write and WriteFields walk the same
 * types the other way. A failed Read may leave the target partly filled, whereas Parse touches its
 * output only on success.
 */
#include "platform/scene/json_value.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/core/math/bounds.h"
#include "platform/core/math/color.h"
#include "platform/core/math/quaternion.h"
#include "platform/core/math/rect.h"
#include "platform/core/math/vector2.h"
#include "platform/core/math/vector3.h"
#include "platform/core/math/vector4.h"
#include "platform/reflect/reflect.h"
#include "platform/scene/resources.h"

using json = nlohmann::json;

namespace {

// Never returns, so callers need no return after it. The path text is put together here, once a
// value has been refused.
[[noreturn]] void Fail(const JsonPath& path, const std::string& expected, const json& got) {
  throw JsonValueError(path.str(), "expected " + expected + ", got " + JsonValue::Describe(got));
}

// The range is checked while the value is still a double, because converting one beyond float
// range is undefined: 1e39 is refused, 1e38 passes. Precision beyond a float is rounded away
// silently.
float Number(const json& j, const JsonPath& path, const char* expected = "number") {
  if (!j.is_number()) Fail(path, expected, j);
  double d = j.get<double>();
  if (std::fabs(d) > std::numeric_limits<float>::max()) Fail(path, "number in float range", j);
  return static_cast<float>(d);
}

// Fixed-size numeric arrays; objects with the component names are accepted too.
void Numbers(const json& j, const JsonPath& path, const char* expected, float* out, size_t n,
             const char* const* names) {
  if (j.is_array()) {
    // An array must have exactly n entries, while the object form below may leave components out;
    // those keep what `out` held before the call. Callers therefore fill `out` with defaults
    // first, or pass the live value.
    if (j.size() != n) Fail(path, expected, j);
    for (size_t i = 0; i < n; ++i) out[i] = Number(j[i], JsonPath(path, i));
    return;
  }
  if (j.is_object() && names) {
    for (auto it = j.begin(); it != j.end(); ++it) {
      // Only the first n names count, so a table longer than the value can be shared: with kXyzw
      // and n = 2, "z" is an unknown member.
      size_t k = 0;
      while (k < n && it.key() != names[k]) ++k;
      if (k == n)
        throw JsonValueError(JsonPath(path, it.key()),
                             "unknown member (expected " + std::string(expected) + ")");
      out[k] = Number(it.value(), JsonPath(path, it.key()));
    }
    return;
  }
  Fail(path, expected, j);
}

// Serves Vector2, Vector3 and Vector4 alike. The order must match the order of the floats in
// memory, since a name's index is used as the offset into `out`.
const char* const kXyzw[] = {"x", "y", "z", "w"};
const char* const kRgba[] = {"r", "g", "b", "a"};
const char* const kRect[] = {"x", "y", "width", "height"};

Color ReadColor(const json& j, const JsonPath& path) {
  const char* expected = "colour ([r, g, b] or [r, g, b, a] from 0 to 1, or \"#RRGGBB[AA]\")";
  Color c;
  if (j.is_string()) {
    if (!Color::TryParseHex(j.get<std::string>(), c)) Fail(path, expected, j);
    return c;
  }
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    // Alpha starts at 1, so [1, 0, 0] gives opaque red (1, 0, 0, 1).
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) v[i] = Number(j[i], JsonPath(path, i));
    return Color(v[0], v[1], v[2], v[3]);
  }
  if (j.is_object()) {
    // Components left out of the object keep these values: {"r": 1} reads as opaque red.
    float v[4] = {0, 0, 0, 1};
    Numbers(j, path, expected, v, 4, kRgba);
    return Color(v[0], v[1], v[2], v[3]);
  }
  Fail(path, expected, j);
}

// Bytes from 0 to 255 instead of floats, and no object form. A hex string goes through Color and
// is then converted.
Color32 ReadColor32(const json& j, const JsonPath& path) {
  const char* expected = "colour ([r, g, b] or [r, g, b, a] from 0 to 255, or \"#RRGGBB[AA]\")";
  if (j.is_string()) {
    Color c;
    if (!Color::TryParseHex(j.get<std::string>(), c)) Fail(path, expected, j);
    return Color32(c);
  }
  if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(path, expected, j);
  int v[4] = {0, 0, 0, 255};
  for (size_t i = 0; i < j.size(); ++i) {
    const json& e = j[i];
    // A number written with a fraction is refused even when whole, such as 255.0. Unsigned values
    // past the long long range turn negative in the conversion, so the first comparison catches
    // them.
    if (!e.is_number_integer() || e.get<long long>() < 0 || e.get<long long>() > 255)
      Fail(JsonPath(path, i), "integer from 0 to 255", e);
    v[i] = e.get<int>();
  }
  return Color32(static_cast<uint8_t>(v[0]), static_cast<uint8_t>(v[1]), static_cast<uint8_t>(v[2]),
                 static_cast<uint8_t>(v[3]));
}

// Accepts whole numbers written as floats as well: 3.0 and 1e3 give 3 and 1000, while 2.5 is
// reported as not an integer.
int ReadInt(const json& j, const JsonPath& path) {
  if (j.is_number_integer()) {
    long long v = j.get<long long>();
    // Checked as unsigned first, because the conversion to long long wraps: 18446744073709551615
    // would arrive in `v` as -1 and pass the signed test below.
    if (j.is_number_unsigned() &&
        j.get<unsigned long long>() > static_cast<unsigned long long>(INT32_MAX))
      Fail(path, "integer in 32-bit range", j);
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
      Fail(path, "integer in 32-bit range", j);
    return static_cast<int>(v);
  }
  if (j.is_number_float()) {
    double d = j.get<double>();
    if (std::floor(d) == d && std::fabs(d) <= 2147483647.0) return static_cast<int>(d);
  }
  Fail(path, "integer", j);
}

// Values of another kind pass: reading them reports the kind.
bool InRange(const json& v, long long lo, long long hi) {
  // A fraction inside the limits passes here, such as 2.5 in 0 to 10; ReadInt then refuses it with
  // its own message.
  if (v.is_number_float()) {
    double d = v.get<double>();
    return d >= static_cast<double>(lo) && d <= static_cast<double>(hi);
  }
  if (!v.is_number_integer()) return true;
  // Must come before the signed read below, where such a value would wrap to a negative number and
  // could fall inside the range.
  if (v.is_number_unsigned() &&
      v.get<unsigned long long>() > static_cast<unsigned long long>(LLONG_MAX))
    return false;
  long long n = v.get<long long>();
  return n >= lo && n <= hi;
}

// Lists the names for an error message: three values give "Point, Bilinear or Trilinear", two give
// "Repeat or Clamp".
std::string EnumChoices(const EnumInfo& e) {
  std::string s;
  for (size_t i = 0; i < e.values.size(); ++i) {
    if (i) s += i + 1 == e.values.size() ? " or " : ", ";
    s += e.values[i].first;
  }
  return s;
}

// Gives null for JSON null, the loaded asset for {"asset": path}, and whatever the context's
// resolver returns for {"ref": id}. It checks only the shape of the reference; whether the object
// suits the field is tested by the Ref case of Read.
Object* ReadRef(const json& j, const TypeDesc* type, const JsonReadContext& ctx,
                const JsonPath& path) {
  if (j.is_null()) return nullptr;
  const TypeInfo* target = type->refTarget;
  if (!j.is_object()) Fail(path, "reference ({\"ref\": id}, {\"asset\": path} or null)", j);
  // "asset" is looked for first and allows no other member, so an object with both "asset" and
  // "ref" is refused rather than one of them being ignored.
  if (j.contains("asset")) {
    const json& a = j["asset"];
    if (!a.is_string()) Fail(JsonPath(path, "asset"), "asset path (string)", a);
    for (auto it = j.begin(); it != j.end(); ++it)
      if (it.key() != "asset")
        throw JsonValueError(JsonPath(path, it.key()), "unknown member of an asset reference");
    std::string error;
    std::string assetPath = a.get<std::string>();
    // A loader in the context replaces Resources. Either one is handed the wanted type and fills
    // `error` for the message below.
    Object* o = ctx.loadAsset ? ctx.loadAsset(assetPath, target, &error)
                              : Resources::Load(assetPath, target, &error);
    if (!o)
      throw JsonValueError(JsonPath(path, "asset"),
                           "expected " + target->name + " asset, got " + error);
    return o;
  }
  if (j.contains("ref")) {
    // Without a resolver, the data may refer to assets only.
    if (!ctx.resolveRef)
      throw JsonValueError(
          JsonPath(path, "ref"),
          "expected asset reference, got a reference to a scene object (not allowed here)");
    // The whole object is passed on, not just the id, so checking any further members is up to the
    // resolver.
    return ctx.resolveRef(j, target, path);
  }
  Fail(path, "reference ({\"ref\": id}, {\"asset\": path} or null)", j);
}

// Builds the document from parser events, so that a failure knows the JSON path it happened at
// and nesting stays bounded (everything that walks a document recurses).
class DomBuilder {
 public:
  using number_integer_t = json::number_integer_t;
  using number_unsigned_t = json::number_unsigned_t;
  using number_float_t = json::number_float_t;
  using string_t = json::string_t;
  using binary_t = json::binary_t;

  // Holds a reference to `root`, which must outlive the builder. After a failure it contains
  // whatever was read up to then.
  explicit DomBuilder(json& root) : root_(root) {}

  bool null() { return Put(nullptr); }
  bool boolean(bool b) { return Put(b); }
  bool number_integer(number_integer_t v) { return Put(v); }
  bool number_unsigned(number_unsigned_t v) { return Put(v); }
  bool number_float(number_float_t v, const string_t&) { return Put(v); }
  bool string(string_t& s) { return Put(std::move(s)); }
  bool binary(binary_t& b) { return Put(json::binary(std::move(b))); }
  bool start_object(std::size_t) { return Open(json::object()); }
  bool start_array(std::size_t) { return Open(json::array()); }
  // The key is kept in the innermost frame until its value arrives; Place then files the value
  // under it, and Path uses it to name the spot.
  bool key(string_t& k) {
    frames_.back().key = k;
    return true;
  }
  bool end_object() {
    frames_.pop_back();
    return true;
  }
  bool end_array() {
    frames_.pop_back();
    return true;
  }
  // Returning false stops the parser. Position and token length are both kept because a number
  // that is too large is reported where it starts, while the position is where it ends.
  bool parse_error(std::size_t position, const std::string& token, const json::exception& e) {
    position_ = position;
    token_ = token.size();
    reason_ = e.what();
    // The parser signals a number too large for a double with out_of_range and bad syntax with
    // another exception type, so the type tells the two apart.
    overflow_ = dynamic_cast<const json::out_of_range*>(&e) != nullptr;
    path_ = Path();
    return false;
  }

  size_t position() const { return position_; }
  size_t tokenLength() const { return token_; }
  const std::string& reason() const { return reason_; }
  const std::string& path() const { return path_; }
  bool overflow() const { return overflow_; }
  bool tooDeep() const { return tooDeep_; }

 private:
  // One open container. `node` points into the document itself; it stays valid because only the
  // innermost container grows, and by the time an array adds an element, the frames of its earlier
  // elements have been popped.
  struct Frame {
    json* node;
    std::string key;
  };

  // Stores a value where the parser now stands: as the root, at the end of the open array, or
  // under the last key read. Returns its address in the document so that Open can make it the next
  // frame.
  json* Place(json&& v) {
    if (frames_.empty()) {
      root_ = std::move(v);
      return &root_;
    }
    json& parent = *frames_.back().node;
    if (parent.is_array()) {
      parent.push_back(std::move(v));
      return &parent.back();
    }
    // A repeated key finds the existing slot and overwrites it, so the last value wins, as in
    // FastReader.
    json& slot = parent[frames_.back().key];
    slot = std::move(v);
    return &slot;
  }
  bool Put(json&& v) {
    Place(std::move(v));
    return true;
  }
  bool Open(json&& container) {
    // Tested before the container is placed, so at most kMaxDepth containers are open at once.
    // FastReader keeps the same limit, counting from 1 at the outermost.
    if (frames_.size() >= JsonValue::kMaxDepth) {
      tooDeep_ = true;
      path_ = Path();
      reason_ = "nested deeper than " + std::to_string(JsonValue::kMaxDepth) + " levels";
      return false;
    }
    json* node = Place(std::move(container));
    frames_.push_back({node, {}});
    return true;
  }
  // Where the value being read sits.
  std::string Path() const {
    std::string p;
    for (size_t i = 0; i < frames_.size(); ++i) {
      const Frame& f = frames_[i];
      // An outer array already holds the element being read; the innermost one not yet.
      bool innermost = i + 1 == frames_.size();
      // In {"a": [1, {"b": ?}]} the outer array already holds two elements, the second being the
      // open object, so its index is 2 - 1 and the path is a[1].b. In [1, ?] the array holds one
      // element and the value being read is [1].
      if (f.node->is_array())
        p = JsonValue::Index(p, f.node->size() - (innermost ? 0 : 1));
      else if (!f.key.empty() || !innermost)  // no key read yet: the object itself
        p = JsonValue::Member(p, f.key);
    }
    return JsonValue::Shortened(p);
  }

  json& root_;
  std::vector<Frame> frames_;
  size_t position_ = 0, token_ = 0;
  std::string reason_, path_;
  bool overflow_ = false, tooDeep_ = false;
};

std::string LineColumn(const std::string& text, size_t position) {
  // Line and column of the byte where parsing stopped (1-based).
  size_t end = position == 0 ? 0 : std::min<size_t>(position - 1, text.size());
  int line = 1, column = 1;
  for (size_t i = 0; i < end; ++i) {
    if (text[i] == '\n') {
      ++line;
      column = 1;
    } else {
      ++column;
    }
  }
  return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// Length of the well-formed UTF-8 sequence at s (`left` bytes there), or 0.
size_t Utf8Length(const char* s, size_t left) {
  auto at = [s](size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char c = at(0);
  if (c < 0x80) return 1;
  // 0xC0 and 0xC1 are left out since they could only begin overlong forms, and 0xF5 and above
  // since they would pass U+10FFFF. A stray continuation byte also gives 0.
  size_t n = c >= 0xC2 && c <= 0xDF   ? 2
             : c >= 0xE0 && c <= 0xEF ? 3
             : c >= 0xF0 && c <= 0xF4 ? 4
                                      : 0;
  if (n == 0 || n > left) return 0;
  for (size_t k = 1; k < n; ++k)
    if ((at(k) & 0xC0) != 0x80) return 0;
  // Here n is at least 2 and fits in `left`, so the second byte exists. For example ED A0 80 would
  // encode the surrogate U+D800 and is refused because A0 is above 9F.
  unsigned char d = at(1);
  // Overlong forms, surrogates and code points past U+10FFFF.
  if ((c == 0xE0 && d < 0xA0) || (c == 0xED && d > 0x9F) || (c == 0xF0 && d < 0x90) ||
      (c == 0xF4 && d > 0x8F))
    return 0;
  return n;
}
size_t Utf8Length(const std::string& s, size_t i) { return Utf8Length(s.data() + i, s.size() - i); }

// The JSON library throws when it dumps a string that is not UTF-8, so text is repaired before it
// enters a document. Well-formed text comes back unchanged.
std::string ValidUtf8(const std::string& s) {
  size_t i = 0;
  while (i < s.size()) {
    size_t n = Utf8Length(s, i);
    if (n == 0) break;
    i += n;
  }
  if (i == s.size()) return s;
  std::string out = s.substr(0, i);
  while (i < s.size()) {
    size_t n = Utf8Length(s, i);
    if (n) {
      out.append(s, i, n);
      i += n;
    } else {
      // A byte that begins no valid sequence is taken as the code point of the same number and
      // written in two bytes: E9 becomes C3 A9. Such bytes are 0x80 or above, so two bytes are the
      // right length.
      auto c = static_cast<unsigned char>(s[i++]);
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

// A direct reader for well-formed documents, the common case: no parser events, no token
// buffer, numbers without strtod where a double holds them exactly. It gives up (false) on
// anything unusual or wrong, and the event parser above then reads the text again for its
// exact message; so it only needs to agree with that parser on what it accepts.
class FastReader {
 public:
  // Keeps pointers into `text`, which must outlive the reader. One reader serves one document:
  // after a failure, p_ and items_ are left where they stopped.
  explicit FastReader(const std::string& text) : p_(text.data()), end_(text.data() + text.size()) {}

  bool Document(json& out) {
    if (p_ != end_ && static_cast<unsigned char>(*p_) == 0xEF) return false;  // a BOM
    if (!Skip() || !Value(out, 0) || !Skip()) return false;
    // Anything left after the value is a failure, which matches the strict mode Parse asks of the
    // event parser.
    return p_ == end_;
  }

 private:
  // Whitespace and comments.
  bool Skip() {
    // Loops because whitespace and comments may alternate. False means a lone slash or a block
    // comment that never closes; reaching the end of the text is fine.
    for (;;) {
      while (p_ != end_ && (*p_ == ' ' || *p_ == '\n' || *p_ == '\r' || *p_ == '\t')) ++p_;
      if (p_ == end_ || *p_ != '/') return true;
      if (end_ - p_ < 2) return false;
      if (p_[1] == '/') {
        p_ += 2;
        while (p_ != end_ && *p_ != '\n' && *p_ != '\r') ++p_;
      } else if (p_[1] == '*') {
        p_ += 2;
        for (;;) {
          if (end_ - p_ < 2) return false;
          if (p_[0] == '*' && p_[1] == '/') break;
          ++p_;
        }
        p_ += 2;
      } else {
        return false;
      }
    }
  }

  // Expects p_ on the first character of the value, with Skip already done. `depth` is the number
  // of containers open around it. Characters that begin no value fall through to Number, which
  // refuses them.
  bool Value(json& out, size_t depth) {
    if (p_ == end_) return false;
    switch (*p_) {
      case '{': return Object(out, depth + 1);
      case '[': return Array(out, depth + 1);
      case '"': {
        std::string s;
        if (!String(s)) return false;
        out = std::move(s);
        return true;
      }
      case 't': return Word("true", 4) && (out = true, true);
      case 'f': return Word("false", 5) && (out = false, true);
      case 'n': return Word("null", 4) && (out = nullptr, true);
      default: return Number(out);
    }
  }

  // Does not look at what follows: "truex" matches here and then fails in the caller, which
  // expects a comma, a closing bracket or the end.
  bool Word(const char* w, size_t n) {
    if (static_cast<size_t>(end_ - p_) < n || std::memcmp(p_, w, n) != 0) return false;
    p_ += n;
    return true;
  }

  bool Object(json& out, size_t depth) {
    if (depth > JsonValue::kMaxDepth) return false;
    ++p_;
    out = json::object();
    // Works on the underlying map directly; `out` must not be reassigned while this reference is
    // in use.
    auto& members = out.get_ref<json::object_t&>();
    if (!Skip()) return false;
    if (p_ != end_ && *p_ == '}') {
      ++p_;
      return true;
    }
    for (;;) {
      std::string key;
      if (p_ == end_ || *p_ != '"' || !String(key) || !Skip()) return false;
      if (p_ == end_ || *p_ != ':') return false;
      ++p_;
      json v;
      if (!Skip() || !Value(v, depth) || !Skip()) return false;
      members.insert_or_assign(std::move(key), std::move(v));  // the last of a repeated key
      if (p_ == end_) return false;
      if (*p_ == '}') {
        ++p_;
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      // After a comma the loop demands another key, so a trailing comma is refused.
      if (!Skip()) return false;
    }
  }

  // The elements gather on one stack shared by every array being read, so that each array is
  // made once at its final size (most are short: three or four numbers).
  bool Array(json& out, size_t depth) {
    if (depth > JsonValue::kMaxDepth) return false;
    ++p_;
    if (!Skip()) return false;
    if (p_ != end_ && *p_ == ']') {
      ++p_;
      out = json::array();
      return true;
    }
    // An index, not an iterator, since nested arrays push onto items_ and may move it. In [1, [2,
    // 3]] the inner array starts at 1, takes 2 and 3 off the stack when it closes, and is then
    // pushed itself as the outer array's second element.
    const size_t first = items_.size();
    for (;;) {
      json v;
      if (!Value(v, depth) || !Skip()) return false;
      items_.push_back(std::move(v));
      if (p_ == end_) return false;
      if (*p_ == ']') {
        ++p_;
        auto from = items_.begin() + static_cast<std::ptrdiff_t>(first);
        out = json::array_t(std::make_move_iterator(from), std::make_move_iterator(items_.end()));
        // The moved-from entries must go, so that the stack is back at the enclosing array's own
        // elements before this one is added to them.
        items_.erase(from, items_.end());
        return true;
      }
      if (*p_ != ',') return false;
      ++p_;
      if (!Skip()) return false;
    }
  }

  static int Hex(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
  }
  // Reads exactly four hex digits; p_ advances only when all four are good.
  bool Hex4(unsigned& v) {
    if (end_ - p_ < 4) return false;
    v = 0;
    for (int i = 0; i < 4; ++i) {
      int h = Hex(p_[i]);
      if (h < 0) return false;
      v = v * 16 + static_cast<unsigned>(h);
    }
    p_ += 4;
    return true;
  }

  bool String(std::string& s) {
    ++p_;
    for (;;) {
      // Plain ASCII is copied in one piece up to the next quote, backslash, control character or
      // non-ASCII byte, each of which is handled below.
      const char* run = p_;
      while (p_ != end_ && *p_ != '"' && *p_ != '\\' && static_cast<unsigned char>(*p_) >= 0x20 &&
             static_cast<unsigned char>(*p_) < 0x80)
        ++p_;
      s.append(run, p_);
      if (p_ == end_) return false;
      auto c = static_cast<unsigned char>(*p_);
      if (c == '"') {
        ++p_;
        return true;
      }
      // JSON requires control characters inside strings to be escaped, so a raw newline or tab
      // ends the fast path.
      if (c < 0x20) return false;
      if (c >= 0x80) {
        size_t n = Utf8Length(p_, static_cast<size_t>(end_ - p_));
        if (n == 0) return false;
        s.append(p_, n);
        p_ += n;
        continue;
      }
      if (++p_ == end_) return false;  // after the backslash
      switch (*p_++) {
        case '"': s += '"'; break;
        case '\\': s += '\\'; break;
        case '/': s += '/'; break;
        case 'b': s += '\b'; break;
        case 'f': s += '\f'; break;
        case 'n': s += '\n'; break;
        case 'r': s += '\r'; break;
        case 't': s += '\t'; break;
        case 'u': {
          unsigned cp = 0;
          if (!Hex4(cp)) return false;
          // A low surrogate may not come first, and a high one must be followed at once by an
          // escaped low one.
          if (cp >= 0xDC00 && cp <= 0xDFFF) return false;
          if (cp >= 0xD800 && cp <= 0xDBFF) {
            unsigned lo = 0;
            if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') return false;
            p_ += 2;
            if (!Hex4(lo) || lo < 0xDC00 || lo > 0xDFFF) return false;
            // Each half carries ten bits: D83D and DE00 give 10000 + F400 + 200 = 1F600, all in
            // hex.
            cp = 0x10000 + ((cp - 0xD800) << 10) + (lo - 0xDC00);
          }
          AppendUtf8(s, cp);
          break;
        }
        default: return false;
      }
    }
  }

  // Writes one to four bytes by the size of `cp`: U+20AC becomes E2 82 AC. Surrogates must have
  // been joined or refused before this.
  static void AppendUtf8(std::string& s, unsigned cp) {
    if (cp < 0x80) {
      s += static_cast<char>(cp);
    } else if (cp < 0x800) {
      s += static_cast<char>(0xC0 | (cp >> 6));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      s += static_cast<char>(0xE0 | (cp >> 12));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      s += static_cast<char>(0xF0 | (cp >> 18));
      s += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      s += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  // -?(0|[1-9][0-9]*)(.[0-9]+)?([eE][+-]?[0-9]+)?: a negative integer is signed, another one
  // unsigned, anything with a fraction or an exponent a double, as the event parser has them.
  bool Number(json& out) {
    const char* start = p_;
    bool negative = *p_ == '-';
    if (negative) ++p_;
    auto digit = [this] { return p_ != end_ && *p_ >= '0' && *p_ <= '9'; };
    if (!digit()) return false;
    uint64_t mantissa = 0;
    int digits = 0;  // significant digits in `mantissa`
    bool exact = true;
    auto take = [&](char c) {
      // Zeros ahead of the first significant digit take no room in the mantissa, but still count
      // in `fraction`: 0.05 gives mantissa 5 and fraction 2, hence 5 / 100.
      if (digits == 0 && c == '0') return;  // leading zeros of a fraction
      // Nineteen digits fit in 64 bits whatever they are; a twentieth might not, so from there on
      // the mantissa no longer stands for the whole number.
      if (digits < 19) {
        mantissa = mantissa * 10 + static_cast<uint64_t>(c - '0');
        ++digits;
      } else {
        exact = false;
      }
    };
    if (*p_ == '0') {
      ++p_;
      // JSON allows no leading zeros, so 012 is refused while 0, 0.5 and 0e1 go on.
      if (digit()) return false;
    } else {
      while (digit()) take(*p_++);
    }
    int intDigits = digits;
    bool intExact = exact;
    int fraction = 0;
    bool isFloat = false;
    if (p_ != end_ && *p_ == '.') {
      isFloat = true;
      ++p_;
      if (!digit()) return false;
      while (digit()) {
        take(*p_++);
        if (exact) ++fraction;
      }
    }
    int exponent = 0;
    if (p_ != end_ && (*p_ == 'e' || *p_ == 'E')) {
      isFloat = true;
      ++p_;
      bool minus = false;
      if (p_ != end_ && (*p_ == '+' || *p_ == '-')) minus = *p_++ == '-';
      if (!digit()) return false;
      while (digit()) {
        // The cap keeps a very long exponent from overflowing the int. The value is then far
        // outside the exact range below, and strtod reads the digits from the text itself.
        if (exponent < 100000) exponent = exponent * 10 + (*p_ - '0');
        ++p_;
      }
      if (minus) exponent = -exponent;
    }
    if (!isFloat) {
      // Twenty-digit values that would still fit, such as 18446744073709551615, take that route
      // too.
      if (!intExact || intDigits > 19) return false;  // past 64 bits: left to the event parser
      if (negative) {
        // A negative number may reach 2^63, one more than a positive int64. Subtracting from 0 in
        // unsigned arithmetic gives the right bits for it, where negating a signed value would
        // overflow.
        if (mantissa > static_cast<uint64_t>(INT64_MAX) + 1) return false;
        out = static_cast<json::number_integer_t>(0 - mantissa);
      } else {
        out = static_cast<json::number_unsigned_t>(mantissa);
      }
      return true;
    }
    // Both factors exact in a double: one rounding, the correctly rounded result.
    static const double kPow10[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                    1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                    1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
    // Moves the decimal point into the exponent: 1.5e3 has mantissa 15, fraction 1 and exponent 3,
    // so e10 is 2 and the result is 15 * 100.
    int e10 = exponent - fraction;
    double d;
    // Integers below 2^53 and powers of ten up to 10^22 are exact in a double, so the single
    // division or multiplication rounds once. With more digits or a larger power, strtod has to do
    // the rounding.
    if (exact && mantissa < (uint64_t{1} << 53) && e10 >= -22 && e10 <= 22) {
      d = static_cast<double>(mantissa);
      d = e10 < 0 ? d / kPow10[-e10] : d * kPow10[e10];
      if (negative) d = -d;
    } else {
      char buffer[128];
      size_t n = static_cast<size_t>(p_ - start);
      // strtod needs a terminated string, so the number is copied; one of 128 characters or more
      // goes to the event parser.
      if (n >= sizeof buffer) return false;
      std::memcpy(buffer, start, n);
      buffer[n] = '\0';
      char* stop = nullptr;
      d = std::strtod(buffer, &stop);
      // Stopping early happens under a locale whose decimal point is not a dot, and an infinite
      // result means overflow. The event parser deals with both.
      if (stop != buffer + n || !std::isfinite(d)) return false;
    }
    out = d;
    return true;
  }

  const char* p_;
  const char* end_;
  // Elements of the arrays still open, the outermost array's first.
  std::vector<json> items_;
};
}  // namespace

bool JsonValue::Parse(const std::string& text, json& out, std::string* error) {
  {
    // In a scope of its own, so that a half-read document is freed before the text is parsed
    // again.
    json doc;
    if (FastReader(text).Document(doc)) {
      out = std::move(doc);
      return true;
    }
  }
  json doc;
  DomBuilder builder(doc);
  bool ok = false;
  try {
    // The two flags ask for the whole text to be one document and for comments to be skipped, the
    // same rules FastReader follows.
    ok = json::sax_parse(text, &builder, json::input_format_t::json, true, true);
  } catch (const json::exception& e) {
    if (error) *error = std::string("invalid JSON (") + e.what() + ")";
    return false;
  }
  if (ok) {
    out = std::move(doc);
    return true;
  }
  if (!error) return false;
  // Empty when the failure is at the root, so that the message does not begin with a bare colon.
  std::string where = builder.path().empty() ? "" : builder.path() + ": ";
  if (builder.tooDeep()) {
    *error = where + builder.reason();
    return false;
  }
  const std::string& msg = builder.reason();
  if (builder.overflow()) {
    // Where the number starts.
    size_t p = builder.position();
    std::string at =
        LineColumn(text, p >= builder.tokenLength() ? p - builder.tokenLength() + 1 : p);
    // The library's message quotes the number, so the text from the first quote on is the number
    // itself, giving for example: number too large ('1e999').
    size_t q = msg.find('\'');
    std::string number = q == std::string::npos ? "" : msg.substr(q);
    *error = at + ": " + where + "number too large" + (number.empty() ? "" : " (" + number + ")");
    return false;
  }
  std::string at = LineColumn(text, builder.position()) + ": ";
  // Drops the library's own prefix, with its exception id and position, since the line and column
  // are already in `at`. Without the phrase, only the bracketed id is cut.
  size_t from = msg.find("syntax error");
  if (from == std::string::npos)
    from = msg.find("] ") == std::string::npos ? 0 : msg.find("] ") + 2;
  *error = at + "invalid JSON (" + msg.substr(from) + ")";
  return false;
}

// A short description of a value for error messages: containers by kind, scalars with their value.
std::string JsonValue::Describe(const json& j) {
  switch (j.type()) {
    case json::value_t::null: return "null";
    case json::value_t::object: return "object";
    case json::value_t::array: return "array of " + std::to_string(j.size());
    case json::value_t::boolean: return j.get<bool>() ? "true" : "false";
    case json::value_t::string: {
      std::string s = j.dump();
      // A long string is cut so that the result is 42 characters again: 38 kept, three dots and
      // the closing quote. The dump supplies the opening quote and the escapes.
      if (s.size() > 42) s = s.substr(0, 38) + "...\"";
      return "string " + s;
    }
    case json::value_t::number_integer:
    case json::value_t::number_unsigned:
    case json::value_t::number_float: return "number " + j.dump();
    default: return j.type_name();
  }
}

// A path is a chain from the value up to the root, joined into text by recursion: the base is
// written first, then each step, as in items[2].pos.
std::string JsonPath::str() const {
  if (!parent_) return base_ ? *base_ : std::string();
  std::string p = parent_->str();
  if (isIndex_) return JsonValue::Index(p, index_);
  return JsonValue::Member(p, std::string(key_));
}

std::string JsonValue::Member(const std::string& path, const std::string& key) {
  return path.empty() ? key : path + "." + key;
}

std::string JsonValue::Index(const std::string& path, size_t i) {
  return path + "[" + std::to_string(i) + "]";
}

std::string JsonValue::Shortened(const std::string& path) {
  // A longer path keeps its first and last 70 characters, 145 with the dots between, so both the
  // outer place and the failing member remain readable.
  if (path.size() <= 160) return path;
  return path.substr(0, 70) + " ... " + path.substr(path.size() - 70);
}

// `value` must point at a live object of the kind `type` describes, since it is cast without a
// check. Kinds that take an object by parts keep or reset what is left out, as each case below
// shows.
void JsonValue::Read(const json& j, const TypeDesc* type, void* value, const JsonReadContext& ctx,
                     const JsonPath& path) {
  switch (type->kind) {
    case FieldKind::Bool:
      if (!j.is_boolean()) Fail(path, "true or false", j);
      *static_cast<bool*>(value) = j.get<bool>();
      return;
    case FieldKind::Int: *static_cast<int*>(value) = ReadInt(j, path); return;
    case FieldKind::Float: *static_cast<float*>(value) = Number(j, path); return;
    case FieldKind::Double:
      if (!j.is_number()) Fail(path, "number", j);
      *static_cast<double*>(value) = j.get<double>();
      return;
    case FieldKind::String:
      if (!j.is_string()) Fail(path, "string", j);
      *static_cast<std::string*>(value) = j.get<std::string>();
      return;
    case FieldKind::Enum: {
      const EnumInfo* e = type->enumInfo();
      if (j.is_string()) {
        int v = 0;
        if (!e->ValueOf(j.get<std::string>(), v))
          Fail(path, e->name + " (" + EnumChoices(*e) + ")", j);
        type->enumSet(value, v);
        return;
      }
      if (j.is_number_integer()) {
        // A number is taken without asking whether a name belongs to it. Write puts out such a
        // number for unnamed values, so they survive a round trip.
        type->enumSet(value, ReadInt(j, path));
        return;
      }
      Fail(path, e->name + " (" + EnumChoices(*e) + ")", j);
    }
    case FieldKind::Vector2:
      Numbers(j, path, "[x, y]", &static_cast<Vector2*>(value)->x, 2, kXyzw);
      return;
    case FieldKind::Vector3:
      // The floats are written through the address of x, which relies on the components lying one
      // after another. With the object form, {"y": 2} changes y alone.
      Numbers(j, path, "[x, y, z]", &static_cast<Vector3*>(value)->x, 3, kXyzw);
      return;
    case FieldKind::Vector4:
      Numbers(j, path, "[x, y, z, w]", &static_cast<Vector4*>(value)->x, 4, kXyzw);
      return;
    case FieldKind::Quaternion: {
      const char* expected = "Euler angles [x, y, z] or quaternion [x, y, z, w]";
      if (!j.is_array() || (j.size() != 3 && j.size() != 4)) Fail(path, expected, j);
      float v[4] = {0, 0, 0, 1};
      for (size_t i = 0; i < j.size(); ++i) v[i] = Number(j[i], JsonPath(path, i));
      // Three numbers are Euler angles and four are the raw components, used as given. Write puts
      // out four, so a saved rotation comes back without passing through angles.
      auto* q = static_cast<Quaternion*>(value);
      *q = j.size() == 3 ? Quaternion::Euler(v[0], v[1], v[2]) : Quaternion(v[0], v[1], v[2], v[3]);
      return;
    }
    case FieldKind::Color: *static_cast<Color*>(value) = ReadColor(j, path); return;
    case FieldKind::Color32: *static_cast<Color32*>(value) = ReadColor32(j, path); return;
    case FieldKind::Rect: {
      // Unlike a vector, a Rect starts from zeros, so members left out of the object become 0
      // rather than keeping their old value.
      float v[4] = {0, 0, 0, 0};
      Numbers(j, path, "[x, y, width, height]", v, 4, kRect);
      *static_cast<Rect*>(value) = Rect(v[0], v[1], v[2], v[3]);
      return;
    }
    case FieldKind::Bounds: {
      if (!j.is_object()) Fail(path, "{\"center\": [x, y, z], \"size\": [x, y, z]}", j);
      auto* b = static_cast<Bounds*>(value);
      // Starts from the current box, so giving only "center" keeps the size. The box is rebuilt
      // from both once all members have been read.
      Vector3 c = b->center, s = b->size();
      for (auto it = j.begin(); it != j.end(); ++it) {
        JsonPath p(path, it.key());
        if (it.key() == "center")
          Numbers(it.value(), p, "[x, y, z]", &c.x, 3, kXyzw);
        else if (it.key() == "size")
          Numbers(it.value(), p, "[x, y, z]", &s.x, 3, kXyzw);
        else
          throw JsonValueError(p, "unknown member of Bounds (expected center or size)");
      }
      *b = Bounds(c, s);
      return;
    }
    case FieldKind::Record:
      if (!j.is_object()) Fail(path, type->record->name + " (object)", j);
      // Fills the record in place: fields that the object does not mention keep their present
      // values.
      ReadFields(j, type->record, value, ctx, path);
      return;
    case FieldKind::Array: {
      if (!j.is_array()) Fail(path, "array", j);
      type->arrayResize(value, 0);  // fresh elements keep their defaults
      type->arrayResize(value, j.size());
      for (size_t i = 0; i < j.size(); ++i)
        Read(j[i], type->element, type->arrayAt(value, i), ctx, JsonPath(path, i));
      return;
    }
    case FieldKind::Ref: {
      Object* o = ReadRef(j, type, ctx, path);
      // refSet leaves the field null when the object is not of its type, so reading it back is the
      // type check: an object went in and null came out.
      type->refSet(value, o);
      if (o && !type->refGet(value))
        throw JsonValueError(path, "expected " + type->refTarget->name + ", got " +
                                       o->GetTypeName() + " \"" + o->name + "\"");
      return;
    }
    case FieldKind::Shared: {
      // Scene data gives each shared record its own copy: null, or the fields of the record.
      const TypeInfo* t = type->sharedTarget;
      if (j.is_null()) {
        type->sharedSet(value, nullptr, t);
        return;
      }
      if (!j.is_object()) Fail(path, t->name + " (object or null)", j);
      if (!t->createRecord) throw JsonValueError(path, t->name + " cannot be created");
      // Owned from the start, so that a field that fails to read frees the half-filled record. The
      // field itself is set only after all members are read, and keeps its old record until then.
      std::shared_ptr<void> r(t->createRecord(), t->destroyRecord);
      ReadFields(j, t, r.get(), ctx, path);
      type->sharedSet(value, r, t);
      return;
    }
  }
}

namespace {
// Shared by both forms of ReadFields, which differ only in how the skipped keys are given. Members
// are visited in the document's key order, which is sorted, not in the order of the text.
template <class Skipped>
void ReadMembers(const json& j, const TypeInfo* type, void* instance, const JsonReadContext& ctx,
                 const JsonPath& path, Skipped skipped) {
  if (!j.is_object()) Fail(path, type->name + " (object)", j);
  for (auto it = j.begin(); it != j.end(); ++it) {
    const std::string& key = it.key();
    // Skipped keys are passed over without any check, even when the type has no such field; the
    // caller deals with them.
    if (skipped(key)) continue;
    JsonPath p(path, key);
    const FieldInfo* f = type->FindField(key);
    if (!f) throw JsonValueError(p, "unknown field of " + type->name);
    // Tested before reading, so a value outside the limits leaves the field as it was. A value of
    // the wrong kind passes and is reported by Read.
    if (f->ranged && !InRange(it.value(), f->minValue, f->maxValue))
      Fail(p, "integer from " + std::to_string(f->minValue) + " to " + std::to_string(f->maxValue),
           it.value());
    JsonValue::Read(it.value(), f->type, f->address(instance), ctx, p);
  }
}
}  // namespace

void JsonValue::ReadFields(const json& j, const TypeInfo* type, void* instance,
                           const JsonReadContext& ctx, const JsonPath& path,
                           std::initializer_list<std::string_view> skip) {
  ReadMembers(j, type, instance, ctx, path, [skip](const std::string& key) {
    for (std::string_view s : skip)
      if (s == key) return true;
    return false;
  });
}

void JsonValue::ReadFields(const json& j, const TypeInfo* type, void* instance,
                           const JsonReadContext& ctx, const std::string& path,
                           const std::vector<std::string>& skip) {
  // The local JsonPath is built from the caller's text and lasts for this call, long enough for
  // the paths chained to it further down.
  ReadMembers(j, type, instance, ctx, JsonPath(path), [&skip](const std::string& key) {
    return std::find(skip.begin(), skip.end(), key) != skip.end();
  });
}

void JsonValue::Read(const json& j, const TypeDesc* type, void* value, const JsonReadContext& ctx,
                     const std::string& path) {
  Read(j, type, value, ctx, JsonPath(path));
}

// The counterpart of Read: its forms are ones Read accepts, with vectors, colours and rectangles
// as arrays rather than objects.
json JsonValue::Write(const TypeDesc* type, const void* value, const JsonWriteContext& ctx) {
  auto floats = [](const float* p, size_t n) {
    json a = json::array();
    // A float is widened to a double, so 0.1f is written as 0.10000000149011612 and reads back as
    // the same float.
    for (size_t i = 0; i < n; ++i) a.push_back(p[i]);
    return a;
  };
  switch (type->kind) {
    case FieldKind::Bool: return *static_cast<const bool*>(value);
    case FieldKind::Int: return *static_cast<const int*>(value);
    case FieldKind::Float: return *static_cast<const float*>(value);
    case FieldKind::Double: return *static_cast<const double*>(value);
    case FieldKind::String: return ValidUtf8(*static_cast<const std::string*>(value));
    case FieldKind::Enum: {
      int v = type->enumGet(value);
      const char* n = type->enumInfo()->NameOf(v);
      // A value without a name is written as its number, which Read accepts.
      return n ? json(n) : json(v);
    }
    case FieldKind::Vector2: return floats(&static_cast<const Vector2*>(value)->x, 2);
    case FieldKind::Vector3: return floats(&static_cast<const Vector3*>(value)->x, 3);
    case FieldKind::Vector4: return floats(&static_cast<const Vector4*>(value)->x, 4);
    case FieldKind::Quaternion: return floats(&static_cast<const Quaternion*>(value)->x, 4);
    case FieldKind::Color: return floats(&static_cast<const Color*>(value)->r, 4);
    case FieldKind::Color32: {
      auto* c = static_cast<const Color32*>(value);
      return json::array({c->r, c->g, c->b, c->a});
    }
    case FieldKind::Rect: {
      auto* r = static_cast<const Rect*>(value);
      return json::array({r->x, r->y, r->width, r->height});
    }
    case FieldKind::Bounds: {
      auto* b = static_cast<const Bounds*>(value);
      // Kept in a local because its address is taken on the next line.
      Vector3 s = b->size();
      return json{{"center", floats(&b->center.x, 3)}, {"size", floats(&s.x, 3)}};
    }
    case FieldKind::Record: return WriteFields(type->record, value, ctx);
    case FieldKind::Array: {
      json a = json::array();
      size_t n = type->arraySize(value);
      for (size_t i = 0; i < n; ++i)
        a.push_back(Write(type->element, type->arrayAt(const_cast<void*>(value), i), ctx));
      return a;
    }
    case FieldKind::Ref: {
      const Object* o = type->refGet(value);
      if (!o) return nullptr;
      // With writeRef set, the context decides the form of every non-null reference. Without it,
      // an object is written by its asset path, or as null when it has none.
      if (ctx.writeRef) return ctx.writeRef(o);
      std::string p = Resources::PathOf(o);
      return p.empty() ? json(nullptr) : json{{"asset", ValidUtf8(p)}};
    }
    case FieldKind::Shared: {
      // Written by the type stored with the record. Two fields sharing one record each write it in
      // full, and they read back as separate copies.
      auto [r, t] = type->sharedGet(value);
      return r ? WriteFields(t, r, ctx) : json(nullptr);
    }
  }
  return nullptr;
}

// Writes the fields AllFields lists, those at their defaults included, under the names that
// FindField looks up when reading.
json JsonValue::WriteFields(const TypeInfo* type, const void* instance,
                            const JsonWriteContext& ctx) {
  json out = json::object();
  for (const FieldInfo* f : type->AllFields()) {
    // The cast is needed because address takes a non-const pointer; the value is only read.
    const void* v = f->address(const_cast<void*>(instance));
    out[f->name] = Write(f->type, v, ctx);
  }
  return out;
}
