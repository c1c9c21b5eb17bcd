/*
 * Fills the challenge part of the level card from a level's data. A holder's Init reads the level
 * and pushes icons and texts into those widgets whose handles still resolve; the three-row holder
 * hands each row its reward and whether it is won, and the row then switches between trophy and
 * prize. Nothing read from the level is kept, so Init has to run again when the level or its wins
 * change. Both holders share the same text helpers and so word rewards and limits alike.
 */
#include "features/worldmap/ChallengeUIHolders.h"

#include <algorithm>
#include <cmath>

#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "game/ChallengeLevelData.h"
#include "game/LevelData.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "platform/ui/UILabel.h"
#include "ui/Component_NGUI_LevelTimer.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

void ShowRewardIcon(Component_NGUI_DrawnObjectIcon* icon, const MatchObjectDefinition* reward) {
  if (!icon) return;
  // Without a reward, or with one that names no prefab, the icon is cleared so that it can't go on
  // showing the previous level's prize.
  if (!reward || reward->PrefabName.empty()) {
    icon->ClearDrawnObject();
    return;
  }
  icon->gameObject().SetActive(true);
  icon->DrawObject(reward->PrefabName, true);
}

}  // namespace

std::string ChallengeTimeLimitText(const LevelData& data) {
  // The win count doubles as the index of the next challenge: 0 wins give index 0, 2 give 2, and 3
  // are held at 2.
  const float seconds = data.GetChallengeTimeLimit(std::clamp(data.TimesWon, 0, 2));
  return TextFormat::Format("{0} {1}", {ScriptLocalization::Get("Script/Time Limit"),
                                        Component_NGUI_LevelTimer::FormatTimeSpan(seconds)});
}

std::string Component_NGUI_ChallengeReward::RewardText(const MatchObjectDefinition& reward) {
  if (!reward.IsADragon()) return reward.Name();
  return TextFormat::Format("{0}\n({1} {2})",
                            {reward.Name(), ScriptLocalization::Get("Script/DragonPower"), reward.DragonPower});
}

void Component_NGUI_ChallengeReward::Init(const std::shared_ptr<MatchObjectDefinition>& reward, bool isComplete,
                                          float timeTakenSeconds) {
  if (platform::GameObject* trophy = TrophyContainer.Get()) trophy->SetActive(isComplete);
  if (platform::GameObject* prize = PrizeContainer.Get()) prize->SetActive(!isComplete);
  if (auto* sprite = gameObject().GetComponent<platform::UISprite>())
    sprite->SetSpriteName(isComplete ? k_spriteComplete : k_spriteActive);
  // A won row returns once its time is set, so the reward icon and description stay as they were.
  if (isComplete) {
    if (platform::UILabel* time = TimeTakenLabel.Get())
      time->SetText(Component_NGUI_LevelTimer::FormatTimeSpan(timeTakenSeconds));
    return;
  }
  ShowRewardIcon(RewardIcon.Get(), reward.get());
  if (platform::UILabel* description = RewardDescription.Get())
    description->SetText(reward ? RewardText(*reward) : std::string());
}

void Component_NGUI_ChallengeUIHolder_v1::Init(const LevelData& data) {
  const ChallengeLevelData* challenge = data.GetChallengeV2Data();
  const MatchObjectDefinition* reward = challenge ? challenge->Reward.get() : nullptr;
  ShowRewardIcon(RewardIcon.Get(), reward);
  if (platform::UILabel* description = RewardDescription.Get())
    description->SetText(reward ? Component_NGUI_ChallengeReward::RewardText(*reward) : std::string());
  if (platform::UILabel* limit = ChallengeTimeLimit.Get()) limit->SetText(ChallengeTimeLimitText(data));
}

void Component_NGUI_ChallengeUIHolder_v2::Init(const LevelData& data) {
  for (std::int32_t i = 0; i < static_cast<std::int32_t>(Rewards.size()); ++i) {
    Component_NGUI_ChallengeReward* row = Rewards[static_cast<std::size_t>(i)].Get();
    if (!row) continue;
    // With TimesWon at 1, row 0 shows as won and rows 1 and 2 show their prizes.
    row->Init(data.GetChallengeReward(i), i < data.TimesWon, std::trunc(data.GetChallengeTimeLimit(i)));
  }
  if (platform::UILabel* limit = ChallengeTimeLimit.Get()) limit->SetText(ChallengeTimeLimitText(data));
}

}  // namespace ashvale
