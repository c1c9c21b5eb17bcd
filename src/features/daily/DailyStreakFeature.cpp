/*
 * Joins the streak's rules in DailyStreakManager to the running game. Install gives the game a
 * factory; the GameDailyStreak it makes owns the manager and hands it two bundles of callbacks,
 * one for data and saving, one for dialogs, gems and sounds. When a day is collected, the manager
 * calls back into SpawnDailyReward, which notes the new orb, and the manager's next save writes
 * orb and player data together. Callbacks that can run late hold a GameRootLink or an object
 * handle and look their target up again, because root, level or orb may be gone by then.
 */
#include "features/daily/DailyStreakFeature.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "board/Board.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/MetaCell.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ExcelTextDataObject.h"
#include "core/GlobalsSceneUtils.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "economy/Currencies.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/DailyStreakManager.h"
#include "features/daily/QVDailyChestsManager.h"
#include "features/daily/ui/Component_UGUI_ModalDailyStreak.h"
#include "features/daily/ui/Component_UGUI_ModalDailyStreakLost.h"
#include "features/daily/ui/DailyStreakPlinth.h"
#include "features/daily/ui/DailyStreakUI.h"
#include "game/CameraManager.h"
#include "game/DailyStreakHooks.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameFeatureHooks.h"
#include "game/GamePlace.h"
#include "game/GameRoot.h"
#include "game/GameUIHooks.h"
#include "game/Level.h"
#include "game/LevelSaveSet.h"
#include "game/PlayerFileSave.h"
#include "game/PopupFactory.h"
#include "game/experiments/QVExperimentState.h"
#include "game/shop/AnalyticsItems.h"
#include "net/SystemEventManager.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/PlayerDataHooks.h"
#include "save/records/SaveData_PlayerData.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The manager's funnel record as the analytics event: the day's reward definition is looked up by
// its template name ("item_id"; empty when the day has none, which the builder reports).
void SendFunnel(const std::map<std::string, std::string>& fields) {
  // A key missing from the record reads as empty text, so the number and flag reads below turn it
  // into 0 or false instead of failing.
  const auto text = [&fields](const char* key) {
    const auto found = fields.find(key);
    return found == fields.end() ? std::string() : found->second;
  };
  // from_chars leaves parsed untouched when the text doesn't begin with a number, so empty or
  // non-numeric text gives 0, while "12" gives 12.
  const auto number = [&text](const char* key) -> std::int64_t {
    const std::string value = text(key);
    std::int64_t parsed = 0;
    std::from_chars(value.data(), value.data() + value.size(), parsed);
    return parsed;
  };
  QVAnalyticsHelper::DailyLoginStreakFunnel funnel;
  funnel.step = text("step");
  // The flags travel as the exact words "True" and "False" that
  // DailyStreakManager::SendFunnelEvent writes; any other spelling counts as false.
  funnel.isStreakActive = text("is_streak_active") == "True";
  funnel.secondsToNextCollect = number("timer");
  funnel.milestoneId = text("milestone_id");
  funnel.groupId = text("reward_set_id");
  funnel.rewardDefinition = AnalyticsItems::Named(text("item_id"));
  funnel.rewardAmount = static_cast<std::int32_t>(number("quantity"));
  funnel.isMilestoneReward = text("reward_type") == "milestone";
  funnel.daysMissed = static_cast<std::int32_t>(number("days_missed"));
  funnel.streakDay = static_cast<std::int32_t>(number("streak_day"));
  funnel.claimed = text("claimed") == "True";
  funnel.globalMaxStreak = static_cast<std::int32_t>(number("max_streak"));
  funnel.totalDaysMissed = static_cast<std::int32_t>(number("overall_days_notcollected"));
  // The manager has already added one to the stored total, so with 9 days on record this field
  // carries 10, the number of the day in play.
  funnel.currentTotalStreak = static_cast<std::int32_t>(number("overall_calendar_day"));
  QVAnalyticsHelper::SendDailyLoginStreakFunnelEvent(funnel);
}


// "x,y" of the rectangle's lower-left cell.
std::string CellText(const MetaCell& cell) {
  return std::to_string(cell.XCellIndexLowerLeft()) + "," + std::to_string(cell.YCellIndexLowerLeft());
}

// Whether the object stands on the plinth's cell: occupies it, or, off the grid, is nearest to it.
bool OnPlinthCell(const Board& board, const DrawnObject& object) {
  // Cells are compared by address, so the plinth's cell must come from the same board the object
  // is tested against.
  const Cell* plinth = board.GetCell(DailyStreakFeature::kPlinthCell[0], DailyStreakFeature::kPlinthCell[1]);
  if (!plinth) return false;
  // An object on the grid is judged by its whole rectangle: a 2x2 orb whose lower-left cell is 0,1
  // covers 1,2 as well and so counts as standing on the plinth's cell.
  if (const std::optional<MetaCell>& metaCell = object.GetMetaCell()) {
    for (std::int32_t i = 0; i < metaCell->WidthInCells(); ++i)
      for (std::int32_t j = 0; j < metaCell->HeightInCells(); ++j)
        if (metaCell->CellAt(i, j) == plinth) return true;
    return false;
  }
  return board.GetCellNear(object.Position2D()) == plinth;
}

using Abort = GlobalsSceneUtils::AbortIfSceneChanges;
using Events = ashvale::SystemEventManager<SystemEventType>;

constexpr std::string_view kOrbLabel = "Script/DailyStreaksReward_OrbLabel";
constexpr std::string_view kRewardSource = "daily_login_bonus";

// Translates the sound names used by DailyStreakManager, which knows nothing of the audio types.
// The strings here must match the ones the manager passes to PlaySound; a name that matches none
// of them plays nothing and reports nothing.
void PlayStreakSound(std::string_view sound) {
  // This one is a bundle from which a random sound is picked, so it needs the other Play overload
  // and can't go through the clip table below.
  if (sound == "SFX_Bundle_PageFlipSound") {
    AudioManager::Play(SoundBundleId::SFX_Bundle_PageFlipSound, SoundBundleMode::Random);
    return;
  }
  const SoundClipId clip = sound == "SFX_ShortCelebration_1" ? SoundClipId::SFX_ShortCelebration_1
                           : sound == "SFX_UI_DialogClosed"   ? SoundClipId::SFX_UI_DialogClosed
                           : sound == "SFX_BuyBoost"          ? SoundClipId::SFX_BuyBoost
                                                              : SoundClipId::Undefined;
  if (clip != SoundClipId::Undefined) AudioManager::Play(clip);
}

// The root's manager behind the game's view of it.
class GameDailyStreak final : public IDailyStreakManager {
 public:
  // Services receives this while the object is still being built. That works because the lambdas
  // are merely stored at this point and the manager's constructor calls none of them. The camp
  // callbacks and the reward callback are attached afterwards, before anyone can call Init.
  explicit GameDailyStreak(GameRoot& root)
      : m_link(root.Link()), m_board(root.Context().BoardInPlay()), m_manager(Services(root.Link(), m_board, this)) {
    m_manager.SetCampServices(CampServices(m_link));
    m_manager.SpawnDailyReward = [this](const DailyStreakManager::DailyStreakDay& day) { SpawnDailyReward(day); };
  }
  ~GameDailyStreak() override { UnsubscribeDragonPower(); }

  DailyStreakManager& Manager() { return m_manager; }
  void Init() override { m_manager.Init(); }
  void ReloadFromSave() override { m_manager.ReloadFromSave(); }
  bool IsFeatureEnabled() const override { return m_manager.IsFeatureEnabled(); }
  // Reads the login time from a fresh copy of the record, so the caller can't change the manager's
  // own.
  std::optional<DailyStreakState> NotificationState() override {
    return DailyStreakState{m_manager.GetSaveDataObject().LastLoginTime};
  }
  // The unlock test comes before the tap is handled. A player who has reached the required dragon
  // power since the last check therefore unlocks the streak with this tap and sees the calendar,
  // not the dialog about the missing power.
  void PlinthTapped() override {
    if (!m_manager.IsFeatureEnabled()) return;
    m_manager.TryCheckDPUnlock();
    m_manager.OnDailyStreakPlinthTapped();
  }
  // The manager's entry flow runs for any area reported here and decides for itself whether to
  // open a dialog. The plinth is made only for the home camp and only while the streak is enabled.
  void OnHomeAreaLoaded(Level& level, bool homeCamp) override {
    m_manager.OnEnterCamp();
    if (!homeCamp || !m_manager.IsFeatureEnabled()) return;
    const auto& at = DailyStreakFeature::kPlinthCell;
    const Board* board = level.GetBoard();
    // The cell serves to find the position; the plinth is drawn over its centre and is not entered
    // into the cell here. That is why other objects can still land on this cell and
    // ClearPlinthCell is needed.
    const Cell* cell = board ? board->GetCell(at[0], at[1]) : nullptr;
    if (!cell) {
      platform::EngineLog::LogError("DailyStreak: the camp has no cell " + std::to_string(at[0]) + "," + std::to_string(at[1]) +
                                    " for the plinth");
      return;
    }
    DrawnObject* plinth = DrawnObject::Create(m_board.Site(), DailyStreakPlinth::kTemplateName, ItemSource());
    if (!plinth) {
      platform::EngineLog::LogError("DailyStreak: the plinth cannot be made");
      return;
    }
    // Drawn in depth by its height, as the camp's objects are.
    const platform::Vector2 centre = cell->Center();
    plinth->SetRootPosition(centre.x, centre.y, centre.y);
    platform::EngineLog::Log("DailyStreak: the plinth stands in the camp over cell " + std::to_string(at[0]) + "," +
                             std::to_string(at[1]));
    // An orb saved before it left the plinth comes back under it, where it would take the plinth's taps.
    if (Board* camp = level.GetBoard()) DailyStreakFeature::ClearPlinthCell(*camp);
  }

 private:
  // The player file; when a collected day's orb was just dropped, in one transaction with the
  // camp's files holding the orb, so a kill leaves the day and its reward both or neither.
  void SavePlayerFile(GameRoot* root) {
    // With no orb waiting, the player file is saved on its own.
    if (m_droppedOrbs.Empty()) {
      SavePlayerFileOnceLoaded(root);
      return;
    }
    // Nothing can be written in this situation, so the waiting orbs are taken off the list and
    // discarded; otherwise a later, unrelated save would still treat them as just dropped.
    if (!root || QVSaveLoad::SAVE_DISABLED() || !QVSaveLoad::HasSaveAccessor(SaveData_PlayerData::ID)) {
      (void)m_droppedOrbs.Take();
      return;
    }
    // The preferences service is optional: without it the player data is built with a null
    // pointer.
    IPersistencyService* preferences =
        ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
    // Player data and level files go into one set so that they are written as one transaction.
    // Saving them separately could leave a day marked as collected without its orb, or an orb
    // whose day could be collected again.
    SaveSet set;
    set.Add(SaveData_PlayerData::ID, std::make_shared<SaveData_PlayerData>(SaveData_PlayerData::GetSaveDataObject(root, preferences)));
    m_droppedOrbs.AddLevelFilesTo(set, root->CurrentLevel());
    // The save runs on by itself; the collect flow doesn't wait for its result.
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), false));
  }

  // The unlock check runs first, so whatever the second call does already sees its outcome.
  void HandleDragonPower(Events::SystemEvent) {
    m_manager.OnDragonPowerChanged();
    m_manager.OnCampDragonPowerChanged();
  }
  // Subscribing and unsubscribing both build their listener here, from the same method and object,
  // so that the one names exactly what the other registered.
  Events::SystemEventListener DragonPowerListener() {
    return Events::SystemEventListener::Bind<&GameDailyStreak::HandleDragonPower>(this);
  }
  // Removes an earlier subscription first. The manager subscribes again on each initialisation,
  // including a reload from the save, and without this step one rise in dragon power would be
  // handled several times.
  void SubscribeDragonPower() {
    UnsubscribeDragonPower();
    if (GameRoot* root = m_link.Get()) root->SystemEventManager().Subscribe(SystemEventType::DragonPowerIncreased, DragonPowerListener());
  }
  void UnsubscribeDragonPower() {
    // The link yields null once the root is gone, in which case there is no event manager left to
    // unsubscribe from.
    if (GameRoot* root = m_link.Get()) root->SystemEventManager().Unsubscribe(SystemEventType::DragonPowerIncreased, DragonPowerListener());
  }

  // Static because it runs inside the constructor's initialiser list, before the object is
  // complete. Lambdas that need the game take the link and resolve it when called; those that take
  // self rely on the manager being a member of self and so never outliving it.
  static DailyStreakServices Services(GameRootLink link, const PlayedBoard& board, GameDailyStreak* self) {
    DailyStreakServices s;
    s.sheet = [](std::string_view name) -> std::shared_ptr<const ExcelTextDataObject> {
      return PrefabDB::GetAsset<ExcelTextDataObject>(name);
    };
    s.findDefinition = [](const std::string& name) {
      std::shared_ptr<MatchObjectDefinition> found;
      return MatchObjectDefinition::Definitions.TryGetValue(name, found) ? found : nullptr;
    };
    s.now = [] { return QVDate::CurrentUnixTimeInS_Synced(); };
    // Without a root, a current level or a board context the power reads as 0. A check made
    // between levels then stays below any positive threshold and unlocks nothing.
    s.campDragonPower = [link, board]() -> std::int32_t {
      GameRoot* root = link.Get();
      if (!root || !root->CurrentLevel() || !GameBoardContext::Get()) return 0;
      return DrawnObject::GetCampDragonPower(board.Context());
    };
    // Hands out a copy, so the record the manager keeps with the player data doesn't change when
    // the game-wide one does. Null means there is no such record.
    s.gameWideRecord = []() -> std::shared_ptr<DailyStreakExperimentData> {
      const auto& record = QVExperimentState::Data().DailyStreakExperimentData;
      return record ? std::make_shared<DailyStreakExperimentData>(*record) : nullptr;
    };
    // The player file alone, and only once the player data has loaded: before that a save would
    // write a record the saved one never reached.
    s.savePlayerFile = [link, self] { self->SavePlayerFile(link.Get()); };
    s.funnel = [](const std::map<std::string, std::string>& fields) { SendFunnel(fields); };
    s.subscribe = [self] { self->SubscribeDragonPower(); };
    s.unsubscribe = [self] { self->UnsubscribeDragonPower(); };
    return s;
  }

  static DailyStreakCampServices CampServices(GameRootLink link) {
    DailyStreakCampServices c;
    // The calendar and the lost-streak dialog are enqueued, so they wait their turn among other
    // popups, whereas the dragon power dialog below is stacked because it answers a tap directly.
    c.queueCalendar = [](DailyStreakCampServices::Calendar calendar) {
      auto definition = std::make_shared<Component_UGUI_ModalDailyStreak::ModalDefinition>(calendar.showIntro, calendar.showCelebration);
      definition->SetExternalTapClose(true);
      definition->ConfirmCallback = std::move(calendar.onClosed);
      PopupManager::Show(definition, PopupAdditionMode::ENQUEUE);
    };
    c.queueLostDialog = [](std::function<void()> loseIt, std::function<void()> keepIt) {
      PopupManager::Show(std::make_shared<Component_UGUI_ModalDailyStreakLost::ModalDefinition>(std::move(loseIt), std::move(keepIt)),
                         PopupAdditionMode::ENQUEUE);
    };
    // The dialog asks for the required power through a function. The lambda holds the number by
    // value, since the dialog outlives this call.
    c.stackDragonPowerDialog = [](std::int32_t required) {
      PopupManager::Show(Component_NGUI_DragonPowerToUnlock::CreateDefinition(
                             ScriptLocalization::Get("Dialogs/DailyStreak_Header"), ScriptLocalization::Get("Dialogs/DailyStreak_Info1"),
                             ScriptLocalization::Get("Dialogs/DailyStreak_Info2"), [required] { return required; }),
                         PopupAdditionMode::STACK);
    };
    c.chestsUnlockedByDP = [] { return QVDailyChestsManager::IsUnlockedByDP(); };
    c.canMakePurchase = [] { return GameUIHooks::CanMakePurchase(); };
    c.canAffordGems = [](std::int32_t gems) { return Currencies::CanAfford(CurrencyID::Premium, gems); };
    // Returns whether the gems were really taken; the manager keeps the streak only on true.
    c.chargeGems = [](std::int32_t gems) {
      return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::DAILY_LOGIN_STREAK, nullptr).charged;
    };
    c.notEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(true); };
    c.playSound = PlayStreakSound;
    c.unlockEvent = [](std::string_view type) { QVAnalyticsHelper::SendDailyLoginUnlockEvent(std::string(type)); };
    c.tutorialStep = [] { QVAnalyticsHelper::SendTutorialEvent("Level_Home", "daily_login_bonus", 1); };
    c.inHomeCamp = [link] { return GamePlace(link.Get()).InHomeCampArea(); };
    // Two waits in a row: first until the game is unpaused and the level UI exists, then one
    // second more, so the celebration doesn't start over a paused or half-built scene. Both are
    // dropped if the scene changes.
    c.celebrateUnlock = [link] {
      GlobalsSceneUtils::WaitThenDo(
          [link] { return !GamePlace(link.Get()).IsSimulationPaused() && InLevel_UIEventHandler::Exists(); },
          [link] {
            GlobalsSceneUtils::WaitThenDo(
                1.0f,
                [link] {
                  PopupFactory::ShowVictoryAnimation(ScriptLocalization::Get("Script/Celebration_DailyStreaksUnlocked_Header"), {});
                  // The manager is looked up again after the waits, not captured. Without a
                  // manager or plinth the victory animation still plays and just the camera move
                  // is left out.
                  DailyStreakManager* manager = DailyStreakFeature::Of(link.Get());
                  DailyStreakPlinth* plinth = manager ? manager->Plinth() : nullptr;
                  if (DrawnObject* object =
                          plinth ? plinth->gameObject().GetComponentInChildren<DrawnObject>(platform::IncludeInactive::Yes) : nullptr)
                    CameraManager::SetFollowTarget(object, true, false);
                },
                Abort::Yes);
          },
          Abort::Yes);
    };
    return c;
  }

  // The day's reward in a loot orb at the plinth, followed by the camera, swooping a second later
  // (unless it was opened or destroyed meanwhile) to a free cell beside the plinth, never onto the
  // plinth's own.
  void SpawnDailyReward(const DailyStreakManager::DailyStreakDay& day) {
    const BoardSite site = m_board.Site();
    // One saved object is made per unit of reward, so an amount of 3 puts three items in the orb.
    // A unit whose record can't be made is skipped and the rest still go in.
    std::vector<SaveData_DrawnObject> records;
    for (std::int32_t i = 0; i < day.RewardAmount; ++i)
      if (auto record = DrawnObject::Create_SaveData(site, day.RewardDefinition,
                                                     ItemSource(ItemSource::SourceType::Custom, std::string(kRewardSource))))
        records.push_back(std::move(*record));
    DrawnObject* orb = Level::CreateLevelLootOrbNewItems(std::move(records), kOrbLabel, LootOrbSourceID::DailyLoginBonus);
    // Without an orb nothing is added to the pending list, so the save that follows writes the
    // player file alone, with the day marked as collected.
    if (!orb) {
      platform::EngineLog::LogError("DailyStreak: no orb for the reward of " + day.Id);
      return;
    }
    orb->CustomLootBundle().IsLevelReward = false;
    Level::AttachRewardOrbParticles(*orb);
    // Saved with the collected day (CollectDayReward saves right after this).
    m_droppedOrbs.Add(*orb);
    const DailyStreakPlinth* plinth = m_manager.Plinth();
    // Remembered for the delayed step: an orb that didn't start at a plinth has no reason to land
    // next to one and goes to an ordinary free cell.
    const bool atPlinth = plinth != nullptr;
    if (plinth) {
      const platform::Vector3 at = plinth->gameObject().transform().position();
      orb->SetRootPosition(at.x, at.y, at.z);
    }
    CameraManager::SetFollowTarget(orb, true, false);
    platform::EngineLog::Log("DailyStreak: the reward of " + day.Id + " drops at the plinth");
    // The orb can be opened or destroyed during the second of waiting. The handle then yields
    // null, where a captured raw pointer would dangle.
    const platform::Handle<DrawnObject> handle(orb);
    GlobalsSceneUtils::WaitThenDo(
        1.0f,
        [handle, atPlinth, id = day.Id] {
          DrawnObject* dropped = handle.Get();
          if (!dropped || dropped->IsDestroyPending()) return;
          const LootBundle* bundle = dropped->CustomLootBundleIfMade();
          // A bundle without loot left means the player has already emptied the orb, so there is
          // nothing to move.
          if (bundle && !bundle->HasInstanceLoot()) return;
          const Board* board = dropped->GetBoard();
          const std::optional<MetaCell> beside =
              atPlinth && board ? DailyStreakFeature::CellBesidePlinth(*board, *dropped) : std::nullopt;
          // Reached when there was no plinth, when the orb has no board or when no rectangle
          // around the plinth is free; the general search for a free cell takes over.
          if (!beside) {
            ObjectPlacement::SwoopDropToFreeMetaCell(*dropped);
            return;
          }
          ObjectPlacement::SwoopDropToMetaCell(*dropped, *beside, dropped->Position2D());
          platform::EngineLog::Log("DailyStreak: the reward of " + id + " swoops to cell " + CellText(*beside) +
                                   " beside the plinth");
        },
        Abort::Yes);
  }

  // The members are built in this order, and the manager's initialiser reads the link and the
  // board, so both must stay declared above it.
  GameRootLink m_link;
  // The board the root's context plays: the camp the plinth and the day's orbs go on.
  PlayedBoard m_board;
  // Filled by SpawnDailyReward and consumed by the next SavePlayerFile; between the two it marks a
  // reward that is on the board but not yet on disk.
  PendingLevelObjects m_droppedOrbs;
  // Kept last so that it is destroyed first: its destructor calls the unsubscribe callback, which
  // still needs m_link.
  DailyStreakManager m_manager;
};

// The streak's record of the player data goes to and comes from the root's manager.
class DailyStreakPlayerDataHook final : public IPlayerDataHook {
 public:
  explicit DailyStreakPlayerDataHook(GameRootLink link) : m_link(std::move(link)) {}
  // If the root has no manager, the record's streak part is left as it was instead of being
  // overwritten with an empty one.
  void OnSave(SaveData_PlayerData& record) override {
    if (DailyStreakManager* manager = DailyStreakFeature::Of(m_link.Get())) record.DailyStreakSaveData = manager->OnSave();
  }
  void OnLoad(const SaveData_PlayerData& record) override {
    if (DailyStreakManager* manager = DailyStreakFeature::Of(m_link.Get())) manager->OnLoad(record.DailyStreakSaveData);
  }

 private:
  GameRootLink m_link;
};

}  // namespace

// Searches outwards and stops at the first free rectangle that no other object covers. The first
// covered one is remembered on the way and returned when the whole search finds nothing better, so
// an orb may overlap another object but is not left without a place.
std::optional<MetaCell> DailyStreakFeature::CellBesidePlinth(const Board& board, const DrawnObject& object) {
  const Cell* plinth = board.GetCell(kPlinthCell[0], kPlinthCell[1]);
  if (!plinth) return std::nullopt;
  // An object that reports a size of 0 is treated as one cell, so the ring search gets a real
  // rectangle.
  const std::int32_t width = std::max(1, object.WidthInTiles());
  const std::int32_t height = std::max(1, object.HeightInTiles());
  // Squared distances of the centres in cells, exact: a cell's edge neighbours are nearer than its
  // corner ones.
  const auto gridDistance = [&plinth, width, height](const MetaCell& cell) {
    // Coordinates are doubled so that centres lying on half cells stay whole numbers. With the
    // plinth at 1,2, a 1x1 candidate at 2,2 gives dx 2 and dy 0, so 4; the corner at 2,3 gives 2
    // and 2, so 8; a 2x1 rectangle at 2,2 gives dx 3 and dy 0, so 9.
    const std::int32_t dx = 2 * cell.XCellIndexLowerLeft() + width - 2 * plinth->XIndex() - 1;
    const std::int32_t dy = 2 * cell.YCellIndexLowerLeft() + height - 2 * plinth->YIndex() - 1;
    return dx * dx + dy * dy;
  };
  std::optional<MetaCell> covered;
  // Ring by ring from the plinth's neighbours outwards; in a ring, the rectangles nearest the
  // plinth's cell first, in the ring's order among equals.
  for (std::int32_t r = 1; r <= board.MaxCellCountToEdgeOfBoardFrom(*plinth); ++r) {
    std::vector<MetaCell> ring = board.GetMetaCellRing(*plinth, 1, 1, AllowCenterOverlap::No, r, width, height,
                                                       AllowOccupied::No, AllowDead::No, AllowSticky::Yes);
    // The sort must be stable: candidates at equal distance keep the ring's order, which makes the
    // chosen cell predictable for the same board.
    std::stable_sort(ring.begin(), ring.end(),
                     [&gridDistance](const MetaCell& a, const MetaCell& b) { return gridDistance(a) < gridDistance(b); });
    for (const MetaCell& candidate : ring) {
      if (!ObjectPlacement::CoveredByAnotherObject(candidate, object)) return candidate;
      if (!covered) covered = candidate;
    }
  }
  return covered;
}

// Looks through all loot orbs of the engine, since it has no list by board, and passes over those
// on other boards or already being destroyed. An orb with no place to go stays where it is, with a
// warning, and is not counted.
int DailyStreakFeature::ClearPlinthCell(Board& board) {
  int moved = 0;
  for (LootOrb* orb : board.engine().FindObjectsOfType<LootOrb>()) {
    DrawnObject* object = orb->Object();
    if (!object || object->IsDestroyPending() || object->GetBoard() != &board || !OnPlinthCell(board, *object)) continue;
    const std::optional<MetaCell> beside = CellBesidePlinth(board, *object);
    if (!beside) {
      platform::EngineLog::LogWarning("DailyStreak: the orb on the plinth's cell finds no free cell beside it");
      continue;
    }
    // Straight there: the camp has only just been built.
    ObjectPlacement::SwoopDropToMetaCell(*object, *beside, beside->Center());
    platform::EngineLog::Log("DailyStreak: the orb on the plinth's cell moves to cell " + CellText(*beside));
    ++moved;
  }
  return moved;
}

// The cast gives null when the root has no streak manager or one of another class, so callers need
// a single null check for a missing root and a missing manager alike.
DailyStreakManager* DailyStreakFeature::Of(GameRoot* root) {
  auto* streak = root ? dynamic_cast<GameDailyStreak*>(root->DailyStreak()) : nullptr;
  return streak ? &streak->Manager() : nullptr;
}

// The plinth is created by its template name when the camp loads, so this registration has to come
// before the first camp.
void DailyStreakFeature::RegisterTemplates(platform::Engine& engine) {
  DailyStreakPlinth::RegisterTemplate(engine);
  Component_UGUI_ModalDailyStreak::RegisterTemplate(engine);
  Component_UGUI_ModalDailyStreakLost::RegisterTemplate(engine);
  Component_UGUI_ModalDailyStreakW2E::RegisterTemplate(engine);
}

// Stores a factory and builds nothing yet; the manager is made when a game root asks for it.
void DailyStreakFeature::Install(GameContext& context) {
  DailyStreakHooks& hooks = context.Features().dailyStreak;
  hooks.create = [](GameRoot& root) -> std::unique_ptr<IDailyStreakManager> {
    auto streak = std::make_unique<GameDailyStreak>(root);
    PlayerDataHooks::Install(PlayerDataPart::DailyStreak, std::make_shared<DailyStreakPlayerDataHook>(root.Link()));
    // The player data hook and the UI hold a link and find the manager anew on each use, so
    // neither is left with a pointer to a manager that has been destroyed along with its root.
    const GameRootLink link = root.Link();
    DailyStreakUI::InstallManager([link] { return DailyStreakFeature::Of(link.Get()); });
    return streak;
  };
}

}  // namespace ashvale
