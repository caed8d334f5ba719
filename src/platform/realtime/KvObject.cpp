/*
 * Stores typed values under text keys and renders them as debug text. Each typed put wraps its
 * argument in a KvValue and hands it to Put, while the getters go through Find; both end in
 * IndexOf, which scans entries_ or asks index_. The index only maps a key to its position in
 * entries_, so code that adds, erases or replaces entries must keep the two in step. Comparison
 * and dumping read entries_ alone and recurse through nested objects.
 */
#include "platform/realtime/KvObject.h"

#include <charconv>
#include <utility>

namespace Orvane::Realtime {

namespace {

// Objects up to this size are searched linearly; larger ones keep an index.
constexpr std::size_t kIndexThreshold = 16;

}  // namespace

// The switch has no default, so a compiler that checks enum switches can point out a type added
// without a name.
std::string_view KvTypeName(KvType type) {
  switch (type) {
    case KvType::Bool: return "bool";
    case KvType::Byte: return "byte";
    case KvType::Short: return "short";
    case KvType::Int: return "int";
    case KvType::Long: return "long";
    case KvType::Float: return "float";
    case KvType::Double: return "double";
    case KvType::Text: return "text";
    case KvType::ByteArray: return "byte[]";
    case KvType::BoolArray: return "bool[]";
    case KvType::ShortArray: return "short[]";
    case KvType::IntArray: return "int[]";
    case KvType::LongArray: return "long[]";
    case KvType::FloatArray: return "float[]";
    case KvType::DoubleArray: return "double[]";
    case KvType::TextArray: return "text[]";
    case KvType::Object: return "object";
    case KvType::ObjectArray: return "object[]";
  }
  // Reached only for a number that is no enumerator, such as one cast into KvType.
  return "?";
}

// KvResult::Value passes data() of this view to a %s format, which relies on each name being a
// null-terminated literal.
std::string_view KvErrorName(KvError error) {
  switch (error) {
    case KvError::None: return "none";
    case KvError::MissingKey: return "missing key";
    case KvError::WrongType: return "wrong type";
  }
  return "?";
}

// --- KvValue ---------------------------------------------------------------

KvValue::ObjectBox::ObjectBox(KvObject value) : object(std::make_unique<KvObject>(std::move(value))) {}
// Copies deeply, so a change to one copy does not show in the other. A null box, left behind by a
// move, copies as null instead of being dereferenced.
KvValue::ObjectBox::ObjectBox(const ObjectBox& other)
    : object(other.object ? std::make_unique<KvObject>(*other.object) : nullptr) {}
KvValue::ObjectBox::ObjectBox(ObjectBox&& other) noexcept = default;
KvValue::ObjectBox& KvValue::ObjectBox::operator=(const ObjectBox& other) {
  // The copy is built before the old object is released, so the source box may even sit inside the
  // object being replaced.
  if (this != &other) object = other.object ? std::make_unique<KvObject>(*other.object) : nullptr;
  return *this;
}
KvValue::ObjectBox& KvValue::ObjectBox::operator=(ObjectBox&& other) noexcept = default;
// Defined here, where KvObject is complete: unique_ptr needs the full type to delete it, and the
// header has only a forward declaration at that point.
KvValue::ObjectBox::~ObjectBox() = default;

KvValue::KvValue() : data_(false) {}
KvValue::KvValue(Data data) : data_(std::move(data)) {}
KvValue::KvValue(const KvValue& other) = default;
// A moved-from variant keeps its alternative, so a moved object would leave a null box that still
// reports KvType::Object. Resetting the source to false keeps it readable, as a plain bool.
KvValue::KvValue(KvValue&& other) noexcept : data_(std::move(other.data_)) { other.data_ = false; }
KvValue& KvValue::operator=(const KvValue& other) = default;
KvValue& KvValue::operator=(KvValue&& other) noexcept {
  // Without this check a self-move would run into the reset below and turn the value into false.
  if (this != &other) {
    data_ = std::move(other.data_);
    other.data_ = false;
  }
  return *this;
}
KvValue::~KvValue() = default;

// The index in each factory must equal the number of the KvType it stands for, because Type() just
// casts the variant's index. Int uses 3, and KvType::Int is the fourth enumerator, value 3. Change
// the order of Data, KvType and these numbers together, or values report a wrong type.
KvValue KvValue::Bool(bool value) { return KvValue(Data(std::in_place_index<0>, value)); }
KvValue KvValue::Byte(std::uint8_t value) { return KvValue(Data(std::in_place_index<1>, value)); }
KvValue KvValue::Short(std::int16_t value) { return KvValue(Data(std::in_place_index<2>, value)); }
KvValue KvValue::Int(std::int32_t value) { return KvValue(Data(std::in_place_index<3>, value)); }
KvValue KvValue::Long(std::int64_t value) { return KvValue(Data(std::in_place_index<4>, value)); }
KvValue KvValue::Float(float value) { return KvValue(Data(std::in_place_index<5>, value)); }
KvValue KvValue::Double(double value) { return KvValue(Data(std::in_place_index<6>, value)); }
KvValue KvValue::Text(std::string value) { return KvValue(Data(std::in_place_index<7>, std::move(value))); }
KvValue KvValue::ByteArray(KvBytes value) { return KvValue(Data(std::in_place_index<8>, std::move(value))); }
KvValue KvValue::BoolArray(std::vector<bool> value) {
  return KvValue(Data(std::in_place_index<9>, std::move(value)));
}
KvValue KvValue::ShortArray(std::vector<std::int16_t> value) {
  return KvValue(Data(std::in_place_index<10>, std::move(value)));
}
KvValue KvValue::IntArray(std::vector<std::int32_t> value) {
  return KvValue(Data(std::in_place_index<11>, std::move(value)));
}
KvValue KvValue::LongArray(std::vector<std::int64_t> value) {
  return KvValue(Data(std::in_place_index<12>, std::move(value)));
}
KvValue KvValue::FloatArray(std::vector<float> value) {
  return KvValue(Data(std::in_place_index<13>, std::move(value)));
}
KvValue KvValue::DoubleArray(std::vector<double> value) {
  return KvValue(Data(std::in_place_index<14>, std::move(value)));
}
KvValue KvValue::TextArray(std::vector<std::string> value) {
  return KvValue(Data(std::in_place_index<15>, std::move(value)));
}
// Boxed because the variant cannot hold a KvObject directly while that type is incomplete. The
// array below needs no box, as a vector keeps its elements on the heap.
KvValue KvValue::Object(KvObject value) {
  return KvValue(Data(std::in_place_index<16>, ObjectBox(std::move(value))));
}
KvValue KvValue::ObjectArray(std::vector<KvObject> value) {
  return KvValue(Data(std::in_place_index<17>, std::move(value)));
}

bool KvValue::ObjectBox::operator==(const ObjectBox& other) const {
  // Two null boxes are equal and a null box differs from a filled one; only two filled boxes have
  // their objects compared.
  if (!object || !other.object) return object == other.object;
  return *object == *other.object;
}

// The variant compares the alternative first, so Int(1) and Long(1) are unequal although the
// numbers match. A float or double NaN is unequal even to its own copy.
bool KvValue::operator==(const KvValue& other) const { return data_ == other.data_; }

// --- KvObject --------------------------------------------------------------

KvObject::KvObject() = default;
KvObject::KvObject(const KvObject& other) : entries_(other.entries_) {
  // The index is rebuilt from the copied entries, since its unique_ptr cannot be copied.
  if (other.index_) RebuildIndex();
}
KvObject::KvObject(KvObject&& other) noexcept = default;
KvObject& KvObject::operator=(const KvObject& other) {
  if (this != &other) {
    entries_ = other.entries_;
    // The old index describes the entries just overwritten, so it goes even when the source has
    // none. Left in place, it would yield positions that hold other keys or lie past the end.
    index_.reset();
    if (other.index_) RebuildIndex();
  }
  return *this;
}
KvObject& KvObject::operator=(KvObject&& other) noexcept = default;
KvObject::~KvObject() = default;

// Returns the position in entries_, or -1. Up to 16 entries are compared one by one; from 17 on
// the index exists and answers by hash. Put keeps keys unique, so the first match is the only one.
std::ptrdiff_t KvObject::IndexOf(std::string_view key) const {
  if (index_) {
    // NOTE: heterogeneous lookup needs C++20 transparent hashing, which this
    // standard library lacks for unordered_map; the copy only happens for
    // large objects.
    auto it = index_->find(std::string(key));
    return it == index_->end() ? -1 : static_cast<std::ptrdiff_t>(it->second);
  }
  for (std::size_t i = 0; i < entries_.size(); ++i) {
    if (entries_[i].key == key) return static_cast<std::ptrdiff_t>(i);
  }
  return -1;
}

// Brings the index in line with the entry count: 16 entries leave none, 17 give one. It starts
// from a fresh map, so no stale position survives.
void KvObject::RebuildIndex() {
  if (entries_.size() <= kIndexThreshold) {
    index_.reset();
    return;
  }
  index_ = std::make_unique<std::unordered_map<std::string, std::size_t>>();
  index_->reserve(entries_.size() * 2);
  for (std::size_t i = 0; i < entries_.size(); ++i) index_->emplace(entries_[i].key, i);
}

KvObject& KvObject::Put(std::string key, KvValue value) {
  std::ptrdiff_t at = IndexOf(key);
  if (at >= 0) {
    // The new value may have another type than the old one. The position does not change, so the
    // index stays correct.
    entries_[static_cast<std::size_t>(at)].value = std::move(value);
    return *this;
  }
  // The current size is the position the new entry is about to take. This must run before the
  // push, which moves key away and raises the size.
  if (index_) index_->emplace(key, entries_.size());
  entries_.push_back(KvEntry{std::move(key), std::move(value)});
  // The 17th entry triggers a full build; later puts add just their own key above.
  if (!index_ && entries_.size() > kIndexThreshold) RebuildIndex();
  return *this;
}

// In this and the typed puts below, the method fixes the stored type, not the argument: PutLong
// with 5 stores a Long, which GetInt then rejects. Strings, vectors and objects are taken by value
// and moved through the factory into the entry, so passing a temporary costs no deep copy.
KvObject& KvObject::PutBool(std::string key, bool value) { return Put(std::move(key), KvValue::Bool(value)); }
KvObject& KvObject::PutByte(std::string key, std::uint8_t value) {
  return Put(std::move(key), KvValue::Byte(value));
}
KvObject& KvObject::PutShort(std::string key, std::int16_t value) {
  return Put(std::move(key), KvValue::Short(value));
}
KvObject& KvObject::PutInt(std::string key, std::int32_t value) { return Put(std::move(key), KvValue::Int(value)); }
KvObject& KvObject::PutLong(std::string key, std::int64_t value) {
  return Put(std::move(key), KvValue::Long(value));
}
KvObject& KvObject::PutFloat(std::string key, float value) { return Put(std::move(key), KvValue::Float(value)); }
KvObject& KvObject::PutDouble(std::string key, double value) {
  return Put(std::move(key), KvValue::Double(value));
}
KvObject& KvObject::PutText(std::string key, std::string value) {
  return Put(std::move(key), KvValue::Text(std::move(value)));
}
KvObject& KvObject::PutByteArray(std::string key, KvBytes value) {
  return Put(std::move(key), KvValue::ByteArray(std::move(value)));
}
KvObject& KvObject::PutBoolArray(std::string key, std::vector<bool> value) {
  return Put(std::move(key), KvValue::BoolArray(std::move(value)));
}
KvObject& KvObject::PutShortArray(std::string key, std::vector<std::int16_t> value) {
  return Put(std::move(key), KvValue::ShortArray(std::move(value)));
}
KvObject& KvObject::PutIntArray(std::string key, std::vector<std::int32_t> value) {
  return Put(std::move(key), KvValue::IntArray(std::move(value)));
}
KvObject& KvObject::PutLongArray(std::string key, std::vector<std::int64_t> value) {
  return Put(std::move(key), KvValue::LongArray(std::move(value)));
}
KvObject& KvObject::PutFloatArray(std::string key, std::vector<float> value) {
  return Put(std::move(key), KvValue::FloatArray(std::move(value)));
}
KvObject& KvObject::PutDoubleArray(std::string key, std::vector<double> value) {
  return Put(std::move(key), KvValue::DoubleArray(std::move(value)));
}
KvObject& KvObject::PutTextArray(std::string key, std::vector<std::string> value) {
  return Put(std::move(key), KvValue::TextArray(std::move(value)));
}
KvObject& KvObject::PutObject(std::string key, KvObject value) {
  return Put(std::move(key), KvValue::Object(std::move(value)));
}
KvObject& KvObject::PutObjectArray(std::string key, std::vector<KvObject> value) {
  return Put(std::move(key), KvValue::ObjectArray(std::move(value)));
}

// The template argument picks the alternative to look for. GetAs asks Find first, which is how an
// absent key is told apart from a key holding another type.
KvResult<bool> KvObject::GetBool(std::string_view key) const { return GetAs<bool>(key); }
KvResult<std::uint8_t> KvObject::GetByte(std::string_view key) const { return GetAs<std::uint8_t>(key); }
KvResult<std::int16_t> KvObject::GetShort(std::string_view key) const { return GetAs<std::int16_t>(key); }
KvResult<std::int32_t> KvObject::GetInt(std::string_view key) const { return GetAs<std::int32_t>(key); }
KvResult<std::int64_t> KvObject::GetLong(std::string_view key) const { return GetAs<std::int64_t>(key); }
KvResult<float> KvObject::GetFloat(std::string_view key) const { return GetAs<float>(key); }
KvResult<double> KvObject::GetDouble(std::string_view key) const { return GetAs<double>(key); }
KvResult<std::string> KvObject::GetText(std::string_view key) const { return GetAs<std::string>(key); }
KvResult<KvBytes> KvObject::GetByteArray(std::string_view key) const { return GetAs<KvBytes>(key); }
KvResult<std::vector<bool>> KvObject::GetBoolArray(std::string_view key) const {
  return GetAs<std::vector<bool>>(key);
}
KvResult<std::vector<std::int16_t>> KvObject::GetShortArray(std::string_view key) const {
  return GetAs<std::vector<std::int16_t>>(key);
}
KvResult<std::vector<std::int32_t>> KvObject::GetIntArray(std::string_view key) const {
  return GetAs<std::vector<std::int32_t>>(key);
}
KvResult<std::vector<std::int64_t>> KvObject::GetLongArray(std::string_view key) const {
  return GetAs<std::vector<std::int64_t>>(key);
}
KvResult<std::vector<float>> KvObject::GetFloatArray(std::string_view key) const {
  return GetAs<std::vector<float>>(key);
}
KvResult<std::vector<double>> KvObject::GetDoubleArray(std::string_view key) const {
  return GetAs<std::vector<double>>(key);
}
KvResult<std::vector<std::string>> KvObject::GetTextArray(std::string_view key) const {
  return GetAs<std::vector<std::string>>(key);
}
// For KvObject, GetIf looks for an ObjectBox and returns what it points to, so the result refers
// to the nested object itself, not to a copy.
KvResult<KvObject> KvObject::GetObject(std::string_view key) const { return GetAs<KvObject>(key); }
KvResult<std::vector<KvObject>> KvObject::GetObjectArray(std::string_view key) const {
  return GetAs<std::vector<KvObject>>(key);
}

// The pointer leads into entries_, so a Put that makes the vector grow, a Remove or a Clear can
// leave it dangling.
const KvValue* KvObject::Find(std::string_view key) const {
  std::ptrdiff_t at = IndexOf(key);
  return at < 0 ? nullptr : &entries_[static_cast<std::size_t>(at)].value;
}

std::optional<KvType> KvObject::TypeOf(std::string_view key) const {
  const KvValue* value = Find(key);
  if (value == nullptr) return std::nullopt;
  return value->Type();
}

bool KvObject::Remove(std::string_view key) {
  std::ptrdiff_t at = IndexOf(key);
  if (at < 0) return false;
  entries_.erase(entries_.begin() + at);
  // Erasing shifts all later entries down by one: after removing position 4, the key from 5 sits
  // at 4. The rebuild corrects this in one pass and drops the index when the count falls to 16.
  if (index_) RebuildIndex();
  return true;
}

void KvObject::Clear() {
  entries_.clear();
  // Without this the old keys would still be found, at positions that no longer exist.
  index_.reset();
}

// Returns copies, so a caller can remove keys from the object while walking the list.
std::vector<std::string> KvObject::Keys() const {
  std::vector<std::string> keys;
  keys.reserve(entries_.size());
  for (const KvEntry& entry : entries_) keys.push_back(entry.key);
  return keys;
}

// The index is left out, being derived from the entries. Order counts: a then b differs from b
// then a.
bool KvObject::operator==(const KvObject& other) const { return entries_ == other.entries_; }

// --- Dump ------------------------------------------------------------------

namespace {

void AppendEscaped(std::string& out, std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  out.push_back('"');
  for (char c : text) {
    // Where plain char is signed, bytes from 0x80 up would be negative and count as control
    // characters. As unsigned they reach the last branch, so UTF-8 text passes unchanged.
    auto byte = static_cast<unsigned char>(c);
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (byte < 0x20 || byte == 0x7f) {
          out += "\\x";
          // High half first: byte 0x1b gives 1 and then b.
          out.push_back(kHex[byte >> 4]);
          out.push_back(kHex[byte & 0xf]);
        } else {
          out.push_back(c);
        }
    }
  }
  out.push_back('"');
}

template <typename T>
void AppendNumber(std::string& out, T value) {
  // Large enough for a 64-bit integer, up to 20 characters, and for the shortest round-trip form
  // of a double, up to 24. No terminator is written; result.ptr marks the end.
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  out.append(buffer, result.ptr);
}

// The overload is picked by the argument's static type. A char pointer would land here and print
// true, because it converts to bool before it converts to std::string.
void AppendScalar(std::string& out, bool value) { out += value ? "true" : "false"; }
void AppendScalar(std::string& out, std::uint8_t value) { AppendNumber(out, static_cast<unsigned>(value)); }
void AppendScalar(std::string& out, std::int16_t value) { AppendNumber(out, static_cast<int>(value)); }
void AppendScalar(std::string& out, std::int32_t value) { AppendNumber(out, value); }
void AppendScalar(std::string& out, std::int64_t value) { AppendNumber(out, value); }
// Stays a float on purpose of the output: 0.1f prints as 0.1, while widening it to double first
// would print 0.10000000149011612.
void AppendScalar(std::string& out, float value) { AppendNumber(out, value); }
void AppendScalar(std::string& out, double value) { AppendNumber(out, value); }
void AppendScalar(std::string& out, const std::string& value) { AppendEscaped(out, value); }

template <typename Vector>
void AppendArray(std::string& out, const Vector& values) {
  out.push_back('[');
  bool first = true;
  for (const auto& value : values) {
    if (!first) out += ", ";
    first = false;
    // A vector of bool is packed and may yield a proxy instead of a bool, so the cast makes sure
    // the bool overload is used.
    if constexpr (std::is_same_v<Vector, std::vector<bool>>) {
      AppendScalar(out, static_cast<bool>(value));
    } else {
      AppendScalar(out, value);
    }
  }
  out.push_back(']');
}

// Object and Value call each other to walk nested data, with depth counting indent steps of two
// spaces. The options are held by reference and must outlive the Dumper.
class Dumper {
 public:
  explicit Dumper(const KvDumpOptions& options) : options_(options) {}

  // Writes no indent before the opening brace and no newline after the closing one; both are left
  // to the caller. One Int 10702 under key 3 gives an opening brace, the line "3 (int): 10702"
  // indented by two spaces, and a closing brace.
  void Object(std::string& out, const KvObject& object, int depth) const {
    if (object.IsEmpty()) {
      out += "{}";
      return;
    }
    out += "{\n";
    for (const KvEntry& entry : object) {
      Indent(out, depth + 1);
      // AppendKey would write nothing for an empty key, so the quotes make it visible.
      if (entry.key.empty()) {
        out += "\"\"";
      } else {
        AppendKey(out, entry.key);
      }
      out += " (";
      out += KvTypeName(entry.value.Type());
      out += "): ";
      // Checked before the value is visited, so a nested object under a masked key is not walked
      // at all. Its type still shows.
      if (IsMasked(entry.key)) {
        out += KvObject::kMask;
      } else {
        Value(out, entry.value, depth + 1);
      }
      out.push_back('\n');
    }
    Indent(out, depth);
    out.push_back('}');
  }

 private:
  static void Indent(std::string& out, int depth) { out.append(static_cast<std::size_t>(depth) * 2, ' '); }

  // Keys are shown bare unless they hold characters that would break the
  // one-entry-per-line layout.
  static void AppendKey(std::string& out, const std::string& key) {
    for (char c : key) {
      auto byte = static_cast<unsigned char>(c);
      // Below 0x21 includes the space. A space or an opening bracket in a bare key would blur
      // where the type begins, so a key such as a(b is quoted.
      if (byte < 0x21 || byte == 0x7f || c == '"' || c == '(') {
        AppendEscaped(out, key);
        return;
      }
    }
    out += key;
  }

  // Matches the whole key, case included, and not its path, so a listed key is masked in nested
  // objects too.
  bool IsMasked(const std::string& key) const {
    for (const std::string& masked : options_.maskedKeys) {
      if (masked == key) return true;
    }
    return false;
  }

  // Each case must ask GetIf for the type that belongs to its KvType, since the pointer is
  // dereferenced unchecked. Here depth is that of the line the value starts on, which lines up
  // closing brackets with their entry.
  void Value(std::string& out, const KvValue& value, int depth) const {
    switch (value.Type()) {
      case KvType::Bool: AppendScalar(out, *value.GetIf<bool>()); break;
      case KvType::Byte: AppendScalar(out, *value.GetIf<std::uint8_t>()); break;
      case KvType::Short: AppendScalar(out, *value.GetIf<std::int16_t>()); break;
      case KvType::Int: AppendScalar(out, *value.GetIf<std::int32_t>()); break;
      case KvType::Long: AppendScalar(out, *value.GetIf<std::int64_t>()); break;
      case KvType::Float: AppendScalar(out, *value.GetIf<float>()); break;
      case KvType::Double: AppendScalar(out, *value.GetIf<double>()); break;
      case KvType::Text: AppendScalar(out, *value.GetIf<std::string>()); break;
      case KvType::ByteArray:
        AppendNumber(out, value.GetIf<KvBytes>()->size());
        out += " bytes";
        break;
      case KvType::BoolArray: AppendArray(out, *value.GetIf<std::vector<bool>>()); break;
      case KvType::ShortArray: AppendArray(out, *value.GetIf<std::vector<std::int16_t>>()); break;
      case KvType::IntArray: AppendArray(out, *value.GetIf<std::vector<std::int32_t>>()); break;
      case KvType::LongArray: AppendArray(out, *value.GetIf<std::vector<std::int64_t>>()); break;
      case KvType::FloatArray: AppendArray(out, *value.GetIf<std::vector<float>>()); break;
      case KvType::DoubleArray: AppendArray(out, *value.GetIf<std::vector<double>>()); break;
      case KvType::TextArray: AppendArray(out, *value.GetIf<std::vector<std::string>>()); break;
      case KvType::Object: Object(out, *value.GetIf<KvObject>(), depth); break;
      case KvType::ObjectArray: {
        const auto& objects = *value.GetIf<std::vector<KvObject>>();
        if (objects.empty()) {
          out += "[]";
          break;
        }
        out += "[\n";
        for (const KvObject& object : objects) {
          Indent(out, depth + 1);
          // Elements sit one step deeper than the entry: for an entry at depth 1, each element's
          // braces are indented by four spaces and its own entries by six.
          Object(out, object, depth + 1);
          out.push_back('\n');
        }
        Indent(out, depth);
        out.push_back(']');
        break;
      }
    }
  }

  const KvDumpOptions& options_;
};

}  // namespace

std::string KvObject::Dump(const KvDumpOptions& options) const {
  std::string out;
  // The Dumper lives only for this statement, within the lifetime of options.
  Dumper(options).Object(out, *this, 0);
  return out;
}

}  // namespace Orvane::Realtime
