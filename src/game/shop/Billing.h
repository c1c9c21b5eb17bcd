#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

#include "game/shop/BillingGrantHooks.h"
#include "platform/async/Task.h"
#include "save/facade/SaveSet.h"
#include "ui/dialogs/PopupAdditionMode.h"

namespace ashvale {

class PremiumCurrencyPackDefinition;

// An operation the store in use does not offer.
class NotImplementedException : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

enum class BillingStateID { Initializing = 0, Ready = 1, Error = 2 };
const char* ToString(BillingStateID state);

// The one place through which the game sells packs for real money and turns a completed payment
// into items. One live store (the partner store, made by Initialize) is reached through the
// class-wide members; the shops call the class-wide facade. Main thread only, except OnReady's list
// and the transaction flag.
class Billing {
 public:
  using Pack = std::shared_ptr<const PremiumCurrencyPackDefinition>;

  static constexpr const char* ERROR_TAG = "Billing";
  static constexpr const char* k_notReadyDetails = "not_ready_store";

  virtual ~Billing() = default;

  // --- Class-wide state ---
  static Billing* Instance();
  static BillingStateID State();
  static bool Ready() { return State() == BillingStateID::Ready; }
  // OnReady: raised once the store is ready. The answer names the handler for its removal.
  static std::uint64_t AddOnReady(std::function<void()> handler);
  static void RemoveOnReady(std::uint64_t id);
  // Makes the partner store when there is none, then starts it.
  static void Initialize();
  // The partner store (defined with it, so the facade does not include its own implementation).
  static std::unique_ptr<Billing> MakePartnerStore();
  // Puts a store in place of the one in use (none: no store), with the state Initializing.
  static void SetInstance(std::unique_ptr<Billing> store);
  // The hooks the grants call: those of the game context in use, else the process ones; a new set
  // is empty.
  static BillingGrantHooks& GrantHooks();

  // --- The facade the shops call ---
  static bool TransactionInProgress();
  // Starts a real-money purchase of the pack; false when none could start. A pack limited to one is
  // refused while a purchase of it is pending or once it was ever bought.
  static bool TryMakePurchase(const Pack& pack);
  // Whether a paid but pending purchase of the pack can now be granted; throws
  // NotImplementedException without a store. With a grant set the purchase's record joins that set,
  // which the caller saves with what it grants (a kill then keeps both or neither); without one the
  // record is saved at once.
  static bool TryConfirmPendingPurchase(const Pack& pack, SaveSet* grantSet = nullptr);
  // The caller's save of such a grant set: once it is written, the orders it granted are confirmed
  // to the store partner (not written, or a set without the purchase's record: they stay
  // unconfirmed, and the partner delivers them again).
  static void ConfirmGrantedWhenSaved(const SaveSet& written, platform::Task<bool> saving);
  // The purchase of the pack ended (granted, failed or cancelled).
  static void PurchaseSettled(const PremiumCurrencyPackDefinition& pack);
  static bool IsPurchasePending(const PremiumCurrencyPackDefinition& pack);
  // The store-funnel failure ("iap", "fail", the screen, "not_ready_store") and the purchase-failed
  // dialog by the mode; without a screen the world-map screen test decides it.
  static void HandleFailBillingNotReady(PopupAdditionMode mode);
  static void HandleFailBillingNotReady(PopupAdditionMode mode, const std::string& screen);
  // Called every frame by the game root.
  static void Update(float dt);

  // --- The grant ---
  static Pack GetPackDefinition(const std::string& packId);
  // Grants a bought pack; false for an event offer its event cannot take yet. The files of the
  // grant join saveSet (none: the grant saves them itself).
  static bool TryAwardPurchasedItemsFromDefinition(const Pack& def, const std::string& transactionID,
                                                   const std::string* overrideEventType, const std::string* details,
                                                   SaveSet* saveSet = nullptr);
  static void RecordPremiumPackBillingError(const Pack& premiumPack, const std::string& errorName,
                                            const std::string& errorMessage, const std::string& errorId);
  static void ProcessFailure(const std::string& packId, const std::string& failureReason);
  static void ClearPendingCrmOfferIfAny(const Pack& def);
  static void CheckOFAC(const std::function<void(bool)>& callback);
  // The grant's files with the essential files as they stand now (taken after the grant, they hold
  // what it gave), where the grant's own copy of an essential file is older.
  static SaveSet WithEssentialsNow(SaveSet grantFiles);
  // The bonus items of a gem pack, when the premium shop shows them.
  static void DropBonusItemsFromGemPack(const Pack& def, SaveSet& saveSet);
  // "map" on the world map, "in_game" elsewhere.
  static std::string WorldMapScreen();

  // --- The store's own operations ---
  virtual bool IsTransactionInProgress() const { return m_transactionInProgress.load(); }
  virtual void SetTransactionInProgress(bool value) { m_transactionInProgress.store(value); }
  virtual void InitializeInstance() = 0;
  virtual void StartPurchase(const Pack& pack) = 0;
  virtual void UpdateState(float dt) = 0;
  virtual bool ConfirmPendingPurchase(const Pack& pack, SaveSet* grantSet) = 0;
  virtual void ConfirmWhenSaved(platform::Task<bool> /*saving*/) {}
  virtual void RestorePurchases(std::function<void(bool)> completion) = 0;

 protected:
  static void SetState(BillingStateID state);
  static void NotifyReady();

 private:
  std::atomic<bool> m_transactionInProgress{false};
};

}  // namespace ashvale
