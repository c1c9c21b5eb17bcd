/*
 * Tracks the player's progress on one objective of a level and carries out what follows when it is
 * met. Progress arrives through SatisfyOnce or SetSatisfactionCount, which refresh the label and
 * call TryComplete; from there a fog goal notifies its fog area, while a star goal raises UI
 * events, updates alarm clocks and reports analytics. Skip and the relic check complete a goal
 * without counting. The level, the board and the event bus are reached through GoalHooks, and a
 * missing hook counts as no level being played. The two parsers turn goal sheet cells into enum
 * values.
 */
#include "game/Goal.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/AshvaleAppConfig.h"
#include "assets/audio/AudioManager.h"
#include "board/BaseFogArea.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/QVAlarmClockManager.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/SheetTextUtils.h"
#include "core/SystemEventsDataModels.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

namespace {

// A new chain needs an entry here as well as in the enum; without it ParseGoalChainID would read
// its name as A.
constexpr std::array<EnumMember<GoalChainID>, 4> kChainMembers{{
    {"NONE", GoalChainID::NONE},
    {"A", GoalChainID::A},
    {"B", GoalChainID::B},
    {"C", GoalChainID::C},
}};

// Upper bound for both the name search and the number check in ParseGoalType. A type with a higher
// value than this one would be read as None, so the constant must follow the last member.
constexpr std::int32_t kLastGoalType = static_cast<std::int32_t>(GameActionTypeID::RelicDiscovery);

// The search resumes behind the inserted text, so a replacement that contains the placeholder is
// not expanded again. An empty placeholder would match at every position and the loop would not
// end, hence the early return.
void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
  if (from.empty()) return;
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
}

bool InRealmLevel(const GoalHooks* hooks) {
  return hooks != nullptr && hooks->currentLevelId && hooks->currentLevelId() == Goal::k_arcadiaLevelId;
}

void Raise(const GoalHooks* hooks, SystemEventType type, BoxedValue data) {
  if (hooks != nullptr && hooks->raiseSystemEvent) hooks->raiseSystemEvent(type, std::move(data));
}

}  // namespace

std::span<const EnumMember<GoalChainID>> EnumMembers(GoalChainID) {
  return kChainMembers;
}

// The match is exact and case-sensitive. An empty cell gives A too, so a goal outside the chains
// must say NONE in the sheet.
GoalChainID ParseGoalChainID(std::string_view text) {
  for (const auto& member : kChainMembers)
    if (member.name == text) return member.value;
  return GoalChainID::A;
}

// Names are tried before numbers. A number counts only from 0 to kLastGoalType; anything outside
// that range gives None instead of an invalid enum value.
GameActionTypeID ParseGoalType(std::string_view text) {
  for (std::int32_t value = 0; value <= kLastGoalType; ++value) {
    const auto id = static_cast<GameActionTypeID>(value);
    if (ToString(id) == text) return id;
  }
  if (const auto number = SheetTextUtils::ParseInt32(text); number && *number >= 0 && *number <= kLastGoalType)
    return static_cast<GameActionTypeID>(*number);
  return GameActionTypeID::None;
}

Goal::Goal(std::string levelId, std::string localId, GameActionTypeID goalType, GoalChainID chainId,
           FogGroupID fogGroup, std::string textTerm, std::string helpTextTerm, std::string prefabName,
           CategoryID targetCategory, std::string iconPrefabName, std::int32_t timesRequired,
           std::string overrideReward, std::int32_t skipCostGems, std::int32_t levelCount)
    : GoalType(goalType),
      ChainID(chainId),
      _overrideReward(std::move(overrideReward)),
      LevelCount(levelCount),
      LevelID(std::move(levelId)),
      m_locKey_text(std::move(textTerm)),
      m_locKey_helpText(std::move(helpTextTerm)),
      LocalID(std::move(localId)),
      FogGroup(fogGroup),
      PrefabName(std::move(prefabName)),
      TargetCategory(targetCategory),
      IconPrefabName(std::move(iconPrefabName)) {
  // Camp quests are cheap to skip: a cost of 12 is 2 gems, and one of 2 rounds to 0 (no skip).
  const float multiplier = LevelID == k_homeLevelId ? AshvaleAppConfig::LOW_COST_SKIP_CAMP_QUEST_MULTIPLIER : 1.0f;
  // The level test above reads the member LevelID because the levelId parameter has already been
  // moved from. In the default rounding mode halves go to the even number, so 2.5 becomes 2.
  SkipCostGems = static_cast<std::int32_t>(std::nearbyint(static_cast<float>(skipCostGems) * multiplier));
  // A count of 0 or less keeps the default total of 1 and leaves the label empty. No hooks are set
  // during construction, so UpdateCountText finds no fog area and only writes the label.
  if (timesRequired > 0) {
    TimesToComplete = timesRequired;
    UpdateCountText();
  }
}

std::string Goal::ToString() const {
  return "Quest: Type=" + ashvale::ToString(GoalType) + " > " + Text() + " on level " + LevelID;
}

std::string Goal::Text() const {
  if (m_locKey_text.empty()) return {};
  return DoSubstitutions(ScriptLocalization::Get(m_locKey_text));
}

std::string Goal::HelpText() const {
  if (m_locKey_helpText.empty()) return {};
  return DoSubstitutions(ScriptLocalization::Get(m_locKey_helpText));
}

// {NAME}, {PLURAL} and {Lvl} are filled only when PrefabName has a definition; otherwise they stay
// in the text as they are. {#} is the total and not what is left: with 2 of 5 done it becomes 5.
std::string Goal::DoSubstitutions(std::string text) const {
  const auto* found = PrefabName.empty() ? nullptr : MatchObjectDefinition::Definitions.Find(PrefabName);
  if (found != nullptr && *found) {
    const MatchObjectDefinition& definition = **found;
    const std::string levelText = definition.HasVisibleLevel() ? std::to_string(definition.VisibleLevel) : "?";
    ReplaceAll(text, "{NAME}", definition.Name());
    if (text.find("{PLURAL}") != std::string::npos) ReplaceAll(text, "{PLURAL}", definition.NamePlural());
    ReplaceAll(text, "{Lvl}", ScriptLocalization::Get("Script/ObjectLevelLabel") + " " + levelText);
  }
  ReplaceAll(text, "{#}", std::to_string(TimesToComplete));
  ReplaceAll(text, "{DNW}", ScriptLocalization::Get("Script/Goal_DoesNotWork"));
  return text;
}

std::int32_t Goal::UIIndex() const {
  if (m_hooks == nullptr || !m_hooks->starGoalIndex) return 0;
  return m_hooks->starGoalIndex(*this).value_or(0);
}

void Goal::UpdateCountText() {
  m_countLabelText = std::to_string(TimesDoneSoFar) + " / " + std::to_string(TimesToComplete);
  if (BaseFogArea* area = FogArea()) area->UpdateVisualState();
}

BaseFogArea* Goal::FogArea() const {
  if (FogGroup == FogGroupID::NONE) return nullptr;
  const Board* board = m_hooks != nullptr && m_hooks->board ? m_hooks->board().Played() : nullptr;
  if (!board) return nullptr;
  // Relies on the order of FogGroupID: the relic groups must lie without gaps between Relic_Fog_A
  // and Relic_Fog_Z3. A relic group placed outside that range would be looked up in the ordinary
  // fog map.
  const bool relic = FogGroup >= FogGroupID::Relic_Fog_A && FogGroup <= FogGroupID::Relic_Fog_Z3;
  const FogMap* map = relic ? board->GetRelicFogMap() : board->GetFogMap();
  if (!map) return nullptr;
  BaseFogArea* area = map->GetFogArea(FogGroup);
  // Only the area built for this very goal shows it (a reloaded goal table makes new goals).
  return area && area->Goal() == this ? area : nullptr;
}

// The count may run past the total, but the label stops there: with a total of 3 a fourth call
// leaves "3 / 3". Counting on matters for a fog goal in the realm level, where a level count of 5
// is reached only by the fifth call.
void Goal::SatisfyOnce() {
  ++TimesDoneSoFar;
  if (TimesDoneSoFar <= TimesToComplete) UpdateCountText();
  TryComplete();
}

void Goal::SetSatisfactionCount(std::int32_t count) {
  if (count < TimesDoneSoFar) {
    TimesDoneSoFar = count;
    UpdateCountText();
    return;
  }
  if (count == TimesDoneSoFar) return;
  // A fog goal in the realm level needs its level count, so the mirror is capped there instead of at
  // the total (which would keep a level count above the total out of reach).
  TimesDoneSoFar = std::min(count, ActiveThreshold());
  // With a total of 5, a report of 9 is stored as 5 and completes the goal. For a fog goal in the
  // realm level with a level count of 8 the same report is stored as 8.
  UpdateCountText();
  TryComplete();
}

std::int32_t Goal::ActiveThreshold() const {
  return IsFogGoal() && InRealmLevel(m_hooks) ? LevelCount : TimesToComplete;
}

void Goal::TryComplete() {
  // Lets progress arrive after completion without raising the events or running the completion
  // hooks a second time.
  if (m_completed) return;
  if (IsFogGoal()) {
    TryComplete_FogGoal();
  } else {
    TryComplete_StarGoal();
  }
}

void Goal::TryComplete_FogGoal() {
  if (TimesDoneSoFar >= ActiveThreshold()) SetGoalAsComplete();
}

void Goal::TryComplete_StarGoal() {
  // Below the total the goal only reports progress. The payload holds a pointer to this goal, so
  // the goal must still exist when the queued event is handled.
  if (TimesDoneSoFar < TimesToComplete) {
    SystemEventsDataModels::StarQuestProgress payload;
    payload.goalIndex = UIIndex();
    payload.goal = this;
    Raise(m_hooks, SystemEventType::StarQuestProgress, BoxedValue::Box(payload));
    return;
  }
  // Set before the events and hooks below, so code that they run sees the goal as completed and a
  // nested TryComplete returns at once.
  m_completed = true;
  CompleteGoalInUI(k_completionFeedbackDelay);
  QVAlarmClockManager::OnStarCountUpdated();
  // The hook's presence is tested before it is called, since calling an empty std::function
  // throws.
  if (m_hooks != nullptr && m_hooks->currentLevelIsHomeArea && m_hooks->currentLevelIsHomeArea() &&
      m_hooks->homeStarGoalDone)
    m_hooks->homeStarGoalDone();
  if (m_hooks != nullptr && m_hooks->starGoalStep) m_hooks->starGoalStep(*this, "completed");
}

void Goal::SetGoalAsComplete() {
  m_completed = true;
  // The flag is already set here, so an area that asks FogGoalComplete while being notified gets
  // true. Off the board there is no area and only the flag changes.
  if (BaseFogArea* area = FogArea()) area->GoalComplete();
}

// IconPrefabName serves as the relic's template name here. Neither the goal type nor the fog group
// is checked, so the caller has to pick the goals. The progress count stays as it was.
void Goal::TryToSatisfyRelicFogGoals(std::optional<std::string_view> relicPrefabName) {
  if (relicPrefabName) {
    if (IconPrefabName == *relicPrefabName) SetGoalAsComplete();
    return;
  }
  const auto* found = IconPrefabName.empty() ? nullptr : MatchObjectDefinition::Definitions.Find(IconPrefabName);
  // Two null cases are covered: no entry under that name, and an entry that holds no definition.
  // Either way the goal stays open.
  if (found == nullptr || !*found) return;
  const DiscoveryItemStateID state = (*found)->DiscoveryState();
  if (state == DiscoveryItemStateID::JustDiscoveredAndUnlockable || state == DiscoveryItemStateID::Discovered)
    SetGoalAsComplete();
}

// Takes no payment and does not check CanPayToSkip; both are up to the caller. The count jumps to
// the total, so a goal at 2 of 5 then shows "5 / 5", and the HUD gets a delay of 0 instead of the
// 1.5 used when counting completes it.
void Goal::Skip(bool wasW2E) {
  m_completed = true;
  TimesDoneSoFar = TimesToComplete;
  UpdateCountText();
  CompleteGoalInUI(0.0f);
  // Only the camp's stars move its alarm clocks.
  if (m_hooks != nullptr && m_hooks->currentLevelIsHomeArea && m_hooks->currentLevelIsHomeArea()) {
    QVAlarmClockManager::OnStarCountUpdated();
    if (m_hooks->homeStarGoalDone) m_hooks->homeStarGoalDone();
  }
  if (m_hooks != nullptr && m_hooks->starGoalStep) m_hooks->starGoalStep(*this, wasW2E ? "rewarded_skip" : "skipped");
}

void Goal::CompleteGoalInUI(float delay) {
  SystemEventsDataModels::StarQuestComplete payload;
  payload.goalIndex = UIIndex();
  payload.goal = this;
  payload.feedbackDelay = delay;
  Raise(m_hooks, SystemEventType::StarQuestComplete, BoxedValue::Box(payload));
}

// Does nothing without a reward name or a board hook. The goal's LocalID goes along as the item's
// source.
void Goal::DropReward() {
  const std::string reward = GetNormalRewardPrefab();
  if (reward.empty()) return;
  static constexpr std::string_view k_impactParticles = "ParticleRoot_EarthImpact";
  if (m_hooks == nullptr || !m_hooks->board) return;
  DrawnObject* dropped =
      DrawnObject::CreateInFreeCell(m_hooks->board().Site(), reward, ItemSource::FromGoal(LocalID), k_impactParticles,
                                    DrawnObject::ShakeCamera::Yes, DrawnObject::AllowLootOrb::Yes);
  if (!dropped) return;
  // Played after the drop because the sound is tied to the new object and its position.
  AudioManager::PlayAt(SoundClipId::SFX_StarImpact, &dropped->gameObject(), dropped->transform().position());
}

std::string Goal::GetNormalRewardPrefab() const {
  if (!_overrideReward.empty()) return _overrideReward;
  return m_hooks != nullptr && m_hooks->goalRewardPrefab ? m_hooks->goalRewardPrefab() : std::string();
}

void Goal::Reset() {
  m_completed = false;
  EverViewed = false;
  TimesDoneSoFar = 0;
  // Comes last because it builds the label from the cleared count and refreshes the fog area,
  // which can read the goal's state. The definition, the hooks and the attachment are kept.
  UpdateCountText();
}

}  // namespace ashvale
