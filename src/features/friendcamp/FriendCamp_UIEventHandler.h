#pragma once

#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class UILabel;
}  // namespace platform

namespace ashvale {

class Component_NGUI_CampProfilePic;
class QVFriendCamp;
class QVUserModel;

// The HUD of a camp visit: the visited player's camp name, score, stars, dragon power and picture,
// the invitation widgets for a player who is no friend yet, and the way back home.
class FriendCamp_UIEventHandler final : public platform::Component {
 public:
  static constexpr const char* kFriendSource = "INGAME";

  FriendCamp_UIEventHandler() : Component(platform::Ticks::None) {}

  static FriendCamp_UIEventHandler* Instance() { return s_instance; }
  static bool Exists() { return s_instance != nullptr; }

  void LoadCamp(std::shared_ptr<QVUserModel> user, std::shared_ptr<QVFriendCamp> campData);
  void UpdateHUD();

  void OnClick_QuitCamp();
  void OnClick_InviteFriendFromCamp();
  void OnClick_ReportProfanity();
  void OnClick_OpenDragonBook() {}
  void OnClick_CloseDragonBook() {}

  const std::shared_ptr<QVUserModel>& FriendUser() const { return _friendUserModel; }

  platform::Handle<Component_NGUI_CampProfilePic> photoImage;
  platform::Handle<platform::UILabel> dragonPowerLabel;
  platform::Handle<platform::UILabel> scoreLabel;
  platform::Handle<platform::UILabel> starsLabel;
  platform::Handle<platform::UILabel> nameLabel;
  platform::Handle<platform::GameObject> inviteButton;
  platform::Handle<platform::GameObject> inviteSent;

 protected:
  void OnEnable() override { s_instance = this; }
  void OnDisable() override {
    if (s_instance == this) s_instance = nullptr;
  }

 private:
  // The invitation widgets as the friend service sees the visited player.
  void UpdateInviteWidgets();

  static inline FriendCamp_UIEventHandler* s_instance = nullptr;
  std::shared_ptr<QVUserModel> _friendUserModel;
};

}  // namespace ashvale
