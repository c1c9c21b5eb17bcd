#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "assets/audio/SoundIds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;

// The friend hub's progress toward the next social dragon: every four counted invites earn one
// friend dragon, nine in all. The bar and the counter follow the player's own friend model; a due
// dragon is claimed at once (one claim in flight at a time), dropped into the camp and announced.
class Component_NGUI_SocialDragonProgress final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "SocialDragonProgress";
  static constexpr std::int32_t SocialDragonClaimLimit = 9;
  static constexpr float kInvitesToFill = 4.0f;
  static constexpr const char* kRewardId = "Dragon_Friend_0";

  Component_NGUI_SocialDragonProgress() : Component(platform::Ticks::None) {}

  // The widget as a child of the parent (the hub builds it into its own template).
  static Component_NGUI_SocialDragonProgress* Build(platform::GameObject& parent);

  void UpdateUI();
  void TryClaimDragon();
  void OnSocialDragonClicked();

  const std::string& RewardId() const { return _rewardId; }
  bool ClaimPending() const { return _claimPending; }

  // How the widget plays its sounds (the audio manager unless set).
  static inline std::function<void(SoundClipId)> PlaySound;

  platform::Handle<Component_NGUI_DrawnObjectIcon> RewardIcon;
  platform::Handle<platform::UILabel> ProgressLabel, DragonsLeft;
  platform::Handle<platform::UISprite> ProgressFill;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine CooldownLabel();
  void AwardDragon();

  std::string _rewardId;
  bool _claimPending = false;
  platform::RoutineHandle _cooldown;
};

}  // namespace ashvale
