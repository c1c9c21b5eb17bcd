#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "app/QVUserModel.h"
#include "assets/audio/SoundIds.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_NGUI_FriendScrollItem;
class DrawnObject;

// The badge with the number of pending friend-service entries; while shown it reads the count at
// once and then every 5 seconds.
class Component_NGUI_FriendRequestCountPip final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "FriendRequestCountPip";
  static constexpr float kUpdateSeconds = 5.0f;

  Component_NGUI_FriendRequestCountPip() : Component(platform::Ticks::None) {}

  static void RegisterTemplates(platform::Engine& engine);
  void UpdateUI();

  platform::Handle<platform::GameObject> FriendMessagePipContainer;
  platform::Handle<platform::UILabel> FriendMessagePipValueLabel;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  platform::Routine Poll();
  platform::RoutineHandle _poll;
};

// The friend hub's inbox: pending friend requests and received gifts, polled from the friend service
// every 60 seconds while shown. Gifts are collected one by one or all at once into one loot orb in
// the camp (the first gift ever is the friend dragon); requests are accepted, declined or declined
// and blocked. An entry answered here slides out at once; rows are rebuilt only when the number of
// entries changes.
class Component_NGUI_InboxTab final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "InboxTab";
  static constexpr float kPollSeconds = 60.0f;
  static constexpr float kFirstRowY = 245.0f;
  static constexpr float kRowStep = 152.0f;
  static constexpr float kSlideOutX = -1600.0f;
  static constexpr float kMoveSeconds = 0.2f;
  static constexpr std::int32_t kGiftAccept = 1, kGiftDecline = 2;
  static constexpr std::int32_t kFriendAccept = 0, kFriendDecline = 1;

  using GiftCollectedCallback = std::function<void(DrawnObject*)>;

  Component_NGUI_InboxTab() : Component(platform::Ticks::Update) {}

  static void RegisterTemplates(platform::Engine& engine);

  void SetGiftCollectedCallback(GiftCollectedCallback callback) { _onGiftCollectedCallback = std::move(callback); }

  // One poll: the spinner, then the friend service's list of every kind.
  void RequestList();
  void OnResponse(const std::vector<std::shared_ptr<QVBaseRequestModel>>& requests);

  void OnAcceptGiftClicked(const std::shared_ptr<QVGiftModel>& gift, Component_NGUI_FriendScrollItem& row);
  void OnGiftDeclined(const std::shared_ptr<QVGiftModel>& gift, Component_NGUI_FriendScrollItem& row);
  void OnGiftRequestBlockOrReportClicked(const std::shared_ptr<QVGiftRequestModel>& request,
                                         Component_NGUI_FriendScrollItem& row);
  void OnFriendAccepted(const std::shared_ptr<QVFriendRequestModel>& request, Component_NGUI_FriendScrollItem& row);
  void OnFriendDeclined(const std::shared_ptr<QVFriendRequestModel>& request, Component_NGUI_FriendScrollItem& row);
  void OnFriendBlocked(const std::shared_ptr<QVFriendRequestModel>& request, Component_NGUI_FriendScrollItem& row);
  void OnFriendRequestBlockOrReportClicked(const std::shared_ptr<QVFriendRequestModel>& request,
                                           Component_NGUI_FriendScrollItem& row);
  void OnCollectAllClicked();
  void OnFriendReportClicked(const std::shared_ptr<QVUserModel>& user);

  // The rows in response order (none before the first answer).
  std::vector<Component_NGUI_FriendScrollItem*> Rows() const;
  bool HasRowList() const { return _inboxScrollItems.has_value(); }
  void UpdatePips();

  // How the tab plays its sounds (the audio manager unless set).
  static inline std::function<void(SoundClipId)> PlaySound;

  platform::Handle<platform::GameObject> Spinner, ErrorMessage, NoNewMessagesContainer, ScrollView;
  platform::Handle<platform::UIButton> CollectAllButton;
  platform::Handle<platform::UILabel> GiftLeft;
  std::vector<platform::Handle<Component_NGUI_FriendRequestCountPip>> Pips;
  std::string RowTemplate;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  platform::Routine Poll();
  void ErrorFace();
  void Layout(bool animated);
  void RemoveItem(Component_NGUI_FriendScrollItem& row);
  void AfterAnswer(Component_NGUI_FriendScrollItem* row);
  void RespondFriend(const std::shared_ptr<QVFriendRequestModel>& request, Component_NGUI_FriendScrollItem& row,
                     std::int32_t response, const char* eventType, bool block);
  static QVGiftModel GiftOf(const QVGiftRequestModel& request);

  std::optional<std::vector<platform::Handle<Component_NGUI_FriendScrollItem>>> _inboxScrollItems;
  GiftCollectedCallback _onGiftCollectedCallback;
  std::set<std::string> _processedGifts;
  // Declines and friend-request answers in flight, by request key: a second press before the answer
  // sends nothing.
  std::set<std::string> _answersInFlight;
  platform::RoutineHandle _poll;
  int _rowSerial = 0;
};

}  // namespace ashvale
