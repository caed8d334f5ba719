#pragma once

#include <concepts>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

namespace Orvane::Utils {

// One argument of a composite format ("{0}", "{1:N0}" ...): the value of a
// C# `object` in a format list. Built implicitly from the usual scalar types,
// texts, and any type with a `ToString()` member.
class FormatArg {
 public:
  // float is kept apart from double: the two print differently ("{0}" of
  // 0.1f is "0.1", not the 17 digits of the widened double).
  using Value = std::variant<std::monostate, bool, std::int64_t, std::uint64_t, float, double, std::string>;

  FormatArg() = default;
  FormatArg(std::nullptr_t) {}
  FormatArg(bool v) : value_(v) {}
  FormatArg(char c) : value_(std::string(1, c)) {}
  template <std::signed_integral T>
  requires(!std::same_as<T, bool> && !std::same_as<T, char>) FormatArg(T v)
      : value_(static_cast<std::int64_t>(v)) {}
  template <std::unsigned_integral T>
  requires(!std::same_as<T, bool>) FormatArg(T v) : value_(static_cast<std::uint64_t>(v)) {}
  FormatArg(float v) : value_(v) {}
  template <std::floating_point T>
  requires(!std::same_as<T, float>) FormatArg(T v) : value_(static_cast<double>(v)) {}
  FormatArg(const char* s) : value_(s ? std::string(s) : std::string()) {}
  FormatArg(std::string_view s) : value_(std::string(s)) {}
  FormatArg(const std::string& s) : value_(s) {}
  FormatArg(std::string&& s) : value_(std::move(s)) {}
  template <class T>
  requires requires(const T& t) {
    { t.ToString() } -> std::convertible_to<std::string>;
  }
  FormatArg(const T& t) : value_(std::string(t.ToString())) {}

  const Value& value() const { return value_; }
  bool IsNull() const { return std::holds_alternative<std::monostate>(value_); }

 private:
  Value value_;
};

}  // namespace Orvane::Utils
