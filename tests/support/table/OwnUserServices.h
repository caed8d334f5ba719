#pragma once

// The table services a game logic test needs: the own user and the table's
// game logic, nothing else (the rest answers the services' defaults).
//
//   OwnUserServices services;
//   services.user = std::make_shared<Core::Model::UserInfo>();
//   services.logic = &logic;
//   Table::TableServices::Install(&services);

#include <memory>

#include "network/model/UserInfo.h"
#include "table/logic/IGameplay.h"
#include "table/logic/TableServices.h"

namespace Orvane::Testing {

class OwnUserServices : public Table::ITableServices {
 public:
  std::shared_ptr<Core::Model::UserInfo> user;
  Core::Model::IGameplay* logic = nullptr;
  std::shared_ptr<Core::Model::UserInfo> MainUser() const override { return user; }
  Core::Model::IGameplay* GameLogic() const override { return logic; }
};

}  // namespace Orvane::Testing
