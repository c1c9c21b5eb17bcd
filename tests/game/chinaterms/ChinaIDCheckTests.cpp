/*
 * Drives the ID form and the Apple sign-in prompt as a player would: a test opens a dialog through
 * PopupManager, types into its fields or calls its button handlers, and steps the engine by hand.
 * The results are read back from the widgets, the `submitted` list, the scheduled notifications
 * and the recorded analytics events. The remembered credentials and the analytics record outlive a
 * single form, so the fixture clears both before a test begins. The popup queue and the reminder
 * need frames to do their work, so the frame counts are part of what is tested.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/chinaterms/Modal_ChinaIDCheck.h"
#include "game/notifications/QVNotifications.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/support/LocalNotificationsPackage.h"
#include "platform/ui/InputField.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "support/AnalyticsRecorder.h"
#include "support/DialogScene.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

constexpr double kFrame = 1.0 / 60.0;
using platform::LocalNotificationsPackage;

// A key that is absent and a key whose value is null both give an empty string, so callers cannot
// tell the two apart.
std::string Field(const AnalyticsEvent& event, std::string_view key) {
  const AnalyticsEventData::Value* value = event.data.Find(key);
  return value && *value ? **value : std::string();
}

// The real-name form through the popup queue, with notifications on a fixed clock and a reminder of
// `minutes`; the names and numbers it hands over are recorded.
class ChinaIDCheckTest : public ::testing::Test {
 protected:
  // The notifications handed over in this test only.
  LocalNotificationsPackage::Own handedOver;
  // The members are built before this body runs, so the engine and the popup scene exist when the
  // templates are registered. The reminder's lambdas read the fixture when they are called, which
  // lets a test change `minutes` before it opens a form.
  ChinaIDCheckTest() {
    Modal_ChinaIDCheck::ResetCredentialsCache();
    NotificationSources sources;
    sources.localNow = [] { return std::int64_t{1'000'000}; };
    notifications = std::make_unique<QVNotifications>(QVNotificationsServices{}, std::move(sources));
    Modal_ChinaIDCheck::Reminder reminder;
    reminder.notifications = [this] { return notifications.get(); };
    reminder.minutes = [this] { return minutes; };
    Modal_ChinaIDCheck::RegisterTemplate(engine, std::move(reminder));
    Modal_ChinaAppleLoginPrompt::RegisterTemplate(engine);
    AnalyticsRecorder::Clear();
  }
  // The remembered name and number outlive a form, so a submit in one test could otherwise prefill
  // a form opened later.
  ~ChinaIDCheckTest() override { Modal_ChinaIDCheck::ResetCredentialsCache(); }

  // The form comes up through the queue, so two frames run before it is looked up under the
  // template's name plus "(Clone)". A submit lands in `submitted` as "name/number".
  Modal_ChinaIDCheck& Open() {
    PopupManager::Show(std::make_shared<Modal_ChinaIDCheckDefinition>(
                           [this](const std::string& name, const std::string& number) {
                             submitted.push_back(name + "/" + number);
                           }),
                       PopupAdditionMode::STACK);
    Frames(2);
    platform::GameObject* object = engine.Find(std::string(Modal_ChinaIDCheck::kTemplateName) + "(Clone)");
    EXPECT_NE(object, nullptr);
    return *object->GetComponent<Modal_ChinaIDCheck>();
  }

  void Frames(int count) { engine.RunFrames(count, kFrame); }

  static std::string Hint(const Modal_ChinaIDCheck& form) { return form.submitHint.Get()->text(); }
  static bool SubmitEnabled(const Modal_ChinaIDCheck& form) { return form.submitButton.Get()->interactable(); }

  // Writes each scheduled notification as "id sortKey delaySeconds" and does not filter by kind,
  // so an empty result means that nothing at all is scheduled.
  std::vector<std::string> RidReminders() const {
    std::vector<std::string> reminders;
    for (const auto& n : LocalNotificationsPackage::Scheduled())
      reminders.push_back(std::to_string(n.id) + " " + n.sortKey + " " + std::to_string(n.delaySeconds));
    return reminders;
  }

  std::vector<std::string> UIEvents() const {
    std::vector<std::string> buttons;
    for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
      if (event.name == "ui") buttons.push_back(Field(event, "type"));
    return buttons;
  }

  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  std::unique_ptr<QVNotifications> notifications;
  std::optional<int> minutes = 30;
  std::vector<std::string> submitted;
};

TEST_F(ChinaIDCheckTest, TheHintAndTheSubmitButtonFollowTheLengthsOfTheNameAndTheNumber) {
  struct Case {
    const char* name;
    const char* number;
    const char* hint;
    bool submit;
  };
  // A missing name takes precedence: with both fields empty the hint asks for the name. One
  // character is enough for a name, but the number needs exactly 18. With 17 the hint asks for the
  // complete number; with 19 there is no hint, yet submit stays disabled. The last row has 18
  // characters in 54 UTF-8 bytes.
  const Case cases[] = {
      {"", "", "请输入您的姓名", false},
      {"", "11010519491231002X", "请输入您的姓名", false},
      {"张三", "11010519491231002", "请输入完整的身份证号码", false},
      {"张三", "11010519491231002X", "", true},
      {"张三", "11010519491231002X1", "", false},
      // Lengths count characters, not bytes.
      {"李", "一二三四五六七八九十一二三四五六七八", "", true},
  };
  Modal_ChinaIDCheck& form = Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " " + c.number);
    // Typing adds to the text already in a field. Without this clearing, the third row would leave
    // 18 + 17 = 35 characters in the number field.
    form.username.Get()->SetText("");
    form.rid.Get()->SetText("");
    form.username.Get()->TypeFromKeyboard(c.name);
    form.rid.Get()->TypeFromKeyboard(c.number);
    EXPECT_EQ(Hint(form), c.hint);
    EXPECT_EQ(SubmitEnabled(form), c.submit);
  }
}

TEST_F(ChinaIDCheckTest, ASubmittedAttemptPrefillsTheNextFormUntilASuccessfulSignIn) {
  Modal_ChinaIDCheck& form = Open();
  form.username.Get()->TypeFromKeyboard("张三");
  form.rid.Get()->TypeFromKeyboard("11010519491231002X");
  form.OnSubmit();
  EXPECT_EQ(submitted, (std::vector<std::string>{"张三/11010519491231002X"}));
  EXPECT_FALSE(form.IsShowing());
  Frames(2);

  Modal_ChinaIDCheck& again = Open();
  EXPECT_EQ(again.username.Get()->text(), "张三");
  EXPECT_EQ(again.rid.Get()->text(), "11010519491231002X");
  EXPECT_TRUE(SubmitEnabled(again));
  again.OnSubmit();
  Frames(2);

  // The reset plays the part of the successful sign-in; no sign-in runs in this test.
  Modal_ChinaIDCheck::ResetCredentialsCache();
  Modal_ChinaIDCheck& empty = Open();
  EXPECT_EQ(empty.username.Get()->text(), "");
  EXPECT_EQ(empty.rid.Get()->text(), "");
  EXPECT_EQ(Hint(empty), "请输入您的姓名");
  const std::vector<std::string> events = UIEvents();
  // Typing adds its own reports to the list, so these two types are counted instead of comparing
  // the whole list: three forms opened, two submitted.
  EXPECT_EQ(std::count(events.begin(), events.end(), "Appear"), 3);
  EXPECT_EQ(std::count(events.begin(), events.end(), "Submit"), 2);
}

TEST_F(ChinaIDCheckTest, TheInteractionReportNamesWhatIsMissing) {
  Modal_ChinaIDCheck& form = Open();
  // Opening the form has already recorded an "Appear", which would otherwise come first in the
  // list compared below.
  AnalyticsRecorder::Clear();
  form.ReportState();
  form.username.Get()->TypeFromKeyboard("张三");
  form.rid.Get()->TypeFromKeyboard("110105");
  form.ReportState();
  // Added to the 6 characters already in the field, these 12 make the 18 that turn the report into
  // "InteractedOK".
  form.rid.Get()->TypeFromKeyboard("19491231002X");
  // The end of each typing reports as well: the name (no number yet), the short number, the
  // explicit report, the full number.
  EXPECT_EQ(UIEvents(), (std::vector<std::string>{"InteractedNoName", "InteractedNoRID", "InteractedNoRID",
                                                  "InteractedNoRID", "InteractedOK"}));
}

TEST_F(ChinaIDCheckTest, TheReminderIsScheduledWhileOpenAndAgainTwoFramesAfterAResume) {
  Modal_ChinaIDCheck& form = Open();
  // The 30 minutes of the fixture become a delay of 30 * 60 = 1800 seconds.
  EXPECT_EQ(RidReminders(), (std::vector<std::string>{"16000 rid 1800"}));

  // The game's own resume handling clears everything a frame after the resume.
  engine.SetApplicationPaused(true);
  engine.SetApplicationPaused(false);
  notifications->ClearAllNotifications();
  // A reminder scheduled right at the resume would have been wiped by the clearing above. The form
  // waits two frames, so the list is still empty after the first and holds the reminder again
  // after the second.
  Frames(1);
  EXPECT_TRUE(RidReminders().empty());
  Frames(1);
  EXPECT_EQ(RidReminders(), (std::vector<std::string>{"16000 rid 1800"}));

  form.Hide();
  Frames(1);
  EXPECT_TRUE(RidReminders().empty()) << "closing the form takes the reminder away";
}

TEST_F(ChinaIDCheckTest, NoReminderWithoutMinutes) {
  // Zero, a negative number and no value all mean no reminder. The three frames after the resume
  // go past the form's two-frame wait, so a late scheduling would be caught too.
  for (const std::optional<int> none : {std::optional<int>(0), std::optional<int>(-5), std::optional<int>()}) {
    minutes = none;
    Modal_ChinaIDCheck& form = Open();
    engine.SetApplicationPaused(true);
    engine.SetApplicationPaused(false);
    Frames(3);
    EXPECT_TRUE(LocalNotificationsPackage::HandedOver().empty());
    form.Hide();
    Frames(2);
  }
}

TEST_F(ChinaIDCheckTest, TheAppleSignInPromptCallsTheDefinitionsCallbacks) {
  std::vector<std::string> called;
  for (const bool apple : {true, false}) {
    auto definition = std::make_shared<ModalDialogDefinition>(Modal_ChinaAppleLoginPrompt::kTemplateName);
    definition->ConfirmCallback = [&called] { called.push_back("confirm"); };
    definition->CloseCallback = [&called] { called.push_back("close"); };
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    Frames(2);
    platform::GameObject* object = engine.Find(std::string(Modal_ChinaAppleLoginPrompt::kTemplateName) + "(Clone)");
    ASSERT_NE(object, nullptr);
    auto* prompt = object->GetComponent<Modal_ChinaAppleLoginPrompt>();
    apple ? prompt->Confirm() : prompt->Skip();
    EXPECT_FALSE(prompt->IsShowing());
    Frames(2);
  }
  // One entry per round shows that each button runs its own callback and not the other one as
  // well.
  EXPECT_EQ(called, (std::vector<std::string>{"confirm", "close"}));
  const std::vector<std::string> events = UIEvents();
  EXPECT_EQ(events, (std::vector<std::string>{"Apple", "Skip"}));
}

}  // namespace
}  // namespace ashvale
