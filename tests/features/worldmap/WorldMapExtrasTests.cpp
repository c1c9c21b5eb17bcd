// The small pieces of the world map on the content's map: the end-of-map marker after the locked
// level, the gem-shop shortcut that waits for 30 level stars, and the depth-from-height aid.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "WorldMapTestSupport.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "features/worldmap/Component_NGUI_WorldMapEnd.h"
#include "features/worldmap/WorldMap_PlaceZ.h"
#include "features/worldmap/WorldMap_UIEventHandler.h"
#include "features/worldmap/Worldv2_PremiumShortcut.h"
#include "platform/engine/Transform.h"
#include "support/DialogScene.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale::worldmap_test {
namespace {

using WorldMapExtras = WorldMapFixture;

// Inactive objects are searched too, so a test can tell an object that is hidden from one that was
// never made: the gem shortcut at 29 stars is found first and then seen to be inactive. Of several
// matches the first is returned, and with no match null, so callers assert on the result before
// using it.
template <class T>
T* Find(platform::Engine& engine) {
  const auto found = engine.FindObjectsOfType<T>(platform::IncludeInactive::Yes);
  return found.empty() ? nullptr : found.front();
}

TEST_F(WorldMapExtras, TheEndMarkerStandsTwoUnitsRightOfTheLockedLevelOrTheHighestUnlockedOne) {
  WorldMapManager& map = OpenMap();
  Frames(1);
  const auto* end = Find<Component_NGUI_WorldMapEnd>(engine);
  ASSERT_NE(end, nullptr);
  ASSERT_GT(map.GetLockedLevelPosX(), 0.0f);
  // The marker goes by whichever of the two levels lies further right. With the locked level at x
  // 10 and the highest unlocked one at x 12, the expected place is 12 plus Offset.
  const float expected = std::max(map.GetLockedLevelPosX(), map.GetHighestUnlockedLevel()->transform().position().x) +
                         Component_NGUI_WorldMapEnd::Offset;
  EXPECT_FLOAT_EQ(end->transform().position().x, expected);
  // The handle is checked by itself first, because the next line dereferences it.
  ASSERT_NE(end->HideIfModified.Get(), nullptr);
  EXPECT_FALSE(end->HideIfModified->activeSelf());
}

TEST_F(WorldMapExtras, TheGemShortcutShowsFromThirtyLevelStarsAndOpensTheGemShop) {
  // The tap opens a dialog by this name, so its template has to be registered before the loop
  // reaches the tap.
  NGUI_GenericPopupDialog::RegisterTemplate(engine, Currencies::k_premiumShopDialog);
  const struct {
    int levelStars;
    // The two cases stand on either side of the limit, which is inclusive: 29 stars hide the
    // shortcut and 30 show it.
    bool shown;
  } cases[] = {{29, false}, {30, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.levelStars);
    // The total is set before the map opens, since the test asks for no refresh between opening
    // the map and reading the shortcut's state.
    LevelDataManager::Current().TotalLevelStarsEarned = c.levelStars;
    OpenMap();
    auto* shortcut = Find<Worldv2_PremiumShortcut>(engine);
    ASSERT_NE(shortcut, nullptr);
    EXPECT_EQ(shortcut->gameObject().activeSelf(), c.shown);
    if (!c.shown) continue;
    shortcut->On_GameObject_Tapped();
    Frames(1);
    EXPECT_EQ(testing_support::ShownDialogName(), Currencies::k_premiumShopDialog);
  }
  // The level data is reached through a static accessor, so the total is put back to zero and not
  // left at 30 for whatever reads it next.
  LevelDataManager::Current().TotalLevelStarsEarned = 0;
}

TEST(WorldMapPlaceZ, TheDepthFollowsTheHeightWithinTheMapsRangeUnclamped) {
  // The expected depths fit (y - 18) / 7: height 21.5 gives 3.5 / 7 = 0.5, and 32 gives 14 / 7 =
  // 2, past the end of the range. Inverting turns 18 from 0 into 1, and a push is added
  // afterwards, so 21.5 with 0.25 gives 0.75.
  const struct {
    float y;
    bool invert;
    float push;
    float z;
  } cases[] = {{18.0f, false, 0.0f, 0.0f}, {25.0f, false, 0.0f, 1.0f},   {21.5f, false, 0.0f, 0.5f},
               {18.0f, true, 0.0f, 1.0f},  {21.5f, false, 0.25f, 0.75f}, {32.0f, false, 0.0f, 2.0f}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.y);
    EXPECT_FLOAT_EQ(WorldMap_PlaceZ::DepthFor(c.y, c.invert, c.push), c.z);
  }
  platform::Engine engine;
  auto* place = engine.CreateGameObject("Tree")->AddComponent<WorldMap_PlaceZ>();
  // The component gets one frame to run before its enabled state is read.
  engine.Advance(1.0 / 60.0);
  EXPECT_FALSE(place->enabled()) << "in the running game the aid switches itself off";
}

TEST_F(WorldMapExtras, TheStarCounterShowsTheStarsEarnedOutOfTheStarsThereAre) {
  PlainDialogTemplates::Register(engine);
  // The term repeats {0}, so the body check below fails if only the first occurrence is filled in.
  ASSERT_TRUE(TermTable::LoadFromJson(
      R"({"languages":["en"],"terms":{"Script/Dialog_LevelStarsEarned_Body":{"en":"{0} of {1} stars, {0} earned"}}})",
      "test"));
  OpenMap();
  // The total changes after the map has opened, so the label depends on the UpdateStarCount call
  // below to catch up.
  LevelDataManager::Current().TotalLevelStarsEarned = 7;
  auto* hud = WorldMap_UIEventHandler::TryGetInstance();
  ASSERT_NE(hud, nullptr);
  hud->UpdateStarCount();
  EXPECT_EQ(hud->Label_StarCount->text(), std::to_string(LevelDataManager::TotalStarsEarned()));
  hud->Event_StarCountPressed();
  Frames(1);
  auto* notice = testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>();
  ASSERT_NE(notice, nullptr);
  const std::string earned = std::to_string(LevelDataManager::TotalStarsEarned());
  EXPECT_EQ(notice->Body->text(),
            earned + " of " + std::to_string(LevelDataManager::TotalStarsPossible()) + " stars, " + earned + " earned");
  // The goal star's template, with rays; the sample objects hold no goal star to draw.
  EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(notice)->PrefabName, ModalGeneric1ButtonDefinition::kFocalObjectPrefabName);
  EXPECT_TRUE(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(notice)->ShowRaysForFocalObject);
  LevelDataManager::Current().TotalLevelStarsEarned = 0;
}

}  // namespace
}  // namespace ashvale::worldmap_test
