#pragma once

#include <cstdint>
#include <memory>
#include <optional>

namespace Orvane::Screens {

// The header and footer bars as the hall's screens drive them. The bars
// install their own; until they do, each layout call is only logged.
class IHallBars {
 public:
  virtual ~IHallBars() = default;
  virtual void ShowInLogin();
  virtual void ShowInWorldGame();
  virtual void ShowInLobby();
  virtual void ShowJarButton();
  virtual void ShowFooterMenuOutGame(bool showLucky, bool showSupport);
  // The gold the header shows: the own user's; none without an own user.
  virtual std::optional<std::int64_t> GetGold() const;
};

class HallBars {
 public:
  // Null restores the logging default.
  static void Install(std::shared_ptr<IHallBars> bars);
  static IHallBars& Current();

  HallBars() = delete;
};

}  // namespace Orvane::Screens
