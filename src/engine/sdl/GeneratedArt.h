#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/sdl/ArtAtlas.h"
#include "engine/sdl/FontLocator.h"

namespace Orvane::Engine::Sdl {

class TextRenderer;

// Every atlas the client draws with, painted at start-up (there are no
// picture files). Sprite names are the ones the views ask for.
struct ArtSet {
  std::vector<std::shared_ptr<ArtAtlas>> atlases;
  const ArtAtlas* Find(std::string_view atlas) const;
};

class GeneratedArt {
 public:
  // Atlas names.
  static constexpr const char* CardAtlas = "bobai";    // "s1" ... "hk", "back_card"
  static constexpr const char* ChipAtlas = "chips";    // "chip1_nho".., row chips, coins, result cells
  static constexpr const char* DiceAtlas = "dice";     // "1" ... "6"
  static constexpr const char* DigitAtlas = "digits";  // "0".."99", "cong0".., "tru0"..
  static constexpr const char* BadgeAtlas = "badges";  // action, result and phase badges
  static constexpr const char* UiAtlas = "ui";         // buttons, panels, frames, bars
  static constexpr const char* TableAtlas = "table";   // "table_bg"

  // Raised whenever a picture is painted differently: it keys the art
  // cache, so that no run reads pictures an older painter made.
  static constexpr std::uint32_t GeneratorVersion = 3;

  static constexpr int CardWidth = 120;
  static constexpr int CardHeight = 168;
  static constexpr int DieSize = 64;

  // The 52 face names (suit letter s, c, d, h; rank letter 1-9, t, j, q, k)
  // in deck order, then "back_card".
  static std::vector<std::string> CardSpriteNames();
  // The badge names and the Vietnamese captions painted on them.
  struct Badge {
    const char* name;
    const char* caption;
    int tone;  // 0 good news, 1 bad news, 2 neutral
  };
  static const std::vector<Badge>& Badges();

  static ArtSet Build(TextRenderer& text);
  // How many atlases Build and Paint make.
  static constexpr std::size_t AtlasCount = 7;
  // Paints every atlas on `workers` threads, each with its own text renderer
  // from `fonts`, largest first, and hands each to `take` on the calling
  // thread in that order as soon as it is painted: with few workers, few
  // painted atlases (and the pieces they are packed from) exist at once.
  static void Paint(const FontFiles& fonts, int workers,
                    const std::function<void(std::shared_ptr<ArtAtlas>)>& take);

  static std::shared_ptr<ArtAtlas> BuildCards(TextRenderer& text);
  static std::shared_ptr<ArtAtlas> BuildChips(TextRenderer& text);
  static std::shared_ptr<ArtAtlas> BuildDice();
  static std::shared_ptr<ArtAtlas> BuildDigits(TextRenderer& text);
  static std::shared_ptr<ArtAtlas> BuildBadges(TextRenderer& text);
  static std::shared_ptr<ArtAtlas> BuildUi(TextRenderer& text);
  static std::shared_ptr<ArtAtlas> BuildTable();
};

}  // namespace Orvane::Engine::Sdl
