#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/QVUserModel.h"
#include "assets/audio/SoundIds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_FriendScrollItem;

// What the friend service answers when a gift cannot be sent.
enum class GiftErrorCode : std::int32_t {
  Success = 0,
  ServerError = -1,
  RecipientInboxFull = -2,
  RecipientLimitReached = -3,
  RecipientAlreadySent = -4,
};

// The friend hub's first tab: the player's own row, then the built-in friend and the friends by
// dragon power; gifts left and the gifting countdown; an edit mode to block and unblock friends.
class Component_NGUI_FriendsTab final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "FriendsTab";
  static constexpr float kFirstRowY = 245.0f;
  static constexpr float kRowStep = 152.0f;

  Component_NGUI_FriendsTab() : Component(platform::Ticks::None) {}

  static void RegisterTemplates(platform::Engine& engine);

  void Refresh();
  void OnEditClicked();
  void TurnEditModeOff();
  void OnSaveClicked();

  void OnGiftClicked(const std::shared_ptr<QVUserModel>& user, Component_NGUI_FriendScrollItem& row);
  void OnVisitClicked(const std::shared_ptr<QVUserModel>& user);
  void OnBlockFriendClicked(const std::shared_ptr<QVUserModel>& user, bool block);
  void OnReportFriendClicked(const std::shared_ptr<QVUserModel>& user);

  // The gift counter's step: gifts left, the countdown and every row's gift button.
  void UpdateGiftCounter();

  // The rows in the order of the entries (shown or not).
  std::vector<Component_NGUI_FriendScrollItem*> Rows() const;
  const std::vector<std::shared_ptr<QVUserModel>>& Friends() const { return _friends; }
  bool InEditMode() const { return _inEditMode; }

  // The member name of a gift error code, the number itself when it has none.
  static std::string GiftErrorName(std::int32_t code);

  // How the tab plays its sounds (the audio manager unless set).
  static inline std::function<void(SoundClipId)> PlaySound;

  platform::Handle<platform::GameObject> ScrollViewParent, GiftContainer, EditLabel, LowerPanel, SaveButton, Spinner,
      ErrorMessage;
  platform::Handle<platform::UILabel> FriendCountLabel, GiftsLeftLabel, GiftsCooldownLabel;
  std::string RowTemplate;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void ErrorFace();
  void DestroyRows();
  void Layout();
  void SetEditModeFaces();
  platform::Routine GiftCounter();

  std::vector<platform::Handle<Component_NGUI_FriendScrollItem>> _friendScrollItems;
  std::vector<std::shared_ptr<QVUserModel>> _friends;
  std::vector<std::shared_ptr<QVUserModel::Friend>> _npcs;
  bool _inEditMode = false;
  bool _campVisitPending = false;
  bool _isSendingGift = false;
  platform::RoutineHandle _giftCounter;
};

}  // namespace ashvale
