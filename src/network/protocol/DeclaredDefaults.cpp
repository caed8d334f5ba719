/*
 * Strips from a message, in place, the fields whose value a reader would assume anyway. Omit walks
 * the set fields through reflection, descends into sub-messages and asks Holds about the other
 * fields. Holds compares the current value with the declared default, which for integer fields may
 * come from the declared_default option instead of the field's own default. Nothing is stored
 * between calls.
 */
#include "network/protocol/DeclaredDefaults.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/message.h>

#include <cstdint>
#include <vector>

#include "orvane/field_options.pb.h"

namespace Orvane::Utils {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

// The option wins over `fallback`. A field with [default = 0] and an option of 5 is dropped when
// it is set to 5, and kept when it is set to 0.
template <class T>
T DeclaredInteger(const FieldDescriptor& field, T fallback) {
  const auto& options = field.options();
  if (options.HasExtension(Orvane::Protocol::declared_default)) {
    return static_cast<T>(options.GetExtension(Orvane::Protocol::declared_default));
  }
  return fallback;
}

}  // namespace

bool DeclaredDefaults::Holds(const Message& message, const FieldDescriptor& field) {
  // Must come first: the singular getters of reflection abort on a repeated field.
  if (field.is_repeated()) return false;
  const Reflection& r = *message.GetReflection();
  switch (field.cpp_type()) {
    case FieldDescriptor::CPPTYPE_INT32:
      return r.GetInt32(message, &field) == DeclaredInteger<std::int32_t>(field, field.default_value_int32());
    case FieldDescriptor::CPPTYPE_INT64:
      return r.GetInt64(message, &field) == DeclaredInteger<std::int64_t>(field, field.default_value_int64());
    case FieldDescriptor::CPPTYPE_UINT32:
      return r.GetUInt32(message, &field) ==
             DeclaredInteger<std::uint32_t>(field, field.default_value_uint32());
    case FieldDescriptor::CPPTYPE_UINT64:
      return r.GetUInt64(message, &field) ==
             DeclaredInteger<std::uint64_t>(field, field.default_value_uint64());
    case FieldDescriptor::CPPTYPE_BOOL:
      return r.GetBool(message, &field) == field.default_value_bool();
    case FieldDescriptor::CPPTYPE_ENUM:
      return r.GetEnumValue(message, &field) == field.default_value_enum()->number();
    case FieldDescriptor::CPPTYPE_FLOAT:
      // Exact comparison; a NaN equals nothing, so it stays in the message.
      return r.GetFloat(message, &field) == field.default_value_float();
    case FieldDescriptor::CPPTYPE_DOUBLE:
      return r.GetDouble(message, &field) == field.default_value_double();
    case FieldDescriptor::CPPTYPE_STRING:
      // A bytes field without a default declares "none": present means sent.
      if (field.type() == FieldDescriptor::TYPE_BYTES && !field.has_default_value()) return false;
      return r.GetString(message, &field) == field.default_value_string();
    case FieldDescriptor::CPPTYPE_MESSAGE:
      return false;
  }
  return false;
}

void DeclaredDefaults::Omit(Message& message) {
  const Reflection& r = *message.GetReflection();
  std::vector<const FieldDescriptor*> fields;
  // Lists set fields only, and into a vector of its own, so clearing a field below does not
  // disturb the loop.
  r.ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      if (field->is_repeated()) {
        int count = r.FieldSize(message, field);
        for (int i = 0; i < count; ++i) Omit(*r.MutableRepeatedMessage(&message, field, i));
      } else {
        Omit(*r.MutableMessage(&message, field));
      }
    } else if (Holds(message, *field)) {
      r.ClearField(&message, field);
    }
  }
}

}  // namespace Orvane::Utils
