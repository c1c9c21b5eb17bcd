/*
 * Fills the entries of the den chat list: members' text messages and one-line notices. SetMessage
 * stores the message and hands it to the subclass, which looks up names in the den service and
 * writes them to its labels. Text messages then rewrite their elapsed time by the engine clock,
 * while notices stay as they were set. The template functions build the object trees and set the
 * handles that the other methods read.
 */
#include "features/dens/DensChatItem.h"

#include <variant>

#include "app/AshvaleAppConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "core/JsonDate.h"
#include "core/TimeFormatUtils.h"
#include "features/dens/DensUI.h"
#include "features/dens/DensViewHelpers.h"
#include "features/liveevents/QVEventManager.h"
#include "features/social/PictovellReportManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "ui/widgets/LongPressButton.h"

namespace ashvale {

using namespace dens_view;

namespace {

using Rights = QVNakamaGroupApi::Member::Rights;
using Code = QVNakamaCompetitionApi::NotificationCode;

// Prefers the id in the den's member record and falls back to the one QVDenUtils gives, so the
// player's own messages can be told apart without a member record too. Callers must still test the
// result.
std::optional<std::string> MyUserId() {
  if (const std::optional<QVNakamaGroupApi::Member> me = QVNakamaGroupService::MyMember()) return me->User.id;
  return QVDenUtils::GetMyUserId();
}

// A term with its "{0}" taken out and its "{1}" replaced by the value.
std::string Note(const char* term, const std::string& value) {
  // "{0}" goes out before the value comes in, so a den or event name that itself contains "{0}" is
  // kept whole. The member's name has no place in the text because the bar shows it on a label of
  // its own.
  return Replace(Replace(Text(term), "{0}", ""), "{1}", value);
}

std::string DenName() {
  const std::shared_ptr<const QVNakamaGroupApi::Group> den = QVNakamaGroupService::MyGroup();
  return den ? den->Name : std::string();
}

// The display name of the member who scored: the player's own record for the player's id.
std::string ScorerName(const std::optional<std::string>& ownerId) {
  // An owner who is neither the player nor in the member list gives an empty name; the notice is
  // still shown.
  if (!ownerId) return {};
  const std::optional<QVNakamaGroupApi::Member> me = QVNakamaGroupService::MyMember();
  if (me && me->User.id == *ownerId) return me->User.display_name;
  const std::optional<QVNakamaGroupApi::Member> member = QVNakamaGroupService::FindGroupMember(*ownerId);
  return member ? member->User.display_name : std::string();
}

// The slot is a function-local static, made at first use, so it can be set before any notice
// exists. All notices share it.
std::function<std::string()>& EventNameSlot() {
  static std::function<std::string()> name;
  return name;
}

std::string CurrentEventName() {
  // A function in the slot wins outright, even when it returns an empty name; the event manager is
  // asked only when the slot is empty.
  if (const auto& name = EventNameSlot()) return name();
  const std::shared_ptr<QVEventDefinition>& event = QVEventManager::GetCurrentEvent();
  return event ? event->GetEventName() : std::string();
}

}  // namespace

// --- Base

std::optional<std::string> DensChatItem::MemberId() const {
  if (!_message.data) return std::nullopt;
  return _message.data->SenderId;
}

void DensChatItem::SetMessage(const ChatMessage& message) {
  // Stored before the hook runs, because the subclass reads _message through MemberId and
  // RefreshTimeText. In the other order an item would show the sender and time of its previous
  // message.
  _message = message;
  OnSetMessage(message);
}

// --- Message item

void DensChatMessageItem::Awake() {
  if (LongPressButton* press = _longPressButton.Get()) {
    // The handlers capture a handle and look the item up at each call, so they do not rely on the
    // item outliving the button.
    const platform::Handle<DensChatMessageItem> self(this);
    press->SetButtonHandlers(
        [self] {
          if (DensChatMessageItem* item = self.Get()) item->OnLongPress();
        },
        [self] {
          if (DensChatMessageItem* item = self.Get()) item->OnCloseReport();
        });
  }
}

void DensChatMessageItem::Start() {
  if (_reportLabel.Get()) SetLabel(_reportLabel, Replace(Text("Script/Den_ReportGeneric"), "{0}", ""));
}

void DensChatMessageItem::Update() {
  const double now = engine().clock().time();
  // One refresh at most per 21 s. With _nextUpdateTime at 121, a frame at 121.0 returns; a frame
  // at 121.5 refreshes and sets 142.5. The next time counts from now, so a long pause leads to one
  // refresh and not to a row of them.
  if (now <= _nextUpdateTime) return;
  _nextUpdateTime = now + kTimeRefreshSeconds;
  RefreshTimeText();
}

void DensChatMessageItem::OnSetMessage(const ChatMessage& message) {
  std::optional<Member> member;
  if (const std::optional<std::string> sender = MemberId()) {
    const std::optional<Member> me = QVNakamaGroupService::MyMember();
    // Without a sender, or with one who is not found, member stays empty and RefreshMember takes
    // its fallback path.
    member = me && me->User.id == *sender ? me : QVNakamaGroupService::FindGroupMember(*sender);
  }
  RefreshMember(member);
  SetLabel(_messageText, message.text.value_or(std::string()));
  // The time text is written just below, so the 21 s count starts again here; otherwise Update
  // could repeat the work on the next frame.
  _nextUpdateTime = engine().clock().time() + kTimeRefreshSeconds;
  RefreshTimeText();
}

void DensChatMessageItem::RefreshTimeText() {
  // A createTime equal to JsonDate::kMin stands for an unknown time and gives an empty label, not
  // an elapsed time counted from that date.
  const bool known = _message.createTime != UtcDateTime{JsonDate::kMin};
  SetLabel(_timeText, known ? TimeFormatUtils::AsElapsed(TimeFormatUtils::GetRelative(_message.createTime)) : "");
}

void DensChatMessageItem::RefreshMember(const std::optional<Member>& member) {
  std::string name;
  std::string avatar;
  Rights role = Rights::Member;
  bool mine = false;
  const std::optional<std::string> myId = MyUserId();
  if (member) {
    // Compares a string with an optional: when the message has no sender id, every member is
    // unequal, so the record is refused and the item keeps what it showed.
    if (member->User.id != MemberId()) {
      platform::EngineLog::LogError(
          "[DensUI] Tried to refresh member data in DensChatMessageItem with a different member!");
      return;
    }
    name = member->User.display_name;
    avatar = member->User.avatar_url;
    role = member->Role;
    mine = myId && *myId == member->User.id;
  } else {
    // Not in the member list: the message's own name and avatar, as a plain member.
    name = _message.username.value_or(std::string());
    avatar = _message.profileImage.value_or(std::string());
    const std::optional<std::string> sender = MemberId();
    // Both ids are tested before they are read, since reading an empty optional is undefined. If
    // either is missing, the message counts as someone else's.
    mine = myId && sender && *myId == *sender;
  }
  SetLabel(_nameText, name);
  if (platform::Image* image = _profileImage.Get()) image->SetSprite(avatar);
  // At most one frame shows, and being the player's own message wins over the role: a leader sees
  // FrameYou on their own messages, together with the leader badge. Another sender whose role is
  // neither Member nor SuperAdmin gets no frame.
  Active(_frameMember, !mine && role == Rights::Member);
  Active(_frameLeader, !mine && role == Rights::SuperAdmin);
  Active(_frameYou, mine);
  Active(_profileLeader, role == Rights::SuperAdmin);
}

void DensChatMessageItem::PlayFlashAnimation() {
  if (platform::Animation* flash = _flashAnimation.Get()) flash->Play(kFlashClip);
}

void DensChatMessageItem::Event_SelectProfile() {
  const std::optional<std::string> sender = MemberId();
  if (!sender) return;
  const std::optional<Member> member = QVNakamaGroupService::FindGroupMember(*sender);
  // A sender who is no longer in the member list has no record to show, so the tap does nothing.
  if (!member) return;
  if (DensUI* ui = DensUI::Instance()) ui->ShowMemberInfoPopup({*member}, 0);
}

void DensChatMessageItem::OnLongPress() {
  // The setting is read at each press. OnCloseReport does not depend on it, so a panel that is
  // already open can still be closed after the setting changes.
  if (AshvaleAppConfig::FRIEND_REPORTING_ENABLED()) Active(_parentReport, true);
}

void DensChatMessageItem::OnCloseReport() {
  Active(_parentReport, false);
}

void DensChatMessageItem::Event_Button_Report() {
  PictovellReportManager& moderation = PictovellReportManager::Instance();
  // Asked at the tap itself, so a message reported earlier leads to the popup and not to a second
  // report. The panel closes either way, even without a dens UI to show the popup.
  if (moderation.CanReportMessage(_message)) {
    moderation.ReportMessage(_message);
  } else if (DensUI* ui = DensUI::Instance()) {
    ui->ShowErrorPopup(Text("Script/Report_Already_Submitted"), Text("Script/Message_Already_Reported_Desc"));
  }
  Active(_parentReport, false);
}

void DensChatMessageItem::RegisterTemplates(platform::Engine& engine) {
  for (const char* name : {kTemplateName, kMyTemplateName}) {
    if (engine.HasTemplate(name)) continue;
    // Compares pointers, not text. This works because the loop variable is copied from that very
    // constant; names taken from elsewhere would need a string comparison.
    const bool mine = name == kMyTemplateName;
    engine.RegisterTemplate(name, [mine](platform::GameObject& root) {
      using namespace template_pieces;
      // The object is 160 high while Height() answers 170, which leaves 10 units free between
      // neighbours in the list.
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({820.0f, kHeight - 10.0f});
      root.AddComponent<platform::Image>();
      auto* press = root.AddComponent<LongPressButton>();
      auto* item = root.AddComponent<DensChatMessageItem>();
      // Awake attaches the press handlers through this handle; without it a long press would not
      // open the report panel.
      item->_longPressButton = press;
      auto* flash = root.AddComponent<platform::Animation>();
      flash->AddClip(kFlashClip, 0.5f);
      item->_flashAnimation = flash;
      // The player's own messages stand on the right, the others' on the left.
      const float side = mine ? 1.0f : -1.0f;
      // side mirrors the horizontal offsets: the avatar stands at x = 340 in the player's own
      // template and at -340 in the other, the time label at -300 and at 300.
      platform::GameObject& avatar = EngineButton(root, "Avatar", side * 340.0f, 20.0f, 100.0f, 100.0f,
                                                  Bound<&DensChatMessageItem::Event_SelectProfile>(item));
      item->_profileImage = avatar.GetComponent<platform::Image>();
      item->_frameMember = &Mark(avatar, "FrameMember", 0.0f, 0.0f, 110.0f, 110.0f, false);
      item->_frameLeader = &Mark(avatar, "FrameLeader", 0.0f, 0.0f, 110.0f, 110.0f, false);
      item->_frameYou = &Mark(avatar, "FrameYou", 0.0f, 0.0f, 110.0f, 110.0f, false);
      item->_profileLeader = &Mark(avatar, "LeaderBadge", 40.0f, 45.0f, 40.0f, 40.0f, false);
      platform::GameObject& name = EngineButton(root, "Name", side * -40.0f, 55.0f, 500.0f, 45.0f,
                                                Bound<&DensChatMessageItem::Event_SelectProfile>(item));
      item->_nameText = EngineLabel(name, "Label", 0.0f, 0.0f);
      item->_timeText = EngineLabel(root, "Time", side * -300.0f, 55.0f);
      item->_messageText = EngineLabel(root, "Text", side * -40.0f, -20.0f);
      platform::GameObject& report = Mark(root, "Report", side * -200.0f, 0.0f, 360.0f, 120.0f, false);
      report.AddComponent<platform::Image>();
      item->_parentReport = &report;
      platform::GameObject& button = EngineButton(report, "ReportButton", 0.0f, 0.0f, 340.0f, 100.0f,
                                                  Bound<&DensChatMessageItem::Event_Button_Report>(item));
      item->_reportLabel = EngineLabel(button, "Label", 0.0f, 0.0f);
    });
  }
}

// --- Notice item

void DensViewChatNotificationItem::SetCurrentEventName(std::function<std::string()> name) {
  // The name is read when a notice gets its message, so notices already on show keep their text.
  EventNameSlot() = std::move(name);
}

void DensViewChatNotificationBar::Set(const std::string& memberName, const std::string& message) {
  SetLabel(NameLabel, memberName);
  SetLabel(MessageLabel, message);
}

// Switches both bars each time, so an item that gets a message of the other colour does not show
// two. The returned bar is null when its handle is empty, and callers test for that.
DensViewChatNotificationBar* DensViewChatNotificationItem::SetBar(BarColor color) {
  DensViewChatNotificationBar* green = GreenBar.Get();
  DensViewChatNotificationBar* red = RedBar.Get();
  const bool isRed = color == BarColor::Red;
  if (green) green->gameObject().SetActive(!isRed);
  if (red) red->gameObject().SetActive(isRed);
  return isRed ? red : green;
}

void DensViewChatNotificationItem::PlayFlashAnimation() {
  if (platform::Animation* flash = _flashAnimation.Get()) flash->Play(DensChatMessageItem::kFlashClip);
}

void DensViewChatNotificationItem::OnSetMessage(const ChatMessage& message) {
  switch (message.type) {
    case Code::CompetitionScore:
    case Code::CompetitionJoin: {
      // get_if gives null when the payload holds another type; the item is then left as it was.
      const auto* score = std::get_if<QVNakamaCompetitionApi::ScoreNotificationMetadata>(&message.payload);
      if (!score) return;
      const std::string name = ScorerName(score->OwnerId);
      // The join text nests two terms: the event's name fills "{0}" of Script/Event_Title, and the
      // finished title fills "{1}" of Script/Chat_Note_Join.
      const std::string text =
          message.type == Code::CompetitionScore
              ? Replace(Text("Script/Chat_Note_Scored"), "{0}", std::to_string(score->Score))
              : Note("Script/Chat_Note_Join", Replace(Text("Script/Event_Title"), "{0}", CurrentEventName()));
      if (DensViewChatNotificationBar* bar = SetBar(BarColor::Green)) bar->Set(name, text);
      return;
    }
    case ChatMessage::Type::NotificationJoin:
      if (DensViewChatNotificationBar* bar = SetBar(BarColor::Green))
        bar->Set(message.username.value_or(std::string()), Note("Script/Chat_Note_Join", DenName()));
      return;
    // The name comes from the message and not from the member list, so a leave notice can name
    // someone who is no longer in it.
    case ChatMessage::Type::NotificationLeave:
      if (DensViewChatNotificationBar* bar = SetBar(BarColor::Red))
        bar->Set(message.username.value_or(std::string()), Note("Script/Chat_Note_Left", DenName()));
      return;
    default:
      return;
  }
}

void DensViewChatNotificationItem::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({820.0f, kHeight - 10.0f});
    auto* item = root.AddComponent<DensViewChatNotificationItem>();
    auto* flash = root.AddComponent<platform::Animation>();
    flash->AddClip(DensChatMessageItem::kFlashClip, 0.5f);
    item->_flashAnimation = flash;
    // Both bars lie at the same place, so only one may be active; SetBar keeps to that. The first
    // letter of the name picks the handle: a new name for the green bar must still begin with G.
    for (const char* name : {"GreenBar", "RedBar"}) {
      platform::GameObject& object = EngineChild(root, name, 0.0f, 0.0f, 820.0f, kHeight - 10.0f);
      object.AddComponent<platform::Image>();
      auto* bar = object.AddComponent<DensViewChatNotificationBar>();
      bar->NameLabel = EngineLabel(object, "Name", -250.0f, 0.0f);
      bar->MessageLabel = EngineLabel(object, "Message", 120.0f, 0.0f);
      (name[0] == 'G' ? item->GreenBar : item->RedBar) = bar;
    }
    // A notice whose code sets no bar keeps the green one, empty.
    item->RedBar.Get()->gameObject().SetActive(false);
  });
}

}  // namespace ashvale
