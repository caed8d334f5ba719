// The hall's zone games (HallCore.h): their environment over the hall's
// state, their requests and their inspection.

#include "game/zone.pb.h"
#include "testserver/HallCore.h"

namespace Orvane::TestServer {

// Hands each call a zone game makes on to the core. None of these methods takes the core's mutex:
// when a game calls them from OnRequest, the handler below already holds it.
struct HallService::Core::ZoneEnv final : IZoneEnv {
  explicit ZoneEnv(HallService::Core& core) : core_(core) {}
  void Send(SessionId session, const std::string& cmd, const KvObject& params) override {
    core_.Send(session, cmd, params, std::nullopt);
  }
  // Null for a session the hall does not know and for one with no user name yet, so a game must
  // test the result before it touches gold.
  HallAccount* AccountOf(SessionId session) override {
    auto it = core_.sessions.find(session);
    if (it == core_.sessions.end() || it->second.userName.empty()) return nullptr;
    return core_.Account(it->second.userName);
  }
  HallAccount* AccountNamed(const std::string& userName) override { return core_.Account(userName); }
  Realtime::TimerHandle After(Realtime::Milliseconds delay, std::function<void()> fn) override {
    return core_.After(delay, std::move(fn));
  }
  Realtime::Milliseconds Now() const override { return core_.timers->Now(); }
  void Refuse(SessionId session, const std::string& message) override {
    core_.Refuse(session, message, HallError::MoveRefused);
  }
  void FeeCollected(std::int64_t fee) override { core_.FeeCollected(fee); }
  void Log(const std::string& line) override { core_.Log(line); }
  std::uint64_t Seed() const override { return core_.settings.seed; }

 private:
  HallService::Core& core_;
};

// The environment is made before the games because Start receives a reference to it, and the games
// start only once all of their commands are registered.
void HallService::Core::InstallZoneGames() {
  zoneEnv = std::make_unique<ZoneEnv>(*this);
  for (const ZoneGameFactory& factory : settings.zoneGames) {
    if (!factory) continue;
    std::unique_ptr<IZoneGame> game = factory();
    if (!game) continue;
    IZoneGame* raw = game.get();
    for (const std::string& cmd : game->Commands()) {
      // The set also holds commands of zone games installed earlier, so when two games list the
      // same command, the first in settings order gets it.
      if (hallCommands.count(cmd)) {
        Log("zone game " + game->Name() + ": \"" + cmd + "\" is already a hall request; the hall keeps it");
        continue;
      }
      hallCommands.insert(cmd);
      // The raw pointer stays good after the unique_ptr moves into zoneGames, since the game
      // itself does not move. It is used only once the weak core has locked, because the core owns
      // the game.
      server.OnExtension(cmd, [weak = weak_from_this(), raw, cmd](Session& session, const RequestRecord& request) {
        auto core = weak.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        if (core->stopped) return;
        raw->OnRequest(session.Id(), cmd, request.params);
        core->Settle();
      });
    }
    zoneGames.push_back(std::move(game));
  }
  for (const auto& game : zoneGames) game->Start(*zoneEnv);
}

// Runs fn with the hall's mutex held, so no request changes the game meanwhile. A null fn only
// tests whether a game of that name is installed.
bool HallService::InspectZoneGame(const std::string& name, const std::function<void(IZoneGame&)>& fn) const {
  std::lock_guard lock(core_->mutex);
  for (const auto& game : core_->zoneGames) {
    if (game->Name() != name) continue;
    if (fn) fn(*game);
    return true;
  }
  return false;
}

}  // namespace Orvane::TestServer
