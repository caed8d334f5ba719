/*
 * Holds the one installed header and footer bar and supplies a stand-by whose layout calls only
 * write to the log.
 */
#include "screens/hall/HallBars.h"

#include "core/app/AppGlobal.h"
#include "foundation/logging/Logger.h"

namespace Orvane::Screens {

namespace {
// Allocated once and not freed, so it remains usable while other statics are destroyed at exit.
std::shared_ptr<IHallBars>& Installed() {
  static auto* bars = new std::shared_ptr<IHallBars>;
  return *bars;
}
}  // namespace

void IHallBars::ShowInLogin() { Logger::Log("Header bar: login layout (no bar installed)"); }
void IHallBars::ShowInWorldGame() { Logger::Log("Header bar: game-chooser layout (no bar installed)"); }
void IHallBars::ShowInLobby() { Logger::Log("Header bar: lobby layout (no bar installed)"); }
void IHallBars::ShowJarButton() { Logger::Log("Header bar: jackpot button (no bar installed)"); }
void IHallBars::ShowFooterMenuOutGame(bool, bool) { Logger::Log("Footer bar: out-of-game layout (no bar installed)"); }

std::optional<std::int64_t> IHallBars::GetGold() const {
  const auto& user = AppGlobal::Instance().mUserInfo;
  if (!user) return std::nullopt;
  return user->gold;
}

void HallBars::Install(std::shared_ptr<IHallBars> bars) { Installed() = std::move(bars); }

// Ask again for each use: a later Install can release the bar this reference points to.
IHallBars& HallBars::Current() {
  static IHallBars fallback;
  return Installed() ? *Installed() : fallback;
}

}  // namespace Orvane::Screens
