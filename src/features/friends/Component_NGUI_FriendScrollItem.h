/*
 * Declares a row that serves five uses, one per Init overload. The owning tab creates it from the
 * registered template, calls the matching Init once the handles are in place, and from then on
 * gets presses back through the callbacks it passed. The row shares its models with the tab
 * through shared pointers, and most callbacks also receive the row or the new block state, so the
 * tab can update the row that was pressed.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/QVUserModel.h"
#include "assets/audio/SoundIds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

// One player's row in the friend lists: name, dragon power, stars and picture, and the group of
// buttons its use asks for. Every press goes to a callback of the owning tab.
class Component_NGUI_FriendScrollItem final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "FriendScrollItem";
  static constexpr const char* kOwnRowSprite = "YourProfileTint";

  using UserCallback = std::function<void(const std::shared_ptr<QVUserModel>&)>;
  using UserRowCallback = std::function<void(const std::shared_ptr<QVUserModel>&, Component_NGUI_FriendScrollItem&)>;
  using BlockCallback = std::function<void(const std::shared_ptr<QVUserModel>&, bool)>;
  using GiftRowCallback = std::function<void(const std::shared_ptr<QVGiftModel>&, Component_NGUI_FriendScrollItem&)>;
  using GiftRequestRowCallback =
      std::function<void(const std::shared_ptr<QVGiftRequestModel>&, Component_NGUI_FriendScrollItem&)>;
  using RequestRowCallback =
      std::function<void(const std::shared_ptr<QVFriendRequestModel>&, Component_NGUI_FriendScrollItem&)>;

  // The row asks for no per-frame tick; it changes only through calls, button presses and the
  // routines it starts.
  Component_NGUI_FriendScrollItem() : Component(platform::Ticks::None) {}

  // Has to run before a row can be made by its prefab name, since the handles below are filled
  // while the template is built.
  static void RegisterTemplates(platform::Engine& engine);

  // A find-friends row.
  void Init(const std::shared_ptr<QVUserModel>& user, bool requestSent, UserCallback onVisit, UserCallback onAdd,
            UserCallback onReport);
  // The player's own row as a search result.
  void Init(const std::shared_ptr<QVUserModel>& user);
  // A friends-list row.
  void Init(const std::shared_ptr<QVUserModel>& user, UserRowCallback onSendGift, UserCallback onVisit,
            BlockCallback onBlock, UserCallback onReport);
  // An inbox gift.
  void Init(const std::shared_ptr<QVGiftRequestModel>& giftRequest, const std::shared_ptr<QVGiftModel>& gift,
            GiftRowCallback onCollect, GiftRowCallback onDecline, GiftRequestRowCallback onBlockOrReport);
  // An inbox friend request.
  void Init(const std::shared_ptr<QVUserModel>& user, const std::shared_ptr<QVFriendRequestModel>& request,
            RequestRowCallback onAccept, RequestRowCallback onDecline, RequestRowCallback onBlock,
            RequestRowCallback onBlockOrReport);

  void SetUserInfo(const std::shared_ptr<QVUserModel>& user);
  void SetShowHideUIActive(bool isActive);
  void EnableGiftVisitContainer(bool enable);
  void UpdateShowHideButtonState();
  void UpdateBlockButtonState();
  void UpdateGiftButtonState();
  void ShowGiftSentFX();

  void OnSendGiftClicked();
  void OnVisitClicked();
  void OnAddFriendClicked();
  // True leaves out the collect sound but still runs the callback.
  void OnCollectGiftClicked(bool forceCollect);
  // Button listeners carry no arguments, so this wrapper stands in as the collect button's handler
  // and asks for the version with sound.
  void OnCollectGiftPressed() { OnCollectGiftClicked(false); }
  void OnGiftDeclined();
  void OnAcceptFriendClicked();
  void OnDeclineFriendClicked();
  void OnBlockFriendClicked();
  void OnProfileClicked();
  void OnReportClicked();
  void OnToggleBlockFriendClicked();
  void OnToggleShowHideClicked() {}

  const std::shared_ptr<QVUserModel>& User() const { return _user; }
  // Null unless the row was set up as an inbox gift, which is what IsGift relies on.
  const std::shared_ptr<QVGiftModel>& Gift() const { return _gift; }
  bool IsGift() const { return _gift != nullptr; }
  bool IsOwnProfile() const;
  bool IsFriendBlocked() const;
  // Changes the model only; call UpdateBlockButtonState afterwards to bring the button in line.
  void SetIsFriendBlocked(bool blocked);
  bool IsNpcFriend() const;

  // How the row plays its sounds (the audio manager unless set).
  static inline std::function<void(SoundClipId)> PlaySound;

  platform::Handle<platform::UILabel> PlayerName, DragonPower, StarCount, ShowHideLabel, BlockLabel;
  platform::Handle<Component_NGUI_CampProfilePic> ProfilePic;
  platform::Handle<platform::UISprite> ShowHideButtonSprite, BlockButtonSprite, RowSprite;
  platform::Handle<platform::UIButton> ShowHideButton, BlockButton, GiftingButton;
  // The three gift faces and the floating-text anchor sit inside the gift button container, which
  // is itself inside the gift/visit group. Hiding an outer container therefore hides them without
  // changing their own flags.
  platform::Handle<platform::GameObject> GiftButtonContainer, GiftAvailableContainer, GiftSentContainer,
      GiftDisabledContainer, PlayerStatsContainer, GiftVisitFriendContainer, ShowHideFriendContainer,
      AddFriendContainer, AddButton, FriendAddedGraphic, InboxGiftContainer, InboxFriendContainer,
      PlayerProfileContainer, GiftFX, TextEffectContainer, GiftingIcon;

 private:
  static void Play(SoundClipId id);
  // Takes one flag per group and applies all of them, so callers state the complete layout each
  // time.
  void SetContainers(bool stats, bool giftVisit, bool showHide, bool addFriend, bool inboxGift, bool inboxFriend,
                     bool ownProfile);

  // The player shown. It may be null, and its dynamic type (player, friend or other) decides which
  // buttons and actions apply.
  std::shared_ptr<QVUserModel> _user;
  std::shared_ptr<QVGiftModel> _gift;
  // Kept beside the gift because reports are made against the request, while collecting and
  // declining use the gift.
  std::shared_ptr<QVGiftRequestModel> _giftRequest;
  std::shared_ptr<QVFriendRequestModel> _friendRequestModel;
  // Each Init fills just the callbacks of its own use and does not clear the others. An empty one
  // is skipped on a press, and OnReportClicked tells the uses apart by which ones are set.
  UserRowCallback _onSendGiftClicked;
  UserCallback _onVisitClicked, _onAddFriendClicked, _onReportFriendClicked;
  BlockCallback _onBlockFriendClicked;
  GiftRowCallback _onCollectGiftClicked, _onGiftDeclined;
  GiftRequestRowCallback _onBlockOrReportGiftRequestClicked;
  RequestRowCallback _onAcceptRequestClicked, _onDeclineRequestClicked, _onBlockRequestClicked,
      _onBlockOrReportFriendRequestClicked;
};

}  // namespace ashvale
