#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "board/FogGoal.h"
#include "board/data/CategoryID.h"
#include "board/data/FogGroupID.h"
#include "core/BoxedValue.h"
#include "core/EnumMember.h"
#include "core/SystemEventType.h"
#include "game/GameActionTypeID.h"
#include "game/PlayedBoard.h"

namespace ashvale {

class BaseFogArea;
class Goal;
class LevelData;

// What a goal reads of the level being played and where it raises its events; the goal hub that
// makes a goal hands it these. A member left empty reads as no level being played: no level id, no
// camp, no reward, the goal not among the level's stars, and events dropped.
struct GoalHooks {
  // The id of the level being played; empty outside a level.
  std::function<std::string()> currentLevelId;
  // The level being played is a camp (a home area).
  std::function<bool()> currentLevelIsHomeArea;
  // The reward the level being played drops for a goal without an override reward.
  std::function<std::string()> goalRewardPrefab;
  // The goal's place among the star goals of the level being played; none when it is not one.
  std::function<std::optional<std::int32_t>(const Goal&)> starGoalIndex;
  // Queues the event on the game's event bus.
  std::function<void(SystemEventType, BoxedValue)> raiseSystemEvent;
  // A star goal of a camp completed or was skipped: the camp's completed goals of all chains go to
  // the game statistic "hometotalstar".
  std::function<void()> homeStarGoalDone;
  // A star goal's analytics step: "completed", "skipped" or "rewarded_skip".
  std::function<void(const Goal&, const std::string& step)> starGoalStep;
  // The board of the level being played: its fog maps, and where a goal's reward drops.
  std::function<PlayedBoard()> board;
};

// The goal chains of camps and event levels; NONE for a goal outside any chain.
enum class GoalChainID : std::int32_t {
  NONE = -1,
  A = 0,
  B = 1,
  C = 2,
};

// The members by name, for the goal sheet.
std::span<const EnumMember<GoalChainID>> EnumMembers(GoalChainID);

// The goal sheet's chain cell: the member of that name; text that names none is A.
GoalChainID ParseGoalChainID(std::string_view text);
// The goal sheet's type cell: the member of that name (or number); None for text that names none.
GameActionTypeID ParseGoalType(std::string_view text);

// One objective of a level: a star quest of an ordinary level, a goal of chain A, B or C of a camp
// or event level, or the condition a fog area must meet before it can be opened (a fog group is
// set). The definition comes from one row of the goal sheet; the goal also carries the player's
// progress on it. The goal loader (GoalManager) builds the goals once and attaches them to their
// level's data; the goal manager feeds actions into them. Main thread only.
class Goal : public FogGoal {
 public:
  // The delay the HUD waits before it shows a quest completed by counting.
  static constexpr float k_completionFeedbackDelay = 1.5f;
  // The override rewards that a number 1 to 6 stands for in the goal sheet.
  static constexpr std::array<std::string_view, 6> k_fallenStarRewards = {
      "Fallen_Star_1", "Fallen_Star_2", "Fallen_Star_3", "Fallen_Star_4", "Fallen_Star_5", "Fallen_Star_0"};
  // The realm level, where a fog goal needs its level count instead of its total.
  static constexpr std::string_view k_arcadiaLevelId = "Level_Arcadia";
  static constexpr std::string_view k_homeLevelId = "Level_Home";

  // A goal at the defaults: one action of no kind, no level.
  Goal() = default;
  Goal(std::string levelId, std::string localId, GameActionTypeID goalType, GoalChainID chainId, FogGroupID fogGroup,
       std::string textTerm, std::string helpTextTerm, std::string prefabName, CategoryID targetCategory,
       std::string iconPrefabName, std::int32_t timesRequired, std::string overrideReward, std::int32_t skipCostGems,
       std::int32_t levelCount);
  Goal(const Goal&) = delete;
  Goal& operator=(const Goal&) = delete;
  ~Goal() override = default;

  GameActionTypeID GoalType = GameActionTypeID::None;
  GoalChainID ChainID = GoalChainID::NONE;
  // The gem price of skipping; a goal can be skipped only when it is above 0.
  std::int32_t SkipCostGems = -1;
  // The reward template that replaces the level's goal reward; empty for none.
  std::string _overrideReward;
  // 1-based position of the goal in its chain, set when it joins the chain.
  std::int32_t ChainQuestNumber = 0;
  std::int32_t TimesToComplete = 1;
  std::int32_t TimesDoneSoFar = 0;
  // The count a fog goal needs while the current level is the realm level.
  std::int32_t LevelCount = 0;
  bool m_completed = false;
  // Set when the player opens the goal's info panel.
  bool EverViewed = false;
  std::string LevelID;
  std::string m_locKey_text;
  std::string m_locKey_helpText;
  // Identifies the goal within its level and in the save file.
  std::string LocalID;
  FogGroupID FogGroup = FogGroupID::NONE;
  std::string m_countLabelText;
  std::string PrefabName;
  CategoryID TargetCategory = CategoryID::NONE;
  std::string IconPrefabName;

  // "Quest: Type=<type> > <text> on level <level id>".
  virtual std::string ToString() const;

  bool Complete() const { return m_completed; }
  bool IsFogGoal() const { return FogGroup != FogGroupID::NONE; }
  bool HasIcon() const { return !IconPrefabName.empty(); }
  bool HasOverrideReward() const { return !_overrideReward.empty(); }
  bool CanPayToSkip() const { return SkipCostGems > 0; }
  const std::string& CountLabelText() const { return m_countLabelText; }
  // The translated texts with their placeholders filled; empty without a term.
  std::string Text() const;
  std::string HelpText() const;
  // The goal's slot among the current level's star goals; 0 when it has none.
  std::int32_t UIIndex() const;

  // Progress and completion.
  void SatisfyOnce();
  // Mirrors a total: a lower count lowers the progress (a completed goal stays completed); a higher
  // one is capped at the total and may complete the goal.
  void SetSatisfactionCount(std::int32_t count);
  void TryComplete();
  // Marks the goal completed, nothing else (premium-land purchases and gifts).
  void ForceComplete() { m_completed = true; }
  void SetGoalAsComplete();
  // A relic-discovery fog goal completes when its relic is that template, or, without a name, when
  // its relic is already discovered.
  void TryToSatisfyRelicFogGoals(std::optional<std::string_view> relicPrefabName);
  // Completes the goal at once (for gems, a watched video, or because it can no longer be done).
  void Skip(bool wasW2E);
  // Queues StarQuestComplete for the HUD, which shows the completion after the delay.
  void CompleteGoalInUI(float delay);
  // Drops the goal reward on a free cell of the board (in a loot orb when the board is full).
  void DropReward();
  // The override reward, else the current level's goal reward template.
  std::string GetNormalRewardPrefab() const;
  // Refreshes the count text, and the indicator of the goal's fog area on the board.
  void UpdateCountText();
  // The fog area of the goal's group on the current board (the relic fog map's for a relic group);
  // none for a goal without a group or without a board.
  BaseFogArea* FogArea() const;

  // The goal as the fog reads it.
  FogGoalKind FogGoalType() const override { return static_cast<FogGoalKind>(GoalType); }
  FogGroupID FogGoalGroup() const override { return FogGroup; }
  bool FogGoalComplete() const override { return m_completed; }
  std::int32_t FogGoalDone() const override { return TimesDoneSoFar; }
  std::int32_t FogGoalTotal() const override { return TimesToComplete; }
  std::int32_t FogGoalLevelCount() const override { return LevelCount; }
  std::string FogGoalTextTerm() const override { return m_locKey_text; }
  std::string FogGoalIconPrefabName() const override { return IconPrefabName; }
  // Back to not started: not completed, not viewed, nothing done.
  void Reset();

  // Where the goal loader attached the goal and which possible-star total it added to, so that a
  // reload or a re-run event's copy can take it out again. The level is not kept alive by it: once
  // the level table is rebuilt the old attachment (and its totals) are gone.
  struct Attachment {
    enum class Stars { None, Level, Home };
    std::weak_ptr<LevelData> level;
    Stars stars = Stars::None;
  };
  Attachment m_attachment;

  // The hooks the goal reads the level through (kept, not owned: the goal hub's outlive its goals);
  // none until the hub hands them, which reads as no level being played.
  void SetHooks(const GoalHooks* hooks) { m_hooks = hooks; }
  const GoalHooks* Hooks() const { return m_hooks; }

 private:
  const GoalHooks* m_hooks = nullptr;

  std::string DoSubstitutions(std::string text) const;
  // The count that completes the goal: a fog goal's level count in the realm level, else the total.
  std::int32_t ActiveThreshold() const;
  void TryComplete_FogGoal();
  void TryComplete_StarGoal();
};

}  // namespace ashvale
