/*
 * Translates a KvObject to and from its protobuf message, one entry at a time and in entry order.
 * ToWire and FromWire walk the object and hand each value to EntryToWire or EntryFromWire, which
 * call back into them for nested objects, so the recursion follows the nesting of the data.
 * Writing has no failure path; reading stops at the first bad entry and passes false and the
 * reason up through every level. Neither direction clears its target first, so entries join
 * whatever is already there.
 */
#include "platform/realtime/WireCodec.h"

#include <limits>

#include "transport/transport.pb.h"

namespace Orvane::Realtime {

namespace {

// The type tag picks the branch and the pointer from GetIf is dereferenced unchecked, so each
// label must be paired with exactly the C++ type stored under that tag.
void EntryToWire(const KvValue& value, Transport::KvEntry& entry) {
  switch (value.Type()) {
    case KvType::Bool: entry.set_bool_value(*value.GetIf<bool>()); break;
    // Protobuf has no 8-bit or 16-bit scalars, so bytes and shorts travel in wider fields.
    // Widening cannot lose anything here; the way back has to check the range.
    case KvType::Byte: entry.set_byte_value(*value.GetIf<std::uint8_t>()); break;
    case KvType::Short: entry.set_short_value(*value.GetIf<std::int16_t>()); break;
    case KvType::Int: entry.set_int_value(*value.GetIf<std::int32_t>()); break;
    case KvType::Long: entry.set_long_value(*value.GetIf<std::int64_t>()); break;
    case KvType::Float: entry.set_float_value(*value.GetIf<float>()); break;
    case KvType::Double: entry.set_double_value(*value.GetIf<double>()); break;
    case KvType::Text: entry.set_text_value(*value.GetIf<std::string>()); break;
    case KvType::ByteArray: {
      const KvBytes& bytes = *value.GetIf<KvBytes>();
      // The length is passed explicitly, so zero bytes inside the array survive.
      entry.set_byte_array(reinterpret_cast<const char*>(bytes.data()), bytes.size());
      break;
    }
    case KvType::BoolArray: {
      // Calling mutable_bool_array() selects this value case even if nothing is added. An empty
      // array therefore arrives as an empty array and not as an entry without a value; the other
      // array cases rely on the same effect.
      auto* out = entry.mutable_bool_array()->mutable_values();
      const auto& in = *value.GetIf<std::vector<bool>>();
      out->Reserve(static_cast<int>(in.size()));
      for (bool b : in) out->Add(b);
      break;
    }
    case KvType::ShortArray: {
      auto* out = entry.mutable_short_array()->mutable_values();
      for (std::int16_t v : *value.GetIf<std::vector<std::int16_t>>()) out->Add(v);
      break;
    }
    case KvType::IntArray: {
      const auto& in = *value.GetIf<std::vector<std::int32_t>>();
      entry.mutable_int_array()->mutable_values()->Assign(in.begin(), in.end());
      break;
    }
    case KvType::LongArray: {
      const auto& in = *value.GetIf<std::vector<std::int64_t>>();
      entry.mutable_long_array()->mutable_values()->Assign(in.begin(), in.end());
      break;
    }
    case KvType::FloatArray: {
      const auto& in = *value.GetIf<std::vector<float>>();
      entry.mutable_float_array()->mutable_values()->Assign(in.begin(), in.end());
      break;
    }
    case KvType::DoubleArray: {
      const auto& in = *value.GetIf<std::vector<double>>();
      entry.mutable_double_array()->mutable_values()->Assign(in.begin(), in.end());
      break;
    }
    case KvType::TextArray: {
      auto* out = entry.mutable_text_array()->mutable_values();
      for (const std::string& text : *value.GetIf<std::vector<std::string>>()) out->Add(std::string(text));
      break;
    }
    // An object with no entries still marks the value as set, for the same reason as an empty
    // array.
    case KvType::Object: ToWire(*value.GetIf<KvObject>(), *entry.mutable_object_value()); break;
    case KvType::ObjectArray: {
      auto* items = entry.mutable_object_array()->mutable_items();
      for (const KvObject& object : *value.GetIf<std::vector<KvObject>>()) ToWire(object, *items->Add());
      break;
    }
  }
}

// Assigns value only on success and error only on failure. A failure inside a nested object keeps
// the inner reason unchanged.
bool EntryFromWire(const Transport::KvEntry& entry, KvValue& value, std::string& error) {
  using E = Transport::KvEntry;
  switch (entry.value_case()) {
    case E::kBoolValue: value = KvValue::Bool(entry.bool_value()); return true;
    case E::kByteValue:
      // 255 passes and 256 is refused; without the check the cast below would turn 256 into 0.
      if (entry.byte_value() > 255) {
        error = "byte value out of range";
        return false;
      }
      value = KvValue::Byte(static_cast<std::uint8_t>(entry.byte_value()));
      return true;
    case E::kShortValue:
      // 32767 passes, while 32768 would come out of the cast as -32768.
      if (entry.short_value() < std::numeric_limits<std::int16_t>::min() ||
          entry.short_value() > std::numeric_limits<std::int16_t>::max()) {
        error = "short value out of range";
        return false;
      }
      value = KvValue::Short(static_cast<std::int16_t>(entry.short_value()));
      return true;
    case E::kIntValue: value = KvValue::Int(entry.int_value()); return true;
    case E::kLongValue: value = KvValue::Long(entry.long_value()); return true;
    case E::kFloatValue: value = KvValue::Float(entry.float_value()); return true;
    case E::kDoubleValue: value = KvValue::Double(entry.double_value()); return true;
    case E::kTextValue: value = KvValue::Text(entry.text_value()); return true;
    case E::kByteArray: {
      const std::string& bytes = entry.byte_array();
      value = KvValue::ByteArray(KvBytes(bytes.begin(), bytes.end()));
      return true;
    }
    case E::kBoolArray: {
      const auto& in = entry.bool_array().values();
      value = KvValue::BoolArray(std::vector<bool>(in.begin(), in.end()));
      return true;
    }
    case E::kShortArray: {
      std::vector<std::int16_t> out;
      out.reserve(static_cast<std::size_t>(entry.short_array().values_size()));
      for (std::int32_t v : entry.short_array().values()) {
        // One bad element refuses the whole array: the partly filled vector is dropped and value
        // stays as it was.
        if (v < std::numeric_limits<std::int16_t>::min() || v > std::numeric_limits<std::int16_t>::max()) {
          error = "short array value out of range";
          return false;
        }
        out.push_back(static_cast<std::int16_t>(v));
      }
      value = KvValue::ShortArray(std::move(out));
      return true;
    }
    case E::kIntArray: {
      const auto& in = entry.int_array().values();
      value = KvValue::IntArray(std::vector<std::int32_t>(in.begin(), in.end()));
      return true;
    }
    case E::kLongArray: {
      const auto& in = entry.long_array().values();
      value = KvValue::LongArray(std::vector<std::int64_t>(in.begin(), in.end()));
      return true;
    }
    case E::kFloatArray: {
      const auto& in = entry.float_array().values();
      value = KvValue::FloatArray(std::vector<float>(in.begin(), in.end()));
      return true;
    }
    case E::kDoubleArray: {
      const auto& in = entry.double_array().values();
      value = KvValue::DoubleArray(std::vector<double>(in.begin(), in.end()));
      return true;
    }
    case E::kTextArray: {
      const auto& in = entry.text_array().values();
      value = KvValue::TextArray(std::vector<std::string>(in.begin(), in.end()));
      return true;
    }
    case E::kObjectValue: {
      KvObject nested;
      // The nested object is decoded into a local and moved into value only once it is complete,
      // so a half-read object never gets out.
      if (!FromWire(entry.object_value(), nested, error)) return false;
      value = KvValue::Object(std::move(nested));
      return true;
    }
    case E::kObjectArray: {
      std::vector<KvObject> objects;
      objects.reserve(static_cast<std::size_t>(entry.object_array().items_size()));
      for (const Transport::KvObject& item : entry.object_array().items()) {
        KvObject nested;
        if (!FromWire(item, nested, error)) return false;
        objects.push_back(std::move(nested));
      }
      value = KvValue::ObjectArray(std::move(objects));
      return true;
    }
    // An entry whose value field is unknown to this build's schema also ends here, because
    // protobuf then leaves the case unset.
    case E::VALUE_NOT_SET: break;
  }
  error = "entry without a value";
  return false;
}

}  // namespace

// Appends to wire, so a message that is reused must be cleared by the caller beforehand.
void ToWire(const KvObject& object, Transport::KvObject& wire) {
  wire.mutable_entries()->Reserve(static_cast<int>(object.Size()));
  for (const KvEntry& entry : object) {
    Transport::KvEntry* out = wire.add_entries();
    out->set_key(entry.key);
    EntryToWire(entry.value, *out);
  }
}

// On failure object keeps the entries put before the bad one: with three entries and a bad second,
// it holds only the first. Callers should discard it on false, as the nested cases above do with
// their locals.
bool FromWire(const Transport::KvObject& wire, KvObject& object, std::string& error) {
  for (const Transport::KvEntry& entry : wire.entries()) {
    KvValue value;
    if (!EntryFromWire(entry, value, error)) return false;
    object.Put(entry.key(), std::move(value));
  }
  return true;
}

}  // namespace Orvane::Realtime
