#pragma once

#include <cassert>
#include <cstdint>
#include <string>
#include <utility>
#include <variant>

namespace Orvane::Utils::Storage {

// Why a storage operation failed. The messages are the stores' own texts
// ("Key not found" ...); callers test the code.
enum class StorageErrorCode : std::uint8_t {
  KeyNotFound,          // "Key not found"
  KeyUsedForOtherType,  // "Key has already been used for other value types"
  TypeInvalid,          // "Type invalid: <type> - not is: OBJECT"
  ValueUnreadable,      // the stored text does not read as the asked type
  ObjectNotRegistered,  // no object codec for the key, or another type than the registered one
  ObjectUnreadable,     // the stored object does not decode
  Unsupported,          // the store keeps no objects
};

struct StorageError {
  StorageErrorCode code;
  std::string message;
};

// A value, or the error of an operation that failed. Never throws.
template <class T>
class StorageResult {
 public:
  StorageResult(T value) : data_(std::move(value)) {}           // NOLINT: implicit by design
  StorageResult(StorageError error) : data_(std::move(error)) {}  // NOLINT: implicit by design

  bool Ok() const { return data_.index() == 0; }
  explicit operator bool() const { return Ok(); }

  // Only when Ok().
  const T& Value() const {
    assert(Ok() && "StorageResult::Value without a value");
    return std::get<0>(data_);
  }
  T& Value() {
    assert(Ok() && "StorageResult::Value without a value");
    return std::get<0>(data_);
  }
  T ValueOr(T fallback) const { return Ok() ? std::get<0>(data_) : std::move(fallback); }

  // Only when !Ok().
  const StorageError& Error() const {
    assert(!Ok() && "StorageResult::Error without an error");
    return std::get<1>(data_);
  }
  StorageErrorCode Code() const { return Error().code; }

 private:
  std::variant<T, StorageError> data_;
};

// The outcome of an operation without a value.
class StorageStatus {
 public:
  StorageStatus() = default;
  StorageStatus(StorageError error) : error_(std::move(error)), failed_(true) {}  // NOLINT: implicit by design

  bool Ok() const { return !failed_; }
  explicit operator bool() const { return Ok(); }
  const StorageError& Error() const {
    assert(failed_ && "StorageStatus::Error without an error");
    return error_;
  }
  StorageErrorCode Code() const { return Error().code; }

 private:
  StorageError error_{StorageErrorCode::KeyNotFound, {}};
  bool failed_ = false;
};

}  // namespace Orvane::Utils::Storage
