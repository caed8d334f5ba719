/*
 * Turns the players in shared in-game messages into DataPlayerController records, one Convert
 * serving seat lists, single seats and newcomers alike. The newPlayer flag affects only which
 * social picture link is built. Leaving players bypass Convert, since just their seat is copied.
 */
#include "table/logic/Helper.h"

#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Utils {

namespace {
// The scheme comes with the host setting, so both picture forms go over the
// same (https by default) connection.
std::string PictureHost() {
  // Trailing slashes are stripped because each link adds its own: a setting ending in "//" loses
  // both, leaving a single slash before the account id.
  std::string host = FoundationSettings::Current()->SocialPictureHost();
  while (!host.empty() && host.back() == '/') host.pop_back();
  return host;
}
}  // namespace

// The {0} stays literal in the result; the caller must format the id in.
std::string Helper::linkFbID() { return PictureHost() + "/{0}/picture?width=256&height=256"; }

std::string Helper::SquarePictureLink(std::int64_t fbId) {
  return PictureHost() + "/" + std::to_string(fbId) + "/picture?type=square&width=128&height=128";
}

std::string Helper::NewPlayerPictureLink(std::int64_t fbId) {
  return PictureHost() + "/" + std::to_string(fbId) + "/picture?width=256&height=256";
}

std::shared_ptr<Helper::DataPlayerController> Helper::Convert(const PBPlayerPosition& p, bool newPlayer) {
  auto record = std::make_shared<DataPlayerController>();
  record->id = p.userid();
  record->userName = p.username();
  record->position = p.position();
  record->fullName = p.fullname();
  record->gold = p.gold();
  // A positive account id wins over the message's own avatar. For id 42 in a seat list the path is
  // "/42/picture?type=square&width=128&height=128"; for id 0 the avatar text is copied unchanged.
  if (p.fbid() > 0) {
    record->avatar = newPlayer ? NewPlayerPictureLink(p.fbid()) : SquarePictureLink(p.fbid());
  } else {
    record->avatar = p.avatar();
  }
  record->numberLossGames = p.losecount();
  record->numberWinGames = p.wincount();
  return record;
}

Helper::PlayerList Helper::parseGameUser(const PlayerPositions* playList) {
  PlayerList players;
  if (playList == nullptr) return players;
  players.reserve(static_cast<std::size_t>(playList->size()));
  for (const PBPlayerPosition& p : *playList) players.push_back(Convert(p, false));
  return players;
}

std::shared_ptr<Helper::DataPlayerController> Helper::parseGameUser(const PBPlayerPosition& player) {
  return Convert(player, false);
}

std::shared_ptr<Helper::DataPlayerController> Helper::parseGameUser(const PBNewPlayer* newPlayer) {
  if (newPlayer == nullptr) return nullptr;
  // If the message carries no position, protobuf returns a default one, so the result is a record
  // with default values, not null.
  return Convert(newPlayer->position(), true);
}

std::shared_ptr<Helper::DataPlayerController> Helper::parseGameUserExit(const PBPlayerExit* player) {
  if (player == nullptr) return nullptr;
  // Everything except position keeps its default, so match the leaver by seat, not by id.
  auto record = std::make_shared<DataPlayerController>();
  record->position = player->position();
  return record;
}

}  // namespace Orvane::Utils
