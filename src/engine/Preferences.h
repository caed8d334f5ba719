#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <variant>

namespace Orvane::Engine {

// The directory for files kept between runs: $XDG_DATA_HOME/orvane, else
// ~/.local/share/orvane (a relative "orvane-data" when neither is known).
std::filesystem::path PersistentDataPath();

// A file-backed store of integers, floats and texts by key, kept between
// runs (the engine's "player preferences"). Every change is written at once,
// atomically: a temporary file in the same directory, flushed, then renamed
// over the old one, so a crash leaves either the old file or the new one.
// A getter on a missing key, or on a key of another kind, gives the default.
// Safe to use from several threads.
class Preferences {
 public:
  // The store lives in `directory`/`fileName`; it is read now.
  explicit Preferences(std::filesystem::path directory, std::string fileName = "preferences.json");

  void SetInt(const std::string& key, int value);
  void SetFloat(const std::string& key, float value);
  void SetString(const std::string& key, const std::string& value);
  int GetInt(const std::string& key, int defaultValue = 0) const;
  float GetFloat(const std::string& key, float defaultValue = 0) const;
  std::string GetString(const std::string& key, const std::string& defaultValue = "") const;
  bool HasKey(const std::string& key) const;
  void DeleteKey(const std::string& key);
  void DeleteAll();
  // Writes now; false (and a log line) when the file cannot be written.
  bool Save();
  std::size_t Count() const;
  const std::filesystem::path& FilePath() const { return path_; }

  // For tests: called with the temporary file's path after part of it was
  // written; returning false abandons the write as a crash would.
  std::function<bool(const std::filesystem::path&)> writeFaultForTest;

  // The store the application's preference storage uses; none until set.
  static Preferences* Shared();
  static void SetShared(Preferences* preferences);

 private:
  using Value = std::variant<int, float, std::string>;
  void Load();
  bool WriteLocked();
  void Changed();

  std::filesystem::path directory_;
  std::filesystem::path path_;
  mutable std::mutex mutex_;
  std::map<std::string, Value> values_;
};

}  // namespace Orvane::Engine
