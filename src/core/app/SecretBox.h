#pragma once

#include <filesystem>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Orvane::Core {

// Secrets at rest (the saved password and social token): AES-256-GCM under a
// random key of this installation, kept in a file of its own (mode 0600,
// created on first use). A sealed text reads "enc1:" + Base64(nonce (12) ||
// ciphertext || tag (16)); it opens only with the same key file.
class SecretBox {
 public:
  static constexpr std::string_view kPrefix = "enc1:";

  explicit SecretBox(std::filesystem::path keyFile);

  // None (logged) when no key can be had.
  std::optional<std::string> Seal(std::string_view plain);
  // None (logged) for a text that is not sealed, was sealed under another
  // key, or was changed.
  std::optional<std::string> Open(std::string_view sealed);

  static bool IsSealed(std::string_view text) { return text.starts_with(kPrefix); }
  const std::filesystem::path& KeyFile() const { return keyFile_; }

 private:
  bool EnsureKey();

  std::filesystem::path keyFile_;
  std::mutex mutex_;
  std::vector<unsigned char> key_;
};

}  // namespace Orvane::Core
