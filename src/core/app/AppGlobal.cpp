/*
 * Derives timings and the session id from the signed-in state, and replaces that state while
 * carrying the meta data over. The two timing getters match the selected game to its section of
 * the server configuration and fall back to 10 seconds.
 */
#include "core/app/AppGlobal.h"

namespace Orvane {

// The list stays disengaged until the first chat line arrives, so readers must test the optional
// before using it.
void AppGlobal::AddDataChat(std::shared_ptr<Core::Model::DataChat> value) {
  if (!dataChatGamePlay) dataChatGamePlay.emplace();
  dataChatGamePlay->push_back(std::move(value));
}

// Games are compared by address, so SelectedGame must point at the GameType constants themselves;
// a copy would match nothing. A game whose section is missing falls through the remaining tests to
// 10.
std::int32_t AppGlobal::GetTurnSeconds() const {
  const GameType* game = SelectedGame;
  const auto* config = gameConfig.get();
  if (game == nullptr || config == nullptr) return 10;
  if ((game == &GameType::TLDL || game == &GameType::TLMN) && config->tlmnConfig) return config->tlmnConfig->giveUpSeconds;
  if (game == &GameType::PHOM && config->phomConfig) return config->phomConfig->throwTurnSeconds;
  if (game == &GameType::LIENG && config->liengConfig) return config->liengConfig->turnTimeSeconds;
  if (game == &GameType::SAM && config->samConfig) return config->samConfig->giveUpSeconds;
  return 10;
}

std::int32_t AppGlobal::GetFinishToRestartSeconds() const {
  const GameType* game = SelectedGame;
  const auto* config = gameConfig.get();
  if (game == nullptr || config == nullptr) return 10;
  if ((game == &GameType::TLDL || game == &GameType::TLMN) && config->tlmnConfig) return config->tlmnConfig->restartSeconds;
  if (game == &GameType::PHOM && config->phomConfig) return config->phomConfig->restartSeconds;
  if (game == &GameType::LIENG && config->liengConfig) return config->liengConfig->finishToRestartSeconds;
  if (game == &GameType::SAM && config->samConfig) return config->samConfig->restartSeconds;
  // These three games have a restart pause here but no branch in GetTurnSeconds, which gives 10
  // for them.
  if (game == &GameType::MB && config->mauBinhConfig) return config->mauBinhConfig->finishToRestartSeconds;
  if (game == &GameType::OE && config->oeConfig) return config->oeConfig->finishToRestartSeconds;
  if (game == &GameType::BACAY && config->bacayConfig) return config->bacayConfig->finishToRestartSeconds;
  return 10;
}

std::string AppGlobal::UserSessionId() {
  const auto& user = Instance().mUserInfo;
  return user && user->sessionId ? *user->sessionId : std::string();
}

void AppGlobal::ResetKeepingMetadata() {
  // Held in a local across the reset, and Instance() is called again afterwards because the old
  // object has been replaced.
  auto meta = Instance().metadata;
  ResetSingleton();
  Instance().metadata = std::move(meta);
}

}  // namespace Orvane
