/*
 * Connects the realm to the rest of the game by registering its systems and templates and by
 * filling the callbacks through which events, the season, beacons, saves and board code reach it.
 * Install() does the process-wide part and Install(GameContext&) the part that depends on one
 * context and its board. Callbacks that need a system look it up at each call and have an answer
 * ready for when it is absent, so they can be installed before the systems exist. Event and season
 * rewards both travel through ArcadiaUtils::SendObjectToArcadiaMap and are counted by the
 * call-to-action system.
 */
#include "features/arcadia/ArcadiaFeature.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/Component_ArcaneFogArea.h"
#include "core/AnalyticModule.h"
#include "core/GameSystem.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "features/arcadia/ArcadiaAnalyticsModule.h"
#include "features/arcadia/ArcadiaArcaneOrbEffects.h"
#include "features/arcadia/ArcadiaArcanePackSystem.h"
#include "features/arcadia/ArcadiaAutoSaveSystem.h"
#include "features/arcadia/ArcadiaBeaconDataProvider.h"
#include "features/arcadia/ArcadiaBundleManager.h"
#include "features/arcadia/ArcadiaCallToActionSystem.h"
#include "features/arcadia/ArcadiaConfigManager.h"
#include "features/arcadia/ArcadiaControlledRngSystem.h"
#include "features/arcadia/ArcadiaFeatureBeacon.h"
#include "features/arcadia/ArcadiaGrindingEventRewardsManager.h"
#include "features/arcadia/ArcadiaLevelLoadVerifySystem.h"
#include "features/arcadia/ArcadiaOddsDisclosurePopup.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaSeasonRewardsManager.h"
#include "features/arcadia/ArcadiaShopABTestSystem.h"
#include "features/arcadia/ArcadiaShopButton.h"
#include "features/arcadia/ArcadiaShopModalDefinition.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "features/arcadia/ArcadiaTutorialManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "features/arcadia/ArcanePowerSystem.h"
#include "features/arcadia/ArcaneChestShopItem.h"
#include "features/arcadia/Component_ArcadiaCTAHUDTooltip.h"
#include "features/arcadia/Component_Arcadia_HUD_Manager.h"
#include "features/arcadia/ModalArcadiaFogUnlocked.h"
#include "features/arcadia/Modal_ArcadiaLevelInfo.h"
#include "features/arcadia/Modal_ArcadiaRelicFogLocked.h"
#include "features/arcadia/Modal_ArcadiaEntry.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

void ArcadiaFeature::Install() {
  // The systems are registered under GameSystem, while the analytics module goes under
  // AnalyticModule; a new class has to be added under the base type it is to be found by.
  ReflectionUtils::Register<ArcadiaSaveDataManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaConfigManager, GameSystem>();
  ReflectionUtils::Register<ArcanePowerSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaBundleManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaLevelLoadVerifySystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaAutoSaveSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaArcanePackSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaControlledRngSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaShopUnlockSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaShopABTestSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaCallToActionSystem, GameSystem>();
  ReflectionUtils::Register<ArcadiaGrindingEventRewardsManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaSeasonRewardsManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaTutorialManager, GameSystem>();
  ReflectionUtils::Register<ArcadiaAnalyticsModule, AnalyticModule>();

  // The realm's questions learn of its bundles from the bundle manager and of grinding event
  // rewards from their manager.
  ArcadiaUtils::Services utils;
  utils.bundlesReady = [] {
    const ArcadiaBundleManager* bundles = QuorHandler::GetSystem<ArcadiaBundleManager>();
    return bundles && bundles->AreBundlesReady();
  };
  utils.currentEventStart = []() -> std::optional<std::int64_t> {
    // nullopt means there is no current event, which keeps that case distinct from an event whose
    // start is 0 seconds.
    const auto event = ArcadiaGrindingEventRewardsManager::GetServices().currentEvent();
    return event ? std::optional<std::int64_t>(event->startSeconds) : std::nullopt;
  };
  utils.lastGrindingEventStart = [] { return ArcadiaGrindingEventRewardsManager::GetServices().lastGrindingEventStart(); };
  utils.grindingRewardAt = [](std::int32_t tierIndex, std::int32_t beaconLevel) {
    const auto* rewards = QuorHandler::GetSystem<ArcadiaGrindingEventRewardsManager>();
    // Scratch output: only whether a reward exists for this tier and beacon level is wanted, and
    // the data is dropped.
    GrindingEventRewardData reward;
    return rewards && rewards->TryGetArcadiaGrindingEventRewardByIndex(tierIndex, beaconLevel, reward);
  };
  utils.hasGrindingRewardForIndex = [](std::int32_t tierIndex) {
    const auto* rewards = QuorHandler::GetSystem<ArcadiaGrindingEventRewardsManager>();
    return rewards && rewards->HasArcadiaRewardForIndex(tierIndex);
  };
  // The set is moved in whole once its members are filled; utils must not be used after this.
  ArcadiaUtils::InstallServices(std::move(utils));

  // The live events route a grinding event's rewards of a player of the realm into it.
  QVEventArcadiaRewards::Hooks events;
  events.sendTierToRealm = [](std::int32_t tierIndex, std::int32_t beaconLevel) {
    return ArcadiaUtils::ShouldSendGrindingEventRewardsToArcadia(tierIndex, beaconLevel);
  };
  events.sendEventOverToRealm = [](std::int32_t tierIndex, const SaveData_Event* record) {
    return ArcadiaUtils::ShouldSendGrindingEventRewardsToArcadiaOnEventOver(tierIndex, record);
  };
  events.hasRealmRewardForIndex = [](std::int32_t tierIndex) {
    const auto* rewards = QuorHandler::GetSystem<ArcadiaGrindingEventRewardsManager>();
    return rewards && rewards->HasArcadiaRewardForIndex(tierIndex);
  };
  events.tierOverride = [](std::int32_t tierIndex,
                           std::int32_t beaconLevel) -> std::optional<QVEventArcadiaRewards::TierOverride> {
    const auto* rewards = QuorHandler::GetSystem<ArcadiaGrindingEventRewardsManager>();
    GrindingEventRewardData reward;
    std::optional<ArcadiaGrindingEventRewardsManager::RewardList> list;
    // Both lookups must succeed and the list must hold a value. A reward id without its per-level
    // list would be half an override, so the answer is then nullopt.
    if (!rewards || !rewards->TryGetArcadiaGrindingEventRewardByIndex(tierIndex, beaconLevel, reward) ||
        !rewards->TryGetArcadiaGrindingEventRewardListByIndex(tierIndex, list) || !list)
      return std::nullopt;
    QVEventArcadiaRewards::TierOverride replaced;
    replaced.rewardId = reward.RewardObjectId;
    // Each level's ids are copied into a new container, so the override does not depend on the
    // manager's list. Three levels give three entries in the same order.
    for (const auto& level : *list)
      replaced.rewardIdPerLevel.emplace_back(level.begin(), level.end());
    return replaced;
  };
  events.sendObject = [](const std::string& templateName, const std::string& eventId,
                         std::vector<SaveData_DrawnObject>& heldForSave) {
    // Find gives a pointer to the stored entry, and that entry can itself be empty, so both are
    // checked before the dereference below.
    const auto* definition = MatchObjectDefinition::Definitions.Find(templateName);
    if (!definition || !*definition) {
      platform::EngineLog::LogError("Arcadia: the event reward " + templateName + " is not a known object");
      return false;
    }
    // heldForSave is the caller's list and is lent by pointer for this call; the season hook
    // further down leaves that argument out.
    return ArcadiaUtils::SendObjectToArcadiaMap(*definition, ItemSource::FromLiveEvent(eventId),
                                                LootOrbSourceID::EventReward, "Script/Event_OrbRewardsLabel", nullptr,
                                                &heldForSave);
  };
  // Event rewards are counted here from the amount the event code gives, not object by object in
  // sendObject.
  events.rewardsSent = [](std::int32_t amount) { ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(amount); };
  QVEventArcadiaRewards::InstallHooks(std::move(events));

  // The season asks the realm for its quests' replacement rewards.
  RoyalPassEvents::Get().rewardLevels.replacement = [](std::int32_t questId, std::int32_t level,
                                                       bool gold) -> std::optional<SeasonQuestRewardData> {
    const auto* rewards = QuorHandler::GetSystem<ArcadiaSeasonRewardsManager>();
    SeasonQuestRewardData reward;
    // The reward is meaningful only after a true result, so a failed lookup returns nullopt rather
    // than default-built data.
    if (!rewards || !rewards->TryGetArcadiaSeasonReward(questId, level, gold, reward)) return std::nullopt;
    return reward;
  };

  // The mission manager receives a raw pointer, so the provider has to stay alive while it is in
  // use. The next line marks the same instance dirty, so an experiment update reaches the provider
  // registered here.
  BeaconMissionManager::SetArcadiaDataProvider(&ArcadiaBeaconDataProvider::Instance());
  ArcadiaConfigManager::SetRealmDataUpdated([] { ArcadiaBeaconDataProvider::Instance().MarkDirty(); });

  // The level saves carry the record while the player is in the realm.
  QVSaveLoad::SetArcadiaRecordGetter([]() -> QVSaveLoad::Record {
    const ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
    // The level is checked at each call, not at install: outside the realm the getter gives
    // nullptr, so a camp save gets no record from it.
    if (!save || !ArcadiaUtils::IsInArcadiaLevel()) return nullptr;
    return save->RecordForSave();
  });
}

void ArcadiaFeature::RegisterTemplates(platform::Engine& engine) {
  RegisterArcadiaBeaconTemplate(engine);
  RegisterArcadiaEntryTemplate(engine);
  RegisterArcadiaOddsDisclosureTemplates(engine);
  RegisterArcadiaShopTemplates(engine);
  RegisterArcadiaShopButtonTemplate(engine);
  RegisterArcadiaCTAHUDTooltipTemplate(engine);
  RegisterArcadiaHUDTemplate(engine);
  RegisterArcadiaFogUnlockedTemplates(engine);
  RegisterArcadiaRelicFogLockedTemplate(engine);
  RegisterArcadiaLevelInfoTemplate(engine);
  ArcadiaArcaneOrbEffects::RegisterTemplates(engine);
}

void ArcadiaFeature::Install(GameContext& context) {
  // The realm's systems and questions read the board the context plays.
  const PlayedBoard& board = context.BoardInPlay();
  // Each class is told of the board separately, so another realm system that reads it through
  // UseBoard needs its own line in this list.
  ArcadiaUtils::UseBoard(board);
  ArcanePowerSystem::UseBoard(board);
  ArcadiaControlledRngSystem::UseBoard(board);
  ArcadiaShopUnlockSystem::UseBoard(board);
  ArcadiaTutorialManager::UseBoard(board);
  // A reference, so the assignments below fill the context's own hooks; a copy would lose them.
  ArcadiaHooks& hooks = context.Features().arcadia;
  hooks.arcanePowerAtMax = [] {
    const ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>();
    // Without the system the answer is true: nothing could take the power, so it counts as full.
    return !power || power->IsMaxLevel();
  };
  hooks.earnArcanePower = [](std::int32_t amount, DrawnObject& orb) {
    if (ArcanePowerSystem* power = QuorHandler::GetSystem<ArcanePowerSystem>()) power->EarnArcanePower(amount, &orb);
  };
  hooks.openArcanePack = [](DrawnObject& chest) {
    ArcadiaArcanePackSystem* packs = QuorHandler::GetSystem<ArcadiaArcanePackSystem>();
    if (!packs) return false;
    // A chest the contents cannot open stays as it was; the refusal is logged.
    (void)packs->OpenArcanePack(chest);
    // True says that the realm handled the chest, even when it refused to open it; false is
    // returned only without the pack system.
    return true;
  };
  hooks.openGemShop = [](bool fromCannotAfford) {
    // When the player comes from something they could not afford, the shop replaces the current
    // dialog; otherwise it is stacked on top.
    PopupManager::Show(ArcadiaShopModalDefinition::GetDefinitionForArcadiaShop(ShopV2_Tab_Behavior::Gems, fromCannotAfford),
                       fromCannotAfford ? PopupAdditionMode::REPLACE : PopupAdditionMode::STACK);
  };
  hooks.sendSeasonReward = [](const std::string& name, std::int32_t amount, const std::string& seasonId) {
    const auto* definition = MatchObjectDefinition::Definitions.Find(name);
    if (!definition || !*definition) {
      platform::EngineLog::LogError("Arcadia: the season reward " + name + " is not a known object");
      return false;
    }
    std::int32_t sent = 0;
    // Each unit is sent on its own and only successes count: with amount 3 and one failure, sent
    // is 2, the call-to-action system is told 2 and the hook returns true. An amount of 0 or less
    // skips the loop and returns false.
    for (std::int32_t n = 0; n < amount; ++n)
      if (ArcadiaUtils::SendObjectToArcadiaMap(*definition, ItemSource::FromRoyalPass(seasonId), LootOrbSourceID::RoyalPass,
                                               "Script/Season_RewardsLabel"))
        ++sent;
    if (sent > 0) ArcadiaCallToActionSystem::OnArcadiaRewardClaimed(sent);
    platform::EngineLog::Log("Arcadia: season reward " + name + " x" + std::to_string(sent) + " sent to the realm");
    return sent > 0;
  };
  hooks.playArcaneOrbEffects = [](DrawnObject& orb, bool trailToBar) { ArcadiaArcaneOrbEffects::Play(orb, trailToBar); };
  hooks.openArcaneFogUnlockedDialog = [](std::int32_t levelCount, std::function<void()> onFinished) {
    PopupManager::Show(std::make_shared<ModalArcaneFogUnlockedDefinition>(levelCount, std::move(onFinished)),
                       PopupAdditionMode::STACK);
  };
  hooks.openRelicFogUnlockedDialog = [](std::string_view name, std::string_view prefab, std::function<void()> onFinished) {
    // The views are copied into strings because the dialog outlives this call, while the text
    // behind a string_view may not.
    PopupManager::Show(std::make_shared<ModalRelicFogUnlockedDefinition>(std::string(name), std::string(prefab),
                                                                         std::move(onFinished)),
                       PopupAdditionMode::STACK);
  };
  hooks.openRelicFogLockedDialog = [](const MatchObjectDefinition& relic) {
    PopupManager::Show(Modal_ArcadiaRelicFogLocked::GetArcadiaRelicFogLockedModalDefinition(relic), PopupAdditionMode::STACK);
  };
  hooks.arcaneFogIsUnlockable = [](BaseFogArea& area) {
    // The cast gives null for an area that is not a Component_ArcaneFogArea, and that null is what
    // the tutorial then receives.
    if (ArcadiaTutorialManager* tutorial = QuorHandler::GetSystem<ArcadiaTutorialManager>())
      tutorial->OnArcaneFogIsUnlockable(dynamic_cast<Component_ArcaneFogArea*>(&area));
  };
  hooks.admitsPlayer = [] { return ArcadiaLevelLoadVerifySystem::AdmitsPlayer(); };
  hooks.reloadFromSave = [] {
    if (ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>()) save->ReloadFromSave();
  };
}

}  // namespace ashvale
