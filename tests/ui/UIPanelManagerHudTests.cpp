// The shell's HUD: hidden and shown on request, hidden while a scene loads and shown again in every
// place of play, so a HUD hidden by a cinematic that ended with its scene comes back in the next place.

#include <gtest/gtest.h>

#include "ui/UIPanelManager.h"

namespace ashvale {
namespace {

class UIPanelManagerHud : public ::testing::Test {
 protected:
  void SetUp() override { UIPanelManager::Reset(); }
  void TearDown() override { UIPanelManager::Reset(); }

  // Runs a whole scene transition into the place.
  static void EnterPlace(UIPanelManager::State target) {
    UIPanelManager::StartSceneTransition("Loading");
    for (int step = 0; step < 10 && !UIPanelManager::UpdateSceneTransition(target); ++step) {
    }
  }
};

TEST_F(UIPanelManagerHud, HidesAndShowsOnRequest) {
  EXPECT_TRUE(UIPanelManager::IsHUDShown());
  UIPanelManager::HideHUD();
  EXPECT_FALSE(UIPanelManager::IsHUDShown());
  UIPanelManager::HideHUD();
  EXPECT_FALSE(UIPanelManager::IsHUDShown());
  UIPanelManager::ShowHUD(true);
  EXPECT_TRUE(UIPanelManager::IsHUDShown());
}

TEST_F(UIPanelManagerHud, EachPlaceShowsHidesOrKeepsTheHud) {
  using S = UIPanelManager::State;
  enum class Hud { Shown, Hidden, Kept };
  struct Case {
    S state;
    Hud hud;
  };
  const Case cases[] = {
      {S::InHomeCampLevel, Hud::Shown}, {S::InNormalLevel, Hud::Shown},      {S::InChallengeLevel, Hud::Shown},
      {S::InEventLevel, Hud::Shown},    {S::InDragonHouseLevel, Hud::Shown}, {S::InWorldMap, Hud::Shown},
      {S::InFriendCamp, Hud::Shown},    {S::InDragonMissions, Hud::Shown},   {S::InArcadiaLevel, Hud::Shown},
      {S::InTreasureTower, Hud::Shown}, {S::ErrorScene, Hud::Hidden},        {S::InFertileFieldsLevel, Hud::Kept},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(ToString(c.state));
    for (const bool hiddenBefore : {true, false}) {
      UIPanelManager::Reset();
      UIPanelManager::StartSceneTransition("Loading");
      EXPECT_FALSE(UIPanelManager::IsHUDShown()) << "no HUD while the scene loads";
      // A cinematic may show or hide it meanwhile.
      UIPanelManager::ShowHUD(!hiddenBefore);
      while (!UIPanelManager::UpdateSceneTransition(c.state)) {
      }
      EXPECT_EQ(UIPanelManager::ActiveState(), c.state);
      const bool expected = c.hud == Hud::Shown ? true : c.hud == Hud::Hidden ? false : !hiddenBefore;
      EXPECT_EQ(UIPanelManager::IsHUDShown(), expected) << "hidden before: " << hiddenBefore;
    }
  }
}

TEST_F(UIPanelManagerHud, AHudHiddenInOnePlaceIsBackInTheNext) {
  EnterPlace(UIPanelManager::State::InNormalLevel);
  UIPanelManager::HideHUD();
  EnterPlace(UIPanelManager::State::InWorldMap);
  EXPECT_TRUE(UIPanelManager::IsHUDShown());
}

}  // namespace
}  // namespace ashvale
