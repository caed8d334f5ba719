#pragma once

#include <cstdint>
#include <string>

namespace Orvane {

// The logical scenes. The engine scenes carry the names of the members.
enum class EScene : std::int32_t {
  None = 0,
  SplashScene = 1,
  LoginScene = 2,
  WorldGameScene = 3,
  LobbyScene = 4,
  GameplayScene = 5,
  RegisterScene = 6,
};

// "SplashScene" ... "GameplayScene" for 1 to 5; "" for the others (the flow
// never loads them).
std::string EngineSceneName(EScene scene);

}  // namespace Orvane
