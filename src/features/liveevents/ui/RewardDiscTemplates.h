#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The templates of the reward discs that the event dialogs place on their tracks: the older
// toolkit's disc and slot disc, and the engine UI's disc, slot disc and den-rewards disc.
class RewardDiscTemplates {
 public:
  static constexpr const char* kDisc = "LiveEvent_RewardDisc";
  static constexpr const char* kSlotDisc = "LiveEvent_RewardDisc_Slot";
  static constexpr const char* kDiscUGUI = "LiveEvent_RewardDisc_UGUI";
  static constexpr const char* kSlotDiscUGUI = "LiveEvent_RewardDisc_Slot_UGUI";
  static constexpr const char* kDenRewardsDiscUGUI = "LiveEvent_RewardDisc_UnlockDenRewards_UGUI";
  // The number strip the slot wheels show a window of.
  static constexpr const char* kNumbersTexture = "LiveEvent_SlotNumbers";
  static constexpr const char* kBlurredNumbersTexture = "LiveEvent_SlotNumbers_Blurred";

  static void Register(platform::Engine& engine);
};

}  // namespace ashvale
