/*
 * Builds two dialogs from code and runs them: the name and number form, and the prompt that offers
 * Apple sign-in or skipping. RegisterTemplate stores a builder with the engine, and
 * InitFromDefinition later gives the built dialog its definition, whose callbacks carry the
 * player's choice back to the opener. In the form, edits go through ValidateInput, which drives
 * the hint and the submit button, while the end of an edit only reports to analytics. Submitted
 * values are kept in statics shared by all forms, so a form opened again after a failed check
 * starts filled in until ResetCredentialsCache runs.
 */
#include "game/chinaterms/Modal_ChinaIDCheck.h"

#include <utility>

#include "game/notifications/QVNotifications.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {
namespace {

platform::GameObject& Child(platform::GameObject& parent, const char* name, float x, float y, float width,
                            float height) {
  platform::GameObject* child = parent.engine().CreateGameObject(name, &parent.transform());
  auto* rect = child->AddComponent<platform::RectTransform>();
  rect->SetAnchoredPosition({x, y});
  rect->SetSizeDelta({width, height});
  return *child;
}

// The handler is a template argument, so the listener is bound at compile time to that member
// function and needs only the dialog pointer at run time.
template <auto Handler, class Dialog>
platform::Button& Button(platform::GameObject& parent, Dialog* dialog, const char* name, float x, float y) {
  platform::GameObject& child = Child(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  auto* button = child.AddComponent<platform::Button>();
  button->onClick().AddListener(platform::SerialEvent<>::Listener::Bind<Handler>(dialog));
  return *button;
}

// A text input with its placeholder text; each change runs the form's check.
platform::InputField& Input(platform::GameObject& parent, Modal_ChinaIDCheck* dialog, const char* name, float y,
                            const char* placeholder) {
  platform::GameObject& field = Child(parent, name, 0.0f, y, 440.0f, 70.0f);
  field.AddComponent<platform::Image>();
  auto* input = field.AddComponent<platform::InputField>();
  input->SetTextComponent(Child(field, "Text", 0.0f, 0.0f, 420.0f, 60.0f).AddComponent<platform::TextLabel>());
  platform::GameObject& hint = Child(field, "Placeholder", 0.0f, 0.0f, 420.0f, 60.0f);
  hint.AddComponent<platform::TextLabel>()->SetText(placeholder);
  input->SetPlaceholder(&hint);
  // The listeners hold a handle instead of the raw pointer and look the form up on each call, so
  // an event that finds no form does nothing.
  const platform::Handle<Modal_ChinaIDCheck> self(dialog);
  input->onValueChanged().AddListener([self](const std::string&) {
    if (Modal_ChinaIDCheck* form = self.Get()) form->ValidateInput();
  });
  input->onEndEdit().AddListener([self](const std::string&) {
    if (Modal_ChinaIDCheck* form = self.Get()) form->ReportState();
  });
  return *input;
}

// Counts code points, not bytes: the name "张三" is 6 bytes of UTF-8 but counts as 2. With byte
// lengths, the comparison with kNumberLength would go wrong as soon as the text held a non-ASCII
// character.
std::size_t Characters(const std::string& text) { return platform::InputField::ToUtf32(text).size(); }

}  // namespace

// The first registration wins: a later call returns at once and its reminder is dropped.
void Modal_ChinaIDCheck::RegisterTemplate(platform::Engine& engine, Reminder reminder) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [reminder = std::move(reminder)](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 700.0f});
    platform::GameObject& panel = Child(root, "Panel", 0.0f, 0.0f, 600.0f, 700.0f);
    panel.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Modal_ChinaIDCheck>();
    // Copied, not moved, because the engine keeps the builder and may run it for more than one
    // dialog.
    dialog->m_reminder = reminder;
    Child(panel, "Title", 0.0f, 280.0f, 500.0f, 60.0f).AddComponent<platform::TextLabel>()->SetText("实名认证");
    dialog->username = &Input(panel, dialog, "username", 140.0f, "姓名");
    dialog->rid = &Input(panel, dialog, "rid", 30.0f, "身份证号码");
    dialog->submitHint = Child(panel, "submitHint", 0.0f, -70.0f, 500.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->submitButton = &Button<&Modal_ChinaIDCheck::OnSubmit>(panel, dialog, "submitButton", 0.0f, -220.0f);
  });
}

void Modal_ChinaIDCheck::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // A definition of another type leaves _def null; the form still works, but OnSubmit then has no
  // callback to run.
  _def = std::dynamic_pointer_cast<Modal_ChinaIDCheckDefinition>(definition);
  if (platform::InputField* name = username.Get(); name && s_lastUsername) name->SetText(*s_lastUsername);
  if (platform::InputField* number = rid.Get(); number && s_lastRID) number->SetText(*s_lastRID);
  QVAnalyticsHelper::SendUIEvent(kScreen, "Appear");
  // Sets the hint and button for the starting text, whether the fields are empty or were just
  // refilled, without relying on SetText to raise a change event.
  ValidateInput();
}

std::string Modal_ChinaIDCheck::Text(const platform::Handle<platform::InputField>& field) const {
  const platform::InputField* input = field.Get();
  return input ? input->text() : std::string();
}

// The name is checked first, so its hint hides the one for the number. With a 2-character name, a
// 17-character number shows kNumberHint and keeps the button off, while 18 clears the hint and
// turns it on. A longer number has no hint either, but the button stays off.
void Modal_ChinaIDCheck::ValidateInput() {
  const std::size_t name = Characters(Text(username));
  const std::size_t number = Characters(Text(rid));
  std::string hint;
  bool submit = false;
  if (name == 0) {
    hint = kNameHint;
  } else if (number > kNumberLength - 1) {
    submit = number == kNumberLength;
  } else {
    hint = kNumberHint;
  }
  if (platform::TextLabel* label = submitHint.Get()) label->SetText(hint);
  if (platform::Button* button = submitButton.Get()) button->SetInteractable(submit);
}

// Tests in the same order as ValidateInput, so a missing name is reported even when the number is
// complete. It runs on the end of an edit, which keeps single keystrokes out of analytics.
void Modal_ChinaIDCheck::ReportState() {
  const char* state = "InteractedNoRID";
  if (Characters(Text(username)) == 0) {
    state = "InteractedNoName";
  } else if (Characters(Text(rid)) > kNumberLength - 1) {
    state = "InteractedOK";
  }
  QVAnalyticsHelper::SendUIEvent(kScreen, state);
}

void Modal_ChinaIDCheck::OnSubmit() {
  // Both texts are copied out before Hide, so nothing after it depends on the input fields.
  const std::string name = Text(username);
  const std::string number = Text(rid);
  Hide();
  QVAnalyticsHelper::SendUIEvent(kScreen, "Submit");
  // Stored before the callback runs: if the callback ends in ResetCredentialsCache, the cache
  // stays empty. Storing afterwards would bring the values back.
  s_lastUsername = name;
  s_lastRID = number;
  if (_def && _def->AuthCallback) _def->AuthCallback(name, number);
}

void Modal_ChinaIDCheck::ResetCredentialsCache() {
  s_lastUsername.reset();
  s_lastRID.reset();
}

void Modal_ChinaIDCheck::OnEnable() { ScheduleReminder(); }

void Modal_ChinaIDCheck::OnDisable() {
  // Clears every notification the object manages, not just this form's reminder.
  if (QVNotifications* notifications = m_reminder.notifications ? m_reminder.notifications() : nullptr)
    notifications->ClearAllNotifications();
}

void Modal_ChinaIDCheck::OnApplicationPause(bool paused) {
  // The game clears every notification a frame after a resume: the reminder goes in after that.
  if (!paused) StartRoutine(ScheduleReminderAfterResume());
}

platform::Routine Modal_ChinaIDCheck::ScheduleReminderAfterResume() {
  // The first wait reaches the frame in which the notifications are cleared, the second goes past
  // it, so the order of work within that frame does not matter.
  co_await platform::NextFrame{};
  co_await platform::NextFrame{};
  ScheduleReminder();
}

// Schedules nothing unless there is a notifications object and a positive number of minutes; an
// absent value or 0 turns the reminder off.
void Modal_ChinaIDCheck::ScheduleReminder() {
  QVNotifications* notifications = m_reminder.notifications ? m_reminder.notifications() : nullptr;
  const std::optional<int> minutes = m_reminder.minutes ? m_reminder.minutes() : std::nullopt;
  if (notifications && minutes && *minutes > 0) notifications->ScheduleRIDNotification(*minutes);
}

// --- The Apple sign-in prompt.

void Modal_ChinaAppleLoginPrompt::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({600.0f, 500.0f});
    platform::GameObject& panel = Child(root, "Panel", 0.0f, 0.0f, 600.0f, 500.0f);
    panel.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Modal_ChinaAppleLoginPrompt>();
    Button<&Modal_ChinaAppleLoginPrompt::Confirm>(panel, dialog, "AppleButton", 0.0f, 0.0f);
    Button<&Modal_ChinaAppleLoginPrompt::Skip>(panel, dialog, "SkipButton", 0.0f, -150.0f);
  });
}

void Modal_ChinaAppleLoginPrompt::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  _definition = definition;
}

// Hides the prompt before running the callback, so the callback can open the next dialog without
// this one still up. Skip follows the same order with CloseCallback.
void Modal_ChinaAppleLoginPrompt::Confirm() {
  Hide();
  QVAnalyticsHelper::SendUIEvent(kScreen, "Apple");
  if (_definition && _definition->ConfirmCallback) _definition->ConfirmCallback();
}

void Modal_ChinaAppleLoginPrompt::Skip() {
  Hide();
  QVAnalyticsHelper::SendUIEvent(kScreen, "Skip");
  if (_definition && _definition->CloseCallback) _definition->CloseCallback();
}

}  // namespace ashvale
