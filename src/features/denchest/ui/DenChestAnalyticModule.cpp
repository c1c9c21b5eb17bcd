/*
 * Listens on the game's system event bus and forwards each den chest event to the analytics
 * helpers. One table pairs event types with static handlers, and both init and dispose walk it, so
 * what is subscribed is also what is removed. Each handler unpacks its event's payload by exact
 * type. Some drop the event when the payload is missing, others send it with a default. The
 * receive step also resets the stored eligibility flag.
 */
#include "features/denchest/ui/DenChestAnalyticModule.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/AVConsts.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/QVDenUtils.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SystemEventsDataModels.h"
#include "economy/EconTypes.h"
#include "game/Game.h"
#include "game/GameBoardAnalytics.h"
#include "game/Level.h"
#include "game/shop/AnalyticsItems.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

using Funnel = QVDenAnalyticsHelper::DenChestFunnelEventType;
using Bus = DenChestAnalyticModule::Bus;

// The bus belongs to the game, so without a game there is none, and init and dispose then do
// nothing.
Bus* EventBus() {
  Game* game = Game::Instance();
  return game ? &game->SystemEventManager() : nullptr;
}

// A new event needs a row here and nothing else to be both subscribed and unsubscribed.
constexpr std::pair<SystemEventType, void (*)(Bus::SystemEvent)> kHandlers[] = {
    {SystemEventType::DenChestOnOpenPremiumChest, &DenChestAnalyticModule::OnOpenPremiumChest},
    {SystemEventType::DenChestOnBecomeEligible, &DenChestAnalyticModule::OnBecomeEligible},
    {SystemEventType::DenChestOnChestProgress, &DenChestAnalyticModule::OnChestProgress},
    {SystemEventType::DenChestOnReceiveNewChestEvent, &DenChestAnalyticModule::OnReceiveNewChestEvent},
    {SystemEventType::DenChestOnClaimChest, &DenChestAnalyticModule::OnClaimChest},
};

}  // namespace

void DenChestAnalyticModule::OnInit() {
  Bus* bus = EventBus();
  if (!bus) return;
  for (const auto& [type, handler] : kHandlers) {
    // The listener is rebuilt from the same function each time, and removing it first keeps a
    // repeated init from reporting events twice.
    bus->Unsubscribe(type, Bus::SystemEventListener::FromFunction(handler));
    bus->Subscribe(type, Bus::SystemEventListener::FromFunction(handler));
  }
}

void DenChestAnalyticModule::OnDispose() {
  Bus* bus = EventBus();
  if (!bus) return;
  for (const auto& [type, handler] : kHandlers) bus->Unsubscribe(type, Bus::SystemEventListener::FromFunction(handler));
}

void DenChestAnalyticModule::OnOpenPremiumChest(Bus::SystemEvent event) {
  // The payload is the chest's handle with the amount spent. The sender must post exactly this
  // pair type, or the spend is not reported.
  const auto* data = event.Data.As<std::pair<platform::Handle<DrawnObject>, std::int32_t>>();
  if (!data) return;
  // The chest may already be gone when the event is handled. The spend is still sent, with no item
  // and a GUID of 0, so the amount is not lost.
  const DrawnObject* chest = data->first.Get();
  const MatchObjectDefinition* definition = chest ? chest->Definition() : nullptr;
  const std::optional<AnalyticsItemDefinition> item = AnalyticsItems::Of(definition);
  const Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  // Outside a level the location is reported as "World_Map".
  QVAnalyticsHelper::SendEconSpendEvent(CurrencyID::Premium, static_cast<std::int32_t>(EnumEconSpendType::DC_REWARD),
                                        level ? level->ID() : std::string("World_Map"), item ? &*item : nullptr,
                                        chest ? static_cast<std::int64_t>(chest->GUID()) : 0, data->second);
}

void DenChestAnalyticModule::OnBecomeEligible(Bus::SystemEvent) {
  // This step reads no payload: it reports level 1, no points and no dragon.
  QVDenAnalyticsHelper::SendDenChestFunnelEvent(Funnel::Eligible, false, 1, std::nullopt, true, nullptr);
}

void DenChestAnalyticModule::OnChestProgress(Bus::SystemEvent event) {
  const auto* data = event.Data.As<SystemEventsDataModels::DenChestOnChestProgressData>();
  if (!data) return;
  std::optional<QVDenAnalyticsHelper::FunnelDragon> dragon;
  // The dragon is described when its object is still alive and has a definition; otherwise the
  // progress goes out without one. The optional lives to the end of the method, so the pointer
  // passed below stays valid during the call.
  if (const DrawnObject* object = data->DrawnObject.Get())
    if (const MatchObjectDefinition* definition = object->Definition())
      dragon = QVDenAnalyticsHelper::FunnelDragon{GameBoardAnalytics::ItemOf(*definition),
                                                  static_cast<std::int64_t>(object->GUID()),
                                                  GameBoardAnalytics::SourceOf(object->Source())};
  QVDenAnalyticsHelper::SendDenChestFunnelEvent(Funnel::Progress, data->ChatNotified,
                                                QVDenUtils::GetCurrentDenChestLevel(), data->Points, true,
                                                dragon ? &*dragon : nullptr);
}

void DenChestAnalyticModule::OnReceiveNewChestEvent(Bus::SystemEvent event) {
  const auto* active = event.Data.As<bool>();
  // A new chest event starts with eligibility not yet passed, so the stored flag is cleared here.
  // The store is checked first because the service may not be registered, and the funnel event is
  // sent either way.
  if (ServiceLocator::Instance().HasService<IPersistencyService>())
    QVServices::GetDB().SetBool(AVConsts::DenChestEventKeys::DEN_CHEST_PASSED_ELIGIBILITY, false,
                                PreferenceFlush::Later);
  // A missing payload counts as not active.
  QVDenAnalyticsHelper::SendDenChestFunnelEvent(Funnel::Receive, false, 0, std::nullopt, active && *active, nullptr);
}

void DenChestAnalyticModule::OnClaimChest(Bus::SystemEvent event) {
  const auto* level = event.Data.As<std::int32_t>();
  // Unlike the progress step, a claim without a payload is still reported, with level 0.
  QVDenAnalyticsHelper::SendDenChestFunnelEvent(Funnel::Claim, false, level ? *level : 0, std::nullopt, true, nullptr);
}

}  // namespace ashvale
