#pragma once

namespace google::protobuf {
class FieldDescriptor;
class Message;
}  // namespace google::protobuf

namespace Orvane::Utils {

// The writer's side of the protocol's defaults. A writer leaves out every
// field that holds its declared default, so the bytes carry only what a
// reader could not know. The declared default is the field's [default]
// unless the field says otherwise with the `declared_default` option (the
// fields that a fresh message starts at another value than the one a writer
// compares with). Strings are compared with their default text, an empty one
// as a rule; a present bytes field or sub-message is always written, even
// when it is empty, because "none" is its declared default.
class DeclaredDefaults {
 public:
  // True when the singular field `field` of `message` is set to its declared
  // default. Always false for repeated fields, sub-messages and bytes.
  static bool Holds(const google::protobuf::Message& message, const google::protobuf::FieldDescriptor& field);

  // Clears, in place and through every sub-message, each field that holds its
  // declared default. Unknown fields are kept.
  static void Omit(google::protobuf::Message& message);
};

}  // namespace Orvane::Utils
