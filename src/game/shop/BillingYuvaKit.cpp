/*
 * Sells packs through a partner's billing service and keeps a saved ledger that decides what is
 * granted. StartPurchase saves a token with the pack and price before it pays; the partner's
 * result comes to OnBillingResult, which hands the work to the main thread. HandleSuccess checks a
 * result against the token and records the order as Received, and ProcessPurchase grants it and
 * marks it Granted. The grant and the ledger are written in one save set, and the partner is told
 * after that write, so an interrupted order is delivered again. Callbacks that touch the ledger
 * first check a weak pointer to its state.
 */
#include "game/shop/BillingYuvaKit.h"

#include <cctype>
#include <cmath>
#include <exception>
#include <random>
#include <sstream>
#include <functional>
#include <utility>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "core/ErrorReporting.h"
#include "core/QVTaskExtensions.h"
#include "core/RunInMainThread.h"
#include "core/TestKillPoint.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "services/store/MockStore.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

std::unique_ptr<Billing> Billing::MakePartnerStore() { return std::make_unique<BillingYuvaKit>(); }
namespace {

using Status = PurchaseResult::PurchaseStatus;

std::string PriceText(float price) {
  std::ostringstream text;
  text << price;
  return text.str();
}

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// Whether a save task ended with its files written; a failure inside it is logged.
bool Saved(const platform::Task<bool>& done, const char* what) {
  if (done.IsCompletedSuccessfully()) return done.Result();
  try {
    if (const std::exception_ptr error = done.Exception()) std::rethrow_exception(error);
  } catch (const std::exception& error) {
    platform::EngineLog::LogError(std::string("Billing: saving ") + what + " failed: " + error.what());
  }
  return false;
}

// Calls `then` on the main thread with whether the save wrote what it saves: at once when it is
// done already.
void WhenWritten(platform::Task<bool> saving, const char* what, std::function<void(bool)> then) {
  // A finished task calls then inside this very call, so callers must have their own state in
  // order before they come here; SaveAndConfirm, for one, marks the order as saving first.
  if (saving.IsCompleted()) {
    then(Saved(saving, what));
    return;
  }
  (void)saving.ContinueWith([what, then = std::move(then)](platform::Task<bool> done) { then(Saved(done, what)); },
                            platform::Executor::MainThread);
}

// The grant of the order is written: the partner may forget its result. Not written, the partner
// delivers it again and the saved ledger decides.
void ConfirmIfWritten(IChinaBillingService* service, const std::string& orderId, bool written) {
  if (!written) {
    platform::EngineLog::LogError("Billing: the grant of the order " + orderId +
                                  " was not saved; it is not confirmed to the partner");
    return;
  }
  if (service && !service->ConfirmGoodsGiven(orderId))
    platform::EngineLog::LogWarning("Billing: the partner holds no result of the order " + orderId + " to confirm");
}

// The generator is shared without a lock, so calls must come from one thread. Two 64-bit draws are
// written in hex without leading zeros: at most 32 digits, but no fixed length.
std::string NewNonce() {
  static std::mt19937_64 random{std::random_device{}()};
  std::ostringstream text;
  text << std::hex << random() << random();
  return text.str();
}

void ShowOneButton(const char* title, const char* body, const char* button) {
  auto dialog = button ? ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                             ScriptLocalization::Get(title), ScriptLocalization::Get(body), ScriptLocalization::Get(button))
                       : ModalGeneric1ButtonDefinition::Presets::Simple1Button(ScriptLocalization::Get(title),
                                                                              ScriptLocalization::Get(body));
  PopupManager::Show(dialog, PopupAdditionMode::STACK);
}

}  // namespace

BillingYuvaKit::BillingYuvaKit() = default;

// Rounds instead of cutting off: 0.29 held as a float becomes about 28.999999 after the
// multiplication, which a plain cast would turn into 28 and lround turns into 29. The result is
// compared for equality with the amount paid, so one fen off would refuse a paid order.
std::int32_t BillingYuvaKit::PriceInFen(const PremiumCurrencyPackDefinition& pack) {
  return static_cast<std::int32_t>(std::lround(static_cast<double>(pack.LocalisedNumericCost) * 100.0));
}

IChinaBillingService* BillingYuvaKit::Service() {
  ServiceLocator& locator = ServiceLocator::Instance();
  return locator.HasService<IChinaBillingService>() ? &locator.GetService<IChinaBillingService>() : nullptr;
}

void BillingYuvaKit::LoadLedger() {
  const auto loaded = QVSaveLoad::TryLoad<SaveData_BillingLedger>(SaveData_BillingLedger::ID);
  // Throwing makes InitializeInstance end in the Error state, in which StartPurchase refuses to
  // sell and so writes no ledger.
  if (loaded.unreadable) {
    // The saved ledger is kept as it is: a later save would overwrite the purchases it proves.
    throw std::runtime_error("the saved purchase ledger does not read");
  }
  if (loaded.record) m_state->ledger = loaded.record;
}

void BillingYuvaKit::ApplyPriceList() {
  for (const auto& pack : PremiumCurrencyPackDefinition::Definitions()) {
    if (!pack) continue;
    const std::optional<MockProduct> product = MockStore::GetProduct(pack->GooglePlayProductID);
    if (!product) {
      platform::EngineLog::LogError("Missing product[" + pack->GooglePlayProductID + "] in the mock store!");
      continue;
    }
    pack->LocalizedProductName = product->Title;
    pack->LocalizedCost = PriceText(product->Price) + ".00元";
    // PriceInFen works from this field, so the price list has to be applied before an order is
    // paid or checked.
    pack->LocalisedNumericCost = product->Price;
    pack->Cost = product->Price;
    pack->updatedWithRemote = true;
  }
}

// The order matters: prices and ledger are loaded before the callback is set, because a result is
// checked against both, and an order already in the ledger must be recognised. Old orders are
// granted before NotifyReady, so its handlers see the ledger as it stands after that.
void BillingYuvaKit::InitializeInstance() {
  if (Ready()) {
    ErrorReporting::RecordException("Payment Failure", "InitializeInstance called more then once");
    return;
  }
  try {
    if (PremiumCurrencyPackDefinition::Definitions().empty()) (void)PremiumCurrencyPackDefinition::LoadDefinitions();
    ApplyPriceList();
    LoadLedger();
    IChinaBillingService* service = Service();
    if (!service) throw std::runtime_error("no billing service is registered");
    // The service keeps its first callback for the process: it reaches the store in use.
    service->SetBillingCallback([](const PurchaseResult& result) {
      // Looked up anew for each result, as the store may have been replaced or removed since; with
      // no store of this class the answer is false.
      auto* store = dynamic_cast<BillingYuvaKit*>(Instance());
      return store && store->OnBillingResult(result);
    });
    SetState(BillingStateID::Ready);
    // Orders paid and saved as received in an earlier run (their grant did not run) are granted now;
    // an event offer's waits for its event.
    std::vector<std::pair<std::string, SaveData_BillingLedger::Order>> received;
    // The received orders are copied out first, since granting writes to the ledger's orders while
    // this loop would still be walking them.
    for (const auto& [id, order] : m_state->ledger->orders)
      if (order.state == SaveData_BillingLedger::OrderState::Received) received.emplace_back(id, order);
    for (const auto& [id, order] : received) {
      const Pack pack = GetPackDefinition(order.packId);
      if (!pack || pack->IsEventOffer()) continue;
      // The result is rebuilt from the saved order. Its token is left empty: HandleSuccess used it
      // up when the order was recorded, and ProcessPurchase, called directly here, does not read
      // it.
      PurchaseResult result;
      result.Status = Status::Success;
      result.ProductID = order.packId;
      result.OrderID = id;
      result.Cost = order.cost;
      result.CustomID = order.customId;
      platform::EngineLog::Log("Billing: granting the order " + id + " received in an earlier run");
      ProcessPurchase(pack, result);
    }
    NotifyReady();
  } catch (const std::exception& error) {
    SetState(BillingStateID::Error);
    ErrorReporting::RecordException("BillingOnInitializeFailed", "Error while initializing Billing.",
                                    ErrorKeys{{"billing_error", error.what()}});
  }
}

void BillingYuvaKit::StartPurchase(const Pack& pack) {
  if (!pack) return;
  const BillingStateID state = State();
  ErrorReporting::RecordKey("iap_purchase_try", pack->UnityID);
  ErrorReporting::RecordLog("Billing.TryMakePurchase: " + pack->UnityID + ", State=" + ToString(state));
  if (state == BillingStateID::Error) {
    // The details come out as init_error_Error, as this branch runs in that one state.
    RecordPremiumPackBillingError(pack, "BillingTryMakePurchase", "Tried to make purchase while Billing State=Error.",
                                  std::string("init_error_") + ToString(state));
    ShowOneButton("Script/Dialog_Purchase_Error", "Script/Dialog_Purcahase_NotAvailable_Body", nullptr);
    return;
  }
  if (state == BillingStateID::Initializing) {
    RecordPremiumPackBillingError(pack, {}, {}, "initializing");
    ShowOneButton("Script/Dialog_Purchase_Error", "Script/Dialog_Purcahase_NotInitialized_Body", nullptr);
    return;
  }
  ErrorReporting::RecordKey("billing_product_id", pack->UnityID.empty() ? "null" : pack->UnityID);
  SetTransactionInProgress(true);
  const std::string nonce = NewNonce();
  const std::int32_t fen = PriceInFen(*pack);
  m_state->ledger->outstanding[nonce] = {pack->UnityID, fen};
  // Does not touch the ledger, so whoever calls it erases the token as well.
  const auto fail = [this, pack](const std::string& message) {
    SetTransactionInProgress(false);
    platform::EngineLog::LogError("TryMakePurchase() failed for pack=" + pack->UnityID + ", error=" + message);
    RecordPremiumPackBillingError(pack, "BillingTryMakePurchase", message, "purchase_exception");
  };
  // The payment starts once its token is saved: a result that comes after a restart still finds it.
  std::weak_ptr<LedgerState> state_ = m_state;
  const auto pay = [this, pack, nonce, fen, fail, state_](bool saved) {
    // The lambda holds a bare this, so this test has to come before anything that uses a member.
    if (state_.expired()) return;
    if (!saved) {
      m_state->ledger->outstanding.erase(nonce);
      fail("the purchase could not be recorded");
      return;
    }
    try {
      IChinaBillingService* service = Service();
      if (!service) throw std::runtime_error("no billing service is registered");
      platform::EngineLog::Log("Billing: paying " + std::to_string(fen) + " fen for " + pack->UnityID +
                               " through the partner");
      // The partner hands the nonce back in the result, where HandleSuccess uses it to find this
      // purchase.
      service->MakePurchase(fen, pack->UnityID, pack->GooglePlayProductID, pack->LocalizedProductName, nonce);
    } catch (const std::exception& error) {
      m_state->ledger->outstanding.erase(nonce);
      fail(error.what());
      ErrorReporting::RecordException(error);
    }
  };
  SaveSet set;
  // A copy is saved, so changes to the live ledger while the write runs do not reach the record
  // being written.
  set.Add(SaveData_BillingLedger::ID, std::make_shared<SaveData_BillingLedger>(*m_state->ledger));
  WhenWritten(QVSaveLoad::TryWriteAsync(std::move(set), false), "the purchase", pay);
}

// Answers false on each path, so the partner does not take the order as confirmed by this call;
// SaveAndConfirm does that later. Apart from the transaction flag, which is atomic, it changes no
// store state itself and queues the rest for the main thread's next update.
bool BillingYuvaKit::OnBillingResult(const PurchaseResult& result) {
  SetTransactionInProgress(false);
  const Pack pack = GetPackDefinition(result.ProductID);
  if (!pack) {
    ErrorReporting::RecordException("UndefinedPremiumCurrencyPackException", "Undefined pack",
                                    ErrorKeys{{"billing_product_id", result.ProductID}});
  }
  std::weak_ptr<LedgerState> state_ = m_state;
  const std::string nonce = result.Nonce;
  const auto forget = [this, state_, nonce] {
    if (!state_.expired() && !nonce.empty()) m_state->ledger->outstanding.erase(nonce);
  };
  switch (result.Status) {
    case Status::Success: {
      if (!pack) return false;
      ErrorReporting::RecordKey("iap_purchase_try", pack->UnityID);
      ErrorReporting::RecordLog("Billing.tryCompletePurchase: " + pack->UnityID + ", TransactionID=" + result.OrderID);
      try {
        RunInMainThread::ExecuteOnNextUpdate([this, state_, result] {
          if (!state_.expired()) HandleSuccess(result);
        });
      } catch (const std::exception& error) {
        ErrorReporting::RecordKey("iap_purchase_err2_def", pack->UnityID);
        ErrorReporting::RecordKey("iap_purchase_err2_id", result.CustomID);
        ErrorReporting::RecordException("PostProcessPurchaseException", "Failed to award item",
                                        ErrorKeys{{"billing_product_def", pack->UnityID},
                                                  {"billing_custom_id", result.CustomID},
                                                  {"billing_trans_id", result.OrderID}});
        ErrorReporting::RecordException(error);
      }
      // Confirmed once the grant is saved, never here.
      return false;
    }
    case Status::UserCancelled:
      RunInMainThread::ExecuteOnNextUpdate([] {
        ShowOneButton("Script/Dialog_Purcahase_Cancelled_Title", "Script/Dialog_Purcahse_UserCancelled_Body",
                      "Script/Button_Okay");
      });
      break;
    case Status::Error:
    case Status::Restricted:
      RunInMainThread::ExecuteOnNextUpdate([] {
        ShowOneButton("Script/Dialog_Purcahase_Unavailable_Title", "Script/Dialog_Purcahse_Unavailable_Body",
                      "Script/Button_Okay");
      });
      if (pack)
        ErrorReporting::RecordException("OnPurchaseFailed", "Failed to purchase the product",
                                        ErrorKeys{{"billing_fail_reason", ToString(result.Status)},
                                                  {"billing_product_id", pack->UnityID},
                                                  {"billing_trans_id", result.OrderID}});
      break;
  }
  if (!pack) return false;
  const std::string reason = "store_error_" + Lower(ToString(result.Status));
  const std::string packId = pack->UnityID;
  RunInMainThread::ExecuteOnNextUpdate([forget, packId, reason] {
    forget();
    ProcessFailure(packId, reason);
  });
  return false;
}

void BillingYuvaKit::HandleSuccess(const PurchaseResult& result) {
  TestKillPoint::Reach(kResultKillPoint);
  SaveData_BillingLedger& ledger = *m_state->ledger;
  IChinaBillingService* service = Service();
  // Known orders are looked up before the token is checked: their token was erased when they were
  // first received, so a repeated delivery would otherwise be refused as unsolicited.
  if (const auto known = ledger.orders.find(result.OrderID); known != ledger.orders.end()) {
    // A result delivered again: the order's own save confirms it when it is still under way.
    if (m_state->saving.contains(result.OrderID)) return;
    if (known->second.state != SaveData_BillingLedger::OrderState::Granted) {
      // Paid, saved, but not granted yet (its feature could not take it): granted now when it can,
      // and confirmed only once that grant is saved.
      if (const Pack pack = GetPackDefinition(known->second.packId)) {
        platform::EngineLog::Log("Billing: the paid order " + result.OrderID + " is not granted yet; it is granted now");
        ProcessPurchase(pack, result);
      }
      return;
    }
    platform::EngineLog::Log("Billing: the order " + result.OrderID + " is known; it is confirmed again, not granted");
    if (service) (void)service->ConfirmGoodsGiven(result.OrderID);
    return;
  }
  const Pack pack = GetPackDefinition(result.ProductID);
  const auto outstanding = ledger.outstanding.find(result.Nonce);
  // The end test stands before the pack comparison, which reads through the iterator. A result
  // whose token was made for another pack is refused too.
  if (result.OrderID.empty() || result.Nonce.empty() || outstanding == ledger.outstanding.end() ||
      outstanding->second.packId != result.ProductID) {
    ErrorReporting::RecordException("UnsolicitedPurchaseResult",
                                    "A paid result answers no purchase of this game; it is not granted",
                                    ErrorKeys{{"billing_product_id", result.ProductID}, {"billing_trans_id", result.OrderID}});
    return;
  }
  // The amount must equal both the price saved with the token and the pack's price now. With 600
  // fen saved and 100 paid, the result is reported and the ledger stays as it was.
  if (!pack || result.Cost != outstanding->second.fen || result.Cost != PriceInFen(*pack)) {
    ErrorReporting::RecordException("PurchaseAmountMismatch",
                                    "The amount paid (" + std::to_string(result.Cost) + " fen) is not the price of " +
                                        result.ProductID + " (" + std::to_string(outstanding->second.fen) +
                                        " fen); it is not granted",
                                    ErrorKeys{{"billing_product_id", result.ProductID}, {"billing_trans_id", result.OrderID}});
    return;
  }
  // A token serves one order: a second result with the same token but another order id fails the
  // check above.
  ledger.outstanding.erase(outstanding);
  // Recorded as Received before the grant is tried, so a grant that is put off still leaves the
  // paid order in the ledger that ProcessPurchase saves.
  ledger.orders[result.OrderID] = {pack->UnityID, SaveData_BillingLedger::OrderState::Received, result.Cost,
                                   result.CustomID};
  ProcessPurchase(pack, result);
}

void BillingYuvaKit::ProcessPurchase(const Pack& pack, const PurchaseResult& result) {
  SaveSet grantFiles;
  // Passing a set makes the grant leave the saving to this method, which writes the items and the
  // order's new state together.
  const bool granted = TryAwardPurchasedItemsFromDefinition(pack, result.OrderID, nullptr, nullptr, &grantFiles);
  if (granted) {
    // Set before SaveAndConfirm copies the ledger. Both callers have the order in the map already,
    // so the brackets find it and do not add an empty one.
    m_state->ledger->orders[result.OrderID].state = SaveData_BillingLedger::OrderState::Granted;
    ErrorReporting::RecordKey("iap_purchase_success", "true");
    ErrorReporting::RecordLog("Billing.tryAwardPurchasedItems: " + pack->UnityID + ", complete=true");
    const BillingGrantHooks& hooks = GrantHooks();
    const std::int32_t purchases = hooks.countPurchase ? hooks.countPurchase() : 0;
    if (hooks.attributionOnPurchase) hooks.attributionOnPurchase(pack);
    if (hooks.trackPurchaseGems) hooks.trackPurchaseGems(pack, purchases, pack->NumberOfGems);
  }
  TestKillPoint::Reach(kGrantedKillPoint);
  // Not granted (its feature cannot take it yet): the ledger is saved with the order paid, and the
  // order is not confirmed, so the partner delivers it again until a grant is saved.
  SaveAndConfirm(WithEssentialsNow(std::move(grantFiles)), result.OrderID, granted);
  if (!granted) return;
  const BillingGrantHooks& hooks = GrantHooks();
  if (hooks.sendRevenueEvent) hooks.sendRevenueEvent(pack, result);
  else platform::EngineLog::Log("Billing: no revenue event is sent for " + pack->UnityID + " in this build");
}

void BillingYuvaKit::SaveAndConfirm(SaveSet set, const std::string& orderId, bool granted) {
  set.Add(SaveData_BillingLedger::ID, std::make_shared<SaveData_BillingLedger>(*m_state->ledger));
  // Marked before the callback is handed over, as WhenWritten may run it at once and its erase
  // must find the mark. While the mark stands, HandleSuccess ignores a repeated delivery of the
  // order.
  m_state->saving.insert(orderId);
  std::weak_ptr<LedgerState> state_ = m_state;
  WhenWritten(QVSaveLoad::TryWriteAsync(std::move(set), true), "the grant", [state_, orderId, granted](bool saved) {
    const std::shared_ptr<LedgerState> state = state_.lock();
    if (!state) return;
    state->saving.erase(orderId);
    if (saved) TestKillPoint::Reach(kSavedKillPoint);
    // Three outcomes: written and granted is confirmed, written but not granted returns here
    // unconfirmed, and not written goes on to ConfirmIfWritten, which logs it and confirms
    // nothing.
    if (saved && !granted) return;
    ConfirmIfWritten(Service(), orderId, saved);
    if (saved) TestKillPoint::Reach(kConfirmedKillPoint);
  });
}

void BillingYuvaKit::ConfirmWhenSaved(platform::Task<bool> saving) {
  if (m_state->grantedInASet.empty()) return;
  std::weak_ptr<LedgerState> state_ = m_state;
  // The exchange empties the list as it hands it over, so the next save does not confirm the same
  // orders again. The list must belong to this save: a call with some other task would confirm
  // orders on the strength of the wrong write.
  WhenWritten(std::move(saving), "the grant", [state_, orders = std::exchange(m_state->grantedInASet, {})](bool saved) {
    if (state_.expired()) return;
    for (const std::string& orderId : orders) ConfirmIfWritten(Service(), orderId, saved);
  });
}

// Takes one order per call: with two paid orders of the same pack, the first call marks one as
// Granted and the second call the other. True tells the caller to give the items.
bool BillingYuvaKit::ConfirmPendingPurchase(const Pack& pack, SaveSet* grantSet) {
  if (!pack) return false;
  for (auto& [id, order] : m_state->ledger->orders) {
    if (order.packId != pack->UnityID || order.state != SaveData_BillingLedger::OrderState::Received) continue;
    // Changed before the copy below, so the ledger that is written shows the order as granted.
    order.state = SaveData_BillingLedger::OrderState::Granted;
    auto ledger = std::make_shared<SaveData_BillingLedger>(*m_state->ledger);
    // Has to be in the list before ConfirmWhenSaved takes it. With a grant set the id waits there
    // until the caller reports its save through ConfirmGrantedWhenSaved.
    m_state->grantedInASet.push_back(id);
    if (grantSet) {
      grantSet->Add(SaveData_BillingLedger::ID, std::move(ledger));
    } else {
      SaveSet set;
      set.Add(SaveData_BillingLedger::ID, std::move(ledger));
      platform::Task<bool> saving = QVSaveLoad::TryWriteAsync(std::move(set), true);
      QVTaskExtensions::DoNotAwait(saving);
      ConfirmWhenSaved(std::move(saving));
    }
    platform::EngineLog::Log("Billing: the paid order " + id + " of " + pack->UnityID + " is granted now");
    return true;
  }
  return false;
}

}  // namespace ashvale
