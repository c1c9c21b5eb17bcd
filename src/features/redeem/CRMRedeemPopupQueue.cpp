/*
 * Runs the redeem work that follows a level load and puts the redeem dialogs without logic of
 * their own into the popup queue. The steps given to SetLevelLoadSteps are kept in one static and
 * run by OnLevelLoaded; a load that comes before they are set skips them.
 */
#include "features/redeem/CRMRedeemPopupQueue.h"

#include <map>
#include <utility>

#include "app/QVServices.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "features/royal_pass/RoyalPassRedeemHelper.h"
#include "game/Level.h"
#include "net/Logger.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

struct LevelLoadSteps {
  std::function<void()> everyLevel;
  std::function<void()> inCamp;
};

// A function's static is made at its first use, so the steps can be set without depending on the
// order in which other files' statics are built.
LevelLoadSteps& Steps() {
  static LevelLoadSteps steps;
  return steps;
}

Logger& Log() {
  return Logger::Factory::Create("ashvale.CRMRedeem");
}

}  // namespace

void CRMRedeemPopupQueue::OnLevelLoaded(const std::string& levelId) {
  // Runs ahead of the gold-pass check at the end of this call, so what the step sets up is in
  // place for it.
  if (Steps().everyLevel) Steps().everyLevel();
  if (Level::IsHomeLevel(levelId)) {
    if (Steps().inCamp) Steps().inCamp();
    // Both callbacks are empty: the outcome of the request is not used here.
    if (ServiceLocator::Instance().HasService<ICRMService>()) QVServices::GetCRMService().RedeemGift([] {}, [] {});
  }
  RoyalPassRedeemHelper::CheckGoldPassRedeemWaiting();
}

void CRMRedeemPopupQueue::SetLevelLoadSteps(std::function<void()> everyLevel, std::function<void()> inCamp) {
  // Replaces both steps together; an empty function given for one switches that step off.
  Steps() = LevelLoadSteps{std::move(everyLevel), std::move(inCamp)};
}

void CRMRedeemPopupQueue::Show30DayOfferAwardedPopup() {
  PopupManager::Show("ModalDailyPassCollect", PopupAdditionMode::ENQUEUE);
}

void CRMRedeemPopupQueue::ShowCurrencyRedeemedPopup(const std::string& productType, std::int32_t amount) {
  static const std::map<std::string, CurrencyID> kCurrencies = {{"ashvale_gem", CurrencyID::Premium},
                                                                {"ashvale_coin", CurrencyID::Emblems},
                                                                {"ashvale_stone", CurrencyID::Stone},
                                                                {"ashvale_dust", CurrencyID::Dust}};
  // The lookup is by the exact product text, and an unknown one ends here before any text is
  // built.
  const auto found = kCurrencies.find(productType);
  if (found == kCurrencies.end()) {
    Log().Error("{0}", "Tried to show currency redeem popup for unsupported currency type: " + productType);
    return;
  }
  const std::string name = ScriptLocalization::Get(Currencies::GetCurrencyLocKey(found->second, true));
  // Header and body get the same arguments, the amount first and the currency's name second, so
  // translated texts must count on that order.
  const std::string header = TextFormat::Format(ScriptLocalization::Get("Script/GemCredit_Header"), {amount, name});
  const std::string body = TextFormat::Format(ScriptLocalization::Get("Script/GemCredit_Body"), {amount, name});
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         header, body, ScriptLocalization::Get("Script/Button_Okay"), true),
                     PopupAdditionMode::ENQUEUE);
}

}  // namespace ashvale
