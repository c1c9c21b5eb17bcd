// Merge hints on a running board: a pair and a third of its kind elsewhere get a hint that moves the
// third beside the pair (also when the third comes first in the registry); a pair and a third two
// cells away in line get a hint that moves the end object into the shared cell; kinds with fewer than
// three counted live objects get none (objects on dead land count unless left out); and frame-stepped, the hand appears after the waits and a merge
// clears it at once and starts the waits again.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../board/MergeTestSupport.h"
#include "game/GameActionHandler.h"
#include "game/GameBoardHooks.h"
#include "game/HintController.h"
#include "platform/engine/Animation.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale::board_test {
namespace {

class MergeHintTest : public MergeFixture {
 protected:
  void SetUp() override {
    MergeFixture::SetUp();
    engine.RegisterTemplate("MergeHint_Hand", [](platform::GameObject& go) { go.AddComponent<platform::Animator>(); });
    engine.RegisterTemplate("MergeHint_Silhouette",
                            [](platform::GameObject& go) { go.AddComponent<platform::SpriteRenderer>(); });
    DefineChain({"Flower_1", "Flower_2"});
  }
  HintController& Controller() {
    if (!controller) {
      controller = engine.CreateGameObject("HintController")->AddComponent<HintController>();
      controller->SetBoard(*board);
    }
    return *controller;
  }
  // The hands shown now (children of the controller carrying the animator).
  std::vector<platform::GameObject*> Hands() {
    std::vector<platform::GameObject*> hands;
    for (platform::Transform* child : Controller().transform().children())
      if (!child->gameObject().IsDestroyPending() && child->gameObject().activeSelf() &&
          child->gameObject().GetComponent<platform::Animator>())
        hands.push_back(&child->gameObject());
    return hands;
  }

  HintController* controller = nullptr;
};

TEST_F(MergeHintTest, APairAndAThirdElsewhereMoveTheThirdBesideThePair) {
  BuildFullBoard(6, 1);
  for (const bool thirdFirst : {true, false}) {
    SCOPED_TRACE(thirdFirst ? "the third comes first in the registry" : "the pair comes first");
    DrawnObject::SceneChangeCleanup(board->Registries());
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    engine.RunFrames(1, 1.0 / 60.0);
    DrawnObject* third = thirdFirst ? Put("Flower_1", 5, 0) : nullptr;
    DrawnObject* a = Put("Flower_1", 0, 0);
    DrawnObject* b = Put("Flower_1", 1, 0);
    if (!thirdFirst) third = Put("Flower_1", 5, 0);
    const auto hints = Controller().FindHints();
    ASSERT_EQ(hints.size(), 1u);
    EXPECT_EQ(hints[0].objectToMove.Get(), third);
    EXPECT_EQ(hints[0].placement, &At(2, 0));
    ASSERT_EQ(hints[0].partners.size(), 2u);
    EXPECT_EQ(hints[0].partners[0].Get(), a);
    EXPECT_EQ(hints[0].partners[1].Get(), b);
  }
}

TEST_F(MergeHintTest, APairAndAThirdTwoCellsAwayInLineMoveTheEndIntoTheSharedCell) {
  BuildFullBoard(6, 1);
  Put("Flower_1", 0, 0);
  Put("Flower_1", 1, 0);
  DrawnObject* end = Put("Flower_1", 3, 0);
  const auto hints = Controller().FindHints();
  ASSERT_EQ(hints.size(), 1u);
  EXPECT_EQ(hints[0].objectToMove.Get(), end);
  EXPECT_EQ(hints[0].placement, &At(2, 0));
}

struct CountCase {
  const char* name;
  int objects;
  bool pairMemberOnDeadLand;
  bool includeDeadLand;
  bool hint;
};

class MergeHintCountTest : public MergeHintTest, public ::testing::WithParamInterface<CountCase> {};

TEST_P(MergeHintCountTest, KindsWithFewerThanThreeCountedObjectsGetNoHint) {
  const CountCase& c = GetParam();
  BuildFullBoard(6, 1);
  Put("Flower_1", 0, 0);
  Put("Flower_1", 1, 0);
  if (c.objects == 3) {
    Put("Flower_1", 5, 0);
  }
  if (c.pairMemberOnDeadLand) At(1, 0).MakeDead(1);
  Controller().Config->IncludeDeadLand = c.includeDeadLand;
  EXPECT_EQ(Controller().FindHints().size(), c.hint ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Counts, MergeHintCountTest,
    ::testing::Values(CountCase{"TwoObjects", 2, false, true, false}, CountCase{"ThreeObjects", 3, false, true, true},
                      CountCase{"PairMemberOnDeadLandCounted", 3, true, true, true},
                      CountCase{"PairMemberOnDeadLandNotCounted", 3, true, false, false}),
    [](const ::testing::TestParamInfo<CountCase>& info) { return std::string(info.param.name); });

TEST_F(MergeHintTest, TheHandAppearsAfterTheWaitsAndAMergeClearsItAndStartsOver) {
  BuildFullBoard(6, 1);
  Put("Flower_1", 0, 0);
  Put("Flower_1", 1, 0);
  DrawnObject* third = Put("Flower_1", 5, 0);
  Controller();
  constexpr double kStep = 1.0 / 16.0;
  engine.RunFrames(55, kStep);  // 3.44 s: the first 0.5 s and the 3 s delay not yet both over
  EXPECT_TRUE(Hands().empty());
  engine.RunFrames(2, kStep);  // 3.56 s
  ASSERT_EQ(Hands().size(), 1u);
  platform::GameObject* hand = Hands().front();
  EXPECT_EQ(hand->GetComponent<platform::Animator>()->triggers(), std::vector<std::string>{"Drag"});
  EXPECT_NEAR(hand->transform().position().x, third->transform().position().x - 0.1f, 1e-4f);
  engine.RunFrames(24, kStep);  // past the 0.2 s wait and the 0.8 s slide
  EXPECT_NEAR(hand->transform().position().x, At(2, 0).Center().x, 1e-3f);
  const std::size_t made = Controller().transform().children().size();
  EXPECT_GE(made, 4u) << "the hand, the moving copy and two pulsing partners";
  engine.RunFrames(20, kStep);  // the partners' copies have faded out
  const auto faded = [&] {
    int count = 0;
    for (platform::Transform* child : Controller().transform().children()) {
      const auto* renderer = child->gameObject().GetComponent<platform::SpriteRenderer>();
      if (renderer && child->gameObject().activeSelf() && renderer->color().a < 1.0f) ++count;
    }
    return count;
  };
  EXPECT_GE(faded(), 2);

  GameActionHandler::RegisterAction(GameActionTypeID::Match, third, 1);
  EXPECT_TRUE(Hands().empty()) << "cleared at once";
  engine.RunFrames(55, kStep);
  EXPECT_TRUE(Hands().empty()) << "the waits start over";
  engine.RunFrames(2, kStep);
  ASSERT_EQ(Hands().size(), 1u);
  // The hint's objects were put away and are shown again, afresh: nothing new is made.
  EXPECT_EQ(Hands().front(), hand);
  EXPECT_EQ(hand->GetComponent<platform::Animator>()->triggers(), std::vector<std::string>{"Drag"});
  EXPECT_NEAR(hand->transform().position().x, third->transform().position().x - 0.1f, 1e-4f);
  engine.RunFrames(20, kStep);  // the copies are shown again; none has begun to fade
  EXPECT_EQ(Controller().transform().children().size(), made);
  EXPECT_EQ(faded(), 0) << "a copy shown again starts unfaded";
}

}  // namespace
}  // namespace ashvale::board_test
