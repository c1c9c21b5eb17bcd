// The reward discs of the live event dialogs: the slot wheel's faces and spin in both UI
// generations, the late icon load of the engine-UI disc, and the den disc's score text.

#include <gtest/gtest.h>

#include <string>

#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/RewardDiscTemplates.h"
#include "platform/ui/TextLabel.h"
#include "ui/widgets/StateSwitch.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"

namespace ashvale {
namespace {

// Drives the reward discs frame by frame on a real engine, with wheels either wired by hand or
// made from the registered templates. Spins and late icon loads finish only as frames advance, so
// the tests start them, step a known number of frames and look at the visible state. The same
// wheel checks run on both UI generations, since both slot discs expose the same kind of wheel.
// The den disc is switched through its states in one sequence, so its later checks build on
// earlier calls.
class RewardDiscs : public ::testing::Test {
 protected:
  // Serves both slot disc classes, because it relies only on their public wheel member. The frame
  // at the end runs after the parts are wired, so the disc never updates with an empty wheel.
  template <class Disc>
  Disc* MakeSlot() {
    platform::GameObject* object = engine.CreateGameObject("Disc");
    object->AddComponent<platform::UIRoot>();
    auto* disc = object->AddComponent<Disc>();
    const auto child = [&](const char* name) {
      platform::GameObject* c = engine.CreateGameObject(name, &object->transform());
      return c;
    };
    disc->wheel.FrameGlow = child("FrameGlow");
    // The lambda lives inside a template, so its result depends on the template parameter and the
    // call needs the template keyword to parse.
    disc->wheel.BlurredNumbers = child("Blurred")->template AddComponent<platform::UITexture>();
    disc->wheel.UnblurredImage = child("Unblurred")->template AddComponent<platform::UITexture>();
    Frames(1);
    return disc;
  }
  // Each step is a sixtieth of a second, so 90 frames are 1.5 s.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 60.0);
  }
  static bool Shown(const platform::Component* widget) { return widget->gameObject().activeSelf(); }

  platform::Engine engine;
};

// Checks the doubled face and then only starts the spin; the caller steps the frames and checks
// the landing. The callback keeps a reference to the counter and fires after this returns, so the
// counter must outlive the spin.
template <class Disc>
void DoubledThenSpunToOneEndsOnThePlainFace(RewardDiscs& test, Disc* disc, int& completions) {
  const RewardDiscWheel& wheel = disc->wheel;
  EXPECT_TRUE(wheel.UnblurredImage.Get()->gameObject().activeSelf()) << "sharp at rest";
  EXPECT_FALSE(wheel.BlurredNumbers.Get()->gameObject().activeSelf());
  disc->SetDoubled(true);
  EXPECT_FLOAT_EQ(wheel.Position(), 5.0f);
  // The wheel position is the vertical texture offset, and a face is half the texture high. The
  // doubled face is therefore at 5.0 and the plain one half a texture further, at 5.5.
  EXPECT_EQ(wheel.UnblurredImage.Get()->uvRect(), (platform::Rect{0.0f, 5.0f, 1.0f, 0.5f}));
  EXPECT_TRUE(wheel.FrameGlow.Get()->activeSelf());
  // The first argument picks the face, 1 for plain and 0 for doubled; the last is the slot, which
  // affects how long the wheel spins.
  disc->SpinTheWheel(1, [&completions] { ++completions; }, 2);
  EXPECT_FALSE(wheel.FrameGlow.Get()->activeSelf()) << "the glow goes off as the wheel starts";
  (void)test;
}

TEST_F(RewardDiscs, SetDoubledThenSpinToOneEndsAtThePlainFaceWithTheGlowOffInBothGenerations) {
  int completions = 0;
  auto* older = MakeSlot<Component_NGUI_LiveEvent_RewardDisc_Slot>();
  auto* engineUi = MakeSlot<Component_UGUI_LiveEvent_RewardDisc_Slot>();
  DoubledThenSpunToOneEndsOnThePlainFace(*this, older, completions);
  DoubledThenSpunToOneEndsOnThePlainFace(*this, engineUi, completions);
  // Six frames are 0.1 s, well inside the spin.
  Frames(6);
  EXPECT_TRUE(older->wheel.BlurredNumbers.Get()->gameObject().activeSelf()) << "blurred while spinning";
  EXPECT_FALSE(older->wheel.UnblurredImage.Get()->gameObject().activeSelf());
  // Slot 2 stops after 1.6 s and at most 0.1 s more.
  Frames(90);
  EXPECT_EQ(completions, 0) << "still spinning";
  // Together with the 96 frames before, this makes 116, about 1.93 s and past the latest stop at
  // 1.7 s. Each disc has then called back once, hence 2.
  Frames(20);
  EXPECT_EQ(completions, 2);
  for (const RewardDiscWheel* wheel : {&older->wheel, &engineUi->wheel}) {
    EXPECT_FLOAT_EQ(wheel->Position(), 5.5f);
    EXPECT_FALSE(wheel->FrameGlow.Get()->activeSelf());
    EXPECT_TRUE(wheel->UnblurredImage.Get()->gameObject().activeSelf());
    EXPECT_FALSE(wheel->BlurredNumbers.Get()->gameObject().activeSelf());
  }
  // A target of 0 lands on the doubled face, glowing.
  older->SpinTheWheel(0, nullptr, 0);
  // Slot 0 has landed within 1.5 s, a time at which slot 2 was still spinning. The spin was
  // started without a callback, which is allowed.
  Frames(90);
  EXPECT_FLOAT_EQ(older->wheel.Position(), 5.0f);
  EXPECT_TRUE(older->wheel.FrameGlow.Get()->activeSelf());
}

TEST_F(RewardDiscs, ALateIconIsLoadedOnTheSecondFrameAndAnEmptyIdHidesTheSpriteForm) {
  platform::GameObject* object = engine.CreateGameObject("Disc");
  auto* disc = object->AddComponent<Component_UGUI_LiveEvent_RewardDisc>();
  auto* image = engine.CreateGameObject("Icon", &object->transform())->AddComponent<platform::Image>();
  disc->rewardIcon = image;
  // Must be set before the icon, since it is what makes the call below store the id and wait
  // instead of loading at once.
  disc->refreshIconAfterFrame = true;
  disc->SetRewardIcon("");
  EXPECT_TRUE(image->enabled()) << "nothing happens while the load waits for its frame";
  Frames(1);
  // The first frame only counts; the second does the load and clears the flag.
  EXPECT_EQ(disc->LateLoadStep(), 1);
  EXPECT_TRUE(disc->refreshIconAfterFrame);
  Frames(1);
  EXPECT_EQ(disc->LateLoadStep(), 2);
  EXPECT_FALSE(disc->refreshIconAfterFrame);
  EXPECT_FALSE(image->enabled()) << "the late load ran with the stored id";
  // Further frames must neither count on nor load again, so the step stays at 2.
  Frames(3);
  EXPECT_EQ(disc->LateLoadStep(), 2) << "one way";
}

TEST_F(RewardDiscs, TheTemplatesMakeEveryDiscAndTheDenDiscShowsItsThresholdScoreAndGoals) {
  // The templates have to be registered before any disc can be instantiated by name.
  RewardDiscTemplates::Register(engine);
  platform::GameObject* root = engine.CreateGameObject("Root");
  root->AddComponent<platform::UIRoot>();
  const auto make = [&](const char* name) { return engine.InstantiateTemplate(name, &root->transform()); };
  auto* older = make(RewardDiscTemplates::kDisc)->GetComponent<Component_NGUI_LiveEvent_RewardDisc>();
  ASSERT_NE(older, nullptr);
  int clicks = 0;
  older->clickCallback = [&clicks](Component_NGUI_LiveEvent_RewardDisc*) { ++clicks; };
  older->OnClick();
  EXPECT_EQ(clicks, 1);
  older->ShowCompleted();
  // Completed and highlighted are separate states: highlighting a completed disc must leave it
  // completed.
  older->Highlight();
  EXPECT_TRUE(older->IsCompleted());
  EXPECT_TRUE(older->IsHighlighted());
  auto* slot = make(RewardDiscTemplates::kSlotDisc)->GetComponent<Component_NGUI_LiveEvent_RewardDisc_Slot>();
  auto* engineSlot = make(RewardDiscTemplates::kSlotDiscUGUI)->GetComponent<Component_UGUI_LiveEvent_RewardDisc_Slot>();
  ASSERT_NE(slot, nullptr);
  ASSERT_NE(engineSlot, nullptr);
  for (const RewardDiscWheel* wheel : {&slot->wheel, &engineSlot->wheel}) {
    EXPECT_FLOAT_EQ(wheel->Position(), 5.5f) << "the plain face at rest";
    EXPECT_EQ(wheel->UnblurredImage.Get()->textureName(), RewardDiscTemplates::kNumbersTexture);
  }
  auto* plain = make(RewardDiscTemplates::kDiscUGUI)->GetComponent<Component_UGUI_LiveEvent_RewardDisc>();
  ASSERT_NE(plain, nullptr);
  plain->ShowCompleted(true);
  EXPECT_TRUE(plain->tickImage.Get()->activeSelf());
  EXPECT_FALSE(plain->untickedImage.Get()->activeSelf());

  auto* den = make(RewardDiscTemplates::kDenRewardsDiscUGUI)
                  ->GetComponent<Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards>();
  ASSERT_NE(den, nullptr);
  Frames(1);
  // Passing false shows the unlock side in place of the reward item.
  den->ShowDenRewardsThreshold(false);
  EXPECT_FALSE(den->_parentRewardItem.Get()->activeSelf());
  EXPECT_TRUE(den->_parentRewardUnlock.Get()->activeSelf());
  ASSERT_NE(den->_emblemContainer.Get()->Emblem(), nullptr) << "no den: the no-emblem look";
  EXPECT_EQ(den->_emblemContainer.Get()->Emblem()->gameObject().Name(), "Dens-NoEmblem(Clone)");
  EXPECT_EQ(den->_textGoal1.Get()->text(), Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards::kTrackTitleTerm);
  // The goals stay locked until ShowCompleted moves the switch to its unlocked state.
  EXPECT_EQ(den->_goalsState.Get()->State(), "InfoLocked");
  den->ShowCompleted(true);
  EXPECT_EQ(den->_goalsState.Get()->State(), "Unlocked");
  den->Highlight(true);
  EXPECT_TRUE(den->_highlightUnlock.Get()->activeSelf());
  den->ShowScore(1200, 5000);
  EXPECT_EQ(den->_textScore.Get()->text(), "1,200/5,000");
  // Setting a goal shows its row, fills in its text and stores it; setting an empty one, as for
  // goal 1 below, hides the row and clears the stored goal.
  den->SetGoal2(RewardDiscGoal{"Goal_Merge"});
  EXPECT_TRUE(den->_parentGoal2.Get()->activeSelf());
  EXPECT_EQ(den->_textGoal2.Get()->text(), "Goal_Merge");
  ASSERT_TRUE(den->MergeGoal2().has_value());
  den->SetGoal1(std::nullopt);
  EXPECT_FALSE(den->_parentGoal1.Get()->activeSelf());
  EXPECT_FALSE(den->MergeGoal1().has_value());
}

// Each side is formatted on its own, so one text can mix both forms: 999 stays bare next to 1,000.
TEST(RewardDiscScore, ScoresFromAThousandOnShowGroupSeparators) {
  using Den = Component_UGUI_LiveEvent_RewardDisc_UnlockDenRewards;
  EXPECT_EQ(Den::ScoreText(999, 1000), "999/1,000");
  EXPECT_EQ(Den::ScoreText(12, 250), "12/250");
  EXPECT_EQ(Den::ScoreText(1234567, 2000000), "1,234,567/2,000,000");
}

}  // namespace
}  // namespace ashvale
