/*
 * Stateless helpers that turn bytes into printable text: Base64, binary digits and an MD5 digest
 * in hexadecimal, with a check of a given digest.
 */
#include "foundation/crypto/StringUtil.h"

#include <openssl/evp.h>

#include "foundation/util/Base64.h"
#include "foundation/util/Utf8.h"

namespace Orvane::Utils {

std::string StringUtil::Base64Encode(std::string_view plainText) {
  return Base64::Encode(plainText);
}

std::optional<std::string> StringUtil::Base64Decode(std::string_view base64EncodedData) {
  auto bytes = Base64::Decode(base64EncodedData);
  if (!bytes) return std::nullopt;
  return Utf8::Sanitize(*bytes);
}

std::string StringUtil::ConvertToBinary(std::span<const std::uint8_t> data) {
  std::string out;
  out.reserve(data.size() * 8);
  for (std::uint8_t byte : data) {
    // Finds the highest set bit but stops at bit 0, so a zero byte still yields one digit. For 5,
    // `top` falls from 7 to 2 and bits 2, 1, 0 give "101". Byte borders are not marked: 1, 1 and a
    // single 3 both give "11".
    int top = 7;
    while (top > 0 && ((byte >> top) & 1) == 0) --top;
    for (int bit = top; bit >= 0; --bit) out.push_back(((byte >> bit) & 1) ? '1' : '0');
  }
  return out;
}

std::string StringUtil::GetMd5Hash(std::string_view input) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_Digest(input.data(), input.size(), digest, &length, EVP_md5(), nullptr) != 1) return {};
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    out.push_back(kHex[digest[i] >> 4]);
    out.push_back(kHex[digest[i] & 0xF]);
  }
  return out;
}

bool StringUtil::VerifyMd5Hash(std::string_view input, std::string_view hash) {
  const std::string digest = GetMd5Hash(input);
  // GetMd5Hash returns an empty string on failure; without the first test that would match an
  // empty `hash`.
  if (digest.empty() || digest.size() != hash.size()) return false;
  for (std::size_t i = 0; i < digest.size(); ++i) {
    char c = hash[i];
    // Only the given hash needs folding, as the digest is built from lower-case digits.
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != digest[i]) return false;
  }
  return true;
}

}  // namespace Orvane::Utils
