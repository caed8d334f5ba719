#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Orvane {

// The kinds of game: name, the numeric code exchanged with the server, a
// one-letter short name, seat count and bot flag. The twelve instances are
// compared by identity; "no game" is a null pointer.
class GameType {
 public:
  static const GameType PHOM;
  static const GameType TLMN;
  static const GameType BACAY;
  static const GameType SAM;
  static const GameType TLDL;
  static const GameType COTUONG;
  static const GameType POKER;
  static const GameType LIENG;
  static const GameType OE;
  static const GameType MB;
  static const GameType TX;
  static const GameType BC;

  constexpr GameType(std::string_view name, std::int32_t intValue, std::string_view shortName, std::int32_t maxUsers,
                     bool botEnabled)
      : name_(name), intValue_(intValue), shortName_(shortName), maxUsers_(maxUsers), botEnabled_(botEnabled) {}
  GameType(const GameType&) = delete;
  GameType& operator=(const GameType&) = delete;

  std::string getGameName() const { return std::string(name_); }
  std::int32_t getIntValue() const { return intValue_; }
  std::string getShortName() const { return std::string(shortName_); }
  std::int32_t getMaxUsers() const { return maxUsers_; }
  bool isBotEnabled() const { return botEnabled_; }

  // The twelve, in declaration order.
  static const std::array<const GameType*, 12>& All();
  // The first whose code equals val; null when none does (there is no 10).
  static const GameType* fromIntValue(std::int32_t val);
  // The byte taken as a signed 8-bit number.
  static const GameType* fromByteValue(std::uint8_t val);
  // Null for none or a text whose length is not 1; "t" gives TLMN.
  static const GameType* fromShortName(std::optional<std::string_view> shortName);
  static const GameType* fromName(std::optional<std::string_view> name);

 private:
  std::string_view name_;
  std::int32_t intValue_;
  std::string_view shortName_;
  std::int32_t maxUsers_;
  bool botEnabled_;
};

inline constexpr GameType GameType::PHOM{"phom", 1, "p", 4, true};
inline constexpr GameType GameType::TLMN{"tlmn", 2, "t", 4, true};
inline constexpr GameType GameType::BACAY{"bacay", 3, "b", 7, true};
inline constexpr GameType GameType::SAM{"sam", 4, "s", 4, false};
inline constexpr GameType GameType::TLDL{"tldl", 5, "d", 4, false};
inline constexpr GameType GameType::COTUONG{"ct", 6, "e", 2, false};
inline constexpr GameType GameType::POKER{"pk", 7, "f", 9, false};
inline constexpr GameType GameType::LIENG{"lieng", 8, "l", 5, true};
inline constexpr GameType GameType::OE{"oe", 9, "o", 9, true};
inline constexpr GameType GameType::MB{"mb", 11, "m", 11, true};
inline constexpr GameType GameType::TX{"tx", 12, "t", 12, true};
inline constexpr GameType GameType::BC{"bc", 13, "c", 13, true};

}  // namespace Orvane
