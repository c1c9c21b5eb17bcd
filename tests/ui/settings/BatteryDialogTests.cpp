// The battery setting: the seven-step scale, the stored value's threshold, and the dialog through
// the popup queue, whose toggle is only a copy of the mode until Okay.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/TermTable.h"
#include "game/settings/BatterySliderNotch.h"
#include "game/settings/Modal_Battery.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

TEST(BatterySliderNotchTest, ASliderValueFindsItsNotchWithinTheToleranceAndAnyOtherValueTheLast) {
  struct Case {
    float value;
    int fps;
    std::size_t batteryBars;
    std::size_t fpsBars;
  };
  // The matching rows follow one rule: notch n sits at n/6 and pairs 30 + 5n FPS with 17 - 2n
  // battery bars and 5 + 2n FPS bars. For 0.5, n is 3, which gives 45, 11 and 11. 0.33335 is about
  // 0.00002 away from 2/6 and still counts as that notch, while 0.4 and -1 match none and get the
  // same row as 1.0.
  for (const Case& c : {Case{0.0f, 30, 17, 5}, Case{1.0f / 6.0f, 35, 15, 7}, Case{0.33335f, 40, 13, 9},
                        Case{0.5f, 45, 11, 11}, Case{0.8333334f, 55, 7, 15}, Case{1.0f, 60, 5, 17},
                        Case{0.4f, 60, 5, 17}, Case{-1.0f, 60, 5, 17}}) {
    SCOPED_TRACE(c.value);
    const BatterySliderNotch& notch = BatterySliderNotch::GetNotchForSliderValue(c.value);
    EXPECT_EQ(notch.FPS_Target, c.fps);
    EXPECT_EQ(notch.BatteryLabelFill, std::string(c.batteryBars, 'I'));
    EXPECT_EQ(notch.FPSLabelFill, std::string(c.fpsBars, 'I'));
  }
  EXPECT_EQ(BatterySliderNotch::Notches().size(), static_cast<std::size_t>(BatterySliderNotch::k_SLIDER_NOTCH_COUNT));
  EXPECT_EQ(BatterySliderNotch::GetLabelFillString(0), "");
}

TEST(BatteryModeTest, AStoredValueOfAHalfOrMoreIsHighPerformance) {
  // Values outside 0 to 1 are neither rejected nor clamped first: 7 and -1 simply fall on their
  // side of the half. The way back yields just 1 or 0, so a stored 0.49 returns as 0.
  for (const auto& [stored, high] : {std::pair{0.5f, true}, std::pair{0.49f, false}, std::pair{1.0f, true},
                                     std::pair{0.0f, false}, std::pair{7.0f, true}, std::pair{-1.0f, false}}) {
    SCOPED_TRACE(stored);
    Modal_Battery::InitPerformanceWithFloat(stored);
    EXPECT_EQ(Modal_Battery::IsHighPerformance, high);
    EXPECT_EQ(Modal_Battery::GetPerformanceAsFloat(), high ? 1.0f : 0.0f);
  }
  // The mode is static and outlives the test, so it is left at high performance for whatever runs
  // next.
  Modal_Battery::IsHighPerformance = true;
}

class BatteryDialogTest : public testing::Test {
 protected:
  // Members are destroyed in reverse order, so the terms declared here outlast the engine and the
  // scene below.
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    ASSERT_TRUE(testing_support::LoadTermsReadingAsTheirKeys(
        {"Script/Settings_Active", "Script/Settings_Closed", "Script/Button_Okay"}));
    platform::LocalizationRuntime::MarkInitialized();
    scene = std::make_unique<testing_support::DialogScene>(engine);
    Modal_Battery::RegisterTemplates(engine);
    // Starting in the low mode at 30 FPS makes Okay's effect visible, since it has to move both
    // values.
    Modal_Battery::IsHighPerformance = false;
    engine.application().targetFrameRate = 30;
  }
  void TearDown() override {
    scene.reset();
    Modal_Battery::IsHighPerformance = true;
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  // Gives null when the dialog on screen is not the battery dialog, so callers assert on the
  // result. Each opening needs a fresh pointer, because the earlier dialog has been closed in
  // between.
  Modal_Battery* Open() {
    auto definition = ModalDialogDefinition::Create(Modal_Battery::kPrefabName);
    definition->SetExternalTapClose(false);
    PopupManager::Show(definition, PopupAdditionMode::STACK);
    Frames(2);
    return testing_support::ShownDialog<Modal_Battery>();
  }
  // A click on the named button of the dialog, as the event system delivers it.
  static void Click(Modal_Battery& dialog, const char* name) {
    platform::Transform* child = dialog.transform().Find(name);
    // A fatal assertion only leaves this helper: the test is marked as failed, but its caller goes
    // on with the next line.
    ASSERT_NE(child, nullptr) << name;
    child->gameObject().GetComponent<platform::Button>()->onClick().Invoke();
  }
  static std::string Text(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : "(none)";
  }

  platform::Engine engine;
  std::unique_ptr<testing_support::DialogScene> scene;
};

TEST_F(BatteryDialogTest, TheToggleAndXChangeNothingWhileOkayAppliesTheModeAndItsFrameRate) {
  // The capture starts before the first opening, so the later check that no frame rate was logged
  // covers that whole visit, and the message found at the end can only come from the second one.
  testing_support::LogCapture log;
  Modal_Battery* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->m_performanceToggle.Get()->isOn());
  EXPECT_EQ(Text(dialog->Battery_Label), Modal_Battery::FillHigh);
  EXPECT_EQ(Text(dialog->FPS_Label), Modal_Battery::FillLow);

  Click(*dialog, "PerformanceToggle");
  EXPECT_TRUE(dialog->m_performanceToggle.Get()->isOn());
  EXPECT_EQ(Text(dialog->Battery_Label), "||||||") << "the gauges follow the toggle";
  EXPECT_EQ(Text(dialog->FPS_Label), "||||||||||||");
  EXPECT_FALSE(Modal_Battery::IsHighPerformance) << "the mode waits for Okay";
  Click(*dialog, "XButton");
  Frames(30);
  EXPECT_FALSE(Modal_Battery::IsHighPerformance);
  EXPECT_EQ(engine.application().targetFrameRate, 30);
  EXPECT_FALSE(log.Contains("Setting Target FPS to: "));

  dialog = Open();
  ASSERT_NE(dialog, nullptr);
  EXPECT_FALSE(dialog->m_performanceToggle.Get()->isOn()) << "the toggle shows the old mode again";
  Click(*dialog, "PerformanceToggle");
  Click(*dialog, "OkayButton");
  EXPECT_TRUE(Modal_Battery::IsHighPerformance);
  // Checked before any frame advances: the click itself applies the mode and the frame rate, and
  // only the hiding takes further frames.
  EXPECT_EQ(engine.application().targetFrameRate, 60);
  EXPECT_TRUE(log.Contains("Setting Target FPS to: 60"));
  Frames(30);
  EXPECT_EQ(testing_support::ShownDialog(), nullptr) << "Okay hides the dialog";
  EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors());
}

}  // namespace
}  // namespace ashvale
