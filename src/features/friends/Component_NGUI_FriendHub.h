#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "assets/audio/SoundIds.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_FindFriendsTab;
class Component_NGUI_FriendsTab;
class Component_NGUI_InboxTab;
class Component_NGUI_SocialDragonProgress;
class DrawnObject;
class IPersistencyService;

// The one screen of the friend features: the friends, inbox and find-friends tabs, the invite
// button with the social-dragon progress, and an offline face when the friend service cannot be
// used. It persists once opened, so the chosen tab survives between openings.
class Component_NGUI_FriendHub final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "FriendHub";
  static constexpr float kInviteReportSeconds = 5.0f;

  static void RegisterTemplates(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  bool IsOnline() const;

  void OnFriendsTabClicked();
  void OnInboxTabClicked();
  void OnFindFriendsTabClicked();
  void OnSendInviteClicked();
  void OnFacebookInfoClicked();
  void OnFacebookClicked();
  void UpdateSocialInvitesUI();
  void OnCloseClicked();
  void OnInboxTabGiftCollected(DrawnObject* giftObject);

  std::int32_t TabIndex() const { return _tabIndex; }
  bool InvitePending() const { return _invitePending; }

  // How the hub plays its sounds and the page-flip bundle of a tab switch (the audio manager unless
  // set).
  static inline std::function<void(SoundClipId)> PlaySound;
  static inline std::function<void()> PlayPageFlip;

  platform::Handle<Component_NGUI_SocialDragonProgress> SocialDragonProgress;
  platform::Handle<platform::GameObject> OfflineMode, OnlineMode, FriendTabSelected, InboxTabSelected,
      FindFriendsSelected, LowerPanelContainer;
  platform::Handle<Component_NGUI_FriendsTab> FriendsTab;
  platform::Handle<Component_NGUI_InboxTab> InboxTab;
  platform::Handle<Component_NGUI_FindFriendsTab> FindFriendsTab;

 protected:
  void Start() override;
  void OnDisable() override;

 private:
  // Which tab objects show, which mark is on, and the page-flip sound.
  void SwitchTo(std::int32_t index);
  platform::Routine ReportInvite();

  std::int32_t _tabIndex = -1;
  // From the invite press until the service answered the report (or the hub was hidden first).
  bool _invitePending = false;
  bool _inviteReported = false;
  platform::RoutineHandle _inviteRoutine;
};

// The HUD button of the friend hub in the home camp. It decides once per scene, on the first frame
// with a level, whether it is shown (home camp, social module on, camp dragon power above 7), keeps
// the first-time help arrow and the out-of-gifts pip, and puts the moderation gate and the camp
// profile in front of the hub.
class Component_NGUI_FriendHubButton final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "FriendHubButton";
  static constexpr const char* FriendTipShownKey = "FRIEND_TIP_SHOWN_KEY";
  static constexpr double UpdateInterval = 1.0;

  Component_NGUI_FriendHubButton() : Component(platform::Ticks::Update) {}

  // The button, the hub and its tabs; the button's dragon power is read off the board given.
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board);

  void OnFriendButtonClicked();
  void OnBanIconClicked();

  bool DidLoadLevel() const { return _didLoadLevel; }

  // Where the game is: a level is loaded, and it is the home camp (the game root unless set).
  static inline std::function<bool()> LevelLoaded;
  static inline std::function<bool()> InHomeCamp;

  platform::Handle<platform::GameObject> FriendHubButton, FriendNoGiftCooldownPipContainer, FriendsHubBannedIcon;

 protected:
  void Awake() override;
  void Update() override;

 private:
  bool _tipShown = false;
  IPersistencyService* _db = nullptr;
  double _nextUpdateTime = 0.0;
  bool _didLoadLevel = false;
  PlayedBoard _board;
};

}  // namespace ashvale
