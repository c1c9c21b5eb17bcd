// The reward doober: its flight's tweens, the arrival timed on real time apart from the tweens,
// flights without a target, and what it renders.

#include <gtest/gtest.h>

#include <string>

#include "board/PlacementTestSupport.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "game/widgets/QVDoober.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/RectTransform.h"

namespace ashvale {
namespace {

// Sets up one doober, its icon and a target, and drives them by engine time. The doober's object
// stays inactive until its end scale and icon view are assigned, so that enabling it, which
// renders a remembered template, finds them in place.
class DooberTest : public board_test::PlacementFixture {
 protected:
  void SetUp() override {
    PlacementFixture::SetUp();
    // The icons of the test's engine make their objects on the test board.
    DrawnObjectIconSite::Install(engine, [this] { return BoardSite(*board); });
    BuildFullBoard(2, 2);
    DefineWithTemplate("Gem_Doober");
    platform::GameObject* object = engine.CreateGameObject("Doober");
    object->SetActive(false);
    object->AddComponent<platform::RectTransform>();
    doober = object->AddComponent<QVDoober>();
    doober->EndScale = {0.5f, 0.5f, 1.0f};
    platform::GameObject* iconObject = engine.CreateGameObject("Icon", &object->transform());
    iconObject->AddComponent<platform::RectTransform>()->SetSizeDelta({100.0f, 100.0f});
    doober->MatchObjectView = iconObject->AddComponent<Component_UGUI_DrawnObjectIcon>();
    object->SetActive(true);
    platform::GameObject* targetObject = engine.CreateGameObject("Counter");
    // Flights are expected to end at these coordinates, read back as the container's anchored
    // position.
    targetObject->transform().SetPosition({40.0f, 30.0f, 0.0f});
    target = targetObject->AddComponent<platform::RectTransform>();
  }
  // With the default step, five frames make up the 0.5 s flight used in these tests.
  void Frames(int count, double dt = 0.1) {
    for (int i = 0; i < count; ++i) engine.Advance(dt);
  }

  QVDoober* doober = nullptr;
  platform::RectTransform* target = nullptr;
};

// Arrival has its own timer. The tweens are killed after 0.1 s, yet the callback still comes: not
// by 0.4 s, but by 0.6 s. The checks keep clear of 0.5 s itself, where added steps of 0.1 could
// fall on either side.
TEST_F(DooberTest, FlyCallsBackAfterItsDurationEvenWhenTheTweensWereCancelled) {
  EXPECT_EQ(doober->DooberContainer.Get(), doober->gameObject().GetComponent<platform::RectTransform>())
      << "its own rect by default";
  doober->SetTarget(target);
  int called = 0;
  const platform::Task<void> flight = doober->Fly(0.5f, [&called] { ++called; });
  EXPECT_TRUE(doober->IsTweening());
  Frames(1);
  doober->KillTweens();
  EXPECT_FALSE(doober->IsTweening());
  Frames(3);  // 0.4 s
  EXPECT_EQ(called, 0);
  EXPECT_FALSE(flight.IsCompleted());
  Frames(2);  // 0.6 s
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(flight.IsCompletedSuccessfully());
}

TEST_F(DooberTest, AFullFlightEndsAtTheTargetWithTheEndScale) {
  doober->SetTarget(target);
  bool arrived = false;
  (void)doober->Fly(0.5f, [&arrived] { arrived = true; });
  Frames(8);
  EXPECT_TRUE(arrived);
  platform::RectTransform* container = doober->DooberContainer.Get();
  EXPECT_NEAR(container->anchoredPosition().x, 40.0f, 1e-3f);
  EXPECT_NEAR(container->anchoredPosition().y, 30.0f, 1e-3f);
  EXPECT_FLOAT_EQ(container->transform().localScale().x, 0.5f);
  // The end scale stays on the container after landing, so Reset has to restore it to 1 before the
  // doober is used again.
  doober->Reset();
  EXPECT_FLOAT_EQ(container->transform().localScale().x, 1.0f);
}

// The task completes successfully here too, so a completed task alone does not prove that the
// callback ran.
TEST_F(DooberTest, WithoutATargetTheFlightEndsAtOnceWithoutCallingBack) {
  int called = 0;
  const platform::Task<void> flight = doober->Fly(0.5f, [&called] { ++called; });
  EXPECT_TRUE(flight.IsCompletedSuccessfully());
  Frames(10);
  EXPECT_EQ(called, 0);
}

TEST_F(DooberTest, AFlightOfADisabledDooberIsCancelled) {
  doober->SetTarget(target);
  int called = 0;
  const platform::Task<void> flight = doober->Fly(0.5f, [&called] { ++called; });
  doober->gameObject().SetActive(false);
  EXPECT_TRUE(flight.IsCanceled());
  // One second, twice the flight's length, so a timer that survived the disabling would have fired
  // by now.
  Frames(10);
  EXPECT_EQ(called, 0);
}

TEST_F(DooberTest, RendersTheRememberedTemplateAgainWhenEnabledAndAnEmptyNameShowsNothing) {
  auto* icon = doober->MatchObjectView.Get();
  doober->Render(definitions["Gem_Doober"].get());
  EXPECT_EQ(icon->CachedPrefab(), "Gem_Doober");
  ASSERT_NE(icon->DrawnObjectInstance(), nullptr);
  doober->gameObject().SetActive(false);
  // Unloading is checked a frame after disabling, whereas rendering on enable is checked with no
  // frame in between.
  Frames(1);
  EXPECT_EQ(icon->DrawnObjectInstance(), nullptr) << "unloaded when disabled";
  doober->gameObject().SetActive(true);
  EXPECT_NE(icon->DrawnObjectInstance(), nullptr) << "rendered again when enabled";

  doober->gameObject().SetActive(false);
  // Rendering an empty name while disabled replaces the remembered one; otherwise enabling would
  // bring Gem_Doober back.
  doober->Render(std::string());
  doober->gameObject().SetActive(true);
  Frames(1);
  EXPECT_EQ(icon->DrawnObjectInstance(), nullptr);
}

}  // namespace
}  // namespace ashvale
