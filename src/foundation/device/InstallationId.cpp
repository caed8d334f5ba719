/*
 * Keeps one random identifier per directory. Get returns the stored line if it passes IsUuid;
 * otherwise it makes a new one with NewUuid and tries to store it through WriteAtomically. The
 * identifier is returned even when storing fails.
 */
#include "foundation/device/InstallationId.h"

#include <openssl/rand.h>
#include <sys/stat.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <system_error>

#include "foundation/logging/Logger.h"

namespace Orvane::Device {
namespace {

// A file that is missing or cannot be opened gives an empty line, which IsUuid rejects, so Get
// needs no separate check for it.
std::string ReadFirstLine(const std::filesystem::path& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

bool WriteAtomically(const std::filesystem::path& path, const std::string& text) {
  std::error_code ec;
  std::filesystem::create_directories(path.parent_path(), ec);
  if (ec) return false;
  // The temporary file sits beside the target, so the rename stays within one directory and a
  // reader never sees a half-written identifier.
  const std::filesystem::path temp = path.string() + ".tmp";
  {
    // The inner scope closes the stream before the file is renamed.
    std::ofstream out(temp, std::ios::trunc);
    if (!out) return false;
    out << text << '\n';
    out.flush();
    if (!out) return false;
  }
  ::chmod(temp.c_str(), S_IRUSR | S_IWUSR);
  std::filesystem::rename(temp, path, ec);
  if (ec) {
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace

std::string InstallationId::NewUuid() {
  std::array<unsigned char, 16> bytes{};
  if (RAND_bytes(bytes.data(), static_cast<int>(bytes.size())) != 1) {
    std::random_device device;
    for (auto& b : bytes) b = static_cast<unsigned char>(device());
  }
  // Keeps the low four bits and sets the high four to 4: 0xAB becomes 0x0B, then 0x4B.
  bytes[6] = static_cast<unsigned char>((bytes[6] & 0x0F) | 0x40);  // version 4
  bytes[8] = static_cast<unsigned char>((bytes[8] & 0x3F) | 0x80);  // RFC 4122 variant
  // 32 hexadecimal digits, 4 dashes and the terminating zero make 37.
  char text[37];
  std::snprintf(text, sizeof text, "%02x%02x%02x%02x-%02x%02x-%02x%02x-%02x%02x-%02x%02x%02x%02x%02x%02x", bytes[0],
                bytes[1], bytes[2], bytes[3], bytes[4], bytes[5], bytes[6], bytes[7], bytes[8], bytes[9], bytes[10],
                bytes[11], bytes[12], bytes[13], bytes[14], bytes[15]);
  return text;
}

// Upper-case digits are refused, which matches the lower-case text that NewUuid writes.
bool InstallationId::IsUuid(std::string_view text) {
  if (text.size() != 36) return false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (i == 8 || i == 13 || i == 18 || i == 23) {
      if (c != '-') return false;
    } else if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) {
      return false;
    }
  }
  return true;
}

std::string InstallationId::Get(const std::filesystem::path& directory) {
  const std::filesystem::path path = directory / kFileName;
  if (std::string stored = ReadFirstLine(path); IsUuid(stored)) return stored;
  std::string made = NewUuid();
  if (!WriteAtomically(path, made)) {
    Logger::LogWarning("The device identifier could not be kept in {0}; a new one serves this run", {path.string()});
  }
  return made;
}

}  // namespace Orvane::Device
