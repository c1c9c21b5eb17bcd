#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "features/dragon_missions/DragonMissionsData.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "ui/scroll/QVScrollViewElement.h"
#include "ui/scroll/QVScrollViewElementData.h"

namespace platform {
class Engine;
}

namespace ashvale {

class StateSwitch;

// One booster slot of the prep dialog: empty, open with a pending booster (or none), or holding its
// committed booster; it jiggles to hint that a booster could go in.
class DragonMissionsBoosterSlotView final : public platform::Component {
 public:
  enum class State { Empty = 0, Selected = 1, Assigned = 2 };
  static constexpr const char* k_templateName = "DragonMissionsBoosterSlotView";

  DragonMissionsBoosterSlotView() : platform::Component(platform::Ticks::None) {}

  static void RegisterTemplate(platform::Engine& engine);
  static const char* StateName(State state);

  platform::Handle<StateSwitch> StatusStateSwitch, SelectedStateSwitch;
  platform::Handle<platform::Image> SelectedBoosterIcon, AssignedBoosterIcon;
  platform::Handle<platform::Animation> JiggleAnimation;
  std::int32_t SlotIndex = 0;

  void Init(std::function<void(DragonMissionsBoosterSlotView&)> onTap, std::int32_t index);
  // Shows the state with the pending and the committed booster (none: empty pictures).
  void Show(State state, const DragonMissionBooster* selected, const DragonMissionBooster* assigned);
  void PlayJiggleAnimation();
  void BT_OnBoosterTapped();
  State CurrentState() const { return _state; }

 private:
  void Render();

  std::function<void(DragonMissionsBoosterSlotView&)> _onTapCallback;
  State _state = State::Empty;
  std::string _selectedPrefab, _assignedPrefab;
  bool _hasSelected = false;
};

// One row of the booster list: the boosters of one type with their free counts.
class DragonMissionsBoosterViewData final : public QVScrollViewElementData {
 public:
  DragonMissionBoosterType BoosterType = DragonMissionBoosterType::Success;
  std::vector<const DragonMissionBooster*> Boosters;
  std::function<void(const DragonMissionBooster&)> OnBoosterCardTapped;
  std::vector<std::int32_t> InventoryCounts;
  std::string SelectedBoosterId;
  bool Equals(const QVScrollViewElementData& other) const override;
};

class DragonMissionsBoosterCard;

class DragonMissionsBoosterView final : public QVScrollViewElement {
 public:
  static constexpr const char* k_templateName = "DragonMissionsBoosterView";
  static constexpr const char* k_successDescriptionTerm = "Dialogs/DragonMissions_MissionDetails_SelectBooster_Desc";
  static constexpr int k_cards = 3;
  static void RegisterTemplate(platform::Engine& engine);

  platform::Handle<platform::TextLabel> BoosterDescription;
  std::vector<platform::Handle<DragonMissionsBoosterCard>> BoosterCards;

  bool CheckForViewportVisibility() const override { return true; }
  void Render() override;
};

struct DragonMissionsBoosterCardData {
  const DragonMissionBooster* Booster = nullptr;
  std::int32_t InventoryCount = 0;
  std::function<void(const DragonMissionBooster&)> OnBoosterCardTapped;
  bool IsCurrentlySelected = false;
};

// A booster of the list: owned (its free count) or not (its gem price), and whether it is the
// open slot's pending choice.
class DragonMissionsBoosterCard final : public platform::Component {
 public:
  DragonMissionsBoosterCard() : platform::Component(platform::Ticks::None) {}

  platform::Handle<StateSwitch> SelectedStateSwitch, OwnedStateSwitch;
  platform::Handle<platform::Image> BoosterIcon;
  platform::Handle<platform::TextLabel> BoosterSizeText, GemCostLabel, InventoryCountLabel;

  void Init(DragonMissionsBoosterCardData data);
  void Render();
  void BT_OnBoosterCardTapped();
  const DragonMissionsBoosterCardData& CardData() const { return _data; }

 private:
  DragonMissionsBoosterCardData _data;
};

}  // namespace ashvale
