#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "game/chinaterms/Modal_ChinaIDCheckDefinition.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Button;
class Engine;
class InputField;
class TextLabel;
}  // namespace platform

namespace ashvale {

class QVNotifications;

// The China edition's real-name check: the player enters a name and an 18-character resident
// identity card number. The form checks only their lengths and hands both to the definition's
// callback, which verifies them. While it is open a local reminder stays scheduled, so that a
// player who leaves the app is reminded to finish the check.
class Modal_ChinaIDCheck final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = Modal_ChinaIDCheckDefinition::kTemplateName;
  static constexpr const char* kNameHint = "请输入您的姓名";
  static constexpr const char* kNumberHint = "请输入完整的身份证号码";
  static constexpr std::size_t kNumberLength = 18;
  static constexpr const char* kScreen = "RIDCheck";

  // What the reminder needs: the root's notifications and the reminder's minutes (the China funnel
  // experiment's RidReminder); either none: no reminder.
  struct Reminder {
    std::function<QVNotifications*()> notifications;
    std::function<std::optional<int>()> minutes;
  };

  Modal_ChinaIDCheck() = default;
  static void RegisterTemplate(platform::Engine& engine, Reminder reminder);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void OnSubmit();
  void ValidateInput();
  void ReportState();
  // After a successful sign-in: the next form opens empty.
  static void ResetCredentialsCache();

  static const std::optional<std::string>& LastUsername() { return s_lastUsername; }
  static const std::optional<std::string>& LastRID() { return s_lastRID; }

  platform::Handle<platform::InputField> username;
  platform::Handle<platform::InputField> rid;
  platform::Handle<platform::Button> submitButton;
  platform::Handle<platform::TextLabel> submitHint;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnApplicationPause(bool paused) override;

 private:
  std::string Text(const platform::Handle<platform::InputField>& field) const;
  void ScheduleReminder();
  platform::Routine ScheduleReminderAfterResume();

  std::shared_ptr<Modal_ChinaIDCheckDefinition> _def;
  Reminder m_reminder;
  static inline std::optional<std::string> s_lastUsername;
  static inline std::optional<std::string> s_lastRID;
};

// The China edition's prompt to sign in with Apple or to skip.
class Modal_ChinaAppleLoginPrompt final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "Modal_ChinaAppleLoginPrompt";
  static constexpr const char* kScreen = "SignInPrompt";

  static void RegisterTemplate(platform::Engine& engine);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Confirm();
  void Skip();

 private:
  std::shared_ptr<ModalDialogDefinition> _definition;
};

}  // namespace ashvale
