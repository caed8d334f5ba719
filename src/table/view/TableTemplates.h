#pragma once

#include <string>
#include <vector>

#include "core/pools/PoolManager.h"

namespace Orvane::Engine {
class Engine;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Table {

// Atlas names the table draws with (the generated art's, plus the
// emoticons made here).
namespace TableAtlas {
inline constexpr const char* Cards = "bobai";
inline constexpr const char* Digits = "digits";
inline constexpr const char* Badges = "badges";
inline constexpr const char* Ui = "ui";
inline constexpr const char* Chips = "chips";
inline constexpr const char* Table = "table";
inline constexpr const char* Emoticons = "emoticons";
}  // namespace TableAtlas

// The emoticon codes of the chat ("icon1" ... "icon12"), in atlas order.
const std::vector<std::string>& EmoticonNames();

// Registers the emoticon atlas when the engine has none: small faces
// painted through the engine's graphics device (sizes only when headless).
void EnsureEmoticonAtlas(Engine::Engine& engine);

// The pools of every table: "Card", "Player", "M_Money", "Mark".
Pool::PoolScriptableObject TablePoolAsset();

// The templates of the shared table's pieces: "Prefabs/GamePlay/Card",
// "Prefabs/GamePlay/Player", "Prefabs/GamePlay/M_Money",
// "Prefabs/GamePlay/mark", "Prefabs/GamePlay/PlayerChat",
// "Prefabs/GamePlay/EmoticonSticker", "Prefabs/GamePlay/ActionPlayer",
// "Prefabs/GamePlay/NumberSprite", "Prefabs/GamePlay/ButtonPrefab".
void RegisterTablePieceTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Table
