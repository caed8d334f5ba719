#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ingame/common.pb.h"
#include "network/model/UserInfo.h"

namespace Orvane::Utils {

// Seated players from the shared in-game messages: every game converts its
// players the same way, so a player looks the same at every table.
class Helper {
 public:
  using DataPlayerController = Core::Model::DataPlayerController;
  using PlayerList = std::vector<std::shared_ptr<DataPlayerController>>;
  using PBPlayerPosition = ::v2::game::message::protobuf::ingame::common::PBPlayerPosition;
  using PBNewPlayer = ::v2::game::message::protobuf::ingame::common::PBNewPlayer;
  using PBPlayerExit = ::v2::game::message::protobuf::ingame::common::PBPlayerExit;
  using PlayerPositions = google::protobuf::RepeatedPtrField<PBPlayerPosition>;

  // One record per entry, in order; empty (never null) for none.
  static PlayerList parseGameUser(const PlayerPositions* playList);
  static PlayerList parseGameUser(const PlayerPositions& playList) { return parseGameUser(&playList); }
  // One record, with the 128-pixel social picture.
  static std::shared_ptr<DataPlayerController> parseGameUser(const PBPlayerPosition& player);
  // The player who sits down, with the 256-pixel social picture; null for none.
  static std::shared_ptr<DataPlayerController> parseGameUser(const PBNewPlayer* newPlayer);
  // A record holding only the seat that was left; null for none.
  static std::shared_ptr<DataPlayerController> parseGameUserExit(const PBPlayerExit* player);

  // The picture link of the new-player form: a composite format whose {0} is
  // the social account id.
  static std::string linkFbID();
  // The social network's picture of one account: the square 128-pixel one
  // (seat lists) or the 256-pixel one (a player who sits down).
  static std::string SquarePictureLink(std::int64_t fbId);
  static std::string NewPlayerPictureLink(std::int64_t fbId);

  Helper() = delete;

 private:
  static std::shared_ptr<DataPlayerController> Convert(const PBPlayerPosition& player, bool newPlayer);
};

}  // namespace Orvane::Utils
