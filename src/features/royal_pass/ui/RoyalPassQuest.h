#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "features/royal_pass/RoyalPassData.h"
#include "features/royal_pass/ui/RoyalPassIconWidgets.h"
#include "features/royal_pass/ui/RoyalPassUIServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

class StateSwitch;

enum class RewardStatus : std::int32_t {
  QuestNotReady = 0,
  QuestInProgress = 1,
  CanClaimAfterGoldPassPurchase = 2,
  CanClaim = 3,
  Claimed = 4,
};
const char* RewardStatusName(RewardStatus status);

// The look of one track of a column: the objects shown for each reward status.
struct RewardState {
  std::vector<platform::Handle<platform::GameObject>> QuestNotReady, QuestInProgress, CanClaimAfterGoldPassPurchase,
      CanClaim, Claimed;

  // Every object hidden, then those of the status shown.
  void SetState(RewardStatus status);
  void DisableAll();
  // The status whose objects show; none when no list has a shown object.
  std::optional<RewardStatus> Shown() const;
};

// Every boost reward of the season by boost type: the quest and whether the gold track holds it.
using BoostRewardsByType = std::map<SeasonQuestRewardType, std::vector<std::pair<SeasonQuestData, bool>>>;

// One column of the royal pass screen: the quest's number, its free reward below and its gold reward
// above, each showing its status; a boost shows the value the player would have after claiming it.
// A claim goes through the progress (earlier boosts of the same type first), records the beacon
// level and opens the claimed dialog; a refused coin or stone claim says the storage is full. Filled
// once; a claim does not redraw the cells.
class RoyalPassQuest final : public platform::Component {
 public:
  RoyalPassQuest() : platform::Component(platform::Ticks::None) {}

  RoyalPassUI UI;
  platform::Handle<RoyalPassQuestRewardItem> GoldRewardItem;
  RewardState GoldRewardStates;
  platform::Handle<RoyalPassQuestRewardItem> FreeRewardItem;
  RewardState FreeRewardStates;
  platform::Handle<platform::TextLabel> LabelQuestNumberLeft, LabelQuestNumberRight;
  platform::Handle<StateSwitch> FreeUpgradeButton, GoldUpgradeButton;

  void SetQuestData(const SeasonQuestData& quest, const BoostRewardsByType& boosts);
  static RewardStatus GetRewardStatus(const SeasonQuestData& quest, bool isGold);
  void SetupBoostBeforeUpgrade(const SeasonQuestData& quest);
  void SetupFreeReward(SeasonQuestRewardType type, const std::string& id, RewardStatus status, std::int32_t amount);
  void SetupGoldReward(SeasonQuestRewardType type, const std::string& id, RewardStatus status, std::int32_t amount);
  void SetupFreeUpgradeButton();
  void SetupRoyalUpgradeButton();
  bool IsRewardSameAtNextLevel(bool freeTrack) const;
  void OnUpgradeClick(bool isGold);
  void ShowRewardInfoPopup(bool isGold);
  void OnClaim(const SeasonQuestRewardData& reward, bool isGold);

  void OnFreeRewardClicked();
  void OnGoldRewardClicked();
  void OnFreeRewardClaimClicked();
  void OnGoldRewardClaimClicked();
  void OnGoldLockClicked();

  const SeasonQuestData& Quest() const { return _seasonQuestData; }
  std::int32_t FreeBoostBeforeUpgrade() const { return freeBoostBeforeUpgrade; }
  std::int32_t GoldBoostBeforeUpgrade() const { return goldBoostBeforeUpgrade; }

 private:
  SeasonQuestRewardData Reward(bool isGold) const;
  void SetupUpgradeButton(bool freeTrack);
  void OnRewardClicked(bool isGold);

  SeasonQuestData _seasonQuestData;
  BoostRewardsByType _boostRewardsByType;
  std::int32_t freeBoostBeforeUpgrade = 0;
  std::int32_t goldBoostBeforeUpgrade = 0;
};

}  // namespace ashvale
