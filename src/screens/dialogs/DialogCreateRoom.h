#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "core/dialogs/AbstractDialogData.h"
#include "core/dialogs/BaseDialog.h"

namespace Orvane::Engine {
class Button;
class Text;
}  // namespace Orvane::Engine

namespace Orvane::Service {

// The stakes a player's gold allows for a new room; a press asks the server
// for a table at that stake.
class DialogCreateRoom final : public AbstractDialogData {
 public:
  explicit DialogCreateRoom(std::int64_t money) : money(money) {}
  std::int64_t money = 0;
  void ShowDialog() override;
};

class DialogCreateRoomView final : public BaseDialog<DialogCreateRoom, DialogCreateRoomView> {
 public:
  // The room size and game the create request names (the server reads only
  // the stake's position).
  static constexpr int kRoomSize = 4;
  static constexpr int kRoomGame = 2;
  static constexpr const char* kTopupTitle = "THÔNG BÁO";
  static constexpr const char* kTopupQuestion = "Bạn không đủ Vàng để chơi tiếp. Bạn có muốn thêm Vàng?";
  // "TẠO BÀN", enciphered with the string cipher.
  static constexpr const char* kHeaderCipherText = "a+9DpsPGU+4h1XjWfm+bww==";
  // Stake buttons are found as "btnRoom0", "btnRoom1" ... below the view.
  static constexpr const char* kStakeButtonPrefix = "btnRoom";

  explicit DialogCreateRoomView(Engine::Node* node) : BaseDialog(node) {}
  static constexpr PrefabAttribute Prefab() { return {"Dialog/DialogCreateTable", 1, true}; }

  std::vector<Engine::Ref<Engine::Button>> lsBtnRoom;
  Engine::Ref<Engine::Button> btnClose;
  Engine::Ref<Engine::Text> titleHeader;
  std::int64_t money = 0;

  void ShowDialog(std::shared_ptr<DialogCreateRoom> shown, bool isSound) override;
  // Asks for a room at this stake (its position in the server's table).
  static void CreateRoomAt(std::int32_t stake);
  // The server's answer to the create request.
  static void OnCreateRoomAnswer(bool status, int code);

 protected:
  void BindFields() override;
  void Start() override;
  void OnDisable() override;
};

}  // namespace Orvane::Service
