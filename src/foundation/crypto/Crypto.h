#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane::Utils {

// The string cipher of the built-in enciphered texts: AES-256-CBC with PKCS#7
// padding over the UTF-16 little-endian form of the text. Key and IV are the
// first 48 bytes of PBKDF2-HMAC-SHA1 (1000 iterations) of the settings' pass
// phrase, salted with the pass phrase's own bytes, so the IV is fixed: the
// cipher hides texts from a casual look and protects nothing secret.
// Safe to call from any thread.
class Crypto {
 public:
  struct KeyMaterial {
    std::array<std::uint8_t, 32> key{};
    std::array<std::uint8_t, 16> iv{};
  };

  // The text of a Base64 ciphertext; nothing when it is not Base64, not a
  // whole number of blocks, or its padding does not check out.
  static std::optional<std::string> Decrypt(std::string_view inputText);

  // "?" + queryStringParam + "=" + the Base64 of the ciphertext (not
  // URL-escaped); nothing only if the cipher library fails.
  static std::optional<std::string> Encrypt(std::string_view inputText, std::string_view queryStringParam);

  // Key and IV derived from a pass phrase.
  static KeyMaterial DeriveKey(std::string_view passPhrase);

  // Raw cipher over bytes with the given key material.
  static std::optional<std::string> EncryptBytes(std::string_view plain, const KeyMaterial& material);
  static std::optional<std::string> DecryptBytes(std::string_view cipher, const KeyMaterial& material);
};

}  // namespace Orvane::Utils
