#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "board/DrawnObject.h"
#include "features/liveevents/ui/RewardDiscWheel.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// One reward tier on the older toolkit's event track: the reward's icon and count, a tick once
// reached and a highlight while worked on. `tier` belongs to the owning dialog.
class Component_NGUI_LiveEvent_RewardDisc : public platform::Component {
 public:
  using ClickCallback = std::function<void(Component_NGUI_LiveEvent_RewardDisc*)>;

  Component_NGUI_LiveEvent_RewardDisc() : platform::Component(platform::Ticks::None) {}

  std::int32_t tier = 0;
  platform::Handle<Component_NGUI_DrawnObjectIcon> rewardIcon;
  platform::Handle<platform::GameObject> tickImage;
  platform::Handle<platform::GameObject> highlight;
  platform::Handle<platform::UILabel> countLabel;
  ClickCallback clickCallback;

  // The icon of the template (when it can be made) and the count when above 1.
  void SetRewardIcon(const std::string& rewardId, std::int32_t count);
  void ShowCompleted();
  void ShowUncompleted();
  void Highlight();
  void RemoveHighlight();
  void OnClick();

  // How the older toolkit's event icons are made: centred, without particles, behind the widget,
  // in the widget's sorting layer with the sort order collapsed into depth.
  static DrawnObject::IconOptionsDescription IconOptions();

  bool IsCompleted() const;
  bool IsHighlighted() const;
};

// The disc with a number wheel that spins to tell whether the reward is doubled.
class Component_NGUI_LiveEvent_RewardDisc_Slot final : public Component_NGUI_LiveEvent_RewardDisc {
 public:
  Component_NGUI_LiveEvent_RewardDisc_Slot() { SetTicks(platform::Ticks::Update); }

  RewardDiscWheel wheel;

  void SetWheel(float y) { wheel.SetWheel(y); }
  void SetDoubled(bool doubled) { wheel.SetDoubled(doubled); }
  int SpinTheWheel(std::int32_t targetNumber, std::function<void()> onComplete, std::int32_t slotIndex) {
    return wheel.SpinTheWheel(gameObject(), targetNumber, std::move(onComplete), slotIndex);
  }

 protected:
  void Start() override { wheel.Start(); }
};

}  // namespace ashvale
