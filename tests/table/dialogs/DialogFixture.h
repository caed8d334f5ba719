/*
 * Gives the dialog tests the table's own templates in addition to the common table fixture, and a
 * helper that turns a row of digit images into sprite names, so that a test can compare a shown
 * number as text.
 */
#pragma once

#include <string>
#include <vector>

#include "core/dialogs/DialogService.h"
#include "engine/controls/Image.h"
#include "table/support/TableTestSupport.h"
#include "table/view/GameplayTable.h"

namespace Orvane::Testing {

class DialogTest : public TableTest {
 protected:
  void RegisterMoreTemplates(Engine::TemplateRegistry& templates) override { Table::RegisterTableTemplates(templates); }

  // The sprite names of the shown digit images under `parent`, in order.
  static std::vector<std::string> Digits(const Engine::Node* parent) {
    std::vector<std::string> names;
    for (const auto& child : parent->Children()) {
      // Hidden digits are skipped, so a 9 reads as one entry and not two.
      if (!child->ActiveSelf()) continue;
      const auto* image = child->GetComponent<Engine::Image>();
      if (image == nullptr || !image->Enabled() || image->GetSprite() == nullptr) continue;
      names.push_back(image->GetSprite()->name);
    }
    return names;
  }
};

}  // namespace Orvane::Testing
