#pragma once

namespace Orvane::Engine {
class Engine;
class Node;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Table {

class GameplayView;

// Every template of the shared table: its pieces, its dialogs and the table
// layout "Prefabs/GamePlay/CanvasGameplay" (the background, the card layers,
// the hand container, "Viewer Handler" with the GameplayView and "Script
// Handler" for the game's controller).
void RegisterTableTemplates(Engine::TemplateRegistry& templates);

// Builds the table under the scene's canvas, with the table's pools when
// the scene has none and the emoticon atlas when the engine has none; the
// gameplay scene's builder calls it. Null when the templates are missing.
GameplayView* BuildGameplayTable(Engine::Node& canvas);

// Registers the table's templates and gives the flow the builder of its
// gameplay scene (the table under the scene's canvas). Call before
// Core::AppScenes::RegisterAll.
void InstallGameplayScene(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Table
