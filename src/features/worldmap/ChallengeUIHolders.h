#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class LevelData;
class MatchObjectDefinition;

// One challenge of a level on the level card: the trophy and the time it was won in once complete,
// else the prize to win (its icon and name, a dragon's power beside it).
class Component_NGUI_ChallengeReward final : public platform::Component {
 public:
  static constexpr const char* k_spriteComplete = "ChallengeHolder";
  static constexpr const char* k_spriteActive = "ChallengeHolderActive";

  Component_NGUI_ChallengeReward() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> PrizeContainer;
  platform::Handle<platform::GameObject> TrophyContainer;
  platform::Handle<platform::UILabel> RewardHeader;
  platform::Handle<platform::UILabel> RewardDescription;
  platform::Handle<platform::UILabel> TimeTakenLabel;
  platform::Handle<Component_NGUI_DrawnObjectIcon> RewardIcon;

  void Init(const std::shared_ptr<MatchObjectDefinition>& reward, bool isComplete, float timeTakenSeconds);

  // The reward's name; for a dragon "{0}\n({1} {2})" with the dragon-power term and its power.
  static std::string RewardText(const MatchObjectDefinition& reward);
};

// The challenge block of the level card for the single challenge of the first generation.
class Component_NGUI_ChallengeUIHolder_v1 final : public platform::Component {
 public:
  Component_NGUI_ChallengeUIHolder_v1() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> RewardHeader;
  platform::Handle<platform::UILabel> ChallengeTimeLimit;
  platform::Handle<platform::UILabel> RewardDescription;
  platform::Handle<Component_NGUI_DrawnObjectIcon> RewardIcon;

  void Init(const LevelData& data);
};

// The challenge block of the level card with the level's three challenges, one row each, and the
// time limit of the one to play next.
class Component_NGUI_ChallengeUIHolder_v2 final : public platform::Component {
 public:
  Component_NGUI_ChallengeUIHolder_v2() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> ChallengeTimeLimit;
  std::array<platform::Handle<Component_NGUI_ChallengeReward>, 3> Rewards;

  void Init(const LevelData& data);
};

// "{0} {1}" of the time-limit term and the formatted time limit of the challenge to play next;
// once all three are won, the last one's (there is no challenge past the third).
std::string ChallengeTimeLimitText(const LevelData& data);

}  // namespace ashvale
