/*
 * Finds the regular and bold files of DejaVu Sans, asking fontconfig first and trying a fixed path
 * for a face that gave no readable file. Without a regular face the result is empty, even if a
 * bold one was found; without a bold face the regular file serves for both.
 */
#include "engine/sdl/FontLocator.h"

#include <fontconfig/fontconfig.h>
#include <unistd.h>

#include <string_view>

#include "engine/EngineLog.h"

namespace Orvane::Engine::Sdl {

namespace {

bool Readable(const std::string& path) { return !path.empty() && ::access(path.c_str(), R_OK) == 0; }

// The file fontconfig picks for a pattern, when its family really is DejaVu
// Sans (fontconfig always answers with something, often a substitute).
std::string Match(FcConfig* config, const char* pattern) {
  std::string result;
  FcPattern* wanted = FcNameParse(reinterpret_cast<const FcChar8*>(pattern));
  if (wanted == nullptr) {
    return result;
  }
  FcConfigSubstitute(config, wanted, FcMatchPattern);
  FcDefaultSubstitute(wanted);
  FcResult status = FcResultNoMatch;
  FcPattern* found = FcFontMatch(config, wanted, &status);
  if (found != nullptr && status == FcResultMatch) {
    FcChar8* family = nullptr;
    FcChar8* file = nullptr;
    if (FcPatternGetString(found, FC_FAMILY, 0, &family) == FcResultMatch &&
        FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch &&
        std::string_view(reinterpret_cast<const char*>(family)) == "DejaVu Sans") {
      // The family and file strings belong to the found pattern, so the path is copied before that
      // pattern is destroyed below.
      result = reinterpret_cast<const char*>(file);
    }
  }
  if (found != nullptr) {
    FcPatternDestroy(found);
  }
  FcPatternDestroy(wanted);
  return result;
}

}  // namespace

FontFiles FontLocator::FindDejaVuSans() {
  FontFiles files;
  // This configuration is loaded for the two matches alone and owned here, so it is destroyed
  // after them. If loading fails, both paths stay empty and the fixed ones are tried.
  if (FcConfig* config = FcInitLoadConfigAndFonts(); config != nullptr) {
    files.regular = Match(config, "DejaVu Sans:style=Book");
    files.bold = Match(config, "DejaVu Sans:style=Bold");
    FcConfigDestroy(config);
  }
  if (!Readable(files.regular)) {
    files.regular = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
  }
  if (!Readable(files.bold)) {
    files.bold = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  }
  if (!Readable(files.regular)) {
    LogError("The interface font DejaVu Sans is not installed (package fonts-dejavu-core)");
    return FontFiles{};
  }
  if (!Readable(files.bold)) {
    files.bold = files.regular;
  }
  return files;
}

}  // namespace Orvane::Engine::Sdl
