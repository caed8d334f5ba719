#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Object.h"
#include "network/model/EconomyRecords.h"
#include "platform/kits/StoreKit.h"

namespace Orvane::Engine {
class Text;
class TemplateRegistry;
}  // namespace Orvane::Engine

namespace Orvane::Screens {

// The top-up dialog's store packs: one button per pack, bought through the
// hall's store kit; a purchase's receipt goes to the game server, which
// credits the gold.
class IAPTable final : public Engine::Component {
 public:
  using Items = std::vector<std::shared_ptr<Core::Model::TopupConfigIAPItem>>;
  static constexpr const char* kColumnTemplate = "Prefabs/TopUp/IAPColumn";

  explicit IAPTable(Engine::Node* node) : Component(node) {}

  Engine::Ref<Engine::Node> content;
  Items data;

  void SetData(Items items);
  void Starting();
  void InitializePurchasing();
  static bool IsInitialized();
  static void BuyProductID(const std::string& productId);

  // The purchase's fate: Complete only once its receipt was handed to a
  // connected game server; Pending (the store hands it over again) for a
  // receipt that cannot be read or a connection that is down.
  static Platform::Kits::PurchaseProcessing ProcessPurchase(const Platform::Kits::StorePurchase& purchase);
  // The store listener shared by every table for the whole run (the kit
  // holds on to it).
  static Platform::Kits::IStoreListener& Listener();
  // Back to no store (tests, a new composition).
  static void Reset();

 protected:
  void Awake() override;
};

// One pack's button.
class IAPColumn final : public Engine::Component {
 public:
  explicit IAPColumn(Engine::Node* node) : Component(node) {}

  static IAPColumn* Create(const std::shared_ptr<Core::Model::TopupConfigIAPItem>& item, Engine::Node& parent,
                           const char* templatePath);
  void SetData(const std::shared_ptr<Core::Model::TopupConfigIAPItem>& item);

  Engine::Ref<Engine::Text> itemCost, goldAmound;
  std::shared_ptr<Core::Model::TopupConfigIAPItem> data;

 protected:
  void Awake() override;
};

void InstallIAPTemplates(Engine::TemplateRegistry& templates);

}  // namespace Orvane::Screens
