#pragma once

namespace Orvane::Engine {
class TemplateRegistry;
}

namespace Orvane::Service {

// The templates of the table's dialogs: "Dialog/DialogNewGame",
// "Dialog/DialogReady", "Dialog/DialogFinish", "Dialog/DialogJarBurn",
// "Dialog/DialogMenu", "Dialog/DialogGameplayChat".
void RegisterTableDialogTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Service
