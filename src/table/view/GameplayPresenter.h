#pragma once

#include <any>
#include <functional>
#include <string>

#include "domain/cards/Card.h"
#include "engine/Object.h"

namespace Orvane::Table {

// What a presenter shows through its view.
class IView {
 public:
  virtual ~IView() = default;
  virtual void ShowError(const std::string& message) = 0;
  virtual void ShowConfirm(const std::string& message, std::function<void(bool)> callback) = 0;
};

// The shared table's view, as its presenter sees it.
class IGameplayView : public IView {};

class IPresenter {
 public:
  virtual ~IPresenter() = default;
  virtual void ViewStart() = 0;
  virtual void ViewEnd() = 0;
};
class IScenePresenter : public IPresenter {};

class IGameplayPresenter : public IScenePresenter {
 public:
  virtual void ShowProfile() = 0;
  virtual void SendMessage(const std::string& message) = 0;
  virtual void QuitGame() = 0;
};

// The presenter of the shared table: the quit request, and the rule queries
// of single games that their table controllers reach through it. The games
// install those queries:
//
//   GameplayPresenter::SetMarkPhome([](const CardList& cards) { return APIPhomGame::GetMark(cards); });
class GameplayPresenter final : public IGameplayPresenter {
 public:
  using CardList = Core::Model::CardList;

  // `viewObject` is the engine object behind the view: the server's answer
  // to a quit request is dropped once it is gone.
  GameplayPresenter(IGameplayView* view, const Engine::Object* viewObject);

  IGameplayView* view;

  // The leave request; the server's confirmation (status false) is shown.
  void QuitGame() override;
  // The leave request without a callback (its answer is not shown).
  void PauseGame();

  // The Lieng hand classification (a LiengCards in the any).
  std::any CardsResolver(const CardList& cards) const;
  // The Phom points of the cards.
  int MarkPhome(const CardList& cards) const;
  // The Mau Binh re-arrange request.
  void SortUnDoneGameMB() const;

  static void SetCardsResolver(std::function<std::any(const CardList&)> query);
  static void SetMarkPhome(std::function<int(const CardList&)> query);
  static void SetSortUnDoneGameMB(std::function<void()> request);

  void ViewStart() override {}
  void ViewEnd() override {}
  void ShowProfile() override {}
  void SendMessage(const std::string&) override {}

 private:
  Engine::ObjectId viewObject_;
};

}  // namespace Orvane::Table
