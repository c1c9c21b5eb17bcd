/*
 * Turns a tap on a board object into either one spent tap or a gem payment dialog. An object that
 * owes a payment goes to the payment path and spends no tap here; otherwise the tap is deducted
 * first and then carried out by the object's tap component. Treasure chests ask the purchase limit
 * service for a count before the dialog opens, while other objects go straight to it. The payment
 * state sits in the shared behavior definition, so one pending request blocks payments for every
 * object of that kind. Callbacks hold handles or weak pointers and resolve them again when they
 * run.
 */
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "app/IPurchaseLimitService.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Component_OnTapBehavior.h"
#include "board/DrawnObject.h"
#include "board/TapServices.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/OnTapBehaviorDefinition.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"

// The tap entry point of the tap component: a tap spent and carried out, or the gem payment of a
// tap that must be paid first (its state is kept per kind in the tap description).

namespace ashvale {
namespace {

constexpr std::string_view kConfirmUnlockBodyTerm = "Script/Dialog_ConfirmUnlock_Body";
constexpr std::string_view kUnlockAskTerm = "Script/UnlockAsk";

// The real seconds since start-up of the engine the object lives in.
double RealNow(const DrawnObject& object) {
  return object.engine().clock().realtimeSinceStartup();
}

// Replaces the first match only and leaves the text as it is when there is none: "Open {0}?" with
// "Chest" becomes "Open Chest?".
void ReplaceFirst(std::string& text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
}

// The tap component's own custom operations, known to the tap descriptions from the start.
[[maybe_unused]] const bool kBuiltInCallsRegistered = [] {
  // Runs during static initialisation of this translation unit; the constant exists only to
  // trigger the call.
  Component_OnTapBehavior::BindCustomTapCalls();
  return true;
}();

}  // namespace

void Component_OnTapBehavior::ActivateTapBehavior(OnTapBehaviorDefinition& behavior, DrawnObject& objectTapped) {
  if (objectTapped.OnTapRequiresPayment()) {
    TryCollectTapPayment(behavior, objectTapped);
    return;
  }
  // Both this check and the null check below come before the deduction, so a tap that cannot be
  // carried out costs nothing.
  if (!objectTapped.HasTapsAvailable()) return;
  Component_OnTapBehavior* component = Component_OnTapBehavior::GetOrAdd(objectTapped);
  if (component == nullptr) return;
  const MatchObjectDefinition* definition = objectTapped.Definition();
  // Objects with infinite taps keep their count; an object without a definition is treated as
  // having finite taps.
  if (definition == nullptr || !definition->InfiniteTaps) {
    // The tap is deducted before Tap() runs, because Tap() can give it back on a full board and
    // ends the opening according to the taps left. Deducting afterwards would make those steps
    // work on a count one too high.
    objectTapped.SetTapsLeft(objectTapped.TapsLeft() - 1);
    objectTapped.RefreshShrinkScaleFromTapOrHarvest();
  }
  component->Tap();
  objectTapped.Context().Taps().UpdateInfoBarActionButtonState();
}

// Only a payment waiting for the limit service can expire: request id 0 means no such request is
// pending. A wait exactly as long as the timeout already counts as expired.
bool Component_OnTapBehavior::ExpireStalePayment(OnTapBehaviorDefinition& behavior, double realNow) {
  if (!behavior._processingTapCollection || behavior.m_paymentRequestId == 0) return false;
  const double waited = realNow - behavior.m_paymentRequestStartedAt;
  if (waited < OnTapBehaviorDefinition::k_purchaseLimitTimeoutSeconds) return false;
  platform::EngineLog::LogWarning(
      "The purchase limit of " + std::string(Globals::InGameChests) + " did not answer within " +
      std::to_string(static_cast<int>(OnTapBehaviorDefinition::k_purchaseLimitTimeoutSeconds)) + " s; the payment is given up");
  behavior._processingTapCollection = false;
  // A late answer to the given-up request is ignored.
  ++behavior.m_paymentRequestId;
  return true;
}

void Component_OnTapBehavior::TryCollectTapPayment(OnTapBehaviorDefinition& behavior, DrawnObject& objectTapped) {
  // Expiry is checked on the next payment attempt, not by a timer, so an unanswered request holds
  // the flag until someone taps an object of this kind again.
  ExpireStalePayment(behavior, RealNow(objectTapped));
  if (behavior._processingTapCollection) return;
  behavior._processingTapCollection = true;
  behavior.m_paymentRequestId = 0;

  const platform::Handle<DrawnObject> object(&objectTapped);
  if (!objectTapped.HasCategory(CategoryID::TreasureChests)) {
    ShowCollectTapPaymentConfirmation(behavior, objectTapped,
                                      [object] {
                                        // The handle is resolved at confirmation time, since the
                                        // object may be gone while the dialog is open; confirming
                                        // then does nothing.
                                        if (DrawnObject* target = object.Get()) target->TapPaymentConfirmed();
                                      },
                                      {});
    return;
  }

  TapServices& services = objectTapped.Context().Taps();
  IPurchaseLimitService* limits = services.PurchaseLimitService();
  if (limits == nullptr || limits->IsBusy()) {
    // The flag must be released on this early exit. With request id 0 the expiry check would never
    // clear it, and the kind could not be paid for again.
    behavior._processingTapCollection = false;
    return;
  }
  // The counter is shared by all kinds and incremented before use, so ids start at 1 and 0 stays
  // free to mean no request.
  static std::uint64_t s_nextRequestId = 0;
  const std::uint64_t requestId = ++s_nextRequestId;
  // The id and start time are stored before the call, so an answer delivered from inside
  // GetPurchaseCount still matches.
  behavior.m_paymentRequestId = requestId;
  behavior.m_paymentRequestStartedAt = RealNow(objectTapped);
  // The definitions live for the process; a definition that is gone by the time the answer comes
  // ignores it.
  const std::weak_ptr<OnTapBehaviorDefinition> self = behavior.weak_from_this();
  limits->GetPurchaseCount(
      services.SignedInPlayerId(), std::string(Globals::InGameChests),
      [self, object, requestId](int count, int /*limit*/, const std::string& status) {
        const std::shared_ptr<OnTapBehaviorDefinition> definition = self.lock();
        // An answer counts only while its own request is pending; a request that expired or was
        // replaced has a different id by now.
        if (!definition || definition->m_paymentRequestId != requestId || !definition->_processingTapCollection) return;
        DrawnObject* target = object.Get();
        if (target == nullptr) {
          definition->_processingTapCollection = false;
          return;
        }
        // The limit shown comes from the global table, not from the limit passed with the answer.
        // With a count of 2 and a table value of 5, the added line ends in "2/5".
        const std::int32_t dailyLimit = Globals::PURCHASE_LIMITS[std::string(Globals::InGameChests)];
        const std::string extraBody = "\n每日上限 " + std::to_string(count) + "/" + std::to_string(dailyLimit);
        // With any status other than OK the dialog still opens, but confirming it neither counts a
        // purchase nor confirms the payment.
        std::function<void()> onConfirm = [] {};
        if (status == IPurchaseLimitService::k_statusOk) {
          onConfirm = [object] {
            if (DrawnObject* confirmed = object.Get()) confirmed->IncPurchaseCounterAndTapPaymentConfirmed();
          };
        }
        ShowCollectTapPaymentConfirmation(*definition, *target, std::move(onConfirm), extraBody);
      });
}

void Component_OnTapBehavior::ShowCollectTapPaymentConfirmation(OnTapBehaviorDefinition& behavior,
                                                                DrawnObject& objectTapped,
                                                                std::function<void()> onConfirm,
                                                                std::string_view extraBody) {
  // The pending state ends as the dialog is prepared, so the flag covers the wait for the limit
  // answer and not the time the dialog stays open.
  behavior._processingTapCollection = false;
  behavior.m_paymentRequestId = 0;
  const BoardServices& board = objectTapped.Context().Services();
  const MatchObjectDefinition* definition = objectTapped.Definition();
  TapPurchaseConfirmation confirmation;
  confirmation.body = board.LocalisedTerm(kConfirmUnlockBodyTerm);
  ReplaceFirst(confirmation.body, "{0}", definition ? board.LocalisedTerm(definition->m_locKey_Name) : std::string());
  if (!extraBody.empty()) confirmation.body += extraBody;
  confirmation.header = board.LocalisedTerm(kUnlockAskTerm);
  confirmation.currency = CurrencyID::Premium;
  confirmation.cost = behavior.OnTapGemCost;
  confirmation.focus = definition;
  confirmation.onConfirm = std::move(onConfirm);
  objectTapped.Context().Taps().ShowPurchaseConfirmation(confirmation);
}

}  // namespace ashvale
