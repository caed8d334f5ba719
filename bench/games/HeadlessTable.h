#pragma once

// A game's table scene for a benchmark, headless (sizes only, no pixels):
//
//   auto engine = Bench::OpenHeadlessTableScene();
//   Table::TableServices::Install(&services);   // the game's own services
//   Xocdia::RegisterXocDia();
//   auto logic = std::make_shared<Xocdia::XocDiaGameplay>();
//   services.logic = logic.get();
//   logic->EnterGameplay();
//   Testing::FrameStepper step(*engine, 0.02);
//   Table::GameplayView* view = Bench::BuildHeadlessTable(*engine, step);
//   ... the timed loop ...
//   Bench::CloseHeadlessTable(engine);

#include <memory>

#include "engine/Engine.h"
#include "support/table/ServerFakes.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayView.h"

namespace Orvane::Bench {

// The foundation's test settings, an engine with the table's art, templates
// and pools, and the table scene loaded.
std::unique_ptr<Engine::Engine> OpenHeadlessTableScene();

// The table built on the scene's canvas, stepped until its hand script, its
// controller and the hub have started.
Table::GameplayView* BuildHeadlessTable(Engine::Engine& engine, Testing::FrameStepper& step);

// Uninstalls the table services, ends the engine and clears every registry
// the table filled, then the settings.
void CloseHeadlessTable(std::unique_ptr<Engine::Engine>& engine);

}  // namespace Orvane::Bench
