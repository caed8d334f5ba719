/*
 * Walks the raw bytes of a protobuf payload against its message type, without building a message,
 * and stops at the first fault. Check gets a Table with the accepted wire types of the declared
 * fields from the process-wide TableCache, which builds it on first use under a lock. A Walker
 * then goes through the bytes, recursing into declared sub-messages and into groups, and records a
 * fault in the status that Check returns. Undeclared fields are stepped over by their wire type
 * alone.
 */
#include "network/protocol/WireTypeCheck.h"

#include <google/protobuf/descriptor.h>

#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace Orvane::Utils {
namespace {

using google::protobuf::Descriptor;
using google::protobuf::FieldDescriptor;

// The values of the low three bits of a tag. 6 and 7 are unassigned, so the walk refuses anything
// above kFixed32.
enum WireType : std::uint8_t {
  kVarint = 0,
  kFixed64 = 1,
  kLengthDelimited = 2,
  kStartGroup = 3,
  kEndGroup = 4,
  kFixed32 = 5,
};

struct Table;

// What a message type allows for one field number.
struct Rule {
  // Stays false in the gaps of `dense`, which is how Find tells an unused number from a declared
  // one.
  bool declared = false;
  std::uint8_t wireType = kVarint;  // wire type of the declaration
  bool packable = false;            // repeated scalar: a packed run is allowed too
  // Not owned: the cache holds the tables and does not free them.
  const Table* sub = nullptr;       // message and group fields
};

struct Table {
  const Descriptor* type = nullptr;                // null for the contents of an unknown group
  std::vector<Rule> dense;                         // indexed by field number
  std::unordered_map<std::uint32_t, Rule> sparse;  // numbers past `dense`

  // Null means undeclared. With fields 1, 3 and 2000, `dense` has the entries 0 to 3: 2 is found
  // there as a gap, and 2000 is looked up in `sparse`.
  const Rule* Find(std::uint32_t number) const {
    if (number < dense.size()) {
      const Rule& rule = dense[number];
      return rule.declared ? &rule : nullptr;
    }
    if (sparse.empty()) return nullptr;
    auto it = sparse.find(number);
    return it == sparse.end() ? nullptr : &it->second;
  }
};

// Signedness and zigzag change how a varint is interpreted, not its wire type. For a repeated
// field this is the type of one element, even when the field is declared packed.
std::uint8_t DeclaredWireType(const FieldDescriptor& field) {
  switch (field.type()) {
    case FieldDescriptor::TYPE_INT32:
    case FieldDescriptor::TYPE_INT64:
    case FieldDescriptor::TYPE_UINT32:
    case FieldDescriptor::TYPE_UINT64:
    case FieldDescriptor::TYPE_SINT32:
    case FieldDescriptor::TYPE_SINT64:
    case FieldDescriptor::TYPE_BOOL:
    case FieldDescriptor::TYPE_ENUM:
      return kVarint;
    case FieldDescriptor::TYPE_FIXED64:
    case FieldDescriptor::TYPE_SFIXED64:
    case FieldDescriptor::TYPE_DOUBLE:
      return kFixed64;
    case FieldDescriptor::TYPE_FIXED32:
    case FieldDescriptor::TYPE_SFIXED32:
    case FieldDescriptor::TYPE_FLOAT:
      return kFixed32;
    case FieldDescriptor::TYPE_GROUP:
      return kStartGroup;
    case FieldDescriptor::TYPE_STRING:
    case FieldDescriptor::TYPE_BYTES:
    case FieldDescriptor::TYPE_MESSAGE:
      return kLengthDelimited;
  }
  return kLengthDelimited;
}

// One table per message type, built on first use with the tables of every
// type it reaches, and kept for the whole run. Message types may refer to
// themselves: a table is registered before its fields are filled.
class TableCache {
 public:
  // The lock is taken here and not in Build, because Build calls itself and std::mutex cannot be
  // locked twice by one thread. The returned table can be read after the lock is gone, since a
  // finished table is not changed again.
  const Table& For(const Descriptor& type) {
    std::lock_guard lock(mutex_);
    return Build(type);
  }

 private:
  // Field numbers up to this use a flat array; the protocol's go up to 18.
  static constexpr int kDenseLimit = 1024;

  const Table& Build(const Descriptor& type) {
    // During recursion this may return a table that is still being filled. That is enough, as the
    // caller only stores its address.
    if (auto it = tables_.find(&type); it != tables_.end()) return *it->second;
    auto owned = std::make_unique<Table>();
    Table& table = *owned;
    tables_.emplace(&type, std::move(owned));
    table.type = &type;

    int maxDense = 0;
    for (int i = 0; i < type.field_count(); ++i) {
      int number = type.field(i)->number();
      if (number < kDenseLimit && number > maxDense) maxDense = number;
    }
    // One more than the largest number, so that a field number is its own index. Entry 0 exists
    // even for a type without fields and stays undeclared.
    table.dense.resize(static_cast<std::size_t>(maxDense) + 1);

    for (int i = 0; i < type.field_count(); ++i) {
      const FieldDescriptor& field = *type.field(i);
      Rule rule;
      rule.declared = true;
      rule.wireType = DeclaredWireType(field);
      rule.packable = field.is_packable();
      // Covers groups as well as messages, since both have this C++ type.
      if (field.cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) rule.sub = &Build(*field.message_type());
      auto number = static_cast<std::uint32_t>(field.number());
      if (number < table.dense.size()) {
        table.dense[number] = rule;
      } else {
        table.sparse.emplace(number, rule);
      }
    }
    return table;
  }

  std::mutex mutex_;
  // Held by pointer so that a table keeps its address when the map grows; rules point at these
  // tables. Guarded by mutex_.
  std::unordered_map<const Descriptor*, std::unique_ptr<Table>> tables_;
};

TableCache& Tables() {
  static TableCache* cache = new TableCache();  // never destroyed: used until exit
  return *cache;
}

// Has no rules, so any field inside is undeclared, and no type, so a fault there is reported under
// the name of the enclosing message.
const Table& UnknownGroupTable() {
  static const Table table;
  return table;
}

// Serves one payload: offsets count from begin_, and the status holds the fault that ended the
// walk.
class Walker {
 public:
  explicit Walker(const std::uint8_t* begin) : begin_(begin) {}

  // Checks fields from `p` up to `end`. Inside a group (`group` not 0) the
  // walk stops after the matching end-group and leaves `p` behind it.
  bool Fields(const std::uint8_t*& p, const std::uint8_t* end, const Table& table, int depth,
              std::uint32_t group, const std::string* parentName) {
    const std::string* name = table.type ? &table.type->full_name() : parentName;
    // Sub-messages and groups both add one level. The limit bounds the recursion, so deeply nested
    // input cannot use up the stack.
    if (depth > WireTypeCheck::kMaxDepth) return Fail(EProtoReadError::TooDeep, p, 0, -1, name);

    while (p < end) {
      // Kept because reading the tag moves p, while tag faults are reported at the tag's first
      // byte.
      const std::uint8_t* tagAt = p;
      std::uint64_t tag = 0;
      if (!Varint(p, end, tag, 0, name)) return false;
      // Leaves at most 29 bits for the field number, so the casts below lose nothing. Tag 0x1A,
      // for example, is 26: field 3, wire type 2.
      if (tag > 0xFFFFFFFFu) return Fail(EProtoReadError::BadTag, tagAt, 0, -1, name);
      auto number = static_cast<std::uint32_t>(tag >> 3);
      int wireType = static_cast<int>(tag & 7);
      int field = static_cast<int>(number);
      if (number == 0) return Fail(EProtoReadError::BadTag, tagAt, 0, wireType, name);
      if (wireType == kEndGroup) {
        // In a sub-message `group` is 0, so an end-group there cannot close a group opened outside
        // of it.
        if (group != 0 && number == group) return true;
        return Fail(EProtoReadError::BadGroup, tagAt, field, wireType, name);
      }
      if (wireType > kFixed32) return Fail(EProtoReadError::BadTag, tagAt, field, wireType, name);

      const Rule* rule = table.Find(number);
      bool packed = false;
      if (rule && wireType != rule->wireType) {
        // A packable field may also arrive as one length-delimited run. Sent element by element,
        // it matches the rule and does not get here.
        packed = rule->packable && wireType == kLengthDelimited;
        if (!packed) return Fail(EProtoReadError::WrongWireType, tagAt, field, wireType, name);
      }

      switch (wireType) {
        case kVarint: {
          std::uint64_t ignored = 0;
          if (!Varint(p, end, ignored, field, name)) return false;
          break;
        }
        case kFixed64:
          if (end - p < 8) return Fail(EProtoReadError::Truncated, p, field, wireType, name);
          p += 8;
          break;
        case kFixed32:
          if (end - p < 4) return Fail(EProtoReadError::Truncated, p, field, wireType, name);
          p += 4;
          break;
        case kLengthDelimited: {
          std::uint64_t length = 0;
          if (!Varint(p, end, length, field, name)) return false;
          // Compared with the bytes left before p is advanced, because a length of up to 64 bits
          // could overflow the pointer.
          if (length > static_cast<std::uint64_t>(end - p)) {
            return Fail(EProtoReadError::Truncated, p, field, wireType, name);
          }
          const std::uint8_t* valueEnd = p + length;
          if (packed) {
            if (!PackedRun(p, valueEnd, rule->wireType, field, name)) return false;
          } else if (rule && rule->sub) {
            // The sub-message gets its own cursor and ends at valueEnd, so it cannot read into the
            // fields that follow. Strings, bytes and undeclared fields are skipped unread.
            const std::uint8_t* inner = p;
            if (!Fields(inner, valueEnd, *rule->sub, depth + 1, 0, name)) return false;
          }
          p = valueEnd;
          break;
        }
        case kStartGroup: {
          // A group carries no length, so even an undeclared one must be walked to find its end. p
          // itself is passed on and comes back just behind the end-group.
          const Table& inner = rule && rule->sub ? *rule->sub : UnknownGroupTable();
          if (!Fields(p, end, inner, depth + 1, number, name)) return false;
          break;
        }
        default:
          break;
      }
    }
    // The bytes ran out before the end-group; the status names the group left open.
    if (group != 0) return Fail(EProtoReadError::Truncated, p, static_cast<int>(group), kStartGroup, name);
    return true;
  }

  ProtoReadStatus TakeStatus() { return std::move(status_); }

 private:
  // p is a copy here; the caller moves on to the end of the run itself. Fixed-size elements need
  // only a length test: 12 bytes are three fixed32 values, 10 bytes leave two over and count as
  // truncated. An empty run passes.
  bool PackedRun(const std::uint8_t* p, const std::uint8_t* end, std::uint8_t elementWireType, int field,
                 const std::string* name) {
    switch (elementWireType) {
      case kVarint:
        while (p < end) {
          std::uint64_t ignored = 0;
          if (!Varint(p, end, ignored, field, name)) return false;
        }
        return true;
      case kFixed32:
        if ((end - p) % 4 != 0) return Fail(EProtoReadError::Truncated, p, field, kLengthDelimited, name);
        return true;
      case kFixed64:
        if ((end - p) % 8 != 0) return Fail(EProtoReadError::Truncated, p, field, kLengthDelimited, name);
        return true;
      default:
        return Fail(EProtoReadError::WrongWireType, p, field, kLengthDelimited, name);
    }
  }

  bool Varint(const std::uint8_t*& p, const std::uint8_t* end, std::uint64_t& value, int field,
              const std::string* name) {
    // Most tags and values of the protocol fit one byte.
    if (p < end && *p < 0x80) {
      value = *p++;
      return true;
    }
    // Faults are reported at the first byte of the varint, not where reading stopped.
    const std::uint8_t* start = p;
    std::uint64_t result = 0;
    for (int i = 0; i < 10; ++i) {
      if (p >= end) return Fail(EProtoReadError::Truncated, start, field, kVarint, name);
      std::uint8_t byte = *p++;
      // Seven bits per byte, lowest first: 0xAC 0x02 gives 44 + 2 * 128 = 300. The tenth byte is
      // shifted by 63, so only its lowest bit still fits.
      result |= static_cast<std::uint64_t>(byte & 0x7F) << (7 * i);
      if ((byte & 0x80) == 0) {
        value = result;
        return true;
      }
    }
    return Fail(EProtoReadError::BadVarint, start, field, kVarint, name);
  }

  // Returns false so that a caller can record the fault and leave in one statement. `at` must
  // point into the payload, as the offset is its distance from begin_.
  bool Fail(EProtoReadError error, const std::uint8_t* at, int field, int wireType, const std::string* name) {
    status_.error = error;
    status_.offset = static_cast<std::size_t>(at - begin_);
    status_.fieldNumber = field;
    status_.wireType = wireType;
    status_.typeName = name ? *name : std::string();
    return false;
  }

  const std::uint8_t* begin_;
  ProtoReadStatus status_;
};

}  // namespace

ProtoReadStatus WireTypeCheck::Check(const Descriptor& type, std::span<const std::uint8_t> bytes) {
  const Table& table = Tables().For(type);
  const std::uint8_t* p = bytes.data();
  Walker walker(p);
  // The top level starts at depth 0 with no open group, and needs no parent name because its table
  // has a type. An empty payload passes, since the walk's loop does not run.
  if (!walker.Fields(p, p + bytes.size(), table, 0, 0, nullptr)) return walker.TakeStatus();
  return {};
}

}  // namespace Orvane::Utils
