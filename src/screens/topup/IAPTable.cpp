/*
 * Shows the gold packs of the store tab in a grid and takes a purchase from the click to the game
 * server. SetData keeps the items, starts the store with their ids and gives each pack's button a
 * call to BuyProductID. One StoreState, shared by all tables, listens to the store kit and holds
 * the products it reported; nothing can be bought before that report. Receipts return through
 * ProcessPurchase, which either passes them to the server or leaves them pending.
 */
#include "screens/topup/IAPTable.h"

#include <nlohmann/json.hpp>

#include "core/api/Facades.h"
#include "core/app/OrvaneMain.h"
#include "engine/Engine.h"
#include "engine/controls/Image.h"
#include "engine/controls/Selectable.h"
#include "engine/controls/Text.h"
#include "foundation/logging/Logger.h"
#include "foundation/util/Convert.h"
#include "network/socket/SocketHandler.h"
#include "screens/hall/DialogFields.h"
#include "screens/hall/HallWidgets.h"
#include "screens/install/HallScreens.h"

namespace Orvane::Screens {

namespace Kits = Platform::Kits;
namespace Convert = Util::Convert;

namespace {

// Either answer of the store clears initializing. After a failure initialized stays false, so the
// next SetData tries again.
struct StoreState final : Kits::IStoreListener {
  bool initialized = false;
  bool initializing = false;
  std::vector<Kits::StoreProduct> products;

  void OnInitialized(const std::vector<Kits::StoreProduct>& known) override {
    initializing = false;
    initialized = true;
    products = known;
    Logger::Log("OnInitialized: PASS");
  }
  void OnInitializeFailed(const std::string& reason) override {
    initializing = false;
    Logger::Log("Billing failed to initialize!");
    Logger::LogError("The store could not start: {0}", {reason});
  }
  Kits::PurchaseProcessing ProcessPurchase(const Kits::StorePurchase& purchase) override {
    return IAPTable::ProcessPurchase(purchase);
  }
  void OnPurchaseFailed(const std::string& productId, const std::string& reason) override {
    Logger::Log("OnPurchaseFailed: FAIL. Product: '" + productId + "', PurchaseFailureReason: " + reason);
  }
};

// Never deleted: the kit is given this object's address as its listener, which must stay valid
// however long the kit keeps it.
StoreState& State() {
  static auto* state = new StoreState;
  return *state;
}

}  // namespace

Kits::IStoreListener& IAPTable::Listener() { return State(); }

// Only the local state is forgotten; the kit is not told. The next SetData then initializes it
// again.
void IAPTable::Reset() {
  State().initialized = State().initializing = false;
  State().products.clear();
}

// The flag alone is not enough, since the kit is looked up anew on each call and may no longer be
// there.
bool IAPTable::IsInitialized() { return State().initialized && HallStoreKit() != nullptr; }

void IAPTable::Awake() { DialogFields::Bind(GetNode(), content, "content", "store tab"); }

void IAPTable::SetData(Items items) {
  // Must come before Starting, which collects the product ids from data.
  data = std::move(items);
  Starting();
  if (!content) return;
  for (const auto& item : data) {
    if (!item) continue;
    IAPColumn* column = IAPColumn::Create(item, *content, kColumnTemplate);
    auto* button = column != nullptr ? column->GetNode().GetComponent<Engine::Button>() : nullptr;
    if (button == nullptr) continue;
    // The click handler holds its own copy of the id. An item without one gets an empty string,
    // which BuyProductID refuses.
    const std::string id = item->item.value_or("");
    button->onClick.Add(this, [id] { BuyProductID(id); });
  }
}

void IAPTable::Starting() {
  // Once the store is up, later tables use the product list already received.
  if (!State().initialized) InitializePurchasing();
}

void IAPTable::InitializePurchasing() {
  if (IsInitialized() || State().initializing) return;
  // With no kit the method leaves before initializing is set, so a later call can still start the
  // store.
  auto kit = HallStoreKit();
  if (!kit) return Logger::LogWarning("No store kit is installed");
  std::vector<std::string> ids;
  for (const auto& item : data)
    if (item && item->item) ids.push_back(*item->item);
  // NOTE: no loading view here: the store answers on its own time, and the
  // view's time-out would end the game session.
  State().initializing = true;
  // The flag is raised before this call because the kit may answer from within it; raised
  // afterwards, it would undo the listener's false and block later starts.
  kit->Initialize(ids, &State());
}

void IAPTable::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) return Logger::Log("BuyProductID FAIL. Not initialized.");
  const auto& products = State().products;
  const bool known = std::any_of(products.begin(), products.end(),
                                 [&](const Kits::StoreProduct& p) { return p.id == productId; });
  if (!known || productId.empty())
    return Logger::Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
  Logger::Log("Purchasing product asychronously: '" + productId + "'");
  HallStoreKit()->Purchase(productId);
}

// The receipt is JSON within JSON: its Payload field is a string that has to be parsed again to
// reach the json and signature fields.
Kits::PurchaseProcessing IAPTable::ProcessPurchase(const Kits::StorePurchase& purchase) {
  // Nothing of the receipt is logged: it is worth gold.
  std::string json, signature;
  try {
    const nlohmann::json receipt = nlohmann::json::parse(purchase.receipt);
    const std::string payload = receipt.value("Payload", std::string());
    if (!payload.empty()) {
      const nlohmann::json inner = nlohmann::json::parse(payload);
      json = inner.value("json", std::string());
      signature = inner.value("signature", std::string());
    }
  } catch (const std::exception&) {
    // A signature of the wrong type throws after json has been filled; clearing it makes such a
    // receipt count as unreadable.
    json.clear();
  }
  if (json.empty()) {
    Logger::LogError("A store purchase of {0} has no readable receipt; it stays with the store", {purchase.productId});
    return Kits::PurchaseProcessing::Pending;
  }
  // Tested before sending, so a purchase is not reported complete while the server cannot be
  // reached.
  if (!OrvaneMain::Socket().IsConnected()) {
    Logger::LogWarning("A store purchase of {0} waits for the game server", {purchase.productId});
    return Kits::PurchaseProcessing::Pending;
  }
  API::Client::APIGeneric::TopupByGoogle(json, signature);
  return Kits::PurchaseProcessing::Complete;
}

// ---- column --------------------------------------------------------------------------------

IAPColumn* IAPColumn::Create(const std::shared_ptr<Core::Model::TopupConfigIAPItem>& item, Engine::Node& parent,
                             const char* templatePath) {
  Engine::Node* node = parent.GetEngine().Templates().Instantiate(templatePath, &parent);
  if (node == nullptr) return nullptr;
  // The new node is already among the children, so the count less one is its place from zero. This
  // holds while the parent contains nothing but packs.
  const int index = static_cast<int>(parent.Children().size()) - 1;
  node->SetName("iap" + std::to_string(index));
  // Three packs to a row, with whole-number division giving the row. The fifth pack has index 4:
  // column 1 and row 1, so x is -300 + 300 = 0 and y is 110 - 150 = -40.
  node->SetAnchoredPosition({-300.0f + 300.0f * static_cast<float>(index % 3), 110.0f - 150.0f * static_cast<float>(index / 3)});
  node->SetLocalScale({1, 1, 1});
  node->SetActive(true);
  auto* column = node->GetComponent<IAPColumn>();
  if (column != nullptr) column->SetData(item);
  return column;
}

void IAPColumn::Awake() {
  DialogFields::Bind(GetNode(), itemCost, "itemCost", "store pack");
  DialogFields::Bind(GetNode(), goldAmound, "goldAmound", "store pack");
}

void IAPColumn::SetData(const std::shared_ptr<Core::Model::TopupConfigIAPItem>& item) {
  // Binds the labels now, whether or not the engine has already called Awake, so binding has to
  // bear being repeated.
  Awake();
  data = item;
  if (!item) return;
  if (itemCost) itemCost->SetText(Convert::ConvertShortcutMoney(item->itemCost) + " vnđ");
  if (goldAmound) goldAmound->SetText(Convert::ConvertShortcutMoney(item->goldAmount));
}

void InstallIAPTemplates(Engine::TemplateRegistry& templates) {
  // Has to be registered before a table is filled, since Create asks for this path. The label
  // names must match those bound in IAPColumn::Awake, and the column is added last so that its
  // labels already exist.
  templates.Register(IAPTable::kColumnTemplate, [](Engine::Node& root) {
    root.SetSize({260, 130});
    root.AddComponent<Engine::Image>(root.GetEngine().Atlases().GetSprite("ui", "btn_green"))
        ->SetType(Engine::ImageType::Sliced);
    root.AddComponent<Engine::Button>();
    Widgets::Label(root, "goldAmound", {0, 22}, {240, 50}, 30, Widgets::kGold, true);
    Widgets::Label(root, "itemCost", {0, -30}, {240, 40}, 22, Engine::Color::White(), true);
    root.AddComponent<IAPColumn>();
  });
}

}  // namespace Orvane::Screens
