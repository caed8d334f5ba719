#pragma once

// The in-app store: products by id, purchases with their receipts. A
// purchase is kept by the store until the listener answers Complete (or a
// later ConfirmPending), so a purchase whose gold could not be claimed yet
// is delivered again.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Orvane::Platform::Kits {

struct StoreProduct {
  std::string id;
  std::string price;  // as the store shows it
};

struct StorePurchase {
  std::string productId;
  std::string transactionId;
  std::string receipt;
  std::string signature;
};

enum class PurchaseProcessing { Complete, Pending };

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized(const std::vector<StoreProduct>& products) = 0;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
  virtual PurchaseProcessing ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, const std::string& reason) = 0;
};

class IStoreKit {
 public:
  virtual ~IStoreKit() = default;
  // The listener must outlive the kit's use of it. Answers at once or later, but always.
  virtual void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  virtual void Purchase(const std::string& productId) = 0;
  virtual void ConfirmPending(const std::string& transactionId) = 0;
};

// A desktop has no store: initialisation fails at once.
class DesktopStoreKit final : public IStoreKit {
 public:
  static constexpr const char* kNoStore = "No store on this desktop";
  void Initialize(const std::vector<std::string>&, IStoreListener* listener) override;
  bool IsInitialized() const override { return false; }
  void Purchase(const std::string& productId) override;
  void ConfirmPending(const std::string&) override {}

 private:
  IStoreListener* listener_ = nullptr;
};

// The desktop's sandbox store: every product asked for exists, a purchase
// succeeds at once (no payment), and its receipt is a sandbox receipt the
// local hall accepts once: the JSON text {"Payload": P}, P the JSON text
// {"json": D, "signature": "sandbox"}, D the purchase data {"orderId":
// "SANDBOX.<n>", "productId": ..., "purchaseToken": ...}.
// A purchase answered Pending is kept and handed over again at the next
// Initialize (the next time the store is opened) until it is Complete.
class SandboxStoreKit final : public IStoreKit {
 public:
  static constexpr const char* kSandboxOrderPrefix = "SANDBOX.";
  static constexpr const char* kSandboxSignature = "sandbox";

  void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) override;
  bool IsInitialized() const override { return listener_ != nullptr; }
  void Purchase(const std::string& productId) override;
  void ConfirmPending(const std::string& transactionId) override;
  std::size_t PendingCount() const { return pending_.size(); }

 private:
  void Deliver(const StorePurchase& purchase);
  IStoreListener* listener_ = nullptr;
  std::vector<std::string> products_;
  std::vector<StorePurchase> pending_;
  std::uint64_t nextOrder_ = 1;
};

// A store for tests: products and purchases come from the test; a purchase
// left Pending stays in `pending` until confirmed, and Redeliver hands the
// pending ones to the listener again.
class FakeStoreKit final : public IStoreKit {
 public:
  void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) override;
  bool IsInitialized() const override { return initialized; }
  void Purchase(const std::string& productId) override;
  void ConfirmPending(const std::string& transactionId) override;

  // Delivers a purchase as the store would after the user paid.
  void Deliver(const StorePurchase& purchase);
  void Redeliver();

  std::vector<StoreProduct> products;
  std::string failInitialization;  // not empty: initialisation fails with it
  bool initialized = false;
  std::vector<std::string> requestedPurchases;
  std::vector<StorePurchase> pending;

 private:
  IStoreListener* listener_ = nullptr;
};

}  // namespace Orvane::Platform::Kits
