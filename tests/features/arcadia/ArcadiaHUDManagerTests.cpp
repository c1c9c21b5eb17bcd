// The realm HUD's back-to-camp button: under a full-screen dialog it does nothing; otherwise the
// tutorial's camera moves still waiting are cancelled before the camp loads.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "ArcadiaFixture.h"
#include "features/arcadia/ArcadiaShopUnlockSystem.h"
#include "features/arcadia/ArcadiaTutorialManager.h"
#include "features/arcadia/Component_Arcadia_HUD_Manager.h"
#include "platform/engine/GameObject.h"
#include "support/OwnSlot.h"
#include "ui/shell/FullscreenController.h"

namespace ashvale::arcadia_test {
namespace {

// An inert component that asks for no ticks. The tutorial needs some component to stand for a fog
// area, and its position is answered by the areaPosition service, not by the object.
class TestArea final : public platform::Component {
 public:
  TestArea() : platform::Component(platform::Ticks::None) {}
};

class RealmHUD : public ArcadiaFixture {
 protected:
  void SetUp() override {
    ArcadiaFixture::SetUp();
    ReflectionUtils::Register<ArcadiaTutorialManager, GameSystem>();
    area = engine.CreateGameObject("Area")->AddComponent<TestArea>();
    ArcadiaTutorialManager::Services& tips = *ownTips;
    tips.eventBus = [this] { return &bus; };
    // The intro counts as seen already and every other tip as new, so entering the realm is not
    // held up by the greeting and the tutorial can start its arcane routine.
    tips.everShown = [](GameTipTypeID tip) { return tip == GameTipTypeID::Arcadia_Intro; };
    tips.showTip = [this](GameTipTypeID) { ++tipsShown; };
    tips.fogAreas = [this] { return std::vector<ArcadiaTutorialManager::Area>{{area, true, true}}; };
    tips.relicFogAreas = [] { return std::vector<ArcadiaTutorialManager::Area>{}; };
    // Every area has a position, the origin, so a camera move is not dropped for want of a target.
    tips.areaPosition = [](const platform::Component&) { return std::optional<platform::Vector3>(platform::Vector3{}); };
    // Camera moves and tips are just counted, which lets a test prove a cancelled routine by both
    // counts staying at 0.
    tips.swoopTo = [this](float, float) { ++swoops; };
    tips.startCinematicZoom = [](float, float) {};
    // Ends the cinematic at once by calling the callback in place, so nothing in the tutorial
    // waits for an animation that is not there.
    tips.endCinematic = [](float, std::function<void()> onEnded) { onEnded(); };
    ownHudBus->eventBus = [this] { return &bus; };
    ReflectionUtils::Register<ArcadiaShopUnlockSystem, GameSystem>();
    ArcadiaShopUnlockSystem::Services& unlock = *ownUnlock;
    unlock.eventBus = [this] { return &bus; };
    unlock.inArcadiaLevel = [this] { return inRealm; };
    unlock.shopFogArea = [this] { return shopArea; };
    // Set before the systems start and the HUD is made. The services read the member at each call,
    // so a test can still change it later.
    inRealm = true;
    Start();
    hud = engine.CreateGameObject("HUD")->AddComponent<Component_Arcadia_HUD_Manager_UGUI>();
  }
  ArcadiaTutorialManager& Tips() { return *QuorHandler::GetSystem<ArcadiaTutorialManager>(); }

  testing_support::OwnSlot<FullscreenController> fullscreen;
  TestArea* area = nullptr;
  Component_Arcadia_HUD_Manager_UGUI* hud = nullptr;
  // The shop starts locked behind a closed fog area. A test that wants it open changes this and
  // has the unlock system look again.
  std::optional<ArcadiaShopUnlockSystem::FogAreaState> shopArea = ArcadiaShopUnlockSystem::FogAreaState::Closed;
  int swoops = 0;
  int tipsShown = 0;
  // What the tutorial, the shop's unlock and the HUD ask, the test's.
  testing_support::OwnSlot<ArcadiaTutorialManager::Services> ownTips;
  testing_support::OwnSlot<ArcadiaShopUnlockSystem::Services> ownUnlock;
  testing_support::OwnSlot<ArcadiaHUDManagerBase::Services> ownHudBus;
};

TEST_F(RealmHUD, BackToCampUnderAFullScreenDialogDoesNothingElseItCancelsTheWaitingCameraMove) {
  bus.RaiseEvent(SystemEventType::OnEnterArcadia);
  Deliver();
  // Confirms the starting point: without a routine in progress, the checks on cancelling below
  // would prove nothing.
  ASSERT_TRUE(Tips().ArcaneRoutineRunning());

  platform::GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  // The component on an active object is what turns full-screen mode on, as the next line
  // confirms. Switching the object off further down turns the mode off again without destroying
  // the dialog.
  dialog->AddComponent<RequireFullScreen>();
  ASSERT_TRUE(FullscreenController::IsFullscreenEnabled());
  hud->OnBackToCampButtonClick();
  EXPECT_TRUE(Tips().ArcaneRoutineRunning()) << "a full-screen dialog keeps the button from acting";

  dialog->SetActive(false);
  ASSERT_FALSE(FullscreenController::IsFullscreenEnabled());
  // The same click as before, now with no dialog in the way. The routine must have stopped by the
  // time the call returns, since no frame or event pass comes before the check.
  hud->OnBackToCampButtonClick();
  EXPECT_FALSE(Tips().ArcaneRoutineRunning());
  // 40 frames of 0.125 s are 5 s, which gives a routine that was merely marked as stopped time to
  // betray itself by a swoop or a tip.
  engine.RunFrames(40, 0.125);
  EXPECT_EQ(swoops, 0);
  EXPECT_EQ(tipsShown, 0);
}

TEST_F(RealmHUD, BothHUDsShowTheirShopRootOnceTheShopOpensAndTheRealmsPiecesOnlyInTheRealm) {
  platform::GameObject* older = engine.CreateGameObject("OlderHUD");
  // Each HUD is kept inactive until its roots are assigned, so that the component finds them when
  // its object is switched on below. Added to an active object, it would come up with the fields
  // still empty.
  older->SetActive(false);
  auto* toolkit = older->AddComponent<Component_Arcadia_HUD_Manager_NGUI>();
  toolkit->_eventButtonRoot = engine.CreateGameObject("EventButtonRoot", &older->transform());
  platform::GameObject* newer = engine.CreateGameObject("EngineHUD");
  newer->SetActive(false);
  auto* engineUI = newer->AddComponent<Component_Arcadia_HUD_Manager_UGUI>();
  engineUI->_seasonHUDRoot = engine.CreateGameObject("SeasonHUDRoot", &newer->transform());
  engineUI->_hudContents = engine.CreateGameObject("Contents", &newer->transform());
  older->SetActive(true);
  newer->SetActive(true);
  // The shop's area is still closed, so both roots have to be switched off although they were
  // created active.
  EXPECT_FALSE(toolkit->_eventButtonRoot.Get()->activeSelf());
  EXPECT_FALSE(engineUI->_seasonHUDRoot.Get()->activeSelf());
  EXPECT_TRUE(engineUI->_hudContents.Get()->activeSelf()) << "in the realm";

  // The shop's fog area opens: the shop opens and both roots come on.
  shopArea = ArcadiaShopUnlockSystem::FogAreaState::Gone;
  // Changing the area's state does nothing by itself. The unlock system has to look at it again,
  // and the HUDs learn of the result through the event queue, so Deliver() must follow before the
  // roots are checked.
  QuorHandler::GetSystem<ArcadiaShopUnlockSystem>()->UpdateIsShopUnlocked();
  Deliver();
  EXPECT_TRUE(toolkit->_eventButtonRoot.Get()->activeSelf());
  EXPECT_TRUE(engineUI->_seasonHUDRoot.Get()->activeSelf());

  // The same HUD in another level shows none of the realm's pieces.
  inRealm = false;
  // Switching the HUD off and on makes it check the level again; the changed flag alone sends it
  // no signal.
  newer->SetActive(false);
  newer->SetActive(true);
  EXPECT_FALSE(engineUI->_hudContents.Get()->activeSelf());
}

}  // namespace
}  // namespace ashvale::arcadia_test
