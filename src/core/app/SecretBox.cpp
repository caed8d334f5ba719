/*
 * Seals secrets into printable text and opens them again with AES-256-GCM. Seal and Open both take
 * mutex_ and then call EnsureKey, which loads or creates the key file and caches the key in key_
 * for later calls. Seal lays out nonce, ciphertext and tag in one buffer and encodes it; Open cuts
 * the same layout apart and returns text only once the tag has matched. A failure comes back as an
 * empty optional.
 */
#include "core/app/SecretBox.h"

#include <fcntl.h>
#include <openssl/evp.h>
#include <openssl/rand.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <memory>

#include "foundation/logging/Logger.h"
#include "foundation/util/Base64.h"

namespace Orvane::Core {

namespace {

// These sizes fix the stored layout, so changing one makes earlier sealed texts unreadable. A
// 10-byte secret takes 12 + 10 + 16 = 38 bytes before Base64.
constexpr std::size_t kKeyBytes = 32;
constexpr std::size_t kNonceBytes = 12;
constexpr std::size_t kTagBytes = 16;

struct CipherContextDeleter {
  void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};
using CipherContext = std::unique_ptr<EVP_CIPHER_CTX, CipherContextDeleter>;

// A read may return fewer bytes than asked, so it repeats until the buffer is full. An interrupted
// call is retried; end of file before `size` bytes counts as failure.
bool ReadAll(int fd, unsigned char* out, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::read(fd, out + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

bool WriteAll(int fd, const unsigned char* data, std::size_t size) {
  std::size_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, data + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    done += static_cast<std::size_t>(n);
  }
  return true;
}

}  // namespace

SecretBox::SecretBox(std::filesystem::path keyFile) : keyFile_(std::move(keyFile)) {}

// Needs mutex_ held by the caller, since it fills key_. key_ is assigned only after a complete
// read or write, so a failed attempt leaves it empty and the next call tries again.
bool SecretBox::EnsureKey() {
  if (key_.size() == kKeyBytes) return true;
  std::vector<unsigned char> key(kKeyBytes);
  int fd = ::open(keyFile_.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
  if (fd >= 0) {
    struct stat info {};
    bool ok = ::fstat(fd, &info) == 0 && info.st_size == static_cast<off_t>(kKeyBytes) &&
              ReadAll(fd, key.data(), key.size());
    ::close(fd);
    // A file of the wrong size is reported and left in place, not replaced: a new key could not
    // open what the old one sealed.
    if (!ok) {
      Logger::LogError("Key file {0} is unreadable: saved secrets cannot be opened", {keyFile_.string()});
      return false;
    }
    key_ = std::move(key);
    return true;
  }
  if (RAND_bytes(key.data(), static_cast<int>(key.size())) != 1) {
    Logger::LogError("No random bytes for the key file");
    return false;
  }
  std::error_code error;
  // The result is not checked here because a missing directory makes the open below fail, and that
  // is logged.
  std::filesystem::create_directories(keyFile_.parent_path(), error);
  // O_EXCL: two first uses never write two different keys.
  fd = ::open(keyFile_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (fd < 0) {
    // Another process made the file after the first open: its key is read and the one generated
    // here is dropped.
    if (errno == EEXIST) return EnsureKey();
    Logger::LogError("Key file {0} cannot be created", {keyFile_.string()});
    return false;
  }
  // The key is flushed to disk before anything is sealed under it, so a sealed text does not
  // outlive its key after a crash.
  bool ok = WriteAll(fd, key.data(), key.size()) && ::fsync(fd) == 0;
  ::close(fd);
  if (!ok) {
    // A partial file left behind would fail the size check on later runs.
    std::filesystem::remove(keyFile_, error);
    Logger::LogError("Key file {0} cannot be written", {keyFile_.string()});
    return false;
  }
  key_ = std::move(key);
  return true;
}

std::optional<std::string> SecretBox::Seal(std::string_view plain) {
  std::lock_guard lock(mutex_);
  if (!EnsureKey()) return std::nullopt;
  std::vector<unsigned char> out(kNonceBytes + plain.size() + kTagBytes);
  // GCM needs a fresh nonce for each message under one key, so sealing the same text twice gives
  // different results.
  if (RAND_bytes(out.data(), static_cast<int>(kNonceBytes)) != 1) return std::nullopt;
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  bool ok = ctx && EVP_EncryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
            EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), out.data()) == 1 &&
            EVP_EncryptUpdate(ctx.get(), out.data() + kNonceBytes, &length,
                              reinterpret_cast<const unsigned char*>(plain.data()), static_cast<int>(plain.size())) == 1;
  int tail = 0;
  // GCM ciphertext is as long as the plain text, which puts the tag at 12 + plain.size(). The tag
  // can be fetched only after the final step.
  ok = ok && EVP_EncryptFinal_ex(ctx.get(), out.data() + kNonceBytes + length, &tail) == 1 &&
       EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, static_cast<int>(kTagBytes),
                           out.data() + kNonceBytes + plain.size()) == 1;
  if (!ok) {
    Logger::LogError("A secret could not be sealed");
    return std::nullopt;
  }
  return std::string(kPrefix) + Utils::Base64::Encode(std::span<const std::uint8_t>(out.data(), out.size()));
}

std::optional<std::string> SecretBox::Open(std::string_view sealed) {
  if (!IsSealed(sealed)) return std::nullopt;
  std::optional<std::string> bytes = Utils::Base64::Decode(sealed.substr(kPrefix.size()));
  // Guards the subtraction below from wrapping around. Exactly 28 bytes is valid and stands for an
  // empty secret.
  if (!bytes || bytes->size() < kNonceBytes + kTagBytes) {
    Logger::LogWarning("A saved secret is damaged: dropped");
    return std::nullopt;
  }
  std::lock_guard lock(mutex_);
  if (!EnsureKey()) return std::nullopt;
  const auto* data = reinterpret_cast<const unsigned char*>(bytes->data());
  const std::size_t cipherSize = bytes->size() - kNonceBytes - kTagBytes;
  std::string plain(cipherSize, '\0');
  std::array<unsigned char, kTagBytes> tag{};
  // Copied out because the OpenSSL control call takes a non-const pointer.
  std::copy(data + kNonceBytes + cipherSize, data + bytes->size(), tag.begin());
  CipherContext ctx(EVP_CIPHER_CTX_new());
  int length = 0;
  int tail = 0;
  // The final step compares the tag, so the tag has to be set before it. Until then `plain` holds
  // unverified bytes, and on failure they are discarded.
  bool ok = ctx && EVP_DecryptInit_ex(ctx.get(), EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, static_cast<int>(kNonceBytes), nullptr) == 1 &&
            EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, key_.data(), data) == 1 &&
            EVP_DecryptUpdate(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()), &length, data + kNonceBytes,
                              static_cast<int>(cipherSize)) == 1 &&
            EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, static_cast<int>(kTagBytes), tag.data()) == 1 &&
            EVP_DecryptFinal_ex(ctx.get(), reinterpret_cast<unsigned char*>(plain.data()) + length, &tail) == 1;
  if (!ok) {
    Logger::LogWarning("A saved secret does not open with this installation's key: dropped");
    return std::nullopt;
  }
  return plain;
}

}  // namespace Orvane::Core
