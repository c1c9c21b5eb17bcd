// Creation of board objects: by name, on a free cell or into a loot orb on a (nearly) full board,
// replacement by another definition (never losing the item), icons, and placeholders that stand in
// while an object's art loads and retry the download after the cooldown.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "PlacementTestSupport.h"

namespace ashvale::board_test {
namespace {

class DrawnObjectCreationTest : public PlacementFixture {
 protected:
  // Cell centres are 2D, but the creation calls take a 3D search centre; z is simply 0.
  static platform::Vector3 At3(const platform::Vector2& point) { return {point.x, point.y, 0.0f}; }
};

TEST_F(DrawnObjectCreationTest, CreateMakesAnUnplacedObjectOfTheDefinition) {
  BuildFullBoard(3, 3);
  DefineWithTemplate("Shrub");
  // Known by name but without a template to copy, so it separates "cannot be built" from "unknown"
  // in the null results below.
  Define("NoTemplate");
  EXPECT_EQ(DrawnObject::Create(*board, "", ItemSource::Untracked), nullptr);
  EXPECT_EQ(DrawnObject::Create(*board, "Unknown", ItemSource::Untracked), nullptr);
  EXPECT_EQ(DrawnObject::Create(*board, "NoTemplate", ItemSource::Untracked), nullptr);

  DrawnObject* shrub = DrawnObject::Create(*board, "Shrub", ItemSource::FromShop());
  ASSERT_NE(shrub, nullptr);
  EXPECT_EQ(shrub->PrefabName(), "Shrub");
  // The two definitions differ only for a placeholder, where the original names the object it
  // stands in for.
  EXPECT_EQ(shrub->OriginalDefinition(), shrub->Definition());
  EXPECT_EQ(shrub->Source(), ItemSource::FromShop());
  EXPECT_FALSE(shrub->GetMetaCell().has_value());
  // Creation and initialisation are separate steps: the object exists at once but is initialised
  // during the next frame. A caller must not count on initialised state straight after Create.
  EXPECT_FALSE(shrub->IsInitialized());
  Frames(1);
  EXPECT_TRUE(shrub->IsInitialized());
}

TEST_F(DrawnObjectCreationTest, CreateInFreeCellPlacesNearTheSearchCentreOrFallsBackToAnOrb) {
  // free lists the cells left empty on the 4 x 4 board. The two expectations are never both true;
  // when both are false, nothing at all may be made.
  struct Case {
    const char* name;
    std::set<std::pair<int, int>> free;
    DrawnObject::AllowLootOrb allowOrb;
    DrawnObject::ForceLootOrb force;
    bool expectObject;
    bool expectOrb;
  };
  // Two free cells out of sixteen already count as too full for a direct placement, while four are
  // enough. With three free cells the orb appears only because it is forced. An orb is made even
  // when no cell is free.
  const Case cases[] = {
      {"room",
       {{0, 0}, {1, 1}, {3, 3}, {2, 0}},
       DrawnObject::AllowLootOrb::No,
       DrawnObject::ForceLootOrb::No,
       true,
       false},
      {"too full, orbs allowed",
       {{0, 0}, {3, 3}},
       DrawnObject::AllowLootOrb::Yes,
       DrawnObject::ForceLootOrb::No,
       false,
       true},
      {"too full, no orbs",
       {{0, 0}, {3, 3}},
       DrawnObject::AllowLootOrb::No,
       DrawnObject::ForceLootOrb::No,
       false,
       false},
      {"no free cell at all", {}, DrawnObject::AllowLootOrb::Yes, DrawnObject::ForceLootOrb::No, false, true},
      {"forced orb with room",
       {{0, 0}, {1, 1}, {3, 3}},
       DrawnObject::AllowLootOrb::Yes,
       DrawnObject::ForceLootOrb::Yes,
       false,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFullBoard(4, 4);
    FillAllBut(c.free);
    DefineWithTemplate("Shrub");
    // Counts are taken before the call and compared as differences, so the check does not depend
    // on what the board held from setting it up or from earlier rounds of the loop.
    const std::size_t orbsBefore = Orbs().size();
    const int shrubsBefore = board->Registries().GetObjectCountOfType(definitions["Shrub"]);
    DrawnObject* made =
        DrawnObject::CreateInFreeCell(*board, "Shrub", ItemSource::FromShop(), {}, DrawnObject::ShakeCamera::Yes, c.allowOrb,
                                      At3(At(1, 1).Center()), DrawnObject::k_defaultParticleZPush, c.force);
    Frames(1);
    if (c.expectObject) {
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(made->PrefabName(), "Shrub");
      EXPECT_EQ(Corner(*made), std::make_pair(1, 1));  // the free cell under the search centre
      EXPECT_EQ(made->Position2D(), At(1, 1).Center());
      EXPECT_EQ(board->Registries().GetObjectCountOfType(definitions["Shrub"]), shrubsBefore + 1);
    } else if (c.expectOrb) {
      // The call returns the orb's own board object here, so a non-null result alone does not mean
      // the Shrub was placed; the LootOrb component tells them apart.
      ASSERT_NE(made, nullptr);
      LootOrb* orb = made->gameObject().GetComponent<LootOrb>();
      ASSERT_NE(orb, nullptr);
      ASSERT_EQ(orb->Items().size(), 1u);
      EXPECT_EQ(orb->Items()[0].PrefabName, "Shrub");
      EXPECT_EQ(orb->OrbSource(), LootOrb::LootOrbSource::Shop);  // a shop item's orb
      EXPECT_EQ(Orbs().size(), orbsBefore + 1);
      // The Shrub is only an item inside the orb, so it must not count as an object of its type on
      // the board.
      EXPECT_EQ(board->Registries().GetObjectCountOfType(definitions["Shrub"]), shrubsBefore);
    } else {
      EXPECT_EQ(made, nullptr);
      EXPECT_EQ(Orbs().size(), orbsBefore);
      EXPECT_EQ(board->Registries().GetObjectCountOfType(definitions["Shrub"]), shrubsBefore);
    }
  }
}

TEST_F(DrawnObjectCreationTest, AnOrbOnANearlyFullBoardTakesOneOfTheLastCells) {
  BuildFullBoard(4, 3);
  // The search centre (1, 1) is filled, so the orb cannot settle where it appears and has to move
  // to one of the two open cells.
  FillAllBut({{0, 2}, {3, 0}});
  DefineWithTemplate("Shrub");
  DrawnObject* orbObject =
      DrawnObject::CreateInFreeCell(*board, "Shrub", ItemSource::Untracked, {}, DrawnObject::ShakeCamera::No,
                                    DrawnObject::AllowLootOrb::Yes, At3(At(1, 1).Center()));
  ASSERT_NE(orbObject, nullptr);
  ASSERT_NE(orbObject->gameObject().GetComponent<LootOrb>(), nullptr);
  // The orb needs time to reach its cell and settle. Only after these frames do its meta cell,
  // position and Idle state agree.
  Frames(120);
  const auto corner = Corner(*orbObject);
  // Either free cell is acceptable; the test does not depend on which one is chosen.
  EXPECT_TRUE(corner == std::make_pair(0, 2) || corner == std::make_pair(3, 0));
  EXPECT_EQ(orbObject->Position2D(), orbObject->GetMetaCell()->Center());
  EXPECT_EQ(orbObject->MatchState(), MatchStateID::Idle);
}

TEST_F(DrawnObjectCreationTest, OffGridObjectsLandOnARandomLivingCell) {
  BuildFullBoard(5, 5);
  // With a single empty cell left, the random choice has only one possible outcome and the result
  // can be checked exactly.
  FillAllBut({{4, 4}});
  DefineWithTemplate("Butterfly", 1, 1, false);
  DrawnObject* made =
      DrawnObject::CreateInFreeCell(*board, "Butterfly", ItemSource::Untracked, {}, DrawnObject::ShakeCamera::No,
                                    DrawnObject::AllowLootOrb::No, At3(At(0, 0).Center()));
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->Position2D(), At(4, 4).Center());  // the only empty living cell, not the search centre
  // The object stands at the cell's centre without occupying it, so its position says nothing
  // about the grid.
  EXPECT_FALSE(made->GetMetaCell().has_value());
}

TEST_F(DrawnObjectCreationTest, ReplacingKeepsTheCellsOrFindsTheBiggerObjectAPlace) {
  BuildFullBoard(5, 4);
  DefineWithTemplate("Sapling");
  DefineWithTemplate("Tree");
  DefineWithTemplate("Oak", 2, 2);
  Define("Phantom", 2, 2);  // no template: cannot be made

  DrawnObject* sapling = Spawn(definitions["Sapling"], At(2, 1).Center());
  // Spawning at a cell's centre does not claim the cell. The sapling has to occupy it, or there
  // would be no cells for its replacement to take over.
  sapling->OccupyMetaCell(MetaCell(*board, 2, 1, 1, 1));
  DrawnObject* tree = sapling->DestroyAndReplaceWith(definitions["Tree"], DrawnObject::WasConstructed::Yes,
                                                     ItemSource::Untracked, DrawnObject::PlayAppearEffects::Yes);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(Corner(*tree), std::make_pair(2, 1));
  EXPECT_EQ(At(2, 1).Occupant(), tree);
  // The old object is inspected before another frame runs; the replacement already holds the cell
  // at this point.
  EXPECT_EQ(sapling->DeathReason(), DeathReasonID::Replaced);
  // Order matters: the build is reported first, then the appearance effect. Both switches are on
  // in this call.
  EXPECT_EQ(placement->calls, (std::vector<std::string>{"Build Tree x1", "MergeFx Tree"}));

  // A definition that cannot be made leaves the old object where it is.
  EXPECT_EQ(tree->DestroyAndReplaceWith(definitions["Phantom"], DrawnObject::WasConstructed::No, ItemSource::Untracked,
                                        DrawnObject::PlayAppearEffects::No),
            nullptr);
  // The null result alone would not show this: the old object must give up its cell only once a
  // replacement exists, or a failed call would cost the player the Tree.
  EXPECT_EQ(At(2, 1).Occupant(), tree);

  // A bigger replacement is not destroyed with the old object: it goes to a free 2 x 2 place.
  Frames(1);
  DrawnObject* oak = tree->DestroyAndReplaceWith(definitions["Oak"], DrawnObject::WasConstructed::No,
                                                 ItemSource::Untracked, DrawnObject::PlayAppearEffects::No);
  ASSERT_NE(oak, nullptr);
  EXPECT_EQ(oak->PrefabName(), "Oak");
  // The Oak does not fit the single cell the Tree frees, so it travels to its new place, and its
  // meta cell is checked only after it has had time to arrive.
  Frames(120);
  ASSERT_TRUE(oak->GetMetaCell().has_value());
  EXPECT_EQ(oak->GetMetaCell()->WidthInCells(), 2);
  // A width of 2 would also hold for a partly claimed place; this check covers all four cells.
  EXPECT_TRUE(oak->GetMetaCell()->IsFullyOccupiedBy(*oak, SizeParity::Required));
}

TEST_F(DrawnObjectCreationTest, ABiggerReplacementOnAFullBoardGoesIntoAnOrb) {
  BuildFullBoard(3, 3);
  DefineWithTemplate("Sapling");
  DefineWithTemplate("Oak", 2, 2);
  // The sapling then fills the one gap, so all nine cells are taken. Replacing it frees one cell,
  // while the Oak needs four.
  FillAllBut({{1, 1}});
  DrawnObject* sapling = Spawn(definitions["Sapling"], At(1, 1).Center());
  sapling->OccupyMetaCell(MetaCell(*board, 1, 1, 1, 1));
  DrawnObject* result = sapling->DestroyAndReplaceWith(definitions["Oak"], DrawnObject::WasConstructed::No,
                                                       ItemSource::FromShop(), DrawnObject::PlayAppearEffects::No);
  ASSERT_NE(result, nullptr);
  LootOrb* orb = result->gameObject().GetComponent<LootOrb>();
  ASSERT_NE(orb, nullptr);
  ASSERT_EQ(orb->Items().size(), 1u);
  EXPECT_EQ(orb->Items()[0].PrefabName, "Oak");
  // The source given to the replace call travels with the stored item, so the Oak is still known
  // as a shop item when it is inside the orb.
  EXPECT_EQ(orb->Items()[0].Source, ItemSource::FromShop());
  // The item already has an identity of its own while it waits in the orb.
  EXPECT_NE(orb->Items()[0].Guid, DrawnObject::k_NO_GUID);
  Frames(120);
  EXPECT_EQ(At(1, 1).Occupant(), result);  // the orb took the freed cell
}

TEST_F(DrawnObjectCreationTest, CreatingInAMetaCellRefusesOccupiedTargets) {
  BuildFullBoard(3, 3);
  auto shrub = DefineWithTemplate("Shrub");
  // This longer overload carries the map-load flags; the fresh-map one shows up on the object as
  // CreatedDuringFreshMapLoad.
  DrawnObject* first = DrawnObject::CreateInMetaCell(*board, *shrub, MetaCell(*board, 1, 1, 1, 1), MatchObjectDefinition::IsLevelLoad::Yes,
                                               ItemSource::Untracked, MatchObjectDefinition::FromFreshMapData::Yes);
  ASSERT_NE(first, nullptr);
  EXPECT_TRUE(first->CreatedDuringFreshMapLoad);
  EXPECT_EQ(At(1, 1).Occupant(), first);
  EXPECT_EQ(first->Position2D(), At(1, 1).Center());
  // The cell is still held by the first Shrub. The call returns null and neither pushes it aside
  // nor looks for another cell.
  EXPECT_EQ(DrawnObject::CreateInMetaCell(*board, *shrub, MetaCell(*board, 1, 1, 1, 1), ItemSource::Untracked), nullptr);
}

TEST_F(DrawnObjectCreationTest, PlaceholdersStandInForArtThatIsNotLoadedAndRetryAfterTheCooldown) {
  BuildFullBoard(4, 4);
  DefineWithTemplate("Temporary_Object_1x1");
  DefineWithTemplate("Temporary_Object_2x2", 2, 2);
  DefineWithTemplate("Mansion", 2, 2);
  placement->bundles["Mansion"] = "bundle_mansion";
  placement->retryCooldown = 10.0f;

  DrawnObject* placeholder = DrawnObject::Create(*board, "Mansion", ItemSource::FromShop());
  ASSERT_NE(placeholder, nullptr);
  EXPECT_TRUE(placeholder->IsPlaceholder());
  EXPECT_EQ(placeholder->PrefabName(), "Temporary_Object_2x2");
  EXPECT_EQ(placeholder->OriginalDefinition(), definitions["Mansion"].get());
  EXPECT_EQ(placeholder->GetOriginalPrefabName(), "Mansion");
  EXPECT_EQ(placeholder->Source(), ItemSource::FromShop());
  // Create itself asks for the download. Each entry in loads pairs the bundle name with the
  // callback that the test calls later to report success or failure.
  ASSERT_EQ(placement->loads.size(), 1u);
  EXPECT_EQ(placement->loads[0].first, "bundle_mansion");

  DrawnObjectPlaceholderManager& placeholders = manager->PlaceholderManager();
  Frames(6, 0.5);  // 3 s of unscaled time
  placement->loads[0].second(false);
  EXPECT_EQ(placeholders.PendingRetryCount(), 1u);
  // The failure arrives at 3 s and the cooldown is 10 s, so the retry is due at 13 s.
  EXPECT_FLOAT_EQ(placeholders.NextRetryTime(), 13.0f);

  // The clock is stepped with the game paused: the cooldown runs on unscaled time.
  engine.clock().SetTimeScale(0.0f);
  // Seconds to advance, and the total number of downloads requested by then.
  struct Step {
    double seconds;
    std::size_t loadsAfter;
  };
  // From 3 s the clock goes to 7, 12.5, 13 and 33 s. The first two are before the due time of 13
  // s; at exactly 13 s the second download starts. The long last step adds none, because a retry
  // under way is no longer pending.
  for (const Step step : {Step{4.0, 1}, Step{5.5, 1}, Step{0.5, 2}, Step{20.0, 2}}) {
    Frames(1, step.seconds);
    manager->Update();
    SCOPED_TRACE("after " + std::to_string(engine.clock().unscaledTime()) + " s");
    EXPECT_EQ(placement->loads.size(), step.loadsAfter);
  }
  // With nothing waiting, -1 stands for no retry time.
  EXPECT_EQ(placeholders.NextRetryTime(), -1.0f);
  EXPECT_EQ(placeholders.PendingRetryCount(), 0u);

  // A second failure waits a full cooldown again; a placeholder gone in between is not retried.
  placement->loads[1].second(false);
  const float due = placeholders.NextRetryTime();
  // Counted from the moment of the second failure: at 33 s the next retry is due at 43 s, not at
  // some multiple of the first due time.
  EXPECT_FLOAT_EQ(due, static_cast<float>(engine.clock().unscaledTime()) + 10.0f);
  placeholder->DestroyDrawnObject(DeathReasonID::None);
  // This takes the clock to 44 s, past the due time, so only the missing placeholder can explain
  // why no third download starts.
  Frames(1, 11.0);
  manager->Update();
  EXPECT_EQ(placement->loads.size(), 2u);
  // Time runs again for anything that follows the paused part.
  engine.clock().SetTimeScale(1.0f);
}

TEST_F(DrawnObjectCreationTest, APlaceholderBecomesItsRealObjectWhenTheBundleArrives) {
  BuildFullBoard(4, 4);
  DefineWithTemplate("Temporary_Object_1x1");
  DefineWithTemplate("Lantern");
  placement->bundles["Lantern"] = "bundle_lantern";
  DrawnObject* placeholder =
      DrawnObject::CreateInFreeCell(*board, "Lantern", ItemSource::FromShop(), {}, DrawnObject::ShakeCamera::No,
                                    DrawnObject::AllowLootOrb::No, At3(At(2, 2).Center()));
  ASSERT_NE(placeholder, nullptr);
  ASSERT_TRUE(placeholder->IsPlaceholder());
  EXPECT_EQ(At(2, 2).Occupant(), placeholder);
  Frames(1);
  ASSERT_EQ(placement->loads.size(), 1u);
  // The handle turns false once its object is destroyed, which a raw pointer could not show. It
  // has to be taken while the placeholder is still alive.
  const platform::Handle<DrawnObject> stand(placeholder);
  // The bundle is marked as loaded before success is reported; in the other order the Lantern
  // would still count as missing when the swap looks it up.
  placement->loadedBundles.insert("bundle_lantern");
  placement->loads[0].second(true);
  Frames(1);
  // The real object is found through its cell, since the placeholder's pointer may no longer be
  // used after the swap.
  DrawnObject* real = At(2, 2).Occupant();
  ASSERT_NE(real, nullptr);
  EXPECT_FALSE(real->IsPlaceholder());
  EXPECT_EQ(real->PrefabName(), "Lantern");
  EXPECT_FALSE(stand);  // the placeholder is gone
}

TEST_F(DrawnObjectCreationTest, PlaceholderDefinitionsFollowTheOriginal) {
  for (const char* name :
       {"Temporary_Object_1x1", "Temporary_Object_2x2", "Temporary_OffGrid_Root", "Dragon_Temporary_Root"})
    Define(name);
  auto dragon = Define("Dragon_Green_1");
  dragon->Type = MatchObjectDefinitionTypeID::Monster;
  auto bird = Define("Bird", 1, 1, true, false);
  auto house = Define("House", 2, 2);
  struct Case {
    const MatchObjectDefinition* original;
    int width, height;
    const char* placeholder;
  };
  for (const Case& c :
       {Case{house.get(), 2, 2, "Temporary_Object_2x2"}, Case{nullptr, 1, 1, "Temporary_Object_1x1"},
        Case{dragon.get(), 1, 1, "Dragon_Temporary_Root"}, Case{bird.get(), 1, 1, "Temporary_OffGrid_Root"}}) {
    SCOPED_TRACE(c.placeholder);
    const auto definition = DrawnObjectPlaceholderManager::GetPlaceholderObjectDef(board->Context(), c.width, c.height, c.original);
    ASSERT_NE(definition, nullptr);
    EXPECT_EQ(definition->PrefabName, c.placeholder);
  }
  // No temporary object of 3 x 3 is defined, and the lookup does not fall back to a smaller one,
  // so callers have to handle null.
  EXPECT_EQ(DrawnObjectPlaceholderManager::GetPlaceholderObjectDef(board->Context(), 3, 3, nullptr), nullptr);
}

TEST_F(DrawnObjectCreationTest, MissingArtDialogTellsOfflinePlayersWhy) {
  auto house = DefineWithTemplate("House");
  DrawnObject* object = Spawn(house);
  DrawnObjectPlaceholderManager::ShowTemporaryObjectPopupFor(*object);
  // The same object is asked about twice and only the network state changes, so the differing
  // description text must come from being offline.
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  DrawnObjectPlaceholderManager::ShowTemporaryObjectPopupFor(*object);
  EXPECT_EQ(placement->calls,
            (std::vector<std::string>{"Dialog Missing_Art_Title Missing_Art_Title_Desc Button_Okay House",
                                      "Dialog Missing_Art_Title Missing_Art_Offline_Desc Button_Okay House"}));
}

TEST_F(DrawnObjectCreationTest, InWorldIconsStayOutOfTheBoard) {
  BuildFullBoard(2, 2);
  DefineWithTemplate("Shrub");
  DefineWithTemplate("Temporary_Object_1x1");
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(*board, "Shrub");
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->MatchState(), MatchStateID::Icon);
  EXPECT_TRUE(icon->IsIcon);
  EXPECT_EQ(icon->IconOptions().iconMode, DrawnObject::IconMode::ForInWorld);
  // No frame has run yet: an icon is initialised at once, unlike an object made by Create.
  EXPECT_TRUE(icon->IsInitialized());
  EXPECT_FALSE(icon->GetMetaCell().has_value());
  // All four cells of the 2 x 2 board stay empty, so showing an icon never takes room from play.
  EXPECT_EQ(board->EmptyCells().Count(), 4);

  // An unknown name still shows something: a 1 x 1 placeholder.
  DrawnObject* unknown = DrawnObject::CreateIcon_ForInWorld(*board, "NoSuchThing");
  ASSERT_NE(unknown, nullptr);
  EXPECT_TRUE(unknown->IsPlaceholder());

  // Icons are taken down through their own call, not through DestroyDrawnObject. DestroyedProperly
  // confirms that this route counts as a regular removal.
  icon->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No, DrawnObject::SkipSuperAnchorCheck::No);
  EXPECT_TRUE(icon->DestroyedProperly());
  Frames(1);
}

TEST_F(DrawnObjectCreationTest, WidgetIconsAreReusedAndReplaced) {
  BuildFullBoard(2, 2);
  DefineWithTemplate("Shrub");
  DefineWithTemplate("Lantern");
  platform::GameObject* widget = engine.CreateGameObject("Widget");
  // A layer other than the default, so that the check on the icon's root shows it was copied from
  // the widget.
  widget->SetLayer(5);
  DrawnObject* icon = DrawnObject::CreateIcon_ForNGUI(*board, "Shrub", *widget, true);
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(icon->MatchState(), MatchStateID::Icon);
  EXPECT_EQ(icon->IconOptions().iconMode, DrawnObject::IconMode::ForNGUI);
  ASSERT_NE(icon->Icon_SuperRootForAnchor(), nullptr);
  EXPECT_EQ(icon->Icon_SuperRootForAnchor()->Name(), "SuperRootForAnchor");
  // The anchor root sits between the two: widget, then SuperRootForAnchor, then the icon's root.
  EXPECT_EQ(icon->Root().transform().parent(), &icon->Icon_SuperRootForAnchor()->transform());
  EXPECT_EQ(icon->Icon_SuperRootForAnchor()->transform().parent(), &widget->transform());
  EXPECT_EQ(icon->Root().layer(), 5);
  EXPECT_EQ(board->EmptyCells().Count(), 4);

  // Asking again for the same name on the same widget returns the existing icon, so repeated
  // refreshes do not pile up objects.
  EXPECT_EQ(DrawnObject::CreateIcon_ForNGUI(*board, "Shrub", *widget, true), icon);
  // Taken before the next call, because icon may point to a destroyed object after the Lantern
  // replaces it.
  const platform::Handle<DrawnObject> first(icon);
  DrawnObject* lantern = DrawnObject::CreateIcon_ForNGUI(*board, "Lantern", *widget, false);
  ASSERT_NE(lantern, nullptr);
  EXPECT_NE(lantern, icon);
  // Destruction completes with the frame, so the handle is checked only after it.
  Frames(1);
  EXPECT_FALSE(first);  // the other icon was destroyed with its anchor root
}

}  // namespace
}  // namespace ashvale::board_test
