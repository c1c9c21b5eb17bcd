/*
 * Connects the cloud isle's manager to the running game. GameCloudIsle, made for a game root
 * through the hook set by Install, owns the manager and hands it a table of callbacks, so the
 * manager reaches sheets, saves, wallet, clock, board and analytics through them alone. Data flows
 * back the other way as game actions and experiment updates, which GameCloudIsle subscribes to
 * once the feature is enabled and initialised. Each frame it advances the timer behind the
 * manager's waits and then the manager itself. Reward orbs made between saves are held in a shared
 * pending list until SaveRecord writes them together with the isle's record.
 */
#include "features/cloud_isle/CloudIsleFeature.h"

#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/IAssetBundleService.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "assets/audio/NamedSound.h"
#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/ObjectPlacement.h"
#include "board/ShopBasketRewards.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/SystemEventType.h"
#include "core/TestKillPoint.h"
#include "economy/Currencies.h"
#include "economy/LootTable.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/cloud_isle/CloudIsleBeacon.h"
#include "features/cloud_isle/CloudIsleDialogs.h"
#include "features/cloud_isle/CloudIsleManager.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/PlayedBoard.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GameUIHooks.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/experiments/QVExperimentState.h"
#include "game/experiments/VireqManager.h"
#include "platform/async/PromiseTimer.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The experiment record, read again only when the experiment data was stored anew (its version
// moved on) and its JSON changed; asked several times a frame, it answers the record it keeps. A
// record of the wrong shape is reported once and reads as none.
class ExperimentCache {
 public:
  // The pointer leads into this cache and holds until a later call reads a changed record, so
  // callers use it at once and do not store it. Null means there is no readable record.
  const CloudIsleExperimentData* Get() {
    const std::uint64_t version = QVExperimentState::DataVersion();
    if (m_read && version == m_version) return m_record ? &*m_record : nullptr;
    m_version = version;
    const auto& json = QVExperimentState::Data().CloudIsleExperimentData;
    // A null JSON value stands for absent data, so data that disappears counts as a change and is
    // passed to the reader like any other.
    static const nlohmann::json kNone;
    const nlohmann::json& current = json ? *json : kNone;
    // The version can move on while this record stays the same; comparing the JSON then avoids
    // parsing it again, and m_version has already been updated for the quick test above.
    if (m_read && current == m_json) return m_record ? &*m_record : nullptr;
    // Set before the parse, so a record that throws is remembered as read and is not parsed and
    // reported again on each call.
    m_read = true;
    m_json = current;
    try {
      m_record = ReadCloudIsleExperimentData(current);
    } catch (const std::exception& error) {
      m_record.reset();
      CloudIsleManager::_log().Error("{0}", std::string("The cloud isle's experiment record does not read: ") + error.what());
      ErrorReporting::RecordException(error);
    }
    return m_record ? &*m_record : nullptr;
  }

 private:
  bool m_read = false;
  std::uint64_t m_version = 0;
  nlohmann::json m_json;
  std::optional<CloudIsleExperimentData> m_record;
};

// The reward orbs bubbled since the last save of the record: the lock's Rewarded flag and its orb on
// the camp's board are written in one save set (an orb made this frame joins the board's lists only
// when it starts, so its record is added here).
PendingLevelObjects& PendingOrbs() {
  static PendingLevelObjects s_orbs;
  return s_orbs;
}

void SaveRecord(const SaveData_CloudIsle& record, GameRoot* withPlayerFile) {
  // Returns before the pending orbs are touched, so they stay in the list while saving is
  // disabled.
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet set;
  set.Add(SaveData_CloudIsle::ID, std::make_shared<SaveData_CloudIsle>(record));
  const Game* game = Game::Instance();
  // Without a running game there is no current level, and null is passed instead.
  PendingOrbs().AddLevelFilesTo(set, game ? game->CurrentLevel() : nullptr);
  // The player file joins the same set only when a root is passed, which the paid reset does: the
  // spent gems and the new day are then written together.
  if (withPlayerFile && QVSaveLoad::HasSaveAccessor(QVSaveLoad::kPlayerDataFile))
    set.Add(QVSaveLoad::kPlayerDataFile,
            std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(withPlayerFile, Preferences())));
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

// Rounds towards the earlier day, where integer division rounds towards zero. For -1 the quotient
// is 0 and the remainder -1, giving day -1; for -86400 the remainder is 0 and the quotient -1
// stands.
std::int64_t FloorDay(std::int64_t seconds) {
  std::int64_t day = seconds / 86400;
  if (seconds % 86400 < 0) --day;
  return day;
}

// The root's manager behind the game's view of it, with the timer its slice waits run on.
class GameCloudIsle final : public ICloudIsleManager {
 public:
  // Services() runs while the members are being initialised and copies m_link and m_board, so both
  // must be declared before m_manager. Its lambdas also capture this, which works because the
  // manager's constructor only stores them.
  explicit GameCloudIsle(GameRoot& root)
      : m_link(root.Link()), m_board(root.Context().BoardInPlay()), m_manager(Services()) {}
  ~GameCloudIsle() override {
    // Both listeners are bound to this object and have to go before it does. The experiment
    // listener is removed only while the root still exists, since its event manager is reached
    // through the root.
    if (m_subscribed)
      GameActionHandler::OnAction.RemoveListener(GameActionHandler::ActionDelegate::Bind<&GameCloudIsle::OnAction>(this));
    if (GameRoot* game = m_link.Get(); game && m_experimentToken)
      game->SystemEventManager().Unsubscribe(SystemEventType::VireqUpdated, ExperimentListener());
  }

  void Init() override {
    m_manager.Init();
    Subscribe();
  }
  void Update() override {
    // The timer goes first, so a generation slice that is due resumes before the manager looks at
    // its state. It runs on unscaled time and stands still while there is no engine.
    if (platform::Engine* engine = platform::Engine::Current()) m_timer.Update(engine->clock().unscaledDeltaTime());
    m_manager.Update();
  }
  void ReloadFromSave() override {
    m_manager.ReloadFromSave();
    // Repeated because the feature may have been disabled at Init and enabled by the time of the
    // reload; Subscribe skips whatever is already subscribed.
    Subscribe();
  }
  bool IsFeatureEnabled() const override { return m_manager.IsFeatureEnabled(); }
  std::optional<platform::Vector3> GetBeaconLockPosition() const override { return m_manager.GetBeaconLockPosition(); }
  std::optional<bool> BeaconUnlockedForNotifications() const override {
    // Always holds a value here: a disabled or uninitialised isle answers false, not none.
    return m_manager.IsFeatureEnabledAndInitialized() && m_manager.IsBeaconUnlocked();
  }
  CloudIsleManager& Manager() { return m_manager; }

 private:
  void Subscribe() {
    // While the isle is disabled or has no record nothing is subscribed, and a later Init or
    // ReloadFromSave tries again. The two flags are separate because the experiment listener also
    // needs a live root.
    if (!m_manager.IsFeatureEnabledAndInitialized()) return;
    if (!m_subscribed) {
      GameActionHandler::OnAction.AddListener(GameActionHandler::ActionDelegate::Bind<&GameCloudIsle::OnAction>(this));
      m_subscribed = true;
    }
    GameRoot* game = m_link.Get();
    if (game && !m_experimentToken) {
      game->SystemEventManager().Subscribe(SystemEventType::VireqUpdated, ExperimentListener());
      m_experimentToken = true;
    }
  }

  using Listener = ashvale::SystemEventManager<SystemEventType>::SystemEventListener;
  Listener ExperimentListener() { return Listener::Bind<&GameCloudIsle::OnExperimentsChanged>(this); }
  void OnExperimentsChanged(ashvale::SystemEventManager<SystemEventType>::SystemEvent) { m_manager.UpdateExperiments(); }

  void OnAction(GameActionTypeID id, DrawnObject* target, std::int32_t) {
    std::optional<std::string> name;
    // An action may come without a target, or with one that has no definition; the manager then
    // gets no name and handles only those actions that need none.
    if (target && target->Definition()) name = target->Definition()->PrefabName;
    m_manager.OnGameAction(static_cast<std::int32_t>(id), name);
  }

  CloudIsleServices Services() {
    const GameRootLink link = m_link;
    const PlayedBoard board = m_board;
    CloudIsleServices s;
    s.sheets = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    // Turns a discovery chain into the template names of its members, in chain order. An unknown
    // chain gives none, while empty slots within a known chain are skipped.
    s.chains = [](const std::string& id) -> std::optional<std::vector<std::string>> {
      const auto* found = DiscoveryChain::DiscoveryChains.Find(id);
      if (!found || !*found) return std::nullopt;
      std::vector<std::string> names;
      // Bounded by the chain's own size and by the planned maximum, so the index stays within both
      // limits.
      for (std::int32_t i = 0; i < (*found)->ChainSize && i < DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR; ++i)
        if (const auto& definition = (*found)->Chain[static_cast<std::size_t>(i)]) names.push_back(definition->PrefabName);
      return names;
    };
    s.definitions = [](const std::string& name) -> std::optional<CloudIsleDefinitionInfo> {
      const auto* found = MatchObjectDefinition::Definitions.Find(name);
      if (!found || !*found) return std::nullopt;
      const MatchObjectDefinition& d = **found;
      // Filled by position, so the order must match the members of CloudIsleDefinitionInfo. Eggs
      // and dragons share the first flag.
      return CloudIsleDefinitionInfo{d.IsEgg || d.IsADragon(), d.IsWonder(), d.WidthInTiles, d.HeightInTiles, d.ChainLocID()};
    };
    // The cache is held by shared pointer, so copies of this callback answer from one record and
    // do not each parse their own.
    s.experimentData = [cache = std::make_shared<ExperimentCache>()] { return cache->Get(); };
    s.bundles = []() -> IAssetBundleService* {
      return ServiceLocator::Instance().HasService<IAssetBundleService>() ? &QVServices::GetAssetBundleService()
                                                                          : nullptr;
    };
    s.load = []() -> std::shared_ptr<SaveData_CloudIsle> {
      const auto loaded = QVSaveLoad::TryLoad<SaveData_CloudIsle>(SaveData_CloudIsle::ID);
      // An unreadable file is only logged; the record returned with it goes to OnLoad, which makes
      // a fresh one when it is null.
      if (loaded.unreadable) {
        CloudIsleManager::_log().Error("{0}", "The cloud isle's file does not read; the isle starts afresh");
      }
      return loaded.record;
    };
    s.save = [](const SaveData_CloudIsle& record) { SaveRecord(record, nullptr); };
    // Returns true only after the gems are taken and the save has been handed over. On false
    // nothing has been charged, and the caller has to put its record back.
    s.chargeAndSave = [link](std::int32_t gems, const SaveData_CloudIsle& record) {
      // The wallet is asked again at the charge: the locks took frames to make.
      if (!Currencies::CanAfford(CurrencyID::Premium, gems)) return false;
      const Currencies::ChargeResult charged =
          Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::CLOUD_ISLE_RESET, nullptr, {}, {}, "cloud_isle");
      if (!charged.charged) return false;
      TestKillPoint::Reach(CloudIsleManager::kResetKillPoint);
      // Passing the root brings in the player file, so the wallet after the charge and the record
      // of the new day travel in one save set.
      SaveRecord(record, link.Get());
      platform::EngineLog::Log("CloudIsle: the day was reset for " + std::to_string(gems) + " gems");
      return true;
    };
    s.canAfford = [](std::int32_t gems) { return Currencies::CanAfford(CurrencyID::Premium, gems); };
    s.showNotEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(false); };
    s.canMakePurchase = [] { return GameUIHooks::CanMakePurchase(); };
    s.inCamp = [] { return Game::InHomeCampArea(); };
    s.nowSynced = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    s.nowLocal = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    // The synchronised clock counts local wall time, so its midnights are the device's.
    s.localMidnightInDays = [](std::int32_t days) {
      // With the clock at 100000 and days at 1, the current day is 1 and the result is (1 + 1) *
      // 86400 = 172800, the coming midnight.
      return (FloorDay(QVDate::CurrentUnixTimeInS_Synced()) + days) * 86400;
    };
    // Counts in units of 100 nanoseconds from a steady clock, so changes to the device's time do
    // not disturb the slice measurement; 2500 nanoseconds are 25 ticks.
    s.ticks = [] {
      return static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(
                                           std::chrono::steady_clock::now().time_since_epoch())
                                           .count() /
                                       100);
    };
    // The waits run on this object's timer, so they advance only when Update is called and not by
    // themselves.
    s.delay = [this](double seconds, std::function<void()> step) {
      m_timer.WaitFor(seconds).Then([step = std::move(step)] { step(); });
    };
    s.campScore = [] { return Game::CampScore(); };
    s.liveCount = [board](const std::string& name) {
      const auto* found = MatchObjectDefinition::Definitions.Find(name);
      // An unknown name counts as none on the board, so an item without a definition is not
      // mistaken for one the player owns.
      if (!found || !*found) return 0;
      return board.Registries().GetObjectCountOfType(*found);
    };
    s.mergesToObtain = [board](const std::string& name) {
      return DrawnObject::GetNumMergesRequiredToObtain(board.Context(), name, 1,
                                                       DrawnObject::MergeCountStep::First, nullptr,
                                                       DrawnObject::IncludeDead::No);
    };
    s.hasDiscoveredChain = [](const std::string& id) { return DiscoveryChain::HasDiscoveredChain(id); };
    // A missing table and a roll without a result both give none, and the manager then adds no
    // reward for that roll.
    s.rollLoot = [](const std::string& tableName) -> std::optional<std::string> {
      const std::shared_ptr<LootTable> table = ObjectPlacement::TryGetLoot(tableName);
      if (!table) return std::nullopt;
      const auto rolled = table->DropWeightedPrefabWithQuantities();
      if (!rolled) return std::nullopt;
      return rolled->first;
    };
    s.playerId = [link] {
      GameRoot* game = link.Get();
      ashvale::VireqManager* vireq = game ? game->VireqManager() : nullptr;
      // Without a root, an experiment manager or an id the answer is an empty string, which the
      // manager puts into its lock ids as it is.
      return vireq && vireq->BXID() ? *vireq->BXID() : std::string();
    };
    s.funnel = [](const CloudIsleFunnelEvent& event) {
      QVAnalyticsHelper::SendCloudIsleFunnelEvent(event.Type, event.TargetItem, event.MatchedItem, event.Rewards,
                                                  event.LockName, event.BucketName, event.Timer, event.Amount,
                                                  event.LastLock, event.InstanceId);
    };
    s.uiEvent = [](const std::string& name) { QVAnalyticsHelper::SendUIEvent_Revised(name); };
    s.rewardOrb = [this, board](const SaveData_CloudIsleLock& lock, const std::string& label, bool playCelebration) {
      const auto objects = ShopBasketRewards::GetRewardsList(board.Site(), lock);
      // Missing rewards and a failed orb end in the same error below, so the code after it can
      // rely on a live orb.
      DrawnObject* orb = objects ? Level::CreateLevelLootOrb(*objects, label, LootOrbSourceID::CloudIsle) : nullptr;
      if (!orb) {
        CloudIsleManager::_log().Error("{0}", "cloud isle rewards of " + lock.LockItem.value_or("") + " made no orb");
        return;
      }
      orb->CustomLootBundle().IsLevelReward = false;
      Level::AttachRewardOrbParticles(*orb);
      // The orb starts at the beacon when the beacon is on the board; otherwise it keeps the
      // position it was created with.
      if (const DrawnObject* beacon = m_manager.GetBeaconDrawnObject()) orb->SetRootPosition(beacon->Root().transform().position());
      // Has to happen before the manager's next save, which follows the Rewarded flag: that save
      // then carries both the flag and the orb.
      PendingOrbs().Add(*orb);
      if (playCelebration) NamedSound::Play("SFX_ShortCelebration_1");
      CameraManager::SetFollowTarget(orb, true, false);
      // The orb can be gone by the time the delayed step runs, so a handle is captured and asked
      // again, not the raw pointer.
      const platform::Handle<DrawnObject> handle(orb);
      GlobalsSceneUtils::WaitThenDo(1.0f, [handle] {
        DrawnObject* dropped = handle.Get();
        if (!dropped) return;
        // An orb that has loot but no instance loot is left where it is; the others are moved to a
        // free cell.
        if (dropped->CustomLootBundle().HasLoot() && !dropped->CustomLootBundle().HasInstanceLoot()) return;
        ObjectPlacement::SwoopDropToFreeMetaCell(*dropped);
      }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
      platform::EngineLog::Log("CloudIsle: rewards of " + lock.LockItem.value_or("") + " bubbled in an orb");
    };
    s.playSound = [](const std::string& sound) { NamedSound::Play(sound); };
    s.locksGenerated = [link] {
      if (GameRoot* game = link.Get()) game->SystemEventManager().RaiseEvent(SystemEventType::CloudIsleLocksGenerated);
    };
    s.consumeTurnedIn = [this] {
      if (CloudIsleBeacon* beacon = m_manager.Beacon()) beacon->ConsumeTurnedIn();
    };
    s.showSurfacing = [] {
      PopupManager::Show(std::make_shared<Component_UGUI_ModalCloudIsle_Surfacing::ModalDefinition>(),
                         PopupAdditionMode::STACK);
    };
    s.registerProvider = [](IBeaconDataProvider& provider) -> std::function<void()> {
      BeaconMissionManager::DataProvider().AddProvider(provider);
      // The returned function keeps a reference to the provider, so it must be called while the
      // provider exists. CloudIsleManager does so in its destructor body, before its members are
      // destroyed.
      return [&provider] { BeaconMissionManager::DataProvider().RemoveProvider(provider); };
    };
    return s;
  }

  GameRootLink m_link;
  // The board whose objects the isle counts and where its rewards are made.
  PlayedBoard m_board;
  // Declared before the manager so that it is destroyed after it: the manager's delay callback
  // uses this timer.
  platform::PromiseTimer m_timer;
  CloudIsleManager m_manager;
  bool m_subscribed = false;
  bool m_experimentToken = false;
};

}  // namespace

CloudIsleManager* CloudIsleFeature::Of(GameRoot* root) {
  // The cast is unchecked. It holds as long as the root's cloud isle was made by the hook that
  // Install sets; a different ICloudIsleManager in that place would make it invalid.
  auto* game = root ? static_cast<GameCloudIsle*>(root->CloudIsle()) : nullptr;
  return game ? &game->Manager() : nullptr;
}

void CloudIsleFeature::RegisterTemplates(platform::Engine& engine, PlayedBoard board) {
  // The getter looks up the current game on each call, so the beacon and the dialogs follow a
  // replaced root and get null when there is none.
  CloudIsleBeacon::InstallGameManager([] { return Of(Game::Instance()); });
  RegisterCloudIsleBeaconTemplates(engine);
  RegisterCloudIsleDialogTemplates(engine, std::move(board));
}

void CloudIsleFeature::Install(GameContext& context) {
  // Only stores the maker; the manager and its services come into being when a root calls it, and
  // belong to that root.
  context.Features().cloudIsle.create = [](GameRoot& root) -> std::unique_ptr<ICloudIsleManager> {
    return std::make_unique<GameCloudIsle>(root);
  };
}

}  // namespace ashvale
