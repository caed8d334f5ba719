/*
 * The stores report to their listener by direct calls from inside their own methods. In the
 * sandbox and the fake a purchase goes through Deliver to ProcessPurchase, and a Pending answer
 * keeps it in a list until ConfirmPending removes it or a redelivery offers it again. Initialize
 * comes first, as it sets the listener.
 */
#include "platform/kits/StoreKit.h"

#include <algorithm>
#include <random>

#include <nlohmann/json.hpp>

namespace Orvane::Platform::Kits {

void DesktopStoreKit::Initialize(const std::vector<std::string>&, IStoreListener* listener) {
  listener_ = listener;
  if (listener_ != nullptr) listener_->OnInitializeFailed(kNoStore);
}

void DesktopStoreKit::Purchase(const std::string& productId) {
  if (listener_ != nullptr) listener_->OnPurchaseFailed(productId, kNoStore);
}

void SandboxStoreKit::Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) {
  listener_ = listener;
  products_ = productIds;
  if (listener_ == nullptr) return;
  std::vector<StoreProduct> known;
  for (const auto& id : products_) known.push_back({id, ""});
  listener_->OnInitialized(known);
  // What was paid for but not yet claimed is handed over again.
  std::vector<StorePurchase> again;
  // Emptied before the loop because Deliver appends what is answered Pending again, which would
  // invalidate a walk over pending_ itself.
  again.swap(pending_);
  for (const auto& purchase : again) Deliver(purchase);
}

void SandboxStoreKit::Purchase(const std::string& productId) {
  if (listener_ == nullptr) return;
  if (std::find(products_.begin(), products_.end(), productId) == products_.end()) {
    listener_->OnPurchaseFailed(productId, "ProductUnavailable");
    return;
  }
  std::random_device random;
  // The counter starts at 1 in each new kit, so a random number follows it to keep orders of
  // different runs apart, as in SANDBOX.1.12345.
  const std::string order = kSandboxOrderPrefix + std::to_string(nextOrder_++) + "." + std::to_string(random());
  const nlohmann::json data = {{"orderId", order}, {"productId", productId}, {"purchaseToken", std::to_string(random())}};
  // Each layer is dumped to text before it enters the next, so a reader parses three times: the
  // receipt, Payload, then json.
  const nlohmann::json payload = {{"json", data.dump()}, {"signature", kSandboxSignature}};
  const nlohmann::json receipt = {{"Payload", payload.dump()}};
  Deliver({productId, order, receipt.dump(), kSandboxSignature});
}

void SandboxStoreKit::ConfirmPending(const std::string& transactionId) {
  std::erase_if(pending_, [&](const StorePurchase& p) { return p.transactionId == transactionId; });
}

void SandboxStoreKit::Deliver(const StorePurchase& purchase) {
  // The purchase joins pending_ only after the listener returns, so ConfirmPending can find it
  // from then on.
  if (listener_ != nullptr && listener_->ProcessPurchase(purchase) == PurchaseProcessing::Pending)
    pending_.push_back(purchase);
}

void FakeStoreKit::Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) {
  listener_ = listener;
  if (listener_ == nullptr) return;
  if (!failInitialization.empty()) {
    listener_->OnInitializeFailed(failInitialization);
    return;
  }
  initialized = true;
  std::vector<StoreProduct> known;
  // Keeps the test's order and drops ids it does not list: products a and b with requested b and c
  // give b.
  for (const auto& product : products)
    if (std::find(productIds.begin(), productIds.end(), product.id) != productIds.end()) known.push_back(product);
  listener_->OnInitialized(known);
}

void FakeStoreKit::Purchase(const std::string& productId) {
  requestedPurchases.push_back(productId);
  // Once initialised, a purchase is only noted, and the test finishes it with Deliver.
  if (listener_ != nullptr && !initialized) listener_->OnPurchaseFailed(productId, "not initialised");
}

void FakeStoreKit::ConfirmPending(const std::string& transactionId) {
  std::erase_if(pending, [&](const StorePurchase& p) { return p.transactionId == transactionId; });
}

void FakeStoreKit::Deliver(const StorePurchase& purchase) {
  if (listener_ == nullptr) return;
  if (listener_->ProcessPurchase(purchase) == PurchaseProcessing::Pending) pending.push_back(purchase);
}

void FakeStoreKit::Redeliver() {
  if (listener_ == nullptr) return;
  std::vector<StorePurchase> again;
  // What is answered Pending again lands in the emptied list and waits for the next Redeliver.
  again.swap(pending);
  for (const auto& purchase : again) Deliver(purchase);
}

}  // namespace Orvane::Platform::Kits
