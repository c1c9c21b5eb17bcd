/*
 * Connects the victory chest code to the running game by filling in callbacks and handing them
 * over once. Install first adds the chest slots to the loot sources, then builds the
 * VictoryChestServices set and moves it into VictoryChestManager, then registers the player-record
 * part and the UI templates. The callbacks that need the game capture a GameRootLink and ask it
 * for the root at call time, so a root that is gone turns them into no-ops or empty answers. Saves
 * are started without waiting for their result.
 */
#include "game/GameVictoryChestHooks.h"

#include <memory>
#include <utility>

#include "app/RegisteredServices.h"
#include "app/IPersistencyService.h"
#include "app/IPurchaseLimitService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/audio/AudioManager.h"
#include "core/QVTaskExtensions.h"
#include "game/GameBoardContext.h"
#include "game/GamePlace.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelDataManager.h"
#include "game/chests/Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem.h"
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"
#include "game/chests/Component_UGUI_ModalVictoryChestRoom.h"
#include "game/chests/VictoryChestManager.h"
#include "game/widgets/LootInfo.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/Component_NGUI_LevelLootWorldButton.h"

namespace ashvale {
namespace {

// Gives the persistency service as a pointer so that its absence can be passed on as null. The
// registration is checked first, and QVServices::GetDB is called only when the service is there.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// Keeps no state of its own: both calls go straight to the static VictoryChestManager, so the
// chest data in the player record is whatever the manager holds at that moment.
class VictoryChestsHook final : public IPlayerDataHook {
 public:
  void OnSave(SaveData_PlayerData& record) override { VictoryChestManager::OnSave(record); }
  void OnLoad(const SaveData_PlayerData& record) override { VictoryChestManager::OnLoad(record); }
};

}  // namespace

void GameVictoryChestHooks::Install(GameRoot& game, platform::Engine& engine) {
  const GameRootLink link = game.Link();
  // The loot information buttons of the chest slots read the room's inventory.
  LootInfo::Sources loot = LootInfo::InstalledSources();
  // The sources start from those already installed and only this one is replaced, so the other
  // loot buttons keep theirs. Slots are numbered from 1 here and from 0 in the manager: slot 1
  // reads Slot(0). A slot without a chest gives k_Empty.
  loot.victoryChestSlot = [](int slot) -> std::string {
    const VictoryChestVO* chest = VictoryChestManager::Slot(slot - 1);
    return chest ? chest->m_chestPrefabName : std::string(VictoryChestVO::k_Empty);
  };
  LootInfo::InstallSources(std::move(loot));
  VictoryChestServices services;
  services.board = [] { return GameBoardContext::CurrentBoard(); };
  services.savePlayerData = [link](SaveSet withRecords) {
    GameRoot* root = link.Get();
    // Before the player file is loaded there is no live record to write over the saved one.
    if (!root || QVSaveLoad::SAVE_DISABLED() || !QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile)) return;
    // The player record is built anew from the live root at the time of the call, then the
    // caller's records join it, so they go out in one save request together.
    SaveSet set;
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(root, Preferences())));
    for (const SaveSet::Entry& entry : withRecords.Entries()) set.Add(entry.first, entry.second);
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  // True means that a camp save was started, not that it has finished. False means that nothing
  // was started: no root, no level, a level that is not a home area, or saving switched off.
  services.saveCampAndPlayerData = [link] {
    GameRoot* root = link.Get();
    Level* level = root ? root->CurrentLevel() : nullptr;
    if (!level || !level->IsAHomeArea() || QVSaveLoad::SAVE_DISABLED()) return false;
    // The camp's own save: the essential files (the player file among them) with the camp.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveCamp(level->GetSaveRecords(), true));
    return true;
  };
  services.inAHomeArea = [link] { return GamePlace(link.Get()).InAHomeArea(); };
  services.inAwayLevel = [link] { return GamePlace(link.Get()).InAwayLevel(); };
  // An empty optional means that the camp or its stats are not there, which keeps that case apart
  // from a camp with 0 healed land.
  services.homeHealedLand = []() -> std::optional<std::int32_t> {
    const LevelData* camp = LevelDataManager::Item(QVSaveLoad::kHomeLevel);
    if (!camp || !camp->HomeStats) return std::nullopt;
    return camp->HomeStats->m_healedLand;
  };
  services.unlockedRewardsYet = [] { return LevelDataManager::UnlockedRewardsYet(); };
  services.w2eManager = [link]() -> W2EManager* {
    GameRoot* root = link.Get();
    return root ? &root->W2E() : nullptr;
  };
  services.purchaseLimits = &RegisteredPurchaseLimitService;
  services.signedInPlayerId = &SignedInPlayerId;
  services.sendRewardChestEvent = &QVAnalyticsHelper::SendRewardChestEvent;
  services.sendPurchaseLimitEvent = &QVAnalyticsHelper::SendPurchaseLimitEvent;
  services.showLevelLootButtonIfHidden = [] { Component_NGUI_LevelLootWorldButton::ShowIfHidden(); };
  // The argument order changes here: the chest code passes the button first, while UiAnalytics
  // takes the screen first. Both are strings, so the compiler would not notice a mix-up.
  services.sendUIEvent = [](const std::string& button, const std::string& screen) {
    UiAnalytics::SendUIEvent(screen, button);
  };
  services.playSound = [](SoundClipId id) { AudioManager::Play(id); };
  // The set is moved away here, so a new service must be assigned above this line to reach the
  // manager.
  VictoryChestManager::InstallServices(std::move(services));

  PlayerDataHooks::Install(PlayerDataPart::VictoryChests, std::make_shared<VictoryChestsHook>());

  // A template is registered only when the engine lacks its name, so running Install again on the
  // same engine does not register it twice.
  if (!engine.HasTemplate(Component_UGUI_ModalVictoryChestRoom::kTemplateName))
    Component_UGUI_ModalVictoryChestRoom::RegisterTemplate(engine);
  if (!engine.HasTemplate(PurchaseConfirmationDefinition::kTemplateName))
    Component_NGUI_ModalVictoryChest_PurchaseConfirmationItem::RegisterTemplate(engine);
  if (!engine.HasTemplate(Component_NGUI_VictoryChestsEntryButton::kTemplateName))
    Component_NGUI_VictoryChestsEntryButton::RegisterTemplate(engine);
}

}  // namespace ashvale
