#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/Rarity.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"

namespace platform {
class Engine;
}

namespace ashvale {

class QVDoober;
class StateSwitch;
struct DragonMission;

// One reward tile of the mission complete screen: hidden, revealed (with its rarity and sound),
// offered for gems, bought or locked. The screen decides what the tile holds; the tile shows it and
// reports taps.
class DragonMissionRewardView final : public platform::Component {
 public:
  // The game's services this screen was made with (its template hands them over).
  DragonMissionsUI UIServices;
  static constexpr const char* k_templateName = "DragonMissionRewardView";
  static constexpr const char* k_masteryPointDoober = "DragonMission_Mastery_Point_Doober";
  static constexpr int k_noPremiumReward = -1;

  DragonMissionRewardView() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine, DragonMissionsUI ui);
  // The rarity switch's state of a rarity ("NONE", "Common", ...).
  static const char* RarityName(RarityID rarity);

  platform::Handle<StateSwitch> StateSwitchRef;
  platform::Handle<platform::GameObject> VideoBooth;
  platform::Handle<platform::Image> Icon;
  std::vector<platform::Handle<platform::TextLabel>> QuantityLabel;
  platform::Handle<platform::TextLabel> PremiumCostLabel;
  platform::Handle<QVDoober> MasteryPointDoober;
  platform::Handle<platform::Animation> PickMeAnimation;
  platform::Handle<StateSwitch> RarityStateSwitch;

  int ViewIndex = 0;
  int PremiumRewardIndex = k_noPremiumReward;
  bool IsRevealing = false;
  bool HasRevealed = false;

  void Init(const DragonMission* mission, std::function<void(DragonMissionRewardView&)> onTap,
            std::function<void(DragonMissionRewardView&, int)> onTapPremium, int index,
            std::function<int()> getPremiumCost);
  void SetIsRevealing() { IsRevealing = true; }
  void RevealItem(const std::string& prefabName, std::int32_t quantity);
  void RevealPremiumItem(const std::string& prefabName, std::int32_t quantity, int rewardIndex);
  void RefreshPremiumCost();
  void SetPurchasedState(const std::string& prefabName, std::int32_t quantity);
  void SetLockedState();
  void PlayPickMeAnimation();
  void BT_OnTapToReveal();
  void BT_OnTapPremiumItem();

  RarityID RenderedRarity() const { return m_rarity; }

 private:
  void RenderIconAndQuantity(const std::string& prefabName, std::int32_t quantity);
  // The rarity of the revealed reward on the rarity switch, with its sound.
  void RenderRarity(const std::string& prefabName, std::int32_t quantity);

  const DragonMission* _mission = nullptr;
  std::function<void(DragonMissionRewardView&)> _onTapCallback;
  std::function<void(DragonMissionRewardView&, int)> _onTapPremiumCallback;
  std::function<int()> _getPremiumCost;
  RarityID m_rarity = RarityID::NONE;
};

// How many rewards of one rarity are still hidden on the complete screen.
class DragonMissionRemainingLootView final : public platform::Component {
 public:
  static constexpr const char* k_templateName = "DragonMissionRemainingLootView";

  DragonMissionRemainingLootView() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<StateSwitch> RarityStateSwitch;
  std::vector<platform::Handle<platform::TextLabel>> RemainingCountLabel;

  void Render(RarityID rarity, int remainingCount);
};

}  // namespace ashvale
