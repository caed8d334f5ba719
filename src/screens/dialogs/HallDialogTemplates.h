#pragma once

namespace Orvane::Engine {
class TemplateRegistry;
}

namespace Orvane::Service {

// The templates of the hall's small dialogs: "Dialog/DialogSetup",
// "Dialog/DialogCreateTable" (six stake buttons), "Dialog/DialogDailyGiftView"
// with its day cell "Dialog/DailyGiftDay", and "Dialog/DialogSupport".
void RegisterHallDialogTemplates(Engine::TemplateRegistry& templates);

// The templates above and the shell's daily-gift dialog; once, at start-up.
void InstallHallDialogs(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Service
