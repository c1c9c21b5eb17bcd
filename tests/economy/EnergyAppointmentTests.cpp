// The chalice countdown on a screen: shown when it starts, refreshed every second, cashed in when it
// runs out and one frame after the application resumes.

#include <gtest/gtest.h>

#include <string>

#include "WalletTestSupport.h"
#include "economy/Component_EnergyAppointment.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"

namespace ashvale::wallet_test {
namespace {

constexpr double kNow = 1'700'000'000.0;

platform::EngineOptions At(double utc) {
  platform::EngineOptions options;
  options.utcStart = utc;
  return options;
}

class EnergyAppointmentTest : public WalletFixture {
 protected:
  void SetUp() override {
    WalletFixture::SetUp();
    Hold(CurrencyID::Energy, 0);
    Currencies::s_nextEnergyTime = TimeStamp::AtUnixSeconds(static_cast<std::int64_t>(kNow) + 3);
    platform::GameObject* screen = engine.CreateGameObject("EnergyScreen");
    label = screen->AddComponent<platform::TextLabel>();
    screen->SetActive(false);
    appointment = screen->AddComponent<Component_EnergyAppointment>();
    appointment->m_labelTime = label;
    screen->SetActive(true);
  }
  static Currencies::Amount Chalices() { return Currencies::GetCurrencyAmount(CurrencyID::Energy); }

  platform::Engine engine{At(kNow)};
  platform::TextLabel* label = nullptr;
  Component_EnergyAppointment* appointment = nullptr;
};

TEST_F(EnergyAppointmentTest, TheCountdownRunsOutIntoACashInAndANewCountdown) {
  engine.RunFrames(1, 0.5);
  ASSERT_TRUE(appointment->TimeToAppointment().has_value());
  EXPECT_FALSE(label->text().empty()) << "shown when it starts";
  EXPECT_EQ(Chalices(), 0);
  const int writes = label->textWrites();
  engine.RunFrames(2, 0.5);
  EXPECT_GT(label->textWrites(), writes) << "refreshed every second";
  // 3 s after the start the chalice is due: the countdown runs out, the chalice is credited and
  // the next countdown is the full cycle.
  engine.RunFrames(5, 0.5);
  EXPECT_EQ(Chalices(), 1);
  EXPECT_GT(appointment->TimeToAppointment()->TimeLeft(), 55.0f);
}

TEST_F(EnergyAppointmentTest, AShownTextThatDoesNotChangeIsNotWrittenAgain) {
  // Ten minutes away the countdown shows minutes: the seconds ticking by leave the text as it is,
  // so the label is not written (and its mesh not rebuilt) every second.
  Currencies::s_nextEnergyTime = TimeStamp::AtUnixSeconds(static_cast<std::int64_t>(kNow) + 630);
  platform::GameObject* screen = engine.CreateGameObject("LaterScreen");
  label = screen->AddComponent<platform::TextLabel>();
  screen->SetActive(false);
  screen->AddComponent<Component_EnergyAppointment>()->m_labelTime = label;
  screen->SetActive(true);
  engine.RunFrames(2, 0.5);
  const std::string shown = label->text();
  const int writes = label->textWrites();
  engine.RunFrames(8, 0.5);
  EXPECT_EQ(label->text(), shown);
  EXPECT_EQ(label->textWrites(), writes);
}

TEST_F(EnergyAppointmentTest, ChalicesThatFellDueBeforeItStartsAreCreditedOnItsFirstFrame) {
  // The screen comes up 130 s after the appointment: three cycles of 60 s have begun since.
  Currencies::s_nextEnergyTime = TimeStamp::AtUnixSeconds(static_cast<std::int64_t>(kNow) - 130);
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(Chalices(), 3);
  ASSERT_TRUE(appointment->TimeToAppointment().has_value());
  EXPECT_NEAR(appointment->TimeToAppointment()->TimeLeft(), 50.0f, 1.0f) << "the rest of the running cycle";
  EXPECT_EQ(label->text(), Timer::GetDisplayString(50.0, LeadingZeros::No, 1, ZeroValues::Keep));
  engine.RunFrames(10, 0.1);
  EXPECT_EQ(Chalices(), 3) << "credited once";
}

TEST_F(EnergyAppointmentTest, WithoutAnAppointmentItMakesOneAPeriodAheadAndCreditsNothing) {
  Currencies::s_nextEnergyTime.reset();
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(Chalices(), 0);
  ASSERT_TRUE(Currencies::s_nextEnergyTime.has_value());
  EXPECT_EQ(Currencies::SecondsUntilNextEnergy(), 60);
  EXPECT_NEAR(appointment->TimeToAppointment()->TimeLeft(), 60.0f, 1.0f);
}

TEST_F(EnergyAppointmentTest, ResumingCashesInOneFrameLater) {
  engine.RunFrames(1, 0.1);
  // While the application was away the stamp fell 130 s behind: two chalices and more are due.
  engine.SetApplicationPaused(true);
  Currencies::s_nextEnergyTime = TimeStamp::AtUnixSeconds(static_cast<std::int64_t>(kNow) - 130);
  engine.SetApplicationPaused(false);
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(Chalices(), 0) << "not on the resume frame itself";
  engine.RunFrames(1, 0.01);
  EXPECT_EQ(Chalices(), 3);
  EXPECT_GT(appointment->TimeToAppointment()->TimeLeft(), 40.0f);
}

}  // namespace
}  // namespace ashvale::wallet_test
