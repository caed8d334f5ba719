#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/pools/PoolManager.h"
#include "domain/cards/Card.h"
#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Routine.h"
#include "engine/Schedule.h"
#include "games/maubinh/rules/MBToiTrangResolver.h"
#include "games/maubinh/views/MBTableWidgets.h"
#include "table/view/SeatAnchors.h"

namespace Orvane::Table {
class CardOnHands;
}

namespace Orvane::MB {

// The Mau Binh hand of a table: the own thirteen cards as three rows, front
// row on top (screen order: 0-2 front, 3-7 middle, 8-12 back; data order is
// the whole list reversed). The player swaps two cards by dragging one onto
// the other and swaps the middle and back rows with a button; each row is
// labelled with its type, an instant win or a fouled arrangement is badged,
// and the arranging clock submits by itself. It also deals backs to the
// other seats, lays hands out from a room state and reveals rows in the
// result. It decides nothing: the table controller calls it.
class MBCardOnHand : public Engine::Component {
 public:
  using Card = Core::Model::Card;
  using CardList = Core::Model::CardList;
  using Points = std::vector<Engine::Vector2>;
  using CardRefs = std::vector<Engine::Ref<MB_Card>>;

  static constexpr const char* kButton = "Button MB";
  static constexpr float kDropDistance = 50;
  static constexpr double kSubmitBelow = 0.9;
  static constexpr double kDealStep = 0.02;

  // What the one action button does now.
  enum class ButtonMode { Hidden, Ready, SortDone, ReSort };

  explicit MBCardOnHand(Engine::Node* node) : Component(node) {}

  Engine::Ref<Table::CardOnHands> handView;
  Engine::Ref<CanvasMB> canvascontains;
  CardRefs cardMain;
  CardRefs cardNotMain;
  CardRefs cardOpen;
  Points AnchorPointBig, AnchorPointTop, AnchorPointRight, AnchorPointLeft, AnchorPointBot;
  std::vector<BranchGroup> branchGroup;
  Engine::RoutineHandle ieSwap;
  bool isDealRT = false;
  bool isSortDone = false;
  Engine::Ref<Engine::Node> btn1;
  ButtonMode buttonMode = ButtonMode::Hidden;
  double timeCountDown = -1;
  double realtime = -1;
  // The layer orders the controller asks for: 17/18 while arranging, 14 after.
  int cardLayerOrder = 0;
  int buttonLayerOrder = 0;
  // What the last classification found.
  std::optional<Utils::MBToiTrangType> toiTrang;
  bool binhLung = false;

  void SetCardOnHands(Table::CardOnHands* hand);

  // --- panels ---------------------------------------------------------------------
  void HideAllButton() { SetButton(ButtonMode::Hidden); }
  void ShowButtonReadyGame(bool show) { SetButton(show ? ButtonMode::Ready : ButtonMode::Hidden); }
  void ShowButtonSortBranchDone(bool show) { SetButton(show ? ButtonMode::SortDone : ButtonMode::Hidden); }
  void ShowButtonReSortBranch(bool show) { SetButton(show ? ButtonMode::ReSort : ButtonMode::Hidden); }
  void ShowBackGroundSort(bool show);
  void ShowUISort(bool show);
  void ShowButtonSwapChi(bool show);
  void ShowClock(bool show);
  void ShowTurnResult(bool show, const Engine::Sprite* sprite);
  void ShowMauBinhSort(bool show, const Engine::Sprite* sprite);
  Engine::Node* ShowMauBinhView(Engine::Node* go, bool show, Engine::Vector2 point, const Engine::Sprite* sprite);
  void UpdateTimeNumberClock(double time);
  void BlockRaycastCard(bool block);
  void SetLayerOrders(int cards, int buttons);
  void OnClickButton();

  // --- cards ------------------------------------------------------------------------
  Engine::Node* GetCardMain(int index) const;
  // The own cards in screen order.
  CardList GetCardData() const;
  static CardList GetCard(const CardRefs& group);
  static Points CalculatorAnchorPointSort(Engine::Vector2 point, float Xsize, float Ysize);
  static Points CalculatorAnchorPoin(Engine::Vector2 point, float Xsize, float Ysize);
  const Points& GetAnchorPoint(Table::location lc) const;
  const BranchGroup* Group(Table::location lc) const;

  // --- arranging ----------------------------------------------------------------------
  void CalInfoBranchCard(bool isSoundChi1);
  void SwapTwoBranch();
  void SwapTwoCard(int i, int j);
  void SortBranchDone(std::function<void()> callback);
  void ReSortBranchDone(std::function<void()> callback);
  void StartTimer(double seconds);
  void StopTimer();
  // The row-type text; plays the row's sound when asked.
  static std::string TypeChi(int type, bool isSound);

  // --- the drag of one own card (MB_Card forwards its pointer events) ---------------------------
  void OnBeginDragCard(MB_Card& card);
  void OnDragCard(MB_Card& card, Engine::Vector2 pointer);
  void OnEndDragCard(MB_Card& card);
  // The own card within kDropDistance of `card`, the nearest first; none otherwise.
  MB_Card* NearestCard(const MB_Card& card) const;

  // --- dealing and result ------------------------------------------------------------
  void DealCardMain(const CardList& cards, Table::location lc, std::function<void()> callback);
  void DealCardNotMain(Table::location lc);
  void DealCardRoomState(const CardList& cards, Table::location lc);
  Engine::Node* BranchOneResult(Table::location lc, Engine::Node* o, CardList cards);
  Engine::Node* BranchTwoResult(Table::location lc, Engine::Node* o, CardList cards);
  Engine::Node* BranchThreeResult(Table::location lc, Engine::Node* o, CardList cards);
  void OpenCardResult(CardList cards, Table::location lc);
  void SetColorCardOpen(Engine::Color color);
  void OnDestroyCardOnTable();

  // --- requests ------------------------------------------------------------------------
  // Reverses the screen order into data order and sends "6a".
  static void SortDoneGameMB(CardList cards);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void SetDataButton();
  void SetButton(ButtonMode mode);
  MB_Card* RentCard(Engine::Node* parent, int scale);
  void ReturnCard(const Engine::Ref<MB_Card>& card);
  Engine::Node* BranchResult(Table::location lc, Engine::Node* o, CardList cards, int first, int count);
  void PlaySoundBranch(int j);
  void Tick();
  static Engine::Routine DealRoutine(Engine::Ref<MBCardOnHand> self, CardRefs views, Points points, int scale,
                                     std::function<void()> callback);
  static Engine::Routine SwapRoutine(Engine::Ref<MBCardOnHand> self);

  std::unique_ptr<Pool::Pool<Engine::Node>> pool_;
  Engine::ScopedTimer cancel_;
  Engine::Ref<MB_Card> dragged_;
  Engine::Ref<Engine::Node> placeholder_;
  int oldSiblingIndex_ = 0;
};

}  // namespace Orvane::MB
