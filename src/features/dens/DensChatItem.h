#pragma once

#include <functional>
#include <optional>
#include <string>

#include "backend/dens/QVNakamaGroupApi.h"
#include "backend/dens/chat/ChatMessage.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class LongPressButton;

// One entry of the den chat list: it holds the chat message it shows.
class DensChatItem : public platform::Component {
 public:
  using Member = QVNakamaGroupApi::Member;

  DensChatItem() : platform::Component(platform::Ticks::None) {}
  explicit DensChatItem(platform::Ticks ticks) : platform::Component(ticks) {}

  ChatMessage Message() const { return _message; }
  const std::string& MessageId() const { return _message.id; }
  UtcDateTime CreateTime() const { return _message.createTime; }
  // The sender's user id from the server's channel message; none without one.
  std::optional<std::string> MemberId() const;
  void SetMessage(const ChatMessage& message);

  virtual void RefreshMember(const std::optional<Member>& member) = 0;
  virtual void PlayFlashAnimation() = 0;
  // The item's place in the list, one above the other.
  virtual float Height() const = 0;

 protected:
  virtual void OnSetMessage(const ChatMessage& message) = 0;

  ChatMessage _message;
};

// A member's text message: the sender's name, avatar, role frame and leader badge, the time since
// sending (refreshed every 21 s), a tap on the avatar or name for the member's information and a
// long press for the report panel. Who sent it comes from the server's sender id and the den's
// member list; a sender no longer in the list shows the name and avatar the message carries, as a
// plain member (the role the message claims is not trusted).
class DensChatMessageItem final : public DensChatItem {
 public:
  static constexpr const char* kTemplateName = "Dens-ChatMessageItem";
  static constexpr const char* kMyTemplateName = "Dens-ChatMyMessageItem";
  static constexpr const char* kFlashClip = "Dens-Chat-Flash";
  static constexpr double kTimeRefreshSeconds = 21.0;
  static constexpr float kHeight = 170.0f;

  DensChatMessageItem() : DensChatItem(platform::Ticks::Update) {}

  platform::Handle<platform::GameObject> _frameMember, _frameLeader, _frameYou;
  platform::Handle<platform::Image> _profileImage;
  platform::Handle<platform::GameObject> _profileLeader;
  platform::Handle<platform::TextLabel> _nameText, _timeText, _messageText;
  platform::Handle<platform::Animation> _flashAnimation;
  platform::Handle<platform::GameObject> _parentReport;
  platform::Handle<platform::TextLabel> _reportLabel;
  platform::Handle<LongPressButton> _longPressButton;

  static void RegisterTemplates(platform::Engine& engine);

  void RefreshMember(const std::optional<Member>& member) override;
  void PlayFlashAnimation() override;
  float Height() const override { return kHeight; }
  void Event_SelectProfile();
  void Event_Button_Report();
  void OnLongPress();
  void OnCloseReport();

  double NextUpdateTime() const { return _nextUpdateTime; }

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void OnSetMessage(const ChatMessage& message) override;

 private:
  void RefreshTimeText();

  double _nextUpdateTime = 0.0;
};

// One of the two bars of a notice: a member's name and what happened.
class DensViewChatNotificationBar final : public platform::Component {
 public:
  DensViewChatNotificationBar() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> NameLabel, MessageLabel;

  void Set(const std::string& memberName, const std::string& message);
  void Show() { gameObject().SetActive(true); }
  void Hide() { gameObject().SetActive(false); }
};

// A one-line notice of the den chat: a member joined or left the den, scored event points or
// joined the current event; good news on the green bar, a departure on the red one.
class DensViewChatNotificationItem final : public DensChatItem {
 public:
  static constexpr const char* kTemplateName = "Dens-ChatNotificationItem";
  static constexpr float kHeight = 80.0f;

  enum class BarColor : int { Green = 0, Red = 1 };

  // The current live event's name (empty without one) for the event-join notice; none: the live
  // events' own. Tests replace it.
  static void SetCurrentEventName(std::function<std::string()> name);

  platform::Handle<DensViewChatNotificationBar> GreenBar, RedBar;
  platform::Handle<platform::Animation> _flashAnimation;

  static void RegisterTemplate(platform::Engine& engine);

  DensViewChatNotificationBar* SetBar(BarColor color);
  void RefreshMember(const std::optional<Member>&) override {}
  void PlayFlashAnimation() override;
  float Height() const override { return kHeight; }

 protected:
  void OnSetMessage(const ChatMessage& message) override;
};

}  // namespace ashvale
