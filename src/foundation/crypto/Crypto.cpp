/*
 * Turns text into enciphered Base64 and back. Encrypt converts the text to UTF-16 little-endian,
 * runs the cipher and wraps the Base64 as a query-string piece; Decrypt takes the bare Base64,
 * without that "?name=" prefix, and goes through the steps in reverse. Both use the key and IV of
 * the current settings' pass phrase, while the byte-level calls work with whatever material the
 * caller hands in. A step that reports failure ends the chain with nullopt.
 */
#include "foundation/crypto/Crypto.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <memory>
#include <mutex>

#include "foundation/settings/FoundationSettings.h"
#include "foundation/util/Base64.h"
#include "foundation/util/Utf8.h"

namespace Orvane::Utils {
namespace {

// Part of the format, like the 32/16 split in DeriveKey: another count gives another key and IV,
// and texts enciphered before would no longer decipher.
constexpr int kIterations = 1000;
constexpr std::size_t kBlock = 16;
// The cipher library counts in int; these texts are a few hundred bytes.
constexpr std::size_t kMaxInput = 1u << 30;

using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// Deriving the key costs a thousand HMAC rounds, so the material of the
// current pass phrase is kept; a new pass phrase derives it again.
Crypto::KeyMaterial CurrentMaterial() {
  struct Cache {
    std::mutex mutex;
    bool valid = false;
    std::string passPhrase;
    Crypto::KeyMaterial material;
  };
  // Created on first use and never destroyed, so a call made while the process exits still finds a
  // live mutex.
  static auto* cache = new Cache;
  const std::string passPhrase = FoundationSettings::Current()->CipherPassPhrase();
  // Held through the derivation too, so threads arriving together wait for one result instead of
  // each deriving it. The material is returned as a copy, which the caller uses after the lock is
  // gone.
  std::lock_guard lock(cache->mutex);
  if (!cache->valid || cache->passPhrase != passPhrase) {
    OPENSSL_cleanse(cache->material.key.data(), cache->material.key.size());
    cache->material = Crypto::DeriveKey(passPhrase);
    cache->passPhrase = passPhrase;
    cache->valid = true;
  }
  return cache->material;
}

std::optional<std::string> Run(bool encrypt, std::string_view input, const Crypto::KeyMaterial& material) {
  if (input.size() > kMaxInput) return std::nullopt;
  CipherContext context(EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
  if (!context) return std::nullopt;
  if (EVP_CipherInit_ex(context.get(), EVP_aes_256_cbc(), nullptr, material.key.data(), material.iv.data(),
                        encrypt ? 1 : 0) != 1) {
    return std::nullopt;
  }
  // Padding adds 1 to 16 bytes, so one spare block is always enough: 20 bytes in give 32 out, and
  // 32 in give 48.
  std::string out(input.size() + kBlock, '\0');
  int written = 0;
  if (EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(out.data()), &written,
                       reinterpret_cast<const unsigned char*>(input.data()),
                       static_cast<int>(input.size())) != 1) {
    return std::nullopt;
  }
  int last = 0;
  // Final writes straight after what Update wrote. Deciphering the 32 bytes of a 20-byte text,
  // Update yields 16 and holds the last block back; Final checks its padding and yields the other
  // 4, so the buffer shrinks from 48 to 20.
  if (EVP_CipherFinal_ex(context.get(), reinterpret_cast<unsigned char*>(out.data()) + written, &last) != 1) {
    return std::nullopt;  // bad padding
  }
  out.resize(static_cast<std::size_t>(written + last));
  return out;
}

}  // namespace

Crypto::KeyMaterial Crypto::DeriveKey(std::string_view passPhrase) {
  unsigned char output[48];
  PKCS5_PBKDF2_HMAC_SHA1(passPhrase.data(), static_cast<int>(passPhrase.size()),
                         reinterpret_cast<const unsigned char*>(passPhrase.data()),
                         static_cast<int>(passPhrase.size()), kIterations, sizeof output, output);
  KeyMaterial material;
  std::copy(output, output + 32, material.key.begin());
  std::copy(output + 32, output + 48, material.iv.begin());
  OPENSSL_cleanse(output, sizeof output);
  return material;
}

std::optional<std::string> Crypto::EncryptBytes(std::string_view plain, const KeyMaterial& material) {
  return Run(true, plain, material);
}

std::optional<std::string> Crypto::DecryptBytes(std::string_view cipher, const KeyMaterial& material) {
  // Padding makes even an empty text one full block, so a genuine ciphertext has at least 16
  // bytes.
  if (cipher.empty() || cipher.size() % kBlock != 0) return std::nullopt;
  return Run(false, cipher, material);
}

std::optional<std::string> Crypto::Decrypt(std::string_view inputText) {
  const auto cipher = Base64::Decode(inputText);
  if (!cipher) return std::nullopt;
  const auto plain = DecryptBytes(*cipher, CurrentMaterial());
  if (!plain) return std::nullopt;
  return Utf8::FromUtf16Le(*plain);
}

std::optional<std::string> Crypto::Encrypt(std::string_view inputText, std::string_view queryStringParam) {
  const auto cipher = EncryptBytes(Utf8::ToUtf16Le(inputText), CurrentMaterial());
  if (!cipher) return std::nullopt;
  std::string out = "?";
  out.append(queryStringParam);
  out.push_back('=');
  out.append(Base64::Encode(*cipher));
  return out;
}

}  // namespace Orvane::Utils
