/*
 * Connects the season pass to the rest of the game: it fills service tables of small lambdas that
 * the season code calls, and installs hooks and listeners through which the game calls back.
 * Install registers the store's grant hooks first and leaves Start behind a hook, so the manager's
 * setup, the listeners and Init wait until a GameRoot exists. RegisterTemplates separately fills
 * the table the screens use. From then on actions, dragon power events, frames and pauses flow
 * into the progress manager and its pending save. A shared save-set pointer decides whether a
 * season record is saved on its own or joins a gold pass grant.
 */
#include "features/royal_pass/game/RoyalPassFeature.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "app/AnalyticsEventData.h"
#include "app/AshvaleAppConfig.h"
#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/CustomCallServices.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/ExcelTextDataObject.h"
#include "core/ITimerService.h"
#include "core/QVDate.h"
#include "core/QVTaskExtensions.h"
#include "core/SceneAttachment.h"
#include "economy/Currencies.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "features/royal_pass/RoyalPassConfigManager.h"
#include "features/royal_pass/RoyalPassEvents.h"
#include "features/royal_pass/RoyalPassManager.h"
#include "features/royal_pass/RoyalPassPendingSave.h"
#include "features/royal_pass/RoyalPassProgressManager.h"
#include "features/royal_pass/SeasonBeaconManager.h"
#include "features/royal_pass/beacon/SeasonBeaconCamp.h"
#include "features/royal_pass/beacon/SeasonBeaconEntryDialogs.h"
#include "features/royal_pass/beacon/SeasonBeaconFeedback.h"
#include "features/royal_pass/beacon/SeasonBeaconTemplates.h"
#include "game/AttributionEvents.h"
#include "game/CameraManager.h"
#include "game/tips/table/GameTipTypeID.h"
#include "game/tips/table/TomeTipManager.h"
#include "features/royal_pass/ui/Component_UGUI_SeasonPassHUD.h"
#include "features/royal_pass/ui/RoyalPassScreens.h"
#include "features/royal_pass/ui/RoyalPassTooltips.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "ui/widgets/tooltips/ItemRewardTooltips.h"
#include "ui/widgets/tooltips/TooltipManager.h"
#include "features/worldmap/WorldMapManager.h"
#include "features/worldmap/WorldMapServices.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "assets/audio/NamedSound.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "game/Level.h"
#include "game/QVCinematicController.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/HelpArrowTypeID.h"
#include "game/Game.h"
#include "game/GameActionHandler.h"
#include "game/GameActionTypeID.h"
#include "game/GameBoardContext.h"
#include "game/GameContext.h"
#include "game/GameCustomCallServices.h"
#include "game/GameFeatureHooks.h"
#include "game/GameRoot.h"
#include "game/GameStateID.h"
#include "game/GoalManager.h"
#include "game/creatures/BeingDefinition.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/GameUIHooks.h"
#include "game/shop/Billing.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/experiments/QVExperimentState.h"
#include "platform/engine/Routine.h"
#include "save/facade/QVSaveLoad.h"
#include "save/records/SaveData_RoyalPass.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

// Looked up again at each call, so a persistency service registered later is picked up. Callers
// must handle null: the getters then return their fallback and the setters drop the write.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The one-shot waits of the season on the scene-independent routine host, by handle.
std::int32_t CampDragonPower(const GameRootLink& link, const PlayedBoard& board) {
  // The root is resolved through its link at each call, not held. Without a root, a current level
  // or a board context the answer is 0, so a caller can't tell "no camp to measure" from a camp
  // with no power.
  GameRoot* root = link.Get();
  if (!root || !root->CurrentLevel() || !GameBoardContext::Get()) return 0;
  return DrawnObject::GetCampDragonPower(board.Context());
}

// While the store grants the gold pass, the season's progress joins the grant's save set (saved with
// the purchase's record, so a kill keeps both or neither) instead of being saved on its own.
SaveSet*& GrantSet() {
  // Null except while a JoinedGrant is alive. It points at a set owned by the code granting the
  // pass, so it must be cleared before that set goes out of scope.
  static SaveSet* set = nullptr;
  return set;
}

// Takes shared ownership of a finished record, so the caller can go on changing its own copy while
// the save runs. The season's progress and the beacon's progress both come through here.
void SaveRecord(std::shared_ptr<const ISyncObject> record, const std::string& fileId) {
  // The grant is tested before SAVE_DISABLED: inside a grant the record joins the set even with
  // saving off, and whoever owns the set decides whether it is written.
  if (SaveSet* grant = GrantSet()) {
    grant->Add(fileId, std::move(record));
    return;
  }
  if (QVSaveLoad::SAVE_DISABLED()) return;
  // Started and not waited for, so the caller returns before the record is on disk and gets no
  // result back.
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySave(std::move(record), fileId, true));
}

// The season's events as the royal pass names them, each built by its analytics builder (which
// orders the keys and adds the common fields where the event has them); another name goes out with
// the common fields and then its own.
void SendSeasonAnalytics(const std::string& event, const std::map<std::string, std::string>& fields) {
  // Keeps a missing field apart from an empty one: nullopt means the key was not sent, an empty
  // string that it was sent without text.
  const auto text = [&fields](const char* key) -> std::optional<std::string> {
    const auto found = fields.find(key);
    return found == fields.end() ? std::nullopt : std::optional<std::string>(found->second);
  };
  const auto number = [&text](const char* key) -> std::optional<std::int32_t> {
    const std::optional<std::string> value = text(key);
    std::int32_t parsed = 0;
    // from_chars reads a leading integer and stops at the first other character: "12" gives 12 and
    // "3.7" gives 3. Text without leading digits, such as "" or "+5", and values beyond 32 bits
    // give nullopt instead of a wrong number.
    if (!value || std::from_chars(value->data(), value->data() + value->size(), parsed).ec != std::errc())
      return std::nullopt;
    return parsed;
  };
  const auto fraction = [&text](const char* key) -> std::optional<float> {
    const std::optional<std::string> value = text(key);
    if (!value) return std::nullopt;
    char* end = nullptr;
    const float parsed = std::strtof(value->c_str(), &end);
    // strtof reports no error for text without a number; it returns 0 and leaves end at the start.
    // This test tells "abc" (nullopt) from "0" (0.0).
    if (end == value->c_str()) return std::nullopt;
    return parsed;
  };
  const std::string season = text("season").value_or(std::string());
  // A missing field compares unequal to the text, so gold is true only for exactly "true"; an
  // absent key, "1" or "True" counts as no gold pass.
  const bool gold = text("gold_pass") == "true";
  if (event == "season_quest_progress") {
    QVAnalyticsHelper::SendSeasonQuestProgressEvent(season, number("quest").value_or(0),
                                                    fraction("progress").value_or(0.0f));
  } else if (event == "season_rewards") {
    QVAnalyticsHelper::SendSeasonQuestRewardClaimEvent(season, gold, number("quest").value_or(0),
                                                       text("reward").value_or(std::string()),
                                                       text("reward_type") == "gold", number("amount").value_or(0));
  } else if (event == "season_end") {
    // Quest, progress and last completed quest go on as optionals here, without the zero defaults
    // used for the events above, so a season that ended without a value is not reported as having
    // reached 0.
    QVAnalyticsHelper::SendSeasonEndEvent(season, gold, number("quest"), fraction("progress"),
                                          number("last_completed_quest"));
  } else if (event == "season_funnel") {
    QVAnalyticsHelper::SendSeasonFunnelEvent(text("step").value_or(std::string()), text("fail_reason"));
  } else if (event == "season_pass") {
    QVAnalyticsHelper::SendSeasonPassPurchaseEvent(season);
  } else if (event == "feature_state") {
    QVAnalyticsHelper::SendFeatureStateEvent(text("feature_id").value_or(std::string()),
                                             text("state").value_or(std::string()), text("fail_reason"));
  } else {
    AnalyticsEventData data;
    QVAnalyticsHelper::addCommonFields(data);
    for (const auto& [key, value] : fields) data.Set(key, value);
    QVAnalyticsHelper::SendEvent(event, data);
  }
}

// Builds the table through which RoyalPassManager reaches the game. The lambdas that need the root
// or the board capture their own copies of link and board, because the table outlives this call
// and the references passed in.
RoyalPassServices Services(const GameRootLink& link, const PlayedBoard& board) {
  RoyalPassServices s;
  s.utcNow = [] { return QVDate::ToUnixTime(QVDate::UtcNow()); };
  s.servicesReady = [] { return QVServices::isReady(); };
  // Without a timer service the time is reported as not dirty, so a caller that must have server
  // time has to check servicesReady as well.
  s.serverTimeDirty = [] { return QVServices::HasTimerService() && QVServices::GetTimerService().isDirty(); };
  s.experimentRecord = [] { return QVExperimentState::Data().RoyalPassExperimentData; };
  s.recordCrashKey = [](const std::string& key, const std::string& value) { ErrorReporting::RecordKey(key, value); };
  s.recordException = [](const std::string& type, const std::string& message) { ErrorReporting::RecordException(type, message); };
  s.analytics = &SendSeasonAnalytics;
  s.onPurchaseSeasonPass = [] { AttributionEvents::OnPurchaseSeasonPass(); };
  s.onCompleteSeason = [] { AttributionEvents::OnCompleteSeason(); };
  s.campDragonPower = [link, board] { return CampDragonPower(link, board); };
  // The season's intro: on the map or in a level or home area, no dialog showing, no cinematic
  // running and not queued already.
  s.canQueueIntro = [] {
    constexpr const char* kIntro = "ModalSeasonIntro";
    // The queue is checked as well as the visible dialogs: an intro that is waiting its turn is
    // not showing yet, and asking again would otherwise add it a second time.
    return PrefabDB::PrefabExists(kIntro) && (Game::InWorld() || Game::InLevelOrHome()) && !PopupManager::AnyDialogShowing() &&
           !QVCinematicController::IsInCinematic() && !PopupManager::IsInQueue(kIntro);
  };
  s.queueDialog = [](const std::string& dialog) {
    if (!PrefabDB::PrefabExists(dialog)) {
      platform::EngineLog::Log("[Season] the dialog " + dialog + " is not in this build");
      return;
    }
    PopupManager::Show(dialog, PopupAdditionMode::ENQUEUE);
  };
  // The season's tip and the help arrow on the season button, until the tip has been read once.
  s.showFirstTimeArrow = [] {
    // The tip's own record is the gate for the arrow too, so both stop together once the tip has
    // been shown. The arrow is switched off through disableHelpArrow in the screens' table.
    if (TomeTipManager::EverShown(GameTipTypeID::Tip_RoyalPass)) return;
    (void)TomeTipManager::ShowGameTip(GameTipTypeID::Tip_RoyalPass);
    BouncingArrow::Enable(HelpArrowTypeID::RoyalPass);
  };
  s.isLoadingLevel = [] { return GameRoot::GameState() == GameStateID::LoadingLevel; };
  s.goalProgressAllowed = [] { return GoalManager::ProgressAllowed(); };
  s.getInt = [](const std::string& key, std::int32_t fallback) {
    IPersistencyService* db = Preferences();
    return db ? db->GetInt(key, fallback) : fallback;
  };
  s.setInt = [](const std::string& key, std::int32_t value) {
    // Integers use the deferred flush, so a value set just before the process dies may be lost.
    // The bool and string setters below let the caller ask for an immediate flush where that
    // matters.
    if (IPersistencyService* db = Preferences()) db->SetInt(key, value, PreferenceFlush::Later);
  };
  s.getBool = [](const std::string& key, bool fallback) {
    IPersistencyService* db = Preferences();
    return db ? db->GetBool(key, fallback) : fallback;
  };
  s.setBool = [](const std::string& key, bool value, bool flush) {
    if (IPersistencyService* db = Preferences()) db->SetBool(key, value, flush ? PreferenceFlush::Now : PreferenceFlush::Later);
  };
  s.getString = [](const std::string& key) {
    IPersistencyService* db = Preferences();
    return db ? db->GetString(key, "") : std::string();
  };
  s.setString = [](const std::string& key, const std::string& value, bool flush) {
    if (IPersistencyService* db = Preferences()) db->SetString(key, value, flush ? PreferenceFlush::Now : PreferenceFlush::Later);
  };
  s.loadProgress = [] {
    RoyalPassServices::ProgressLoad load;
    QVSaveLoad::LoadResult<SaveData_RoyalPassProgress> result =
        QVSaveLoad::TryLoad<SaveData_RoyalPassProgress>(SaveData_RoyalPassProgress::ID);
    load.record = std::move(result.record);
    // Passed on beside the record so that the manager can tell a save that exists but can't be
    // read from a player who has none. Treating both as "no progress" would let a fresh record
    // replace the unreadable one.
    load.unreadable = result.unreadable.has_value();
    return load;
  };
  s.saveProgress = [](const SaveData_RoyalPassProgress& record) {
    SaveRecord(std::make_shared<SaveData_RoyalPassProgress>(record), SaveData_RoyalPassProgress::ID);
  };
  // Writes the progress in one set with the game's essential records, for changes that must land
  // together with them, such as a reward and the mark that it was claimed.
  s.saveProgressWithEssentials = [](const SaveData_RoyalPassProgress& record) {
    // During a grant the set under construction takes the record, and no second set is started.
    // Two separate writes could leave one of them on disk without the other.
    if (GrantSet()) {
      SaveRecord(std::make_shared<SaveData_RoyalPassProgress>(record), SaveData_RoyalPassProgress::ID);
      return;
    }
    if (QVSaveLoad::SAVE_DISABLED()) return;
    SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
    // Adds a copy of the record, so progress counted while the asynchronous save runs does not
    // alter what is being written.
    set.Add(SaveData_RoyalPassProgress::ID, std::make_shared<SaveData_RoyalPassProgress>(record));
    QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
  };
  s.canStore = [](CurrencyID currency, std::int64_t amount) { return Currencies::CanStore(currency, amount); };
  s.credit = [](CurrencyID currency, std::int64_t amount) {
    return Currencies::Credit(currency, amount, EnumEconEarnType::SEASON_QUEST_REWARD, nullptr);
  };
  s.dropRemainder = [](CurrencyID currency, std::int64_t remainder) { Currencies::HandleCurrencyRemainder(currency, remainder); };
  s.capWithoutBoost = [](CurrencyID currency) { Currencies::ForceCurrencyAmountToCapWithoutBoost(currency); };
  s.canAffordGems = [](std::int64_t gems) { return Currencies::CanAfford(CurrencyID::Premium, gems); };
  // Hands back only the charged member of the wallet's result. The quest id and the name of the
  // action that was skipped go along as text with the spend.
  s.chargeGems = [](std::int64_t gems, std::int32_t questId, std::int32_t actionType) {
    return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::SKIP_SEASON_QUEST, nullptr,
                              std::to_string(questId), ToString(static_cast<GameActionTypeID>(actionType)))
        .charged;
  };
  // In the camp one orb of the objects at the centre of the screen; elsewhere the orb, labelled as a
  // pack, joins the camp's bring-home rewards.
  s.grantCampObjects = [board](const std::string& definition, std::int32_t amount, const std::string& seasonId) {
    // The amount is tested before it is cast to an unsigned size: -1 would otherwise become an
    // enormous element count. An unknown definition is refused here too, before an orb is made.
    // False tells the caller that nothing was granted.
    if (amount <= 0 || !MatchObjectDefinition::Definitions.Find(definition)) return false;
    // The site is asked for at each grant, not kept from Start, so the orb goes to the board in
    // play at that moment.
    const BoardSite site = board.Site();
    // One orb holds the definition repeated amount times: three of an object make a list of three
    // equal ids, not three orbs.
    LootOrb* orb = LootOrb::Create(site, std::vector<std::string>(static_cast<std::size_t>(amount), definition),
                                   ItemSource::FromRoyalPass(seasonId), LootOrbSourceID::RoyalPass);
    DrawnObject* object = orb ? orb->Object() : nullptr;
    if (!object) return false;
    // In a home area the orb stays on the board and the grant is done once it is placed. Z is
    // updated after the move because it is asked for at the new position.
    if (site.Context().Game().InAHomeArea()) {
      object->SetRootPosition(GlobalsSceneUtils::GetScreenCenter_WorldSpace());
      object->UpdateZ(ForceUpdate::Yes);
      return true;
    }
    object->SetLabel(LootOrb::k_orbPackLabelTerm);
    // The live object is only needed to be saved into the home level's rewards. It must be
    // destroyed after this call, which reads it, and it is destroyed even when kept is false, so
    // no stray orb remains on the current board.
    const bool kept = site.Context().Placement().AddItemToSavedBringHomeRewards(Globals::k_homeLevelID, *object);
    object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    return kept;
  };
  s.sendToArcadiaMap = [link](const std::string& definition, std::int32_t amount, const std::string& seasonId) {
    GameRoot* root = link.Get();
    // The conditional yields a temporary, whose life the const reference extends to the end of the
    // lambda. With no root or no installed sender it is empty, and the reward is reported as not
    // sent.
    const auto& send = root ? root->Context().Features().arcadia.sendSeasonReward : nullptr;
    return send && send(definition, amount, seasonId);
  };
  s.after = &SceneAttachment::CallAfterRealtime;
  s.cancel = &SceneAttachment::CancelCall;
  s.randomRange = [](std::int32_t low, std::int32_t high) {
    static std::mt19937 random{std::random_device{}()};
    // Both ends are included: 1 and 3 can give 1, 2 or 3. The distribution requires low to be no
    // greater than high. The generator is seeded once and shared by later calls.
    return std::uniform_int_distribution<std::int32_t>(low, high)(random);
  };
  return s;
}

// The season beacon's counterpart of Services. Level and mission progress are read from the beacon
// mission manager at each call and not cached, while the beacon's own record is loaded and saved
// here.
SeasonBeaconServices BeaconServices(const GameRootLink& link, const PlayedBoard& board) {
  SeasonBeaconServices b;
  b.isPlayerInTest = [] { return BeaconMissionManager::RoyalPassDataProvider().IsInTest(); };
  b.beaconLevel = [] { return BeaconMissionManager::Instance().GetProgress(FeatureBeaconType::Season).Level; };
  b.missionProgressInLevel = [] {
    return BeaconMissionManager::Instance().GetProgress(FeatureBeaconType::Season).MissionProgressInLevel;
  };
  b.levels = [] {
    std::vector<SeasonBeaconLevelData> levels;
    const std::optional<FeatureBeaconExperiment> data = BeaconMissionManager::GetBeaconDataByType(FeatureBeaconType::Season);
    // With no beacon experiment for the season, or one without levels, the list is empty, and
    // callers must check that before they index a level.
    if (!data || !data->Levels) return levels;
    for (const auto& level : *data->Levels)
      levels.push_back({level.DpThreshold, level.MissionThreshold, level.RewardPrefab, level.MaxRewardsPerDay});
    return levels;
  };
  b.isMissionRewardClaimable = [] {
    const BeaconMission* mission = BeaconMissionManager::Instance().GetMission(FeatureBeaconType::Season);
    // A missing mission counts as not claimable, so a caller needs no test of its own for a player
    // without the season beacon.
    return mission && BeaconMissionRules::Completed(*mission);
  };
  b.campDragonPower = [link, board] { return CampDragonPower(link, board); };
  b.load = [] {
    return QVSaveLoad::TryLoad<SaveData_RoyalPassBeaconProgress>(SaveData_RoyalPassBeaconProgress::ID).record;
  };
  b.save = [](const SaveData_RoyalPassBeaconProgress& record) {
    SaveRecord(std::make_shared<SaveData_RoyalPassBeaconProgress>(record), SaveData_RoyalPassBeaconProgress::ID);
  };
  return b;
}

QVEggBankExperiment::EggContentMap SeasonEggContent() {
  // The shared pointer stays in this local while the parser reads the sheet through a bare
  // pointer; passing the asset call's result straight in as a raw pointer would leave the sheet
  // without this owner.
  const std::shared_ptr<const ExcelTextDataObject> sheet = PrefabDB::GetAsset<ExcelTextDataObject>(RoyalPassManager::EggContentDataFileName);
  return QVEggBankManager::ParseEggContent(sheet.get());
}

// The game's actions counted by the season.
void OnGameAction(GameActionTypeID type, DrawnObject* target, std::int32_t count) {
  SeasonCountedAction action;
  action.type = static_cast<std::int32_t>(type);
  action.hasObject = target != nullptr;
  // Captures the bare target pointer, so the test is valid only while the object lives. The
  // progress manager has to ask it during the call below and must not store the action for later.
  action.hasCategory = [target](std::int32_t category) { return target && target->HasCategory(static_cast<CategoryID>(category)); };
  action.count = count;
  RoyalPassProgressManager::HandleGoalAction(action);
}

using Events = ashvale::SystemEventManager<SystemEventType>;
void OnDragonPowerIncreased(Events::SystemEvent) {
  // The progress hears of the change before the HUD does, so what the HUD then shows can already
  // include quests moved on by the new power.
  RoyalPassProgressManager::HandleDragonPowerChanged();
  Component_UGUI_SeasonPassHUD::OnDragonPowerChanged();
}
void OnVireqUpdated(Events::SystemEvent) { RoyalPassConfigManager::OnVireqUpdated(); }

// Writes the pending progress when the application quits, which the pause listeners are not told of.
// Kept on the scene-independent host object.
class PendingProgressQuitSave final : public platform::Component {
 public:
  PendingProgressQuitSave() : platform::Component(platform::Ticks::None) {}

 protected:
  void OnApplicationQuit() override { RoyalPassPendingSave::Flush(); }
};

// Makes sure one quit-save component sits on the host object. It is called on each frame with
// unsaved progress, so the usual case has to be the cheap early return through the cached handle.
void KeepQuitSave() {
  static platform::Handle<PendingProgressQuitSave> saver;
  if (saver.Get()) return;
  if (SceneAttachment* host = SceneAttachment::GetInstance()) {
    platform::GameObject& object = host->gameObject();
    // An empty handle does not prove that the component is absent, so the host is searched before
    // one is added. A duplicate would flush the same progress twice on quitting. Without a host
    // nothing is cached, and a later dirty frame tries again.
    PendingProgressQuitSave* found = object.GetComponent<PendingProgressQuitSave>();
    saver = found ? found : object.AddComponent<PendingProgressQuitSave>();
  }
}

// The counted actions' progress written at the game's save rhythm (RoyalPassPendingSave), the quit's
// save kept ready while some is pending.
void SavePendingProgressWhenDue() {
  if (RoyalPassProgressManager::IsDirty()) KeepQuitSave();
  const platform::Engine* engine = platform::Engine::Current();
  // Time is counted in unscaled seconds, so a paused or slowed game clock does not delay the save.
  // Without an engine the step is 0 and the wait does not advance. The last argument tells the
  // saver that the scene is changing or shutting down.
  RoyalPassPendingSave::OnFrame(engine ? engine->clock().unscaledDeltaTime() : 0.0,
                                static_cast<double>(AshvaleAppConfig::AUTO_SAVE_INTERVAL()),
                                GameRoot::IsChangingScenes || GameRoot::IsShuttingDown);
}

// Once a frame: the counted actions' save when due, and the fetch schedule once the game data has
// loaded.
void OnFrame() {
  SavePendingProgressWhenDue();
  // Also what brings the schedule back after a pause: OnPause stops it, and the next frame with
  // the game loaded finds it not running and starts it. The running test prevents a new schedule
  // on each frame.
  if (Game::IsLoaded() && !RoyalPassManager::IsWaitAndFetchRunning()) RoyalPassManager::WaitAndFetchSeasonConfig();
}

void OnPause(bool paused) {
  // Resuming needs no work here, because OnFrame restarts the fetch schedule by itself.
  if (!paused) return;
  RoyalPassManager::StopWaitAndFetchSeasonConfig();
  // The process may be ended while in the background without a quit call, so counted progress is
  // written now and does not wait for its interval.
  RoyalPassPendingSave::Flush();
}

const SceneAttachment::UpdateListener& FrameListener() {
  static const SceneAttachment::UpdateListener listener = SceneAttachment::UpdateListener::FromFunction(&OnFrame);
  return listener;
}
const SceneAttachment::PauseListener& PauseListener() {
  static const SceneAttachment::PauseListener listener = SceneAttachment::PauseListener::FromFunction(&OnPause);
  return listener;
}

// The boost's scale tooltip at that screen point.
void ShowBoostInfoTooltip(SeasonQuestRewardType type, const platform::Vector3& position) {
  (void)TooltipManager::ShowFeatureTooltip<Component_UGUI_BoostInfoTooltip>(
      Component_UGUI_BoostInfoTooltip::kTemplateName,
      [&](Component_UGUI_BoostInfoTooltip& tooltip) { tooltip.Show(type, position, RectTransformPresets::TopCenter); });
}

// What the season answers to the rest of the game.
void InstallAnswers() {
  // Starts from the wallet services already installed and replaces only the season's four entries.
  // Installing a fresh table would wipe out the answers other features gave.
  WalletServices wallet = Currencies::Services();
  wallet.canApplyBoosts = [] { return RoyalPassManager::CanApplyBoosts(); };
  wallet.getBoost = [](SeasonQuestRewardType type) { return RoyalPassManager::GetBoost(type); };
  wallet.isGoldPassActive = [] { return RoyalPassManager::IsGoldPassActive(); };
  wallet.showSeasonBoostInfoTooltip = [](SeasonQuestRewardType type, float x, float y) {
    ShowBoostInfoTooltip(type, {x, y, 0.0f});
  };
  Currencies::InstallServices(std::move(wallet));
  BeingDefinition::s_seasonSpeedBoost = []() -> std::optional<float> {
    // Nullopt means that the season has no say in the speed, which is different from a boost with
    // some value. Creatures therefore keep their normal speed when boosts can't apply.
    if (!RoyalPassManager::CanApplyBoosts()) return std::nullopt;
    return RoyalPassManager::GetBoost(SeasonQuestRewardType::SpeedBoost);
  };
  GameCustomCallServices::SetDecisionEggSource(
      DecisionEggKind::Season, [](const std::string&) { return RoyalPassManager::DecisionEggContent(); });
}

// Joins the season's saves to the grant's set while it lives.
struct JoinedGrant {
  explicit JoinedGrant(SaveSet& set) { GrantSet() = &set; }
  ~JoinedGrant() { GrantSet() = nullptr; }
  JoinedGrant(const JoinedGrant&) = delete;
  JoinedGrant& operator=(const JoinedGrant&) = delete;
};

// The pass has a record to go to: the season's config loaded and the progress matched to it.
bool SeasonCanTakeGoldPass() {
  return RoyalPassManager::IsConfigLoaded() && RoyalPassProgressManager::HasAnyProgress() &&
         RoyalPassProgressManager::GetSavedSeasonId() == RoyalPassManager::GetSeasonId();
}

// A gold pass paid while the season could not take it (a result delivered again at start-up, before
// the season loaded) is granted now, saved with its order in one set.
void GrantPendingGoldPass() {
  const Billing::Pack pack = PremiumCurrencyPackDefinition::GetRoyalPass();
  if (!pack || !Billing::Instance() || !SeasonCanTakeGoldPass()) return;
  SaveSet set;
  try {
    // Puts the order's record into the set and returns false when no purchase is waiting. That
    // false is what makes repeated calls harmless: the pass is granted only after a pending order
    // was confirmed.
    if (!Billing::TryConfirmPendingPurchase(pack, &set)) return;
  } catch (const NotImplementedException&) {
    return;
  }
  platform::EngineLog::Log("[Season] the gold pass paid earlier is granted now");
  {
    // The inner scope ends the joining right after the grant, before the set is moved into the
    // write below. A season record saved later then goes its own way and not into a set already
    // handed over.
    JoinedGrant joined(set);
    RoyalPassManager::GoldPassPurchaseSuccess();
  }
  Billing::PurchaseSettled(*pack);
  // With saving off the grant holds in memory only: nothing is written, and the confirmation
  // below, which depends on a finished write, is not requested.
  if (QVSaveLoad::SAVE_DISABLED()) return;
  SaveSet written = Billing::WithEssentialsNow(std::move(set));
  // The set is passed without moving because the confirmation needs the same contents. DoNotAwait
  // likewise has to come before the task is moved into ConfirmGrantedWhenSaved.
  platform::Task<bool> saving = QVSaveLoad::TryWriteAsync(written, true);
  QVTaskExtensions::DoNotAwait(saving);
  // The store partner is told once the pass and its order are written.
  Billing::ConfirmGrantedWhenSaved(written, std::move(saving));
}

// The store's results for the "royal_pass" pack.
void InstallStoreGrant() {
  BillingGrantHooks& hooks = Billing::GrantHooks();
  hooks.goldPassPurchaseSuccess = [](SaveSet& set) {
    if (!SeasonCanTakeGoldPass()) {
      platform::EngineLog::Log("[Season] the gold pass waits until the season has loaded");
      // False leaves the purchase pending, and GrantPendingGoldPass picks it up later. Returning
      // true here would settle a paid order without a pass.
      return false;
    }
    JoinedGrant joined(set);
    // Only adds the season's records to the store's set; writing that set is left to the caller of
    // the hook.
    RoyalPassManager::GoldPassPurchaseSuccess();
    return true;
  };
  hooks.goldPassPurchaseFailed = [](const std::string& reason) { RoyalPassManager::GoldPassPurchaseFailed(reason); };
  // Heard when the season's config loads and when the season starts (the progress matched to it).
  static int configListener = 0, seasonListener = 0;
  RoyalPassEvents::Get().OnConfigStatusChanged.Remove(configListener);
  configListener = RoyalPassEvents::Get().OnConfigStatusChanged.Add([](RoyalPassConfigStatus status) {
    if (status == RoyalPassConfigStatus::ConfigLoaded) GrantPendingGoldPass();
  });
  RoyalPassEvents::Get().OnSeasonStarted.Remove(seasonListener);
  // Both events are needed because either condition can be the last to come true. If the config
  // loads while the progress still has the old season's id, the first event finds the season not
  // ready and this one completes the grant.
  seasonListener = RoyalPassEvents::Get().OnSeasonStarted.Add([](const std::string&) { GrantPendingGoldPass(); });
}

// Runs when the game calls the init hook, with a live root. The services must be set up before the
// listeners are added, since an action or frame reaching the manager calls through them, and Init
// comes last, when events can already be heard.
void Start(GameRoot& root) {
  const GameRootLink link = root.Link();
  // The season reads the dragon power of, and makes its camp objects on, the root's board.
  const PlayedBoard& board = root.Context().BoardInPlay();
  // Setup is skipped when it was done before, while the listeners below are renewed at each start.
  if (!RoyalPassManager::IsSetUp())
    RoyalPassManager::Setup(Services(link, board), BeaconServices(link, board), &SeasonEggContent);
  BeaconMissionManager::SetSeasonReadinessTest([] { return SeasonBeaconManager::IsReadyToUpgrade(0); });
  InstallAnswers();
  // Removing first keeps a single registration when Start runs again; with two, one merge would
  // count twice towards a quest. The system events below follow the same pattern.
  GameActionHandler::OnAction.RemoveListener(GameActionHandler::ActionDelegate::FromFunction(&OnGameAction));
  GameActionHandler::OnAction.AddListener(GameActionHandler::ActionDelegate::FromFunction(&OnGameAction));
  Events& events = root.SystemEventManager();
  const Events::SystemEventListener power = Events::SystemEventListener::FromFunction(&OnDragonPowerIncreased);
  const Events::SystemEventListener vireq = Events::SystemEventListener::FromFunction(&OnVireqUpdated);
  events.Unsubscribe(SystemEventType::DragonPowerIncreased, power);
  events.Subscribe(SystemEventType::DragonPowerIncreased, power);
  events.Unsubscribe(SystemEventType::VireqUpdated, vireq);
  events.Subscribe(SystemEventType::VireqUpdated, vireq);
  SceneAttachment::AddUpdateListener(FrameListener());
  SceneAttachment::AddPauseListener(PauseListener());
  RoyalPassManager::Init();
}

// What the season beacon asks of the game: the daily quest's gate, the tutorial tips, the camera,
// the preference store and the season skip's charge.
SeasonBeaconCampServices SeasonBeaconAnswers() {
  SeasonBeaconCampServices s;
  // Before the game object or its daily quest manager exists the answer is false, the same as for
  // a quest that is switched off.
  s.dailyQuestEnabled = [] {
    Game* game = Game::Instance();
    const IDailyQuestManager* quest = game ? game->DailyQuest() : nullptr;
    return quest && quest->IsEnabled();
  };
  s.showTip = [](std::string_view tip) { return TomeTipManager::ShowGameTip(tip); };
  s.anyTipShowing = [] { return TomeTipManager::AnyTutorialShowing(); };
  s.focus = [](float x, float y, float zoom) {
    if (CameraManager* camera = CameraManager::Instance()) {
      camera->SwoopTo(x, y);
      camera->SetZoom(zoom);
    }
  };
  s.lockCamera = [](bool locked) {
    if (CameraManager* camera = CameraManager::Instance()) camera->isLocked = locked;
  };
  s.getFlag = [](std::string_view key) {
    const IPersistencyService* db = Preferences();
    return db != nullptr && db->GetBool(key, false);
  };
  // A flag can only be raised, never lowered, through this table. It is flushed at once, so
  // something shown a single time is not repeated after the app is killed.
  s.setFlag = [](std::string_view key) {
    if (IPersistencyService* db = Preferences()) db->SetBool(key, true, PreferenceFlush::Now);
  };
  s.chargeSkipGems = [](std::int32_t gems) {
    return Currencies::Charge(CurrencyID::Premium, gems, EnumEconSpendType::SKIP_SEASON_BEACON_MISSION, nullptr).charged;
  };
  return s;
}

}  // namespace

// Runs before there is a root, so it may only store callbacks and install services; work that
// needs the board or the save belongs in Start.
void RoyalPassFeature::Install(GameContext& context) {
  // Before the store settles a result delivered again at start-up: the pass then waits for the season.
  InstallStoreGrant();
  RoyalPassHooks& hooks = context.Features().royalPass;
  hooks.init = [](GameRoot& root) { Start(root); };
  hooks.reloadFromSave = [] {
    SeasonBeaconManager::ReloadFromSave();
    RoyalPassManager::ReloadFromSave();
  };
  hooks.isFeatureUnlocked = [] { return RoyalPassManager::IsFeatureUnlocked(); };
  // The den event's rewards and merge goals show the season's item reward tooltip.
  ItemRewardTooltips::Install([](const ItemRewardTooltipRequest& request) {
    (void)TooltipManager::ShowFeatureTooltip<Component_UGUI_ItemRewardTooltip>(
        request.tooltip, [&](Component_UGUI_ItemRewardTooltip& tooltip) {
          tooltip.Show(request.picture, request.title, request.subtext, request.body, request.gold,
                       static_cast<SeasonQuestRewardType>(request.type), request.amount);
        });
  });
  SeasonBeaconCamp::InstallServices(SeasonBeaconAnswers());
  SeasonBeaconFeedbackManager::Initialize({}, {});
  hooks.setFeatureUnlocked = [] { RoyalPassManager::SetFeatureUnlocked(); };
  hooks.refreshHud = [] {
    Component_UGUI_SeasonPassHUD::Refresh();
    Component_UGUI_SeasonPassSpeedBoostHUD::Refresh();
  };
}

// Fills the table the season's screens call, then registers the screens and the beacon templates
// with the engine. The board is taken by value because it is moved on to the beacon templates.
void RoyalPassFeature::RegisterTemplates(platform::Engine& engine, PlayedBoard board) {
  RoyalPassUI ui;
  ui.syncedNow = [] {
    const double delta = QVServices::HasTimerService() ? QVServices::GetTimerService().RemoteLocalTimeDelta() : 0.0;
    // Device time corrected by the server's offset, or plain device time without a timer service.
    // The cast drops the fraction towards zero: an offset of 2.9 adds 2 and one of -2.9 takes off
    // 2. The utcNow given to the manager has no such correction.
    return QVDate::ToUnixTime(QVDate::UtcNow()) + static_cast<std::int64_t>(delta);
  };
  ui.serverTimeDirty = [] { return QVServices::HasTimerService() && QVServices::GetTimerService().isDirty(); };
  ui.localise = [](const std::string& term) {
    // An unknown term gives empty text, so a screen can test for it and choose its own wording.
    return ScriptLocalization::Has(term) ? ScriptLocalization::Get(term) : std::string();
  };
  // The season's dialogs whose screens are not in this build yet are named in the log instead.
  ui.showDialog = [](std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
    if (!definition) return;
    // The name is checked before the definition is moved into the popup manager; afterwards this
    // pointer is empty and must not be read.
    if (!PrefabDB::PrefabExists(definition->PrefabName)) {
      platform::EngineLog::Log("[Season] the dialog " + definition->PrefabName + " is not in this build");
      return;
    }
    PopupManager::Show(std::move(definition), mode);
  };
  ui.closeAllDialogs = [] { PopupManager::CloseAll(); };
  ui.showPortalPanel = [](platform::GameObject& parent) { (void)UI_SeasonPortalPanel::ShowUnder(parent); };
  ui.playSound = [](const std::string& sound) { NamedSound::Play(sound, SoundBundleMode::BasedOnItemLevel); };
  ui.uiEvent = [](const std::string& screen, const std::string& button) { QVAnalyticsHelper::SendUIEvent_Revised(button, screen); };
  ui.currencyAmount = [](CurrencyID currency) { return static_cast<std::int64_t>(Currencies::GetCurrencyAmount(currency)); };
  ui.currencyCap = [](CurrencyID currency) { return static_cast<std::int64_t>(Currencies::GetCurrencyCapWithBoost(currency)); };
  ui.canMakePurchase = [] { return GameUIHooks::CanMakePurchase(); };
  ui.storeReady = [] { return Billing::Ready(); };
  ui.transactionInProgress = [] { return Billing::TransactionInProgress(); };
  ui.storeNotReady = [](PopupAdditionMode mode) { Billing::HandleFailBillingNotReady(mode); };
  ui.buyGoldPass = [] {
    const Billing::Pack pack = PremiumCurrencyPackDefinition::GetRoyalPass();
    if (!pack) {
      RoyalPassManager::_log().Error("[Season] the store has no royal_pass pack");
      return;
    }
    platform::EngineLog::Log("[Season] buying the gold pass");
    // A true result only means that the purchase has begun. The pass itself arrives through the
    // grant hooks set by InstallStoreGrant, so nothing may be unlocked here.
    if (!Billing::TryMakePurchase(pack)) platform::EngineLog::Log("[Season] the gold pass purchase did not start");
  };
  ui.goldPassPrice = [] {
    const Billing::Pack pack = PremiumCurrencyPackDefinition::GetRoyalPass();
    return pack ? pack->LocalizedCost : std::string();
  };
  ui.showNotEnoughGems = [] { Currencies::ShowNotEnoughPremiumCurrency(true); };
  ui.showRewardInfo = [](const RoyalPassUI::RewardInfo& info) {
    const auto type = static_cast<SeasonQuestRewardType>(info.type);
    // Boosts get a tooltip with the change from one value to another, other rewards one with a
    // subtext; the info struct carries the fields for both.
    if (SeasonUIHelper::IsBoostRewardType(type)) {
      (void)TooltipManager::ShowFeatureTooltip<Component_UGUI_BoostRewardTooltip>(
          Component_UGUI_BoostRewardTooltip::kTemplateName, [&](Component_UGUI_BoostRewardTooltip& tooltip) {
            tooltip.Show(type, info.picture, info.title, info.body, info.from, info.to, info.gold, info.amount);
          });
      return;
    }
    (void)TooltipManager::ShowFeatureTooltip<Component_UGUI_ItemRewardTooltip>(
        Component_UGUI_ItemRewardTooltip::kTemplateName, [&](Component_UGUI_ItemRewardTooltip& tooltip) {
          tooltip.Show(info.picture, info.title, info.subtext, info.body, info.gold, type, info.amount);
        });
  };
  ui.showBoostInfo = [](SeasonQuestRewardType type) { ShowBoostInfoTooltip(type, {0.0f, 0.0f, 0.0f}); };
  ui.showBoostInfoAt = [](SeasonQuestRewardType type, platform::Vector3 position) { ShowBoostInfoTooltip(type, position); };
  ui.log = [](const std::string& line) { platform::EngineLog::Log(line); };
  ui.logError = [](const std::string& line) { RoyalPassManager::_log().Error(line); };
  ui.dailyQuestEnabled = [] {
    Game* game = Game::Instance();
    const IDailyQuestManager* quest = game ? game->DailyQuest() : nullptr;
    return quest && quest->IsEnabled();
  };
  ui.levelComplete = [] {
    Game* game = Game::Instance();
    const Level* level = game ? game->CurrentLevel() : nullptr;
    return level && level->State() == LevelStateID::Complete;
  };
  ui.hudScreen = []() -> std::string {
    if (Game::InWorld()) return "World";
    // The first match wins, so the specific areas are asked before the general level test: a camp
    // that also counts as a level or home is reported as "Camp". An empty string means none of
    // these places.
    if (Game::InHomeCampArea()) return "Camp";
    if (Game::InAnEventArea()) return "Event";
    if (Game::InLevelOrHome()) return "Level";
    return {};
  };
  ui.onWorldMap = [] { return Game::InWorld(); };
  ui.refreshGoldPassTags = [] {
    // The level's HUD is preferred, and the map's is refreshed only when there is none, so a
    // single call covers whichever screen is up.
    if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->RefreshHudForBoosts();
    else if (WorldMap_UIEventHandler* map = WorldMap_UIEventHandler::TryGetInstance()) map->RefreshHudForBoosts();
  };
  ui.disableHelpArrow = [] { BouncingArrow::Disable(HelpArrowTypeID::RoyalPass); };
  // The object definition's name and its rarity's name and colour; the id itself without one.
  ui.objectInfo = [](const std::string& id) {
    RoyalPassUI::ObjectInfo info;
    // Set before the lookup, so an unknown object shows its id and not a blank name. Without a
    // rarity the rarity name and colour keep the struct's defaults.
    info.displayName = id;
    const std::shared_ptr<MatchObjectDefinition>* found = MatchObjectDefinition::Definitions.Find(id);
    const MatchObjectDefinition* definition = found ? found->get() : nullptr;
    if (!definition) return info;
    info.displayName = definition->Name();
    if (const auto& rarity = definition->Rarity) {
      info.rarityName = ScriptLocalization::Get(rarity->m_locKey_Name);
      info.rarityColor[0] = rarity->TextColor.r;
      info.rarityColor[1] = rarity->TextColor.g;
      info.rarityColor[2] = rarity->TextColor.b;
      info.rarityColor[3] = rarity->TextColor.a;
    }
    return info;
  };
  // The delayed step is dropped if the scene changes first, so a screen may refer to its scene's
  // objects in it but must not rely on it for work that has to happen.
  ui.later = [](double seconds, std::function<void()> step) {
    (void)GlobalsSceneUtils::WaitThenDo(static_cast<float>(seconds), std::move(step), GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  };
  RoyalPassScreens::RegisterTemplates(engine, ui);
  RegisterSeasonBeaconTemplates(engine, std::move(board));
  // The map's HUD refreshes the season button when it starts; the services others installed stay.
  WorldMapServices map = WorldMapManager::Services();
  map.refreshSeasonPassHud = [] { Component_UGUI_SeasonPassHUD::Refresh(); };
  WorldMapServices::Install(std::move(map));
}

}  // namespace ashvale
