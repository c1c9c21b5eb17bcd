/*
 * Listens on the system event queue for arcane power and chest events and hands them to
 * QVAnalyticsHelper. OnInit picks a queue and keeps it in m_subscribedBus, OnDispose takes the
 * same four listeners off again, and in between the queue calls one handler per event type. The
 * handlers unbox the event's data, add what the event lacks from the power system or the save, and
 * send; the two chest handlers share SendChestEvent. A handler whose data has another type sends
 * nothing.
 */
#include "features/arcadia/ArcadiaAnalyticsModule.h"

#include <cstdint>
#include <string>
#include <utility>

#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/QuorHandler.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "game/Game.h"
#include "game/GameBoardAnalytics.h"
#include "net/Logger.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// The queue of the game context in use, else the process one.
std::function<ArcadiaAnalyticsModule::Bus*()>& InstalledBus() {
  return ContextSlot<ArcadiaAnalyticsModule::Services>::Current().eventBus;
}

// An installed source wins even when it returns null; the game's queue is used only when no source
// is set. Null without a game, which OnInit takes as nothing to listen on.
ArcadiaAnalyticsModule::Bus* EventBus() {
  if (InstalledBus()) return InstalledBus()();
  Game* game = Game::Instance();
  return game ? &game->SystemEventManager() : nullptr;
}

using Listener = ArcadiaAnalyticsModule::Bus::SystemEventListener;

// The level that goes with the chest events; 0 when there is no save manager, so the event can
// still be sent.
std::int32_t SavedLevel() {
  const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  return save ? save->CurrentArcaneLevel() : 0;
}

// A template because the claimed and the opened data are separate types that share the fields
// definition and itemSource. A null definition gives an empty chest id and a null source a default
// ItemSource; neither stops the event. dropped is null for a claimed chest.
template <class Data>
void SendChestEvent(const char* type, const Data& chest, const std::vector<std::string>* dropped) {
  const std::string chestId = chest.definition ? std::string(chest.definition->PrefabName) : std::string();
  const ItemSource source = chest.itemSource ? *chest.itemSource : ItemSource();
  QVAnalyticsHelper::SendArcadiaChestEvent(type, chestId, SavedLevel(), GameBoardAnalytics::SourceOf(source), dropped);
}

}  // namespace

Logger& ArcadiaAnalyticsModule::Log() {
  static Logger& logger = Logger::Factory::Create<ArcadiaAnalyticsModule>();
  return logger;
}

void ArcadiaAnalyticsModule::OnInit() {
  m_subscribedBus = EventBus();
  if (!m_subscribedBus) return;
  m_subscribedBus->Subscribe(SystemEventType::OnArcanePowerEarned,
                             Listener::Bind<&ArcadiaAnalyticsModule::OnArcanePowerEarned>(this));
  m_subscribedBus->Subscribe(SystemEventType::OnArcaneLevelUp, Listener::Bind<&ArcadiaAnalyticsModule::OnArcaneLevelUp>(this));
  m_subscribedBus->Subscribe(SystemEventType::OnArcaneChestClaimed,
                             Listener::Bind<&ArcadiaAnalyticsModule::OnArcaneChestClaimed>(this));
  m_subscribedBus->Subscribe(SystemEventType::OnArcaneChestOpened,
                             Listener::Bind<&ArcadiaAnalyticsModule::OnArcaneChestOpened>(this));
}

// Unsubscribes only while the queue in use is still the one subscribed to. The stored pointer is
// compared before it is followed, so a queue that has been replaced or has gone with its game is
// not touched.
void ArcadiaAnalyticsModule::OnDispose() {
  if (m_subscribedBus && EventBus() == m_subscribedBus) {
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcanePowerEarned,
                                 Listener::Bind<&ArcadiaAnalyticsModule::OnArcanePowerEarned>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcaneLevelUp,
                                 Listener::Bind<&ArcadiaAnalyticsModule::OnArcaneLevelUp>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcaneChestClaimed,
                                 Listener::Bind<&ArcadiaAnalyticsModule::OnArcaneChestClaimed>(this));
    m_subscribedBus->Unsubscribe(SystemEventType::OnArcaneChestOpened,
                                 Listener::Bind<&ArcadiaAnalyticsModule::OnArcaneChestOpened>(this));
  }
  m_subscribedBus = nullptr;
}

// Only the amount earned comes from the event. Level, total and points required are read from the
// power system at delivery, so they show its state then and not at the moment of earning.
void ArcadiaAnalyticsModule::OnArcanePowerEarned(Bus::SystemEvent event) {
  const auto* earned = event.Data.As<SystemEventsDataModels::OnArcanePowerEarnedData>();
  if (!earned) return;
  const ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
  if (!power) return;
  QVAnalyticsHelper::SendArcadiaProgressEvent(power->GetCurrentLevel(), power->CurrentArcanePower(),
                                              earned->actualAmountEarned, power->ArcanePointRequiredToLevelUp());
}

void ArcadiaAnalyticsModule::OnArcaneLevelUp(Bus::SystemEvent event) {
  const auto* level = event.Data.As<std::int32_t>();
  if (!level) return;
  const ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
  // Delivered after the earning: a batch whose last level is the top sends none.
  if (!power || power->IsMaxLevel()) return;
  QVAnalyticsHelper::SendArcadiaLevelUpEvent(*level);
}

void ArcadiaAnalyticsModule::OnArcaneChestClaimed(Bus::SystemEvent event) {
  const auto* claimed = event.Data.As<SystemEventsDataModels::OnArcaneChestClaimedData>();
  if (!claimed) {
    Log().Error("Invalid data type for system event of type: OnArcaneChestClaimed");
    return;
  }
  SendChestEvent("receive", *claimed, nullptr);
}

void ArcadiaAnalyticsModule::OnArcaneChestOpened(Bus::SystemEvent event) {
  const auto* opened = event.Data.As<SystemEventsDataModels::OnArcaneChestOpenedData>();
  if (!opened) {
    Log().Error("Invalid data type for system event of type: OnArcaneChestOpened");
    return;
  }
  // The loot ids are passed as a pointer into the event's boxed data, so it must not be kept
  // beyond this call.
  SendChestEvent("open", *opened, &opened->droppedLootIds);
}

}  // namespace ashvale
