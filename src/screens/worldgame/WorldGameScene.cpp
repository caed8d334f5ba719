/*
 * Shows the game chooser and asks the server for the game whose button was pressed. The template
 * names its buttons from kGames; Awake finds them by those names, OnEnable connects them and
 * OnDisable disconnects them. A click passes its code to OnBtnPlayGame, which resolves it to a
 * GameType for the presenter made in Start. The presenter shows the loading view while it waits
 * and reports a refusal back through the scene's ShowError.
 */
#include "screens/worldgame/WorldGameScene.h"

#include "core/shell/AppScenes.h"
#include "core/app/AppServices.h"
#include "domain/gametype/GameType.h"
#include "core/shell/OrvaneApp.h"
#include "core/dialogs/LoadingView.h"
#include "engine/Engine.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/threading/ThreadHandler.h"
#include "core/api/Facades.h"
#include "screens/adverts/AdsScript.h"
#include "screens/hall/HallBars.h"
#include "screens/hall/HallDialogs.h"
#include "screens/hall/HallWidgets.h"

namespace Orvane::Screens {

namespace {
// Does nothing while no loading view exists.
void ShowLoading(bool show) {
  if (auto* loading = Service::LoadingView::Instance()) loading->Show(show);
}
}  // namespace

// ---- presenter ----------------------------------------------------------------------

void WorldGamePresenter::PlayGame(const GameType& gameType) {
  InterstitialRule::Apply();
  // Compared by address, so the argument must be the shared GameType object itself, as fromName
  // returns it; a copy would match neither.
  if (&gameType == &GameType::BC || &gameType == &GameType::POKER) {
    // The banner dialog belongs to the announcements; a plain message
    // stands in until it is there.
    HallDialogArgs banner;
    banner.text = kComingSoon;
    if (!HallDialogs::Open(HallDialog::Banner, banner))
      Core::AppServices::Dialogs().ShowMessage("", kComingSoon);
    return;
  }
  ShowLoading(true);
  // The answer may come after the presenter is gone. The weak pointer expires with alive_, and it
  // is tested before this is touched.
  std::weak_ptr<int> alive = alive_;
  API::Client::APIWorldGame::PlayGame(gameType, [this, alive](bool status, const std::string& message) {
    if (!alive.expired()) JoinRoomCallBack(status, message);
  });
}

void WorldGamePresenter::JoinRoomCallBack(bool status, const std::string& message) {
  if (status) {
    ShowLoading(false);
    return;
  }
  ShowDialogErrorInMainThread(message);
}

void WorldGamePresenter::ShowDialogErrorInMainThread(const std::string& message) {
  std::weak_ptr<int> alive = alive_;
  // The lifetime is tested again inside the queued call, because the presenter can go away between
  // queueing and running. Hiding the loading view uses no member, so it is done in either case.
  Utils::ThreadHandler::QueueOnMainThread([this, alive, message] {
    ShowLoading(false);
    if (!alive.expired()) view_->ShowError(message);
  });
}

// ---- screen ----------------------------------------------------------------------------

void WorldGameScene::Awake() {
  // A missing button is logged and its slot stays null; the other games remain usable.
  for (std::size_t i = 0; i < kGames.size(); ++i) {
    Engine::Node* node = GetNode().FindDeep(kGames[i].field);
    buttons_[i] = node != nullptr ? node->GetComponent<Engine::Button>() : nullptr;
    if (!buttons_[i]) Logger::LogError("The game chooser has no {0}", {std::string(kGames[i].field)});
  }
}

void WorldGameScene::OnEnable() {
  for (std::size_t i = 0; i < kGames.size(); ++i) {
    if (!buttons_[i]) continue;
    // Each handler owns a copy of its code, and its token is kept at the button's index for
    // OnDisable.
    const std::string code = kGames[i].code;
    handlers_[i] = buttons_[i]->onClick.Add(this, [this, code] { OnBtnPlayGame(code); });
  }
}

void WorldGameScene::OnDisable() {
  // All ten: a handler left behind would fire twice after the next enable.
  for (auto& handler : handlers_) handler.Cancel();
}

void WorldGameScene::Start() {
  // The presenter keeps a plain pointer to this scene, which is valid because the scene owns it.
  // Until this line has run, OnBtnPlayGame finds no presenter and starts nothing.
  presenter_ = std::make_unique<WorldGamePresenter>(this);
  HallBars::Current().ShowInWorldGame();
  HallBars::Current().ShowFooterMenuOutGame(true, Core::OrvaneApp::Instance().IsShowSupport);
  Core::OrvaneApp::Instance().CheckVersionAndMainT();
}

void WorldGameScene::OnBtnPlayGame(const std::string& code) {
  const GameType* game = GameType::fromName(code);
  if (game == nullptr || !presenter_) {
    Logger::LogWarning("No game has the code {0}", {code});
    return;
  }
  presenter_->PlayGame(*game);
}

void WorldGameScene::ShowError(const std::string& message) {
  Core::AppServices::Dialogs().ShowMessage(kErrorTitle, message);
}

// The answer callback is dropped without being called, so a caller must not wait for it.
void WorldGameScene::ShowConfirm(const std::string&, ConfirmAnswer) {
  Logger::LogWarning("The game chooser asks no questions");
}

// ---- template ----------------------------------------------------------------------------

namespace {

void BuildWorldGameScreen(Engine::Node& root) {
  root.StretchToParent();
  Widgets::Backdrop(root);
  Widgets::Label(root, "Title", {0, 250}, {900, 70}, 44, Widgets::kGold, true)->SetText("CHỌN TRÒ CHƠI");
  for (std::size_t i = 0; i < WorldGameScene::kGames.size(); ++i) {
    // Two rows of five: x runs from -480 to 480 in steps of 240. Index 7 gives 7 % 5 = 2, so x =
    // 0, in the lower row at y = -60.
    const float x = -480.0f + 240.0f * static_cast<float>(i % 5);
    const float y = i < 5 ? 90.0f : -60.0f;
    // Goes by position: the last two entries of kGames are grey. PlayGame decides by GameType
    // instead, so reordering the table would grey other games without changing what their buttons
    // do.
    const bool soon = i >= 8;
    Widgets::Button(root, WorldGameScene::kGames[i].field, WorldGameScene::kGames[i].caption,
                    soon ? "btn_grey" : "btn_yellow", {x, y}, {220, 110});
  }
  // Added after the buttons, which Awake looks up below this node.
  root.AddComponent<WorldGameScene>();
}

}  // namespace

void InstallWorldGameScene(Engine::TemplateRegistry& templates) {
  templates.Register(WorldGameScene::kTemplate, BuildWorldGameScreen);
  // The builder only instantiates the template registered above, under the scene's canvas; a null
  // result is logged and the scene stays without a chooser.
  Core::AppScenes::SetBuilder(EScene::WorldGameScene, [](Engine::SceneContext& context) {
    if (context.GetEngine().Templates().Instantiate(WorldGameScene::kTemplate, context.Canvas()) == nullptr)
      Logger::LogError("The game chooser could not be built");
  });
}

}  // namespace Orvane::Screens
