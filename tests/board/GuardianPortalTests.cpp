// Inactive guardian portals: the egg icon they show, and their tooltips opened and closed by taps
// (delivered as system events a frame later) and closed after 5 s of real time, whatever the game's
// time scale.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "BoardTestSupport.h"
#include "board/Component_InactiveGuardianPortal.h"
#include "board/Component_OnTapBehavior.h"
#include "board/CustomCallServices.h"
#include "net/SystemEventManager.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"

namespace ashvale::board_test {
namespace {

// Board services with the game's deferred event queue.
class QueueServices : public RecordingServices {
 public:
  // The event is queued, not delivered: listeners hear it when Update runs on the queue. That is
  // why a test must call Step after a tap before it looks at a portal.
  void RaiseSystemEvent(SystemEventType type, BoxedValue data) override { queue.RaiseEvent(type, std::move(data)); }
  void SubscribeSystemEvent(SystemEventType type, BoardSystemEventListener listener) override {
    queue.Subscribe(type, std::move(listener));
  }
  void UnsubscribeSystemEvent(SystemEventType type, const BoardSystemEventListener& listener) override {
    queue.Unsubscribe(type, listener);
  }
  // Public so that the fixture can pump it by hand; the test engine's frames alone do not deliver
  // its events.
  SystemEventManager<SystemEventType> queue;
};

// Collects the button names sent as UI events, in order, so that a test can count reports and read
// the last one.
class RecordingCalls : public CustomCallServices {
 public:
  void SendUIEvent(std::string_view button) override { uiEvents.emplace_back(button); }
  std::vector<std::string> uiEvents;
};

class GuardianPortalTest : public BoardFixture {
 protected:
  void SetUp() override {
    BoardFixture::SetUp();
    InstallServices(queue);
    ChangeContext(*board, [this](BoardContext& context) { context.customCalls = calls; });
    egg = Define("Egg_Guardian");
    engine.RegisterTemplate("Egg_Guardian", [this](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(egg);
      auto* sprite = go.AddComponent<platform::SpriteRenderer>();
      // The centre lies at (0.5, 1), off the root on purpose: centring the icon on its anchor then
      // takes a visible shift of (-0.5, -1), which the first test checks. Bounds centred on the
      // root would pass without any shift.
      sprite->SetLocalBounds(platform::Bounds({0.5f, 1.0f, 0.0f}, {1.0f, 2.0f, 0.0f}));
      // A starting order for the portal to replace with EGG_SORT_ORDER.
      sprite->SetSortingOrder(12);
    });
    // An empty template is enough, since the tests look at where the tooltip hangs and whether its
    // container is active, not at its content.
    engine.RegisterTemplate("Tooltip_Guardian", [](platform::GameObject&) {});
    BuildFullBoard(3, 1);
  }

  // Builds the portal, its two containers and its tap component on one board object, with the
  // fields filled before the first frame runs. The tap component goes into taps, so the index
  // given to Tap is the order of the MakePortal calls, not the x of the cell: a portal made second
  // at x = 2 is tapped with Tap(1).
  Component_InactiveGuardianPortal* MakePortal(int x) {
    DrawnObject* owner = MakeObject("Portal_Guardian");
    owner->SetRootPosition(At(x, 0).Center());
    auto* portal = owner->gameObject().AddComponent<Component_InactiveGuardianPortal>();
    portal->ownerObject = owner;
    portal->tooltipContainer = engine.CreateGameObject("Tooltip", &owner->gameObject().transform());
    portal->tooltipPrefabName = "Tooltip_Guardian";
    portal->eggContainerTransform = engine.CreateGameObject("Egg", &owner->gameObject().transform());
    portal->eggPrefabName = "Egg_Guardian";
    auto* tap = owner->gameObject().AddComponent<Component_OnTapBehavior>();
    taps.push_back(tap);
    return portal;
  }

  // The player taps the portal: the tap call raises the event, delivered on the second pass.
  void Tap(std::size_t index) {
    taps[index]->CustomCall_InactiveGuardianPortalTapped();
    Step(2);
  }
  // Pumps the queue before the frame, so whatever a delivered event starts gets its first frame in
  // the same pass. With the default dt, ten passes make one second.
  void Step(int frames, double dt = 0.1) {
    for (int i = 0; i < frames; ++i) {
      queue->queue.Update();
      Frames(1, dt);
    }
  }
  // Asks for both the state and the container's own active flag, so a portal that changes one and
  // forgets the other does not count as open.
  static bool Open(const Component_InactiveGuardianPortal& portal) {
    return portal.State() == InactiveGuardianPortalState::TooltipActive && portal.tooltipContainer->activeSelf();
  }

  std::shared_ptr<QueueServices> queue = std::make_shared<QueueServices>();
  std::shared_ptr<RecordingCalls> calls = std::make_shared<RecordingCalls>();
  std::shared_ptr<MatchObjectDefinition> egg;
  // Plain pointers to components that belong to the engine's objects, one for each portal made.
  std::vector<Component_OnTapBehavior*> taps;
};

TEST_F(GuardianPortalTest, ThePortalShowsItsEggCentredOnItsAnchorBehindTheBoard) {
  Component_InactiveGuardianPortal* portal = MakePortal(0);
  Step(1);
  DrawnObject* icon = portal->EggIcon();
  ASSERT_NE(icon, nullptr);
  // The expected chain is egg container, then SuperRootForAnchor, then the icon's root. The depth
  // is set on the anchor and the centring shift on the root, so the two are checked on different
  // transforms.
  const platform::Transform* anchor = icon->Root().transform().parent();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->gameObject().Name(), "SuperRootForAnchor");
  EXPECT_EQ(anchor->parent(), &portal->eggContainerTransform->transform());
  EXPECT_FLOAT_EQ(anchor->localPosition().z, -10.0f);
  // The sprite's centre (0.5, 1) plus this shift of (-0.5, -1) gives (0, 0), the anchor itself.
  EXPECT_FLOAT_EQ(icon->Root().transform().localPosition().x, -0.5f);
  EXPECT_FLOAT_EQ(icon->Root().transform().localPosition().y, -1.0f);
  EXPECT_EQ(icon->gameObject().GetComponent<platform::SpriteRenderer>()->sortingOrder(),
            Component_InactiveGuardianPortal::EGG_SORT_ORDER);
  ASSERT_NE(portal->Tooltip(), nullptr);
  EXPECT_EQ(portal->Tooltip()->transform().parent(), &portal->tooltipContainer->transform());
  EXPECT_FALSE(Open(*portal)) << "closed at the start";
}

TEST_F(GuardianPortalTest, TapsOpenAndCloseTheTooltipAndAnotherPortalsTapClosesIt) {
  Component_InactiveGuardianPortal* first = MakePortal(0);
  Component_InactiveGuardianPortal* second = MakePortal(2);
  Step(1);
  Tap(0);
  EXPECT_TRUE(Open(*first));
  EXPECT_FALSE(Open(*second));
  Tap(0);
  EXPECT_FALSE(Open(*first)) << "a second tap within 5 s closes it";
  // The wait must end together with the tooltip. Left running, the wait of the first tap could
  // close the tooltip that the third tap opens.
  EXPECT_FALSE(first->TooltipRoutineRunning());
  Tap(0);
  EXPECT_TRUE(Open(*first)) << "a third opens it again";
  Tap(1);
  EXPECT_FALSE(Open(*first)) << "the other portal's tap closes it";
  EXPECT_TRUE(Open(*second));
  // Both portals listen to the same event type, so a portal that reported taps meant for another
  // would push the count past the four taps made (three on the first, one on the second).
  EXPECT_EQ(calls->uiEvents.size(), 4u) << "each tap tells the analytics of the tapped portal only";
  // Both owners carry this name, so the text cannot tell them apart; it is the count above that
  // shows a single report for a tap.
  EXPECT_EQ(calls->uiEvents.back(), "Portal_Guardian");
}

TEST_F(GuardianPortalTest, AnOpenTooltipClosesAfterFiveSecondsOfRealTime) {
  Component_InactiveGuardianPortal* portal = MakePortal(0);
  Step(1);
  engine.clock().SetTimeScale(0.0f);  // game time stands still; the tooltip's wait does not
  Tap(0);
  ASSERT_TRUE(Open(*portal));
  // Tap already ran two passes, so 0.2 s + 47 x 0.1 s = 4.9 s. The three passes after the check
  // bring it to 5.2 s, past the limit with some slack for the pass in which the event arrived.
  Step(47);
  EXPECT_TRUE(Open(*portal)) << "4.9 s after the tap";
  Step(3);
  EXPECT_FALSE(Open(*portal));
  EXPECT_FALSE(portal->TooltipRoutineRunning());
  // Set back before the last part, so that the closed result there cannot be put down to a stopped
  // clock.
  engine.clock().SetTimeScale(1.0f);

  // Disabled, it hears no taps.
  portal->SetEnabled(false);
  Tap(0);
  EXPECT_FALSE(Open(*portal));
}

}  // namespace
}  // namespace ashvale::board_test
