/*
 * Keeps typed values in a map and mirrors the whole map to one JSON file. The constructor loads
 * the file; after that reads come from memory alone, while a setter or an effective delete
 * rewrites the complete file before it returns. The public operations on values take the same
 * mutex, and the writing code expects it to be held already. Damaged content costs a log line and
 * the affected entries, not a failed start.
 */
#include "engine/Preferences.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/EngineLog.h"

namespace Orvane::Engine {

std::filesystem::path PersistentDataPath() {
  // A relative XDG_DATA_HOME is passed over, as the base directory specification requires, and
  // HOME is tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') {
    return std::filesystem::path(xdg) / "orvane";
  }
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::filesystem::path(home) / ".local" / "share" / "orvane";
  }
  return std::filesystem::path("orvane-data");
}

namespace {
// Holds a plain pointer and owns nothing: whoever sets it keeps the store alive for as long as
// others may fetch it. Being atomic covers the pointer itself; the store's mutex covers its
// contents.
std::atomic<Preferences*> g_shared{nullptr};

// File format, version 1:
//   {"format":"orvane-preferences","version":1,
//    "entries":[{"key":"k","type":"int"|"float"|"string","value":...}, ...]}
constexpr const char* kFormat = "orvane-preferences";
constexpr int kVersion = 1;
}  // namespace

Preferences* Preferences::Shared() { return g_shared.load(); }
void Preferences::SetShared(Preferences* preferences) { g_shared.store(preferences); }

// path_ is built from the member directory_, since the parameter has been moved from by then. This
// relies on directory_ being declared before path_.
Preferences::Preferences(std::filesystem::path directory, std::string fileName)
    : directory_(std::move(directory)), path_(directory_ / fileName) {
  Load();
}

// Takes no lock because it runs only from the constructor, before another thread can know the
// store. A missing file simply leaves the map empty.
void Preferences::Load() {
  std::error_code ec;
  if (!std::filesystem::exists(path_, ec)) return;
  std::ifstream in(path_, std::ios::binary);
  std::stringstream buffer;
  buffer << in.rdbuf();
  // The false argument turns off exceptions: bad JSON yields a discarded value, which the next
  // test catches.
  nlohmann::json doc = nlohmann::json::parse(buffer.str(), nullptr, false);
  if (doc.is_discarded() || !doc.is_object() || doc.value("format", "") != kFormat || !doc.contains("entries") ||
      !doc["entries"].is_array()) {
    LogError("preferences file {} is unreadable; starting empty (the file is kept as .corrupt)", path_.string());
    // Moving the bad file away matters because the next change writes path_ again and would
    // otherwise replace it.
    std::filesystem::path aside = path_;
    aside += ".corrupt";
    std::filesystem::rename(path_, aside, ec);
    return;
  }
  if (doc.value("version", 0) > kVersion) {
    LogWarning("preferences file {} has a newer version; reading what is known", path_.string());
  }
  int skipped = 0;
  // One bad entry is counted and passed over while the rest still load. If a key occurs twice, the
  // later valid entry wins. Skipped entries disappear from the disk at the next write, which knows
  // only the map.
  for (const auto& e : doc["entries"]) {
    if (!e.is_object() || !e.contains("key") || !e["key"].is_string() || !e.contains("type") || !e.contains("value")) {
      ++skipped;
      continue;
    }
    std::string key = e["key"].get<std::string>();
    std::string type = e["type"].is_string() ? e["type"].get<std::string>() : "";
    const auto& v = e["value"];
    if (type == "int" && v.is_number_integer()) {
      // Read at 64 bits first, so that 3000000000 is dropped here instead of being narrowed to a
      // wrong int.
      auto n = v.get<std::int64_t>();
      if (n < INT32_MIN || n > INT32_MAX) {
        ++skipped;
        continue;
      }
      values_[key] = static_cast<int>(n);
    } else if (type == "float" && v.is_number()) {
      values_[key] = v.get<float>();
    } else if (type == "string" && v.is_string()) {
      values_[key] = v.get<std::string>();
    } else {
      ++skipped;
    }
  }
  if (skipped > 0) LogWarning("preferences file {}: {} malformed entries dropped", path_.string(), skipped);
}

// The caller must hold mutex_. It is not recursive, so nothing called from here, the test hook
// included, may use the store's locking methods.
bool Preferences::WriteLocked() {
  nlohmann::json entries = nlohmann::json::array();
  for (const auto& [key, value] : values_) {
    nlohmann::json e;
    e["key"] = key;
    if (const int* i = std::get_if<int>(&value)) {
      e["type"] = "int";
      e["value"] = *i;
    } else if (const float* f = std::get_if<float>(&value)) {
      e["type"] = "float";
      // JSON has no NaN or infinity, so such a float is stored as 0 in the file while the map
      // keeps the original.
      e["value"] = std::isfinite(*f) ? *f : 0.0f;
    } else {
      e["type"] = "string";
      e["value"] = std::get<std::string>(value);
    }
    entries.push_back(std::move(e));
  }
  nlohmann::json doc = {{"format", kFormat}, {"version", kVersion}, {"entries", std::move(entries)}};
  // Invalid UTF-8 in a text is replaced rather than failing the whole file.
  std::string text = doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace);

  std::error_code ec;
  std::filesystem::create_directories(directory_, ec);
  ::chmod(directory_.c_str(), 0700);
  // The temporary file sits beside the target because rename is atomic only within one file
  // system. O_TRUNC below clears what an abandoned write may have left in it.
  std::filesystem::path temp = path_;
  temp += ".tmp";
  int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (fd < 0) {
    LogError("cannot write preferences to {}: {}", temp.string(), std::strerror(errno));
    return false;
  }
  // write may accept fewer bytes than asked: if it takes 400 of 1000, the loop goes on with the
  // other 600. A signal interruption is retried, not treated as a failure.
  auto writeAll = [fd](const char* data, std::size_t size) {
    while (size > 0) {
      ssize_t n = ::write(fd, data, size);
      if (n < 0) {
        if (errno == EINTR) continue;
        return false;
      }
      data += n;
      size -= static_cast<std::size_t>(n);
    }
    return true;
  };
  // The text goes out in two halves so the test hook can step in while the temporary file is
  // incomplete.
  std::size_t half = text.size() / 2;
  bool ok = writeAll(text.data(), half);
  if (ok && writeFaultForTest && !writeFaultForTest(temp)) {
    ::close(fd);
    return false;  // as if the process had died here: the old file is untouched
  }
  // The data is flushed before the rename; otherwise a power loss could leave the new name
  // pointing at incomplete content.
  ok = ok && writeAll(text.data() + half, text.size() - half) && ::fsync(fd) == 0;
  // close comes first in the expression so that the descriptor is released even when an earlier
  // step failed.
  ok = ::close(fd) == 0 && ok;
  if (!ok) {
    LogError("cannot write preferences to {}: {}", temp.string(), std::strerror(errno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  if (std::rename(temp.c_str(), path_.c_str()) != 0) {
    LogError("cannot replace {}: {}", path_.string(), std::strerror(errno));
    std::filesystem::remove(temp, ec);
    return false;
  }
  // Flushing the directory makes the rename itself durable. It is best effort: the new file is
  // already in place, so a failure here does not change the result.
  int dir = ::open(directory_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  return true;
}

// Drops the result: after a failed write, which is logged, the new value stays in memory and goes
// out with the next successful write. Save is the way to learn the outcome.
void Preferences::Changed() { WriteLocked(); }

void Preferences::SetInt(const std::string& key, int value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  Changed();
}

void Preferences::SetFloat(const std::string& key, float value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  Changed();
}

void Preferences::SetString(const std::string& key, const std::string& value) {
  std::lock_guard lock(mutex_);
  values_[key] = value;
  Changed();
}

int Preferences::GetInt(const std::string& key, int defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  // The stored kind must match exactly; a key set with SetFloat gives the default here, with no
  // conversion.
  const int* v = std::get_if<int>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

float Preferences::GetFloat(const std::string& key, float defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const float* v = std::get_if<float>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

std::string Preferences::GetString(const std::string& key, const std::string& defaultValue) const {
  std::lock_guard lock(mutex_);
  auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const std::string* v = std::get_if<std::string>(&it->second);
  return v != nullptr ? *v : defaultValue;
}

bool Preferences::HasKey(const std::string& key) const {
  std::lock_guard lock(mutex_);
  return values_.count(key) != 0;
}

void Preferences::DeleteKey(const std::string& key) {
  std::lock_guard lock(mutex_);
  // An unknown key changes nothing, so the file is not rewritten.
  if (values_.erase(key) != 0) Changed();
}

void Preferences::DeleteAll() {
  std::lock_guard lock(mutex_);
  values_.clear();
  Changed();
}

bool Preferences::Save() {
  std::lock_guard lock(mutex_);
  return WriteLocked();
}

std::size_t Preferences::Count() const {
  std::lock_guard lock(mutex_);
  return values_.size();
}

}  // namespace Orvane::Engine
