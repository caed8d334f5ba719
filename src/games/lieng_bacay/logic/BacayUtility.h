#pragma once

#include <optional>
#include <string>

#include "game/ingame/bacay.pb.h"
#include "games/lieng_bacay/logic/BaCayModels.h"

namespace Orvane::BaCay::Utils {

// The message converters of the banker contest and the finish. Each gives
// none (logged, naming the command) when an entry names a seat outside the
// table or holds a card text that is not a valid hand part, so a broken
// message never reaches the views half converted.
class BacayUtility {
 public:
  using PB_Bacay_SelectChuong = ::v2::game::message::protobuf::ingame::bacay::PB_Bacay_SelectChuong;
  using PB_Bacay_Finish = ::v2::game::message::protobuf::ingame::bacay::PB_Bacay_Finish;
  using PB_Bacay_BienGioi = ::v2::game::message::protobuf::ingame::bacay::PB_Bacay_BienGioi;

  static constexpr int kSeats = 7;
  static constexpr std::size_t kHandCards = 3;

  // Hands in message order; the contest's banker seat (-1 when none).
  static std::optional<Models::BaCayChuong> ConvertBaCayChuong(const PB_Bacay_SelectChuong& message, const std::string& cmd);
  // Hands in message order; the pot figure as sent.
  static std::optional<Models::BacayFinish> ConvertBaCayFinish(const PB_Bacay_Finish& message, const std::string& cmd);
  // Field by field; none for a seat outside the table or a negative amount.
  static std::optional<Models::BaCayBienGioi> ConvertBienGioi(const PB_Bacay_BienGioi& message, const std::string& cmd);

  static bool OnTable(std::int32_t seat) { return seat >= 0 && seat < kSeats; }

  BacayUtility() = delete;
};

}  // namespace Orvane::BaCay::Utils
