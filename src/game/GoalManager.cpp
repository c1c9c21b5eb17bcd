/*
 * Turns game actions and board counts into progress on goals, and builds those goals from the rows
 * of the goal sheet. Loading places a goal in its level's fog, chain or star lists, stamps on it
 * where it was attached and which star total it raised, and keeps it in AllGoals; detaching reads
 * that stamp to undo the same steps. At play time the entry points find the current level through
 * the installed hooks, pick the open goals of a matching type, and either add single steps or set
 * an absolute count. Many of them ask ProgressAllowed first, and a true answer also guarantees
 * that StarGoals is not null. Hooks, goals and the progress lock belong to the current
 * GoalManager, while the remembered event bus is shared by the whole process.
 */
#include "game/GoalManager.h"

#include <algorithm>
#include <utility>

#include "app/IGameStatsService.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/CloudDungeon.h"
#include "board/DrawnObject.h"
#include "core/ErrorReporting.h"
#include "core/SheetTextUtils.h"
#include "game/GameActionHandler.h"
#include "game/GameRoot.h"
#include "game/GameStateID.h"
#include "game/LevelDataManager.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

namespace {

// Looks the hooks up on the current manager at each call, so a change of context or a new
// InstallLevelHooks takes effect at once. The reference points into that manager's locals.
GoalLevelHooks& Hooks() { return GoalManager::Current().Locals().Get<GoalLevelHooks>(); }

// What every goal of the hub reads the level through: views of the level hooks' current level.
const GoalHooks& HubGoalHooks() {
  // One static table can serve every context because its lambdas hold no state and ask for the
  // current level when they run. Goals keep a pointer to it, so it must outlive them.
  static const GoalHooks s_goalHooks{
      .currentLevelId =
          [] {
            const LevelData* level = GoalManager::CurrentLevelData();
            return level ? level->LevelID : std::string();
          },
      .currentLevelIsHomeArea =
          [] {
            const LevelData* level = GoalManager::CurrentLevelData();
            return level != nullptr && level->IsAHomeArea;
          },
      .goalRewardPrefab =
          [] {
            const LevelData* level = GoalManager::CurrentLevelData();
            return level ? level->GoalRewardPrefab() : std::string();
          },
      .starGoalIndex = [](const Goal& goal) -> std::optional<std::int32_t> {
        const LevelData::GoalList* stars = GoalManager::StarGoals();
        if (stars == nullptr) return std::nullopt;
        // Matches by address, not by id, so the result is the goal's position in the active list:
        // the second star gives 1, and a goal that is not active gives none.
        const auto it =
            std::find_if(stars->begin(), stars->end(), [&goal](const auto& star) { return star.get() == &goal; });
        if (it == stars->end()) return std::nullopt;
        return static_cast<std::int32_t>(it - stars->begin());
      },
      .raiseSystemEvent = [](SystemEventType type,
                             BoxedValue data) { GoalManager::RaiseSystemEvent(type, std::move(data)); },
      .homeStarGoalDone =
          [] {
            const LevelData* level = GoalManager::CurrentLevelData();
            ServiceLocator& locator = ServiceLocator::Instance();
            if (level == nullptr || !locator.HasService<IGameStatsService>()) return;
            // Sends the total over the chains rather than an increment, so repeating the call for
            // the same state reports the same number.
            locator.GetService<IGameStatsService>().Update("hometotalstar",
                                                           static_cast<std::int32_t>(level->GoalsCompleteInAllChains()));
          },
      // A completed star goal of an event level is also the event's quest.
      .starGoalStep =
          [](const Goal& goal, const std::string& step) {
            const LevelData* level = GoalManager::CurrentLevelData();
            const std::string levelId = level ? level->LevelID : std::string();
            if (step == "completed" && level && !level->IsAHomeArea && level->IsEventLevel()) {
              // The hook may be unset and may also return no name; both cases end as an empty
              // event name. The event quest goes out before the ordinary quest event below, which
              // is sent for any step.
              const auto& eventName = Hooks().currentEventName;
              QVAnalyticsHelper::SendEventQuestEvent(eventName ? eventName().value_or(std::string()) : std::string(),
                                                     goal.LocalID);
            }
            QVAnalyticsHelper::SendQuestEvent(levelId, goal.LocalID, step);
          },
      .board = [] { return Hooks().board; },
  };
  return s_goalHooks;
}

// The bus the realm listener is subscribed to, so Shutdown takes it off the same bus.
SystemEventManager<SystemEventType>* s_subscribedBus = nullptr;

// Null when no bus hook is installed or the hook itself has no bus to give; callers must test for
// it.
SystemEventManager<SystemEventType>* EventBus() {
  const auto& bus = GoalManager::LevelHooks().eventBus;
  return bus ? bus() : nullptr;
}

// Adapter with the by-value signature the bus listener takes; it forwards to the public handler,
// which takes a const reference.
void ArcaneLevelUpEvent(SystemEventManager<SystemEventType>::SystemEvent event) {
  GoalManager::OnArcaneLevelUp(event);
}

// Built once and kept, so Shutdown unsubscribes the very object that Init subscribed. The two
// action listeners below follow the same pattern.
const SystemEventManager<SystemEventType>::SystemEventListener& ArcaneListener() {
  static const auto s_listener =
      SystemEventManager<SystemEventType>::SystemEventListener::FromFunction(&ArcaneLevelUpEvent);
  return s_listener;
}

const GameActionHandler::ActionDelegate& TemplateListener() {
  static const auto s_listener = GameActionHandler::ActionDelegate::FromFunction(&GoalManager::PrefabBasedGoalAction);
  return s_listener;
}

const GameActionHandler::ActionDelegate& CategoryListener() {
  static const auto s_listener = GameActionHandler::ActionDelegate::FromFunction(&GoalManager::CategoryBasedGoalAction);
  return s_listener;
}

// An absent cell reads as an empty string, so callers need no check of their own before indexing
// the row.
std::string TextAt(const ExcelRowData& row, std::int32_t column) {
  return row.HasValue(column) ? row[column]->Data : std::string();
}

// An absent cell reads as 0, which makes the number columns of the sheet optional.
std::int32_t Int(const ExcelRowData& row, std::int32_t column) {
  return row.HasValue(column) ? row[column]->Int32() : 0;
}

// On the board, alive and not a keyhole silhouette or an icon.
bool IsPresent(const platform::Handle<DrawnObject>& handle) {
  const DrawnObject* object = handle.Get();
  return object != nullptr && !object->Dead() && !object->IsIcon && object->MatchState() != MatchStateID::Keyhole;
}

// A missing list counts as 0. Callers for whom a missing list should leave the old count alone
// must test for null before calling.
std::int32_t CountPresent(const DrawnObject::ObjectList* list) {
  if (list == nullptr) return 0;
  return static_cast<std::int32_t>(std::count_if(list->begin(), list->end(), IsPresent));
}

// Works in two steps: prefab name to definition, then definition to the list of its objects. Null
// means an unknown name, an empty definition, or no list registered for it yet.
const DrawnObject::ObjectList* ListOfTemplate(const BoardRegistries& registries, const std::string& prefabName) {
  const auto* definition = MatchObjectDefinition::Definitions.Find(prefabName);
  if (definition == nullptr || !*definition) return nullptr;
  return registries.drawnObjectLists.Find(DrawnObject::DefinitionPtr_t(*definition));
}

const char* BoolText(bool value) {
  return value ? "True" : "False";
}

// Visits the goals that are not completed at the moment they are reached, so one that an earlier
// goal's action has just completed is passed over. Null lists and null entries are accepted.
void ForEachOpen(const LevelData::GoalList* goals, const auto& action) {
  if (goals == nullptr) return;
  // By index: a goal may change the list's owner state while it counts, never the list itself.
  for (std::size_t i = 0; i < goals->size(); ++i) {
    // The copied pointer keeps the goal alive while the action runs, even if the action causes its
    // other owners to let go.
    const std::shared_ptr<Goal> goal = (*goals)[i];
    if (goal && !goal->m_completed) action(*goal);
  }
}

// Undoes what loading did for one goal, apart from its entry in AllGoals, which the caller
// removes. Taking the attachment out first makes a second call a no-op, so the star totals cannot
// be lowered twice.
void Detach(LevelDataManager& levels, Goal& goal) {
  Goal::Attachment attachment = std::exchange(goal.m_attachment, {});
  const std::shared_ptr<LevelData> level = attachment.level.lock();
  if (!level) return;  // the level table was rebuilt: the old lists and totals are gone with it
  auto drop = [&goal](LevelData::GoalList& list) {
    list.erase(std::remove_if(list.begin(), list.end(), [&goal](const auto& g) { return g.get() == &goal; }),
               list.end());
  };
  drop(level->ActiveStarGoals);
  if (level->ChainGoals)
    for (auto& [chain, list] : *level->ChainGoals) drop(list);
  // Removes the entry only if it still holds this very goal; another goal that has since taken the
  // same fog group or, below, the same local id stays in place.
  if (const auto* fog = level->FogGoals.Find(goal.FogGroup); fog != nullptr && fog->get() == &goal)
    level->FogGoals.Remove(goal.FogGroup);
  if (level->AllGoalsIDMap) {
    if (const auto* byId = level->AllGoalsIDMap->Find(goal.LocalID); byId != nullptr && byId->get() == &goal)
      level->AllGoalsIDMap->Remove(goal.LocalID);
  }
  // Lowers the one total that AddGoalToLevelData raised, as recorded in the stamp. Fog goals and
  // goals left out of the lists raised none and so lower none.
  if (attachment.stars == Goal::Attachment::Stars::Level) --levels.TotalLevelStarsPossible;
  if (attachment.stars == Goal::Attachment::Stars::Home) --levels.TotalHomeStarsPossible;
}

void ReportEventGoalError(const std::string& name, const std::string& message, const std::string& levelId,
                          const std::string& baseLevelId) {
  ErrorReporting::RecordException(name, message, ErrorKeys{{"LevelId", levelId}, {"BaseLevelId", baseLevelId}});
}

}  // namespace

// --- Hooks and start-up ----------------------------------------------------------------------

GoalManager::GoalManager(GoalLevelHooks hooks) { m_locals.Get<GoalLevelHooks>() = std::move(hooks); }

// A table handed over by UseLevels wins over the current one. Loading and detaching both go
// through here, so the totals are raised and lowered in the same table as long as it is not
// switched in between.
LevelDataManager& GoalManager::Levels() {
  return m_levels ? *m_levels : LevelDataManager::Current();
}

void GoalManager::InstallLevelHooks(GoalLevelHooks hooks) {
  Hooks() = std::move(hooks);
}
void GoalManager::ResetLevelHooks() {
  Hooks() = {};
}
const GoalLevelHooks& GoalManager::LevelHooks() {
  return Hooks();
}

void GoalManager::Init() {
  // Taken off first, so a second Init leaves one subscription of each.
  Shutdown();
  // The template check is added before the category check; Init's declaration promises this order.
  GameActionHandler::OnAction.AddListener(TemplateListener());
  GameActionHandler::OnAction.AddListener(CategoryListener());
  // Without a bus at this point the arcane level-up listener is not subscribed; installing a bus
  // hook later does not add it until Init runs again.
  if (SystemEventManager<SystemEventType>* bus = EventBus()) {
    s_subscribedBus = bus;
    s_subscribedBus->Subscribe(SystemEventType::OnArcaneLevelUp, ArcaneListener());
  }
}

void GoalManager::Shutdown() {
  GameActionHandler::OnAction.RemoveListener(TemplateListener());
  GameActionHandler::OnAction.RemoveListener(CategoryListener());
  // Unsubscribes only while the hook still returns the same bus. If it was replaced or is gone,
  // the stored pointer may no longer be valid, so it is compared but not used, then cleared.
  if (s_subscribedBus != nullptr && EventBus() == s_subscribedBus)
    s_subscribedBus->Unsubscribe(SystemEventType::OnArcaneLevelUp, ArcaneListener());
  s_subscribedBus = nullptr;
}

void GoalManager::RaiseSystemEvent(SystemEventType type, BoxedValue data) {
  // The payload is moved into the bus; with no bus the event is dropped without an error.
  if (SystemEventManager<SystemEventType>* bus = EventBus()) bus->RaiseEvent(type, std::move(data));
}

// --- Loading ---------------------------------------------------------------------------------

GoalLoadResult GoalManager::LoadGoals() {
  return LoadSheet();
}

GoalLoadResult GoalManager::LoadSheet() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  // A missing sheet is reported and returned as a result code, not thrown, and nothing is loaded.
  if (!sheet) {
    GoalLoadResult result;
    result.code = GoalLoadResult::Code::MissingSheet;
    result.message = "Loading " + std::string(k_DataResourceFileName) + " returned null";
    ErrorReporting::RecordException("Goal Data Load Error", result.message);
    return result;
  }
  return LoadSheet(*sheet);
}

GoalLoadResult GoalManager::LoadSheet(const ExcelTextDataObject& sheet) {
  GoalLoadResult result;
  for (const ExcelRowData& row : sheet.Rows) {
    // Rows without a level id are passed over and counted neither as loaded nor as dropped. With
    // 10 rows, 2 of them without an id and 1 for an unknown level, the result is 7 loaded and 1
    // dropped.
    if (!row.HasValue(LevelIdColumn)) continue;
    try {
      if (LoadRowData(row)) {
        ++result.goalsLoaded;
      } else {
        ++result.rowsDropped;
      }
    } catch (const DuplicateFogGoalError& error) {
      // The first duplicate ends the load. Goals from earlier rows stay attached and counted in
      // goalsLoaded; later rows are not read.
      result.code = GoalLoadResult::Code::DuplicateFogGroup;
      result.message = error.what();
      ErrorReporting::RecordException("Goal Data Load Error", result.message,
                                      ErrorKeys{{"LevelId", TextAt(row, LevelIdColumn)}});
      return result;
    }
  }
  return result;
}

bool GoalManager::LoadRowData(const ExcelRowData& row) {
  const std::string levelId = TextAt(row, LevelIdColumn);
  if (levelId.empty()) return false;
  // A level the table does not know is an ordinary outcome here, answered with false before
  // anything is built or changed.
  const auto* found = Current().Levels().LevelData.Find(levelId);
  if (found == nullptr || !*found) return false;
  const std::shared_ptr<LevelData> level = *found;

  // An absent chain, fog group or category becomes NONE. AddGoalToLevelData and the category
  // checks rely on that value to tell the kinds of goal apart.
  const GoalChainID chain = row.HasValue(ChainColumn) ? ParseGoalChainID(TextAt(row, ChainColumn)) : GoalChainID::NONE;
  const FogGroupID fogGroup =
      row.HasValue(FogGroupColumn) ? ParseFogGroupID(TextAt(row, FogGroupColumn)) : FogGroupID::NONE;
  const CategoryID category = row.HasValue(CategoryColumn) ? row[CategoryColumn]->Enum<CategoryID>() : CategoryID::NONE;
  std::string overrideReward = TextAt(row, OverrideRewardColumn);
  // A number from 1 to 6 is shorthand for an entry of the reward table, counted from 1: "3"
  // becomes k_fallenStarRewards[2]. Other text, including "0" and "7", is kept as written, and an
  // empty cell stays empty.
  if (const auto n = SheetTextUtils::ParseInt32(overrideReward); n && *n >= 1 && *n <= 6)
    overrideReward = std::string(Goal::k_fallenStarRewards[static_cast<std::size_t>(*n - 1)]);

  auto goal = std::make_shared<Goal>(levelId, TextAt(row, LocalIdColumn), ParseGoalType(TextAt(row, GoalTypeColumn)),
                                     chain, fogGroup, TextAt(row, TextTermColumn), TextAt(row, HelpTermColumn),
                                     TextAt(row, PrefabColumn), category, TextAt(row, IconPrefabColumn),
                                     Int(row, TimesToCompleteColumn), std::move(overrideReward),
                                     Int(row, SkipCostColumn), Int(row, LevelCountColumn));
  // Tested before the goal is attached anywhere, so the throw leaves the level, the star totals
  // and AllGoals as they were.
  if (goal->IsFogGoal() && level->FogGoals.ContainsKey(fogGroup))
    throw DuplicateFogGoalError("The level '" + levelId + "' has a second goal for the fog group " +
                                FogGroupIDName(fogGroup) + " in " + std::string(k_DataResourceFileName));
  goal->SetHooks(&HubGoalHooks());
  level->TryVerifyUniqueLocalID_AndAddToGoalIDMap(goal);
  AddGoalToLevelData(goal, *level);
  // Detach later locks this link to find the level again. It does not keep the level alive, which
  // is how Detach can tell that the table was rebuilt.
  goal->m_attachment.level = level;
  Current().AllGoals.push_back(std::move(goal));
  return true;
}

// Chooses one home for the goal, testing for fog first, so a fog goal does not raise a star total.
// In a level with chains a goal must name a chain; in one without, it must not. A goal that fits
// neither case joins no list here, though LoadRowData still keeps it in AllGoals and counts it as
// loaded.
void GoalManager::AddGoalToLevelData(const std::shared_ptr<Goal>& goal, LevelData& level) {
  if (goal->IsFogGoal()) {
    level.FogGoals.Add(goal->FogGroup, goal);
    return;
  }
  if (level.SupportsChainGoals()) {
    if (goal->ChainID == GoalChainID::NONE) return;
    level.AddChainGoal(goal);
    // A chain goal joins its chain either way; this test decides only whether it raises the home
    // total. The stamp is set together with the increment so that Detach can reverse it.
    if (level.GoalsCountTowardsTotalPossibleStars()) {
      ++Current().Levels().TotalHomeStarsPossible;
      goal->m_attachment.stars = Goal::Attachment::Stars::Home;
    }
    return;
  }
  if (goal->ChainID != GoalChainID::NONE) return;
  level.ActiveStarGoals.push_back(goal);
  ++Current().Levels().TotalLevelStarsPossible;
  goal->m_attachment.stars = Goal::Attachment::Stars::Level;
}

bool GoalManager::AddEventGoalDefinition(const std::string& baseLevelId, const std::string& levelId) {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    ReportEventGoalError("Goal Data Load Error",
                         "Loading _Data_Goals returned null when trying to populate event rerun data.", levelId,
                         baseLevelId);
    return false;
  }
  // These pointers refer to rows inside the sheet, which the local handle above keeps for the rest
  // of the function.
  std::vector<const ExcelRowData*> rows;
  for (const ExcelRowData& row : sheet->Rows)
    if (row.HasValue(LevelIdColumn) && row[LevelIdColumn]->Data == baseLevelId) rows.push_back(&row);
  // Checked before the old copies are removed, so a base level without rows leaves the event
  // level's present goals untouched.
  if (rows.empty()) {
    ReportEventGoalError("Goal Definitions Error", "Goal Definitions Not Found For Event Base Level", levelId,
                         baseLevelId);
    return false;
  }
  // The event level's earlier copies leave its lists and the possible stars too, so copying twice
  // leaves one set of goals and counts them once.
  std::erase_if(Current().AllGoals, [&levelId](const std::shared_ptr<Goal>& goal) {
    if (!goal || goal->LevelID != levelId) return false;
    Detach(Current().Levels(), *goal);
    return true;
  });
  for (const ExcelRowData* row : rows) {
    // The row is copied before its level id is changed, because the sheet is shared and its own
    // rows must go on naming the base level.
    ExcelRowData copy = row->DeepCopy();
    copy[LevelIdColumn]->Data = levelId;
    try {
      LoadRowData(copy);
    } catch (const DuplicateFogGoalError& error) {
      ReportEventGoalError("Goal Data Load Error", error.what(), levelId, baseLevelId);
      return false;
    }
  }
  return true;
}

void GoalManager::ClearAllGoals() {
  // The levels hold their own pointers to the goals, so clearing the vector alone would leave the
  // goals active there; they are detached first.
  for (const auto& goal : Current().AllGoals)
    if (goal) Detach(Current().Levels(), *goal);
  Current().AllGoals.clear();
}

GoalLoadResult GoalManager::ReloadFromSave() {
  // Clearing comes first so that AllGoals does not end up with both sets. Goals whose old level is
  // already destroyed are dropped without touching the star totals.
  ClearAllGoals();
  return LoadGoals();
}

// --- Views -----------------------------------------------------------------------------------

LevelData* GoalManager::CurrentLevelData() {
  const GoalLevelHooks& hooks = Hooks();
  return hooks.currentLevelData ? hooks.currentLevelData() : nullptr;
}

// Points to the level's own list, not a copy, so it changes when the active set changes and must
// not be kept beyond the level.
LevelData::GoalList* GoalManager::StarGoals() {
  LevelData* level = CurrentLevelData();
  return level ? &level->ActiveStarGoals : nullptr;
}

// Returns a copy whose shared pointers keep the goals alive, so callers can walk it while the
// level's own map changes.
LevelData::GoalList GoalManager::FogGoals() {
  LevelData::GoalList fog;
  if (LevelData* level = CurrentLevelData())
    for (const auto& [group, goal] : level->FogGoals) fog.push_back(goal);
  return fog;
}

bool GoalManager::IsPremiumLandFogGroup(FogGroupID group) {
  LevelData* level = CurrentLevelData();
  // Looks at the goal's type, not at whether it is completed. No level, no goal for the group or
  // an empty entry gives false.
  const auto* goal = level ? level->FogGoals.Find(group) : nullptr;
  if (goal == nullptr || !*goal) return false;
  const GameActionTypeID type = (*goal)->GoalType;
  return type == GameActionTypeID::PremiumLand || type == GameActionTypeID::PremiumLand2 ||
         type == GameActionTypeID::PremiumLand3;
}

// During a level the allowGoalProgress hook must agree, and an unset hook counts as a refusal. In
// other game states, or with no current level, that hook is not asked. In either case the lock
// must be open and a current level must exist.
bool GoalManager::ProgressAllowed() {
  const GoalLevelHooks& hooks = Hooks();
  if (GameRoot::GameState() == GameStateID::InLevel && CurrentLevelData() != nullptr &&
      !(hooks.allowGoalProgress && hooks.allowGoalProgress()))
    return false;
  return Current().m_progressAllowedLock && StarGoals() != nullptr;
}

void GoalManager::DisableGoalProgression() {
  Current().m_progressAllowedLock = false;
}

void GoalManager::EnableGoalProgression() {
  // The lock is opened first, because ScoreUpdated returns at once while ProgressAllowed is false.
  Current().m_progressAllowedLock = true;
  ScoreUpdated();
}

// --- Actions ---------------------------------------------------------------------------------

void GoalManager::PrefabBasedGoalAction(GameActionTypeID id, DrawnObject* target, std::int32_t count) {
  // A null target ends the call, so actions registered without an object, such as healed land, do
  // not count here; their goals are stepped directly by the methods below.
  if (target == nullptr || !ProgressAllowed()) return;
  ForEachOpen(StarGoals(), [&](Goal& goal) {
    if (goal.GoalType != id || goal.PrefabName != target->PrefabName()) return;
    // One step per unit: a count of 3 calls SatisfyOnce three times, and zero or a negative count
    // does nothing.
    for (std::int32_t i = 0; i < count; ++i) goal.SatisfyOnce();
  });
}

void GoalManager::CategoryBasedGoalAction(GameActionTypeID id, DrawnObject* target, std::int32_t count) {
  if (target == nullptr || !ProgressAllowed()) return;
  ForEachOpen(StarGoals(), [&](Goal& goal) {
    if (goal.GoalType != id || goal.TargetCategory == CategoryID::NONE) return;
    // ANY accepts whatever the target is, while a specific category needs the target to belong to
    // it. Both need a count of at least 1.
    const bool counts =
        goal.TargetCategory == CategoryID::ANY ? count >= 1 : count > 0 && target->HasCategory(goal.TargetCategory);
    if (!counts) return;
    for (std::int32_t i = 0; i < count; ++i) goal.SatisfyOnce();
  });
}

void GoalManager::GenericSatisfyOnce_GoalChecker(const LevelData::GoalList& goals, GameActionTypeID id) {
  ForEachOpen(&goals, [id](Goal& goal) {
    if (goal.GoalType == id) goal.SatisfyOnce();
  });
}

void GoalManager::HealLandCell() {
  // Single-cell goals are stepped first, then the action is announced, then the totals are taken.
  // ProgressAllowed is asked again for the last step because the earlier two may have changed the
  // state, and StarGoals is dereferenced on the strength of it.
  if (ProgressAllowed()) GenericSatisfyOnce_GoalChecker(*StarGoals(), GameActionTypeID::HealLandCell);
  GameActionHandler::RegisterAction(GameActionTypeID::HealLandCell, nullptr, 1);
  if (ProgressAllowed()) HaveHealedLandTotal(*StarGoals());
}

// Brings land goals in line with the board as it stands now. RefreshActiveGoals calls it without
// asking ProgressAllowed, so living-land counts are set even while progress is locked;
// AllLandHealed makes its own check.
void GoalManager::HaveHealedLandTotal(const LevelData::GoalList& goals) {
  Board* board = Hooks().board.Played();
  if (board == nullptr) return;
  const auto living = static_cast<std::int32_t>(board->LivingCells().size());
  ForEachOpen(&goals, [&](Goal& goal) {
    if (goal.GoalType == GameActionTypeID::HaveHealedLand) {
      // Sets the absolute number, so with 40 living cells the goal shows 40 however many calls led
      // there.
      goal.SetSatisfactionCount(living);
    } else if (goal.GoalType == GameActionTypeID::HealAllLand && board->DeadCells().empty() &&
               !CloudDungeon::IsThereAnyCellWithFogAndDead(*board)) {
      AllLandHealed();
    }
  });
  // Healing goals that can no longer be done (no dead land is left outside premium fog) are skipped.
  if (board->IsAllLandHealed_ExcludingFoggedPremium()) {
    // A separate pass after the one above, so healing goals that the first pass completed are no
    // longer open and are not skipped.
    ForEachOpen(&goals, [](Goal& goal) {
      if (goal.GoalType == GameActionTypeID::HealLandCell || goal.GoalType == GameActionTypeID::HealAllLand)
        goal.Skip(false);
    });
  }
  GameActionHandler::RegisterAction(GameActionTypeID::HaveHealedLand, nullptr, living);
}

void GoalManager::AllLandHealed() {
  const GoalLevelHooks& hooks = Hooks();
  // Needs the Playing state as well as permitted progress; an unset isPlaying hook counts as not
  // playing.
  if (!ProgressAllowed() || !(hooks.isPlaying && hooks.isPlaying())) return;
  GenericSatisfyOnce_GoalChecker(*StarGoals(), GameActionTypeID::HealAllLand);
  GameActionHandler::RegisterAction(GameActionTypeID::HealAllLand, nullptr, 1);
}

void GoalManager::MatchOnDeadLand(DrawnObject& merged) {
  if (!ProgressAllowed()) return;
  // Steps goals that count merges on dead land whatever the result is. The next two calls then
  // serve goals that name a prefab or a category, with the merged object as target.
  GenericSatisfyOnce_GoalChecker(*StarGoals(), GameActionTypeID::HealDeadLandWithMatch);
  PrefabBasedGoalAction(GameActionTypeID::MatchOnDeadLand, &merged, 1);
  CategoryBasedGoalAction(GameActionTypeID::MatchOnDeadLand, &merged, 1);
}

void GoalManager::ZomblinKilled() {
  if (ProgressAllowed()) GenericSatisfyOnce_GoalChecker(*StarGoals(), GameActionTypeID::KillZomblins);
}

void GoalManager::HaveObjects(DrawnObject& created) {
  if (!ProgressAllowed()) return;
  LevelData::GoalList* stars = StarGoals();
  const BoardRegistries& registries = Hooks().board.Registries();
  // The count is taken afresh from the registry, so it also falls when objects have gone. With no
  // list for the created object's definition it becomes 0.
  ForEachOpen(stars, [&](Goal& goal) {
    if (goal.GoalType != GameActionTypeID::Have || goal.PrefabName != created.PrefabName()) return;
    goal.SetSatisfactionCount(CountPresent(registries.drawnObjectLists.Find(created.DefinitionPtr())));
  });
  // Runs after the prefab pass, so a goal with both a prefab and a category, if still open, ends
  // with the category count. Without a category list the count is left as it is.
  ForEachOpen(stars, [&](Goal& goal) {
    if (goal.GoalType != GameActionTypeID::Have || goal.TargetCategory == CategoryID::NONE ||
        !created.HasCategory(goal.TargetCategory))
      return;
    if (const auto* list = registries.categoryObjects.Find(goal.TargetCategory))
      goal.SetSatisfactionCount(CountPresent(list));
  });
}

void GoalManager::HomeLoaded_RefreshHaveObjectGoals() {
  const BoardRegistries& registries = Hooks().board.Registries();
  ForEachOpen(StarGoals(), [&registries](Goal& goal) {
    if (goal.GoalType != GameActionTypeID::Have) return;
    // Here the category takes precedence and the prefab is used only when the category is NONE. A
    // missing list leaves the goal's count unchanged instead of setting it to 0.
    const DrawnObject::ObjectList* list = goal.TargetCategory == CategoryID::NONE
                                              ? ListOfTemplate(registries, goal.PrefabName)
                                              : registries.categoryObjects.Find(goal.TargetCategory);
    if (list != nullptr) goal.SetSatisfactionCount(CountPresent(list));
  });
}

void GoalManager::TryToSatisfyRelicFogGoal(std::string_view relicPrefabName) {
  const LevelData::GoalList fog = FogGoals();
  ForEachOpen(&fog, [relicPrefabName](Goal& goal) {
    if (goal.GoalType == GameActionTypeID::RelicDiscovery) goal.TryToSatisfyRelicFogGoals(relicPrefabName);
  });
}

void GoalManager::CheckForLevelCompletion(const std::vector<platform::Handle<DrawnObject>>& objects) {
  const GoalLevelHooks& hooks = Hooks();
  LevelData* level = CurrentLevelData();
  if (ProgressAllowed()) {
    // Handles whose object is gone, and dead objects, do not count. With a required amount of 3,
    // three handles of which one is dead give 2, and the level goes on.
    const auto onLivingLand = std::count_if(objects.begin(), objects.end(), [](const auto& handle) {
      const DrawnObject* object = handle.Get();
      return object != nullptr && !object->Dead();
    });
    if (level != nullptr && onLivingLand >= level->LevelCompletion_PrefabAmount) {
      if (hooks.levelCompleted) hooks.levelCompleted();
      if (hooks.removeQueuedTomeTips) hooks.removeQueuedTomeTips();
    }
    return;
  }
  if (level == nullptr || !(hooks.isPlaying && hooks.isPlaying())) return;
  // Reached while the level is playing but progress is refused. The record lists the inputs of
  // ProgressAllowed one by one, so it shows which of them was false.
  const bool allowGoalProgress = hooks.allowGoalProgress && hooks.allowGoalProgress();
  const std::string state = "gs=" + ToString(GameRoot::GameState()) + ",cl=" + level->LevelID +
                            ",ap=" + BoolText(allowGoalProgress) + ",pl=" + BoolText(Current().m_progressAllowedLock) +
                            ",sg=" + BoolText(StarGoals() != nullptr);
  ErrorReporting::RecordException("LevelCompletionError", "[AVRG-5591] Level incorrectly failed to complete.",
                                  ErrorKeys{{"avrg5591", state}});
}

void GoalManager::DragonPowerChanged() {
  // Unlike the mood-point, relic and arcane updates, which also serve fog goals, this one waits
  // until progress is allowed.
  if (!ProgressAllowed()) return;
  const LevelData::GoalList fog = FogGoals();
  const BoardRegistries& registries = Hooks().board.Registries();
  ForEachOpen(&fog, [&registries](Goal& goal) {
    switch (goal.GoalType) {
      case GameActionTypeID::DragonPower:
      // Premium-land goals are measured by total dragon power, just like plain dragon-power goals,
      // and receive the absolute total.
      case GameActionTypeID::PremiumLand:
      case GameActionTypeID::PremiumLand2:
      case GameActionTypeID::PremiumLand3:
        goal.SetSatisfactionCount(registries.TotalDragonPower);
        break;
      default:
        break;
    }
  });
}

void GoalManager::MoodPointsChanged(std::int32_t total) {
  const LevelData::GoalList fog = FogGoals();
  ForEachOpen(&fog, [total](Goal& goal) {
    if (goal.GoalType == GameActionTypeID::MoodPoints) goal.SetSatisfactionCount(total);
  });
}

void GoalManager::ScoreUpdated() {
  if (!ProgressAllowed()) return;
  const GoalLevelHooks& hooks = Hooks();
  // Without a points hook the score is taken as 0. The value is a total, so repeated calls do not
  // add up.
  const std::int32_t points = hooks.points ? hooks.points() : 0;
  ForEachOpen(StarGoals(), [points](Goal& goal) {
    if (goal.GoalType == GameActionTypeID::Score) goal.SetSatisfactionCount(points);
  });
}

void GoalManager::OnArcaneLevelUp(const SystemEventManager<SystemEventType>::SystemEvent& event) {
  // The event is ignored unless its payload is a 32-bit integer, which is the new arcane level.
  const std::int32_t* level = event.Data.As<std::int32_t>();
  if (level == nullptr) return;
  const LevelData::GoalList fog = FogGoals();
  ForEachOpen(&fog, [level](Goal& goal) {
    if (goal.GoalType == GameActionTypeID::ArcanePower) goal.SetSatisfactionCount(*level);
  });
}

void GoalManager::OnEnterArcadia(std::int32_t arcaneLevel) {
  const LevelData::GoalList fog = FogGoals();
  ForEachOpen(&fog, [arcaneLevel](Goal& goal) {
    // Passing no name marks a check on entry, as opposed to the discovery of one particular relic.
    // The arcane level is set in the same pass because level-up events are not the only source of
    // that count.
    if (goal.GoalType == GameActionTypeID::RelicDiscovery) goal.TryToSatisfyRelicFogGoals(std::nullopt);
    if (goal.GoalType == GameActionTypeID::ArcanePower) goal.SetSatisfactionCount(arcaneLevel);
  });
}

// --- Level life cycle and quests -------------------------------------------------------------

void GoalManager::RefreshActiveGoals() {
  // Calls the land update directly; other kinds of goal are not recounted here.
  if (LevelData::GoalList* stars = StarGoals()) HaveHealedLandTotal(*stars);
}

void GoalManager::ResetCurrentGoals() {
  LevelData* level = CurrentLevelData();
  if (level == nullptr) return;
  for (const auto& goal : level->ActiveStarGoals)
    if (goal) goal->Reset();
  for (const auto& [group, goal] : level->FogGoals)
    if (goal) goal->Reset();
  // The chains are reset as well as the active list, because they hold goals that are not active
  // at present. A chain the level lacks is null and is passed over.
  for (const LevelData::GoalList* chain : {level->GoalChainA(), level->GoalChainB(), level->GoalChainC()}) {
    if (chain == nullptr) continue;
    for (const auto& goal : *chain)
      if (goal) goal->Reset();
  }
}

std::shared_ptr<Goal> GoalManager::GetActiveStarQuest(std::int32_t index) {
  const LevelData::GoalList* stars = StarGoals();
  // The sign is tested before the cast, since a negative index such as k_NONE would turn into a
  // huge unsigned value.
  if (stars == nullptr || index < 0 || static_cast<std::size_t>(index) >= stars->size()) return nullptr;
  return (*stars)[static_cast<std::size_t>(index)];
}

bool GoalManager::TryActivateNextQuest(std::int32_t index) {
  const std::shared_ptr<Goal> quest = GetActiveStarQuest(index);
  // An index out of range and a quest still in progress both give false, with the active set
  // unchanged.
  if (!quest || !quest->m_completed) return false;
  LevelData* level = CurrentLevelData();
  if (level == nullptr) return false;
  // The active set is updated before the refresh, so a newly active land goal receives the present
  // land count at once and does not wait for the next healed cell.
  level->TryUpdateActiveGoalSetIfChainsExist();
  RefreshActiveGoals();
  return true;
}

std::shared_ptr<Goal> GoalManager::FirstGoalOfType(GameActionTypeID id) {
  // Searches in load order over all levels, so of two goals of the same type the one loaded
  // earlier is returned. Re-copying an event level moves its goals to the end of that order.
  const auto it = std::find_if(Current().AllGoals.begin(), Current().AllGoals.end(),
                               [id](const std::shared_ptr<Goal>& goal) { return goal && goal->GoalType == id; });
  return it == Current().AllGoals.end() ? nullptr : *it;
}

std::shared_ptr<Goal> GoalManager::GetPremiumLandGoal() {
  return FirstGoalOfType(GameActionTypeID::PremiumLand);
}
std::shared_ptr<Goal> GoalManager::GetPremiumLandGoal2() {
  return FirstGoalOfType(GameActionTypeID::PremiumLand2);
}
std::shared_ptr<Goal> GoalManager::GetPremiumLandGoal3() {
  return FirstGoalOfType(GameActionTypeID::PremiumLand3);
}

}  // namespace ashvale
