// The child of KilledSaveTest: saves one store over and over, each save a
// new generation, and reports on file descriptor 3 "saving N" before and
// "saved N" after each save that reported success. The parent kills it with
// SIGKILL somewhere in between.
//
//   killed_save_child cache|preferences DIR

#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>

#include "KilledSaveGeneration.h"
#include "engine/Preferences.h"
#include "foundation/settings/FoundationSettings.h"
#include "foundation/storage/DeviceCacheService.h"

namespace {

namespace Generation = Orvane::Testing::Generation;

void Report(const char* what, long generation) {
  char line[64];
  const int size = std::snprintf(line, sizeof line, "%s %ld\n", what, generation);
  if (::write(3, line, static_cast<std::size_t>(size)) != size) std::_Exit(4);
}

int SaveCache(const std::string& directory) {
  namespace Storage = Orvane::Utils::Storage;
  auto cache = Storage::DeviceCacheService::Create(directory, [](std::function<void()> task) { task(); });
  cache->LoadFile([](bool) {});  // a save before a load is refused
  const auto stored = cache->GetInt("generation");
  long generation = stored.ok ? stored.value : 0;
  for (;;) {
    ++generation;
    cache->SetInt("generation", static_cast<int>(generation));
    cache->SetString("body", Generation::Body(generation));
    Report("saving", generation);
    bool saved = false;
    cache->SaveFile([&](bool ok) { saved = ok; });
    if (!saved) return 5;
    Report("saved", generation);
  }
}

int SavePreferences(const std::string& directory) {
  Orvane::Engine::Preferences preferences(directory);
  long generation = preferences.GetInt("generation", 0);
  for (;;) {
    ++generation;
    preferences.SetInt("generation", static_cast<int>(generation));
    preferences.SetString("body", Generation::Body(generation));
    Report("saving", generation);
    if (!preferences.Save()) return 5;
    Report("saved", generation);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  // Quiet: the parent only reads the reports.
  auto settings = std::make_shared<Orvane::Utils::PlainSettings>(Orvane::Utils::FoundationConfig{},
                                                                 [](std::string_view) {});
  settings->SetIsDebug(false);
  Orvane::Utils::FoundationSettings::Install(settings);
  const std::string_view store = argv[1];
  if (store == "cache") return SaveCache(argv[2]);
  if (store == "preferences") return SavePreferences(argv[2]);
  return 2;
}
