/*
 * Turns button presses on the level screen into analytics events and shop openings. The egg bank
 * and gacha go through the level's UI handler, while the land offer puts its popup up directly and
 * so needs no handler. The booster presses all end in one logged error.
 */
#include "game/Component_UIButtonEventHandler.h"

#include <memory>

#include "board/BoardRegistries.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

void BoostersDeprecated() {
  platform::EngineLog::LogError("Competition events are deprecated!");
}

}  // namespace

void Component_UIButtonEventHandler::EggBankButton_Pressed() {
  UiAnalytics::SendUIEvent("InGame", "EggBank");
  // The event is sent before the handler is looked up, so a press with no handler present is still
  // reported but opens nothing.
  if (InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance()) handler->ShowEggBank();
}

void Component_UIButtonEventHandler::GachaButton_Pressed() {
  UiAnalytics::SendUIEvent("", "Gacha");
  platform::EngineLog::Log("Gacha button pressed");
  QVAnalyticsHelper::SendStoreFunnelEvent("gacha", "storeOpen", nullptr, -1, "event");
  if (InLevel_UIEventHandler* handler = InLevel_UIEventHandler::Instance()) handler->OpenGacha();
}

void Component_UIButtonEventHandler::Land2TimedOffer_Pressed() {
  QVAnalyticsHelper::SendStoreFunnelEvent("premium_land_2c", "premium_land_2c", nullptr, -1, "event");
  // The comparison is strict: a total dragon power of 4 gives false, 5 gives true.
  const bool complete = Board.Registries().TotalDragonPower > k_premiumLand2DragonPower;
  PopupManager::Show(std::make_shared<PremiumLandPopupDefinition>(complete, k_premiumLand2Id),
                     PopupAdditionMode::STACK);
}

void Component_UIButtonEventHandler::BoosterShovel_Pressed() {
  BoostersDeprecated();
}
void Component_UIButtonEventHandler::BoosterBomb_Pressed() {
  BoostersDeprecated();
}
void Component_UIButtonEventHandler::BoosterSwapper_Pressed() {
  BoostersDeprecated();
}

}  // namespace ashvale
