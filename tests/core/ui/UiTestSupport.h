#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/dialogs/DialogService.h"
#include "core/dialogs/DialogTemplates.h"
#include "core/dialogs/LoadingView.h"
#include "core/sound/SoundManager.h"
#include "engine/Engine.h"
#include "foundation/settings/FoundationSettings.h"

namespace Orvane::Testing {

// An engine with a loaded scene (its canvas tagged "Canvas"), the core
// templates registered and the log lines kept for checks.
class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto settings = std::make_shared<Utils::PlainSettings>(
        Utils::FoundationConfig{}, [this](std::string_view line) { logLines.emplace_back(line); });
    Utils::FoundationSettings::Install(settings);
    engine = std::make_unique<Engine::Engine>();
    Service::RegisterCoreUiTemplates(engine->Templates());
    for (const char* scene : {"TestScene", "OtherScene", "LoginScene"}) {
      engine->Scenes().Register(scene, [](Engine::SceneContext&) {});
    }
    ASSERT_TRUE(engine->Scenes().LoadScene("TestScene"));
  }

  void TearDown() override {
    engine.reset();
    Service::DialogService::SetSceneChangingQuery({});
    Service::LoadingView::SetTimeOutAction({});
    Service::LoadingView::SetReachabilityQuery({});
    Core::SoundManager::SetOptionsSource({});
    Utils::FoundationSettings::Install(nullptr);
  }

  void Step(int frames = 1, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine->Frame(dt);
  }
  // Runs frames until `seconds` of game time have passed.
  void Advance(double seconds, double dt = 0.05) {
    const double until = engine->Time().time + seconds;
    while (engine->Time().time + 1e-9 < until) engine->Frame(dt);
  }

  // A press and release on the middle of a node, then one frame.
  void Click(const Engine::Node* node) {
    ASSERT_NE(node, nullptr);
    const Engine::Vector2 at = node->LocalToWorld(node->LocalRect().Center());
    engine->GetInput().InjectClick(at);
    Step();
  }

  Engine::Node* Find(const std::string& name) const { return engine->Find(name); }
  Engine::Node* Canvas() const { return engine->FindWithTag("Canvas"); }

  bool Logged(const std::string& part) const {
    for (const auto& line : logLines)
      if (line.find(part) != std::string::npos) return true;
    return false;
  }

  std::vector<std::string> logLines;
  std::unique_ptr<Engine::Engine> engine;
};

}  // namespace Orvane::Testing
