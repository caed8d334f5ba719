/*
 * Turns protobuf messages into payload bytes and back, and renders them as text for logs. A read
 * goes through TryReadInto, which tests the size, runs the wire check and only then calls the
 * protobuf parser; ReadInto adds the log line and hands out the status. Writing and the redacted
 * dump both edit a copy, so the caller's message stays as it was. No state is kept between calls.
 */
#include "network/protocol/ProtoUtility.h"

#include <google/protobuf/descriptor.h>
#include <google/protobuf/text_format.h>

#include <climits>
#include <memory>

#include "foundation/logging/Logger.h"
#include "network/protocol/DeclaredDefaults.h"
#include "network/protocol/WireTypeCheck.h"
#include "orvane/field_options.pb.h"

namespace Orvane::Utils {

using google::protobuf::FieldDescriptor;
using google::protobuf::Message;
using google::protobuf::Reflection;

namespace {

constexpr const char* kRedacted = "<redacted>";

// Edits the message in place, so callers pass a copy. Only set fields are visited, which means an
// unset secret gets no placeholder.
void Redact(Message& message) {
  const Reflection& r = *message.GetReflection();
  std::vector<const FieldDescriptor*> fields;
  r.ListFields(message, &fields);
  for (const FieldDescriptor* field : fields) {
    if (field->cpp_type() == FieldDescriptor::CPPTYPE_MESSAGE) {
      if (field->is_repeated()) {
        for (int i = 0; i < r.FieldSize(message, field); ++i) {
          Redact(*r.MutableRepeatedMessage(&message, field, i));
        }
      } else {
        Redact(*r.MutableMessage(&message, field));
      }
      continue;
    }
    if (!field->options().GetExtension(Orvane::Protocol::secret)) continue;
    if (field->cpp_type() != FieldDescriptor::CPPTYPE_STRING) {
      // A number, bool or enum cannot hold the placeholder text, so the field is removed and does
      // not show in the dump at all.
      r.ClearField(&message, field);
    } else if (field->is_repeated()) {
      for (int i = 0; i < r.FieldSize(message, field); ++i) {
        r.SetRepeatedString(&message, field, i, kRedacted);
      }
    } else {
      r.SetString(&message, field, kRedacted);
    }
  }
}

}  // namespace

const char* ToString(EProtoReadError error) {
  switch (error) {
    case EProtoReadError::None:
      return "no error";
    case EProtoReadError::Truncated:
      return "truncated";
    case EProtoReadError::BadVarint:
      return "varint longer than ten bytes";
    case EProtoReadError::BadTag:
      return "invalid tag";
    case EProtoReadError::WrongWireType:
      return "wrong wire type";
    case EProtoReadError::BadGroup:
      return "unbalanced group";
    case EProtoReadError::TooDeep:
      return "nested too deep";
    case EProtoReadError::TooLarge:
      return "too large";
    case EProtoReadError::ParseFailed:
      return "refused by the parser";
  }
  return "unknown error";
}

// Parts that are not known are left out. Wire type 2 found in field 5 of a type T at byte 12 reads
// "wrong wire type 2 in field 5 of T at byte 12".
std::string ProtoReadStatus::ToString() const {
  // Appended piece by piece: g++ 12 warns falsely (-Wrestrict) on
  // `" literal" + std::string` at -O2.
  std::string text = Utils::ToString(error);
  if (ok()) return text;
  if (wireType >= 0 && error == EProtoReadError::WrongWireType) {
    text += ' ';
    text += std::to_string(wireType);
  }
  if (fieldNumber > 0) {
    text += " in field ";
    text += std::to_string(fieldNumber);
  }
  if (!typeName.empty()) {
    text += " of ";
    text += typeName;
  }
  text += " at byte ";
  text += std::to_string(offset);
  return text;
}

ProtoReadStatus ProtoUtility::TryReadInto(std::span<const std::uint8_t> bytes, Message& message) {
  message.Clear();
  ProtoReadStatus status;
  // The parser takes its length as an int; this test keeps the cast below exact.
  if (bytes.size() > static_cast<std::size_t>(INT_MAX)) {
    status.error = EProtoReadError::TooLarge;
    status.typeName = message.GetDescriptor()->full_name();
    return status;
  }
  // Has to run before the parser, which does not refuse a declared field with an unexpected wire
  // type but files it under the unknown fields.
  status = WireTypeCheck::Check(*message.GetDescriptor(), bytes);
  if (!status) return status;
  if (!message.ParseFromArray(bytes.data(), static_cast<int>(bytes.size()))) {
    // A failed parse can leave fields already filled in. The parser gives no position, so the
    // status offset stays 0.
    message.Clear();
    status.error = EProtoReadError::ParseFailed;
    status.typeName = message.GetDescriptor()->full_name();
  }
  return status;
}

bool ProtoUtility::ReadInto(std::span<const std::uint8_t> bytes, Message& message, ProtoReadStatus* status) {
  ProtoReadStatus result = TryReadInto(bytes, message);
  // Taken before `result` is moved into the caller's status.
  bool ok = result.ok();
  if (!ok) {
    Logger::LogError("Could not read a {0} from {1} bytes: {2}",
                     {message.GetDescriptor()->full_name(), bytes.size(), result.ToString()});
  }
  if (status) *status = std::move(result);
  return ok;
}

ByteArray ProtoUtility::ProtoSerialize(const Message& message) {
  std::unique_ptr<Message> copy(message.New());
  copy->CopyFrom(message);
  // Must come before the size is taken, or the buffer would be longer than the bytes written into
  // it.
  DeclaredDefaults::Omit(*copy);
  ByteArray bytes(copy->ByteSizeLong());
  // A message with nothing left to write gives an empty array without a log line; a failed write
  // gives an empty array too, but logs.
  if (!bytes.empty() && !copy->SerializeToArray(bytes.data(), static_cast<int>(bytes.size()))) {
    Logger::LogError("Could not write a {0}", {message.GetDescriptor()->full_name()});
    return {};
  }
  return bytes;
}

std::array<std::uint8_t, 4> ProtoUtility::IntToBytes(std::int32_t value) {
  // Unsigned, so a negative value is taken as its bit pattern: -2 is 0xFFFFFFFE and gives 255,
  // 255, 255, 254.
  auto bits = static_cast<std::uint32_t>(value);
  return {static_cast<std::uint8_t>(bits >> 24), static_cast<std::uint8_t>(bits >> 16),
          static_cast<std::uint8_t>(bits >> 8), static_cast<std::uint8_t>(bits)};
}

std::optional<std::string> ProtoUtility::BytesToDottedText(std::span<const std::uint8_t> bytes) {
  if (bytes.empty()) return std::nullopt;
  std::string text;
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    if (i > 0) text += '.';
    text += std::to_string(bytes[i]);
  }
  return text;
}

std::string ProtoUtility::IpToDottedText(std::int32_t address) {
  auto bytes = IntToBytes(address);
  // The dereference holds because four bytes are never the empty input that yields none.
  return *BytesToDottedText(bytes);
}

std::string ProtoUtility::ReceiptToString(const ::game::message::protobuf::common::PBReceipt& receipt) {
  return "userId: " + std::to_string(receipt.userid()) + " -gold: " + std::to_string(receipt.gold()) +
         " -coin: " + std::to_string(receipt.coin()) +
         " -coinAmount: " + std::to_string(receipt.coinamount()) +
         " -goldAmount: " + std::to_string(receipt.goldamount());
}

std::string ProtoUtility::RedactedText(const Message& message) {
  std::unique_ptr<Message> copy(message.New());
  copy->CopyFrom(message);
  Redact(*copy);
  google::protobuf::TextFormat::Printer printer;
  printer.SetSingleLineMode(true);
  printer.SetHideUnknownFields(true);
  // Keeps valid non-ASCII text readable instead of printing it as octal escapes.
  printer.SetUseUtf8StringEscaping(true);
  std::string text;
  // Single-line mode leaves a space after the last field, which the loop below trims.
  printer.PrintToString(*copy, &text);
  while (!text.empty() && text.back() == ' ') text.pop_back();
  return text;
}

}  // namespace Orvane::Utils
