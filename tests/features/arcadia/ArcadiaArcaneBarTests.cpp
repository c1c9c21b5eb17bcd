// The arcane power bar: its points queued until the orb lands, its fills (several levels in one
// gain), its count-up texts frame by frame, the last level's maximum text, and a hidden bar
// forgetting what it had queued.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "features/arcadia/UiLevelLabelWidget.h"
#include "features/arcadia/UiProgressBarController.h"
#include "features/arcadia/UiProgressBarWidget.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/TextLabel.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Bus = SystemEventManager<SystemEventType>;
constexpr double kFrame = 0.05;

class ArcaneBar : public ::testing::Test {
 protected:
  void SetUp() override {
    ownBarBus->eventBus = [this] { return &bus; };
    root = engine.CreateGameObject("HUD");
    bar = &AddArcaneLevelBar(*root, 0.0f, 0.0f);
  }

  UiProgressBarWidget& Widget() { return *bar->_uiProgressBarWidget.Get(); }
  UiLevelLabelWidget& Badge() { return *bar->_uiLevelLabelWidget.Get(); }
  std::string Label() { return Widget().LabelText(); }
  std::string Level() { return Badge()._levelLabel.Get()->text(); }

  void Init(std::int32_t points, std::int32_t level) {
    bar->Init(points, level, 4, "MAX", {{1, 0}, {2, 100}, {3, 250}, {4, 450}}, nullptr);
  }
  void OrbLands() {
    bus.RaiseEvent(SystemEventType::OnArcaneOrbVFXCompleted);
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }
  // Frames until the bar is quiet (or the limit); every label text written on the way, each once in
  // a row, is kept in `labels`.
  void RunUntilQuiet(int limit = 400) {
    for (int frame = 0; frame < limit; ++frame) {
      engine.RunFrames(1, kFrame);
      if (labels.empty() || labels.back() != Label()) labels.push_back(Label());
      if (!bar->IsFilling() && bar->QueuedAmounts() == 0 && !Widget().IsFilling()) return;
    }
  }
  // The texts at the ends of the fills.
  std::vector<std::string> Ends() const {
    std::vector<std::string> ends;
    for (const std::string& label : labels)
      if (label.starts_with("<size=46>")) ends.push_back(label);
    return ends;
  }

  platform::Engine engine;
  Bus bus;
  testing_support::OwnSlot<UiProgressBarController::Services> ownBarBus;  // the bar's queue, the test's
  platform::GameObject* root = nullptr;
  UiProgressBarController* bar = nullptr;
  std::vector<std::string> labels;
};

TEST_F(ArcaneBar, ThreeHundredPointsFromEightyFillThreeLevelsInTurnOnceTheOrbLands) {
  Init(80, 1);
  EXPECT_EQ(Label(), "80/100");
  EXPECT_FLOAT_EQ(Widget().Fill(), 0.8f);
  EXPECT_EQ(Level(), "1");

  bar->AddPoints(300);
  EXPECT_TRUE(bar->WaitsForOrb());
  engine.RunFrames(20, kFrame);
  EXPECT_EQ(Label(), "80/100") << "nothing moves before the orb lands";
  EXPECT_EQ(bar->QueuedAmounts(), 1u);

  OrbLands();
  RunUntilQuiet();
  EXPECT_EQ(Ends(), (std::vector<std::string>{"<size=46>100</size>/100", "<size=46>150</size>/150",
                                              "<size=46>130</size>/200"}));
  // The count-up's texts in between: the number grows, the maximum is the level's range.
  EXPECT_NE(std::find(labels.begin(), labels.end(), "<size=62>90</size><voffset=0.1em>/100</voffset>"), labels.end());
  EXPECT_EQ(bar->CurrentLevel(), 3);
  EXPECT_EQ(bar->CurrentPoints(), 130);
  EXPECT_EQ(bar->AmountLeft(), 0);
  EXPECT_EQ(Level(), "3");
  EXPECT_FLOAT_EQ(Widget().Fill(), 0.65f);
  EXPECT_EQ(Badge().gameObject().GetComponent<platform::Animator>()->triggers(),
            (std::vector<std::string>{"LevelUp", "LevelUp"}));
  EXPECT_TRUE(bar->WaitsForOrb()) << "the next amount waits for its own orb";
}

TEST_F(ArcaneBar, TwoAmountsQueuedDuringAFillNeedOneOrbBetweenThem) {
  Init(0, 1);
  bar->AddPoints(30);
  OrbLands();
  engine.RunFrames(3, kFrame);
  ASSERT_TRUE(bar->IsFilling());
  bar->AddPoints(20);
  bar->AddPoints(10);
  EXPECT_TRUE(bar->WaitsForOrb()) << "the 20 waits for its orb";
  // The 20's orb lands during the fill; the 10 comes right after the 20, without another orb.
  OrbLands();
  RunUntilQuiet();
  EXPECT_EQ(Ends(), (std::vector<std::string>{"<size=46>30</size>/100", "<size=46>50</size>/100",
                                              "<size=46>60</size>/100"}));
  EXPECT_EQ(bar->CurrentPoints(), 60);
}

TEST_F(ArcaneBar, AGainOfOneShowsItsTargetForTheWholeCountUp) {
  Init(41, 1);
  bar->AddPoints(1);
  OrbLands();
  RunUntilQuiet();
  ASSERT_FALSE(labels.empty());
  for (const std::string& label : labels) {
    if (label == "41/100") continue;
    EXPECT_TRUE(label == "<size=62>42</size><voffset=0.1em>/100</voffset>" || label == "<size=46>42</size>/100")
        << label;
  }
  EXPECT_EQ(Ends(), (std::vector<std::string>{"<size=46>42</size>/100"}));
}

TEST_F(ArcaneBar, TheLastLevelKeepsAFullBarWithTheMaximumTextWhateverArrives) {
  struct Case {
    const char* what;
    std::int32_t points, level, gain;
    std::int32_t levelAfter;
  };
  for (const Case& c : {Case{"at the last level", 500, 4, 50, 4}, Case{"a gain that reaches it", 400, 3, 80, 4}}) {
    SCOPED_TRACE(c.what);
    labels.clear();
    Init(c.points, c.level);
    bar->AddPoints(c.gain);
    OrbLands();
    RunUntilQuiet();
    engine.RunFrames(5, kFrame);  // the next level's 0.1 s of real time
    EXPECT_EQ(bar->CurrentLevel(), c.levelAfter);
    EXPECT_EQ(Label(), "MAX");
    EXPECT_FLOAT_EQ(Widget().Fill(), 1.0f);
    EXPECT_EQ(Level(), "4");
  }
}

TEST_F(ArcaneBar, HidingDropsWhatWasQueuedAndTheNextSetUpShowsTheSavedState) {
  Init(10, 1);
  bar->AddPoints(40);
  bar->AddPoints(25);
  EXPECT_EQ(bar->QueuedAmounts(), 2u);
  root->SetActive(false);
  EXPECT_EQ(bar->QueuedAmounts(), 0u);
  EXPECT_FALSE(bar->IsFilling());
  bar->AddPoints(5);
  EXPECT_EQ(bar->QueuedAmounts(), 0u) << "a hidden bar takes nothing";
  root->SetActive(true);
  OrbLands();
  engine.RunFrames(40, kFrame);
  EXPECT_EQ(Label(), "10/100");
  Init(75, 1);
  EXPECT_EQ(Label(), "75/100");
}

TEST_F(ArcaneBar, ATapOnTheBarCallsTheLastCallbackGiven) {
  int taps = 0;
  bar->Init(0, 1, 4, "MAX", {{1, 0}, {2, 100}}, [&taps] { ++taps; });
  bar->Init(0, 1, 4, "MAX", {{1, 0}, {2, 100}}, nullptr);
  bar->OnTapProgressBar();
  EXPECT_EQ(taps, 1) << "a set-up without a callback keeps the earlier one";
  // A level missing from the map asks for 0 points.
  bar->Init(30, 2, 4, "MAX", {{1, 0}}, nullptr);
  EXPECT_EQ(bar->PointsRequiredToLevelUp(), 0);
}

}  // namespace
}  // namespace ashvale
