// A touch on dead land through the frame loop: in a plain level only immune land answers (with its
// popup); in home, event and challenge areas any dead land shows its meter for 2 s.

#include <gtest/gtest.h>

#include <string>

#include "InputSessionTestSupport.h"
#include "board/Component_FilledWithDeath.h"

namespace ashvale::game_test {
namespace {

class DeadLandTouchTest : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    engine.RegisterTemplate(Component_FilledWithDeath::k_immunePopupTemplate, [](platform::GameObject&) {});
    LoadLevel("Level_Start_1");
    services->interfaceUp = true;
  }

  platform::GameObject* Popup() const {
    return engine.Find(std::string(Component_FilledWithDeath::k_immunePopupTemplate) + "(Clone)");
  }
};

TEST_F(DeadLandTouchTest, InAPlainLevelOnlyImmuneLandAnswersATouch) {
  // Dead land with nothing on it, by the map's own dead land (whose cells all hold flowers to merge).
  Cell* cell = board->GetCell(7, 6);
  ASSERT_TRUE(cell && !cell->Dead() && !cell->Occupied());
  board->AddDeathComponentToCell(*cell)->InitDeadLevel(1, cell->gameObject(), RevivalScore::Give);
  ASSERT_TRUE(cell->Dead());
  Component_FilledWithDeath* death = cell->DeathComponent();
  Frames(2);
  Tap(7, 6);
  EXPECT_FALSE(death->MeterTimeLeft().has_value()) << "no meter for plain dead land outside home and event areas";
  EXPECT_EQ(Popup(), nullptr);

  death->SetOriginalDeadLevelValue(Component_FilledWithDeath::k_immuneDeadLevel);
  Tap(7, 6);
  EXPECT_NE(Popup(), nullptr);
  EXPECT_FALSE(death->isShowingInfoPopup());
}

}  // namespace
}  // namespace ashvale::game_test
