// The daily quest's ship in the content's camp, stepped frame by frame: its looks with and without
// an open quest, the progress widget beside it (after the quest was looked at), the give button
// that needs a matching object on the board, the dragon-power meter while locked, and a second ship
// that removes itself.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "board/Board.h"
#include "board/BoardRegistries.h"
#include "board/Cell.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeathReasonID.h"
#include "core/ExcelTextDataObject.h"
#include "features/beacons/DragonPowerUnlockWidgets.h"
#include "features/daily/Component_DailyQuest_Ship.h"
#include "features/daily/Component_NGUI_DailyQuest_Progress.h"
#include "features/daily/DailyQuestFeature.h"
#include "features/daily/DailyQuestManager.h"
#include "features/daily/Modal_DailyQuest_UGUI.h"
#include "game/creatures/DragonBreed.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/InputSessionTestSupport.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/UILabel.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

class DailyQuestShipFixture;
// The service lambdas set up below capture nothing, so they reach the running test through this
// pointer. It is set in SetUp and cleared in TearDown once the ships and the manager are gone, and
// each lambda tests it before use.
DailyQuestShipFixture* s_fixture = nullptr;

// Builds a sheet of ten columns and one row in the loader's text form. Eight "d:" lines give one
// cell each and "e:2" stands for the last two, empty ones, so the row adds up to ten. The 2 after
// the reward is the amount that the dialog test reads back as "x2".
std::shared_ptr<ExcelTextDataObject> OneQuestSheet(const std::string& count,
                                                   const std::string& reward = "Dreamflower_2") {
  const std::string text = "Num Columns: 10\nA\nB\nC\nD\nE\nF\nG\nH\nI\nJ\nROW:1\nd:q_flowers\nd:0,100\nd:10\n"
                           "d:Dreamflower_1\nd:" + count + "\nd:" + reward + "\nd:2\nd:0\ne:2\n";
  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset asset{"_Data_DailyQuests", text};
  const platform::TextAsset* texts[] = {&asset};
  EXPECT_TRUE(sheet->LoadFromTextAssets("_Data_DailyQuests", texts));
  return sheet;
}

class DailyQuestShipFixture : public game_test::InputSessionFixture {
 protected:
  // The base class comes first because the engine, the level and the board are its own. The
  // services are filled in after the level has loaded, and no manager exists until a test calls
  // MakeManager.
  void SetUp() override {
    InputSessionFixture::SetUp();
    Component_DailyQuest_Ship::RegisterTemplates(engine);
    LoadLevel("Level_Home");
    s_fixture = this;

    Component_DailyQuest_Ship::Services& ship = *ownShip;
    // The manager is looked up at each call and not stored, so a test can create it long after
    // SetUp. Until then the ship gets null.
    ship.manager = [] { return s_fixture ? s_fixture->manager.get() : nullptr; };
    ship.anyDialogShowing = [] { return s_fixture && s_fixture->dialogUp; };
    ship.showQuestTip = [] {
      if (s_fixture) ++s_fixture->tips;
    };
    // The first ship is the front of the fixture's list, and that list is filled by SpawnShip
    // after the object is created. No frame may run between the two steps, or a lone ship would be
    // told that it is not the first.
    ship.isFirstRegisteredShip = [](const DrawnObject& candidate) {
      return s_fixture && !s_fixture->ships.empty() && s_fixture->ships.front().Get() == &candidate;
    };
    Component_NGUI_DailyQuest_Progress::Services& widget = *ownWidget;
    widget.questCompleted = [] { return s_fixture && s_fixture->manager && s_fixture->manager->IsCompleted(); };
    widget.giveCount = [] { return s_fixture ? s_fixture->manager->GetCountOfRequestedItemAvailableInCamp() : 0; };
    // The term comes back unchanged, so the tests compare labels with the term's key and need no
    // loaded texts.
    widget.localise = [](const std::string& term) { return term; };
  }

  // The order matters. The ships ask for the manager while they run, so they are destroyed first
  // and one frame lets them go before the manager is reset. Ships that a test already destroyed
  // have an empty handle and are passed over.
  void TearDown() override {
    for (const auto& ship : ships)
      if (DrawnObject* object = ship.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
    manager.reset();
    s_fixture = nullptr;
    InputSessionFixture::TearDown();
  }

  // Makes the manager over a one-row sheet. A threshold of 0 means the quest is unlocked from the
  // start, while 50 keeps it locked until the dragon power reaches that value. The sheet is a
  // member because the service lambda hands it out on later calls too.
  void MakeManager(const std::string& count, std::int32_t threshold, const std::string& reward = "Dreamflower_2") {
    sheet = OneQuestSheet(count, reward);
    DailyQuestServices s;
    s.sheet = [this](std::string_view) -> std::shared_ptr<const ExcelTextDataObject> { return sheet; };
    // A loot table yields its own name as the single drop, so the reward written in the sheet is
    // exactly the reward the quest gives.
    s.lootDrops = [](const std::string& table) { return std::vector<std::string>{table}; };
    s.definitionExists = [](const std::string&) { return true; };
    // The clock stands still, so running frames cannot bring the quest any nearer to its end.
    s.utcNow = [] { return std::int64_t{1'800'000'000}; };
    s.dpThreshold = [threshold] { return threshold; };
    s.liveCountInCamp = [this](const std::string&) { return live; };
    // Nothing arrives by itself: the arrival callback is kept and the test calls it once for each
    // object that is to land. The other callback is dropped, and a later hand-over replaces the
    // one kept here.
    s.handOver = [this](const std::string&, std::int32_t, std::function<void()> arrived, std::function<void()>) {
      arrive = std::move(arrived);
    };
    manager = std::make_unique<DailyQuestManager>(std::move(s), true);
  }

  // Creates a ship and appends its handle to the list, so the order of the calls decides which
  // ship counts as first. The null test is needed after the EXPECT because an EXPECT does not stop
  // the function.
  Component_DailyQuest_Ship* SpawnShip() {
    DrawnObject* object = DrawnObject::Create(BoardSite(*board), Component_DailyQuest_Ship::k_templateName, ItemSource());
    EXPECT_NE(object, nullptr);
    if (!object) return nullptr;
    object->SetRootPosition(5.6f, 5.9f, 0.0f);
    ships.emplace_back(object);
    return object->gameObject().GetComponent<Component_DailyQuest_Ship>();
  }

  static bool Active(const platform::Handle<platform::GameObject>& object) {
    return object.Get() && object.Get()->activeSelf();
  }
  // The ship's looks: hull, merchant, collider, marker, the two vortexes.
  static std::string Looks(const Component_DailyQuest_Ship& ship) {
    // The parts are added in a fixed order, each with a trailing space. One string comparison
    // therefore checks the parts that must show and also those that must not. A part whose handle
    // is empty counts as not showing.
    std::string looks;
    if (ship.shipRenderer.Get() && ship.shipRenderer.Get()->enabled()) looks += "hull ";
    if (Active(ship.vavu)) looks += "vavu ";
    if (ship.shipCollider.Get() && ship.shipCollider.Get()->enabled()) looks += "collider ";
    if (Active(ship.newQuestIndicator)) looks += "marker ";
    if (Active(ship.vortexOff)) looks += "vortexOff ";
    if (Active(ship.vortexOn)) looks += "vortexOn ";
    return looks;
  }

  std::shared_ptr<ExcelTextDataObject> sheet;
  std::unique_ptr<DailyQuestManager> manager;
  std::vector<platform::Handle<DrawnObject>> ships;
  // Set by the manager's hand-over service, so it is empty and must not be called before the first
  // CollectAvailableItemsFromCamp that hands something over.
  std::function<void()> arrive;
  // How many matching objects the manager is told are in the camp. Handing objects over does not
  // lower it, so a test sets it by hand after each collection.
  std::int32_t live = 0;
  int tips = 0;
  bool dialogUp = false;
  // What the ships and their progress widgets ask, the test's.
  testing_support::OwnSlot<Component_DailyQuest_Ship::Services> ownShip;
  testing_support::OwnSlot<Component_NGUI_DailyQuest_Progress::Services> ownWidget;
};

TEST_F(DailyQuestShipFixture, TheShipShowsItsHullOnlyWithAnOpenQuestAndSpawnsItsWidgetsWhenOneOpens) {
  MakeManager("5", 0);
  manager->OnCampLoaded(0, nullptr);
  Component_DailyQuest_Ship* ship = SpawnShip();
  ASSERT_NE(ship, nullptr);
  Frames(2);
  // No quest: no hull; the marker follows the quest not looked at and the unlock alone.
  EXPECT_EQ(Looks(*ship), "marker vortexOff ");
  EXPECT_FALSE(ship->progressPopup);

  // The quest opens while the ship already stands in the camp, so this covers a ship that has to
  // pick up the change; one frame is enough for it.
  ASSERT_NE(manager->ChooseNewQuest(), nullptr);
  Frames(1);
  EXPECT_EQ(Looks(*ship), "hull vavu collider marker vortexOn ") << "a new quest not looked at yet";
  ASSERT_TRUE(ship->progressPopup);
  ASSERT_TRUE(ship->dpUnlockProgressBar);
  EXPECT_FALSE(ship->progressPopup->gameObject().activeSelf()) << "the widget waits for the dialog";
  EXPECT_FALSE(ship->dpUnlockProgressBar->gameObject().activeSelf()) << "unlocked: no meter";
  // The spawn animation: the ship grows from nothing after 1.5 s; the tip comes after 3.5 s.
  EXPECT_EQ(ships.front()->Root().transform().localScale().x, 0.0f);
  // The frames are counted at sixty to the second: 180 frames make 3 s, short of the tip's 3.5 s,
  // and the next 120 bring it to 5 s, past both the growth and the tip.
  Frames(60 * 3);
  EXPECT_EQ(tips, 0);
  Frames(60 * 2);
  EXPECT_FLOAT_EQ(ships.front()->Root().transform().localScale().x, 1.0f);
  EXPECT_EQ(tips, 1);
}

TEST_F(DailyQuestShipFixture, TheWidgetShowsTheProgressAndTheGiveButtonOnlyWithAMatchOnTheBoard) {
  MakeManager("5", 0);
  manager->OnCampLoaded(0, nullptr);
  // Here the quest is open before the ship is made, the reverse of the test above, and the widget
  // must be there all the same.
  ASSERT_NE(manager->ChooseNewQuest(), nullptr);
  Component_DailyQuest_Ship* ship = SpawnShip();
  Frames(2);
  ASSERT_TRUE(ship->progressPopup);
  manager->OnQuestPopupOpen();
  Frames(1);
  // This reference is good while the widget lives. After CompleteQuest the widget is destroyed, so
  // the last check goes through the ship's handle instead.
  Component_NGUI_DailyQuest_Progress& widget = *ship->progressPopup.Get();
  EXPECT_TRUE(widget.gameObject().activeSelf());
  EXPECT_EQ(Looks(*ship), "hull vavu collider vortexOn ") << "looked at: no marker";
  EXPECT_FALSE(widget.giveNowButton->activeSelf()) << "no matching object on the board";
  EXPECT_EQ(widget.progressLabel->text(), "0/5");

  // The count is set before the collection because the manager asks for it then. Three arrivals
  // out of five give "3/5" and a bar of 3 / 5 * 200 = 120. The count of 2 set afterwards is what
  // the button's pip shows.
  live = 3;
  manager->CollectAvailableItemsFromCamp();
  for (int i = 0; i < 3; ++i) arrive();
  live = 2;
  Frames(1);
  EXPECT_EQ(widget.progressLabel->text(), "3/5");
  EXPECT_EQ(widget.progressSprite->width(), 120) << "0.6 of the full 200";
  EXPECT_TRUE(widget.giveNowButton->activeSelf());
  EXPECT_EQ(widget.pipCount->text(), "2");
  EXPECT_FALSE(widget.doneCheckmark->activeSelf());

  // Two objects are still reported and two are still missing, so these arrivals bring the quest to
  // 5 of 5. The label then changes from a fraction to the completion term, and the item icon gives
  // way to the checkmark.
  manager->CollectAvailableItemsFromCamp();
  for (int i = 0; i < 2; ++i) arrive();
  live = 0;
  Frames(1);
  EXPECT_EQ(widget.progressLabel->text(), "Script/Daily_Quest_Complete");
  EXPECT_EQ(widget.progressSprite->width(), 200);
  EXPECT_TRUE(widget.doneCheckmark->activeSelf());
  EXPECT_FALSE(widget.itemIcon->activeSelf());
  EXPECT_FALSE(widget.giveNowButton->activeSelf());

  // Collected: the hull hides and the widget goes.
  manager->CompleteQuest();
  Frames(2);
  EXPECT_EQ(Looks(*ship), "vortexOff ");
  EXPECT_FALSE(ship->progressPopup);
}

TEST_F(DailyQuestShipFixture, WhileLockedTheMeterShowsAndTheWidgetStaysHidden) {
  MakeManager("5", 50);
  ASSERT_NE(manager->ChooseNewQuest(), nullptr);
  // The quest is marked as looked at before the ship exists, so the lock is the one thing that
  // still holds the widget back.
  manager->OnQuestPopupOpen();
  Component_DailyQuest_Ship* ship = SpawnShip();
  Frames(2);
  ASSERT_TRUE(ship->dpUnlockProgressBar);
  EXPECT_TRUE(ship->dpUnlockProgressBar->gameObject().activeSelf());
  EXPECT_EQ(ship->dpUnlockProgressBar->MaxPower(), 50);
  EXPECT_FALSE(ship->progressPopup->gameObject().activeSelf());
  EXPECT_EQ(Looks(*ship), "hull vavu collider vortexOn ") << "no marker while locked";

  // 60 is above the threshold of 50, so the meter and the widget change places on the next frame
  // without a new ship being spawned.
  manager->OnDragonPowerChanged(60, nullptr);
  Frames(1);
  EXPECT_FALSE(ship->dpUnlockProgressBar->gameObject().activeSelf());
  EXPECT_TRUE(ship->progressPopup->gameObject().activeSelf());
}

TEST_F(DailyQuestShipFixture, ASecondShipRemovesItselfOnItsFirstFrame) {
  MakeManager("5", 0);
  // Both ships are in the list before any frame runs, so the first-ship question has its final
  // answer when they ask it. No quest is open: the removal of the second ship does not depend on
  // one.
  Component_DailyQuest_Ship* first = SpawnShip();
  Component_DailyQuest_Ship* second = SpawnShip();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Frames(3);
  EXPECT_TRUE(ships[0].Get() != nullptr && !ships[0]->Dead());
  // Either outcome counts as removed: the object is already freed and its handle empty, or it is
  // marked dead and still waits to be freed.
  EXPECT_TRUE(!ships[1].Get() || ships[1]->Dead()) << "the duplicate is gone";
}

// The landing's tip comes 3.5 s after the landing, once no dialog shows; a ship gone before then (the
// camp left for a level while a dialog was up) takes its wait with it and no tip shows anywhere.
TEST_F(DailyQuestShipFixture, TheLandingsTipWaitsOutTheDialogsAndGoesWithTheShip) {
  MakeManager("5", 0);
  Component_DailyQuest_Ship* ship = SpawnShip();
  ASSERT_NE(ship, nullptr);
  dialogUp = true;
  ship->SpawnAnimation();
  // Thirty steps of 0.1 s make 3 s, just short of the wait. The next twenty make 5 s, so from then
  // on the open dialog is what holds the tip back.
  engine.RunFrames(30, 0.1f);
  EXPECT_EQ(tips, 0) << "not before 3.5 s";
  engine.RunFrames(20, 0.1f);
  EXPECT_EQ(tips, 0) << "not while a dialog shows";
  dialogUp = false;
  Frames(2);
  EXPECT_EQ(tips, 1);

  // A second landing of the same ship, which goes while a dialog is still up.
  dialogUp = true;
  ship->SpawnAnimation();
  // Five seconds pass, so the wait itself is over and the dialog alone holds the tip when the ship
  // is destroyed. Closing the dialog afterwards must not bring the count to 2.
  engine.RunFrames(50, 0.1f);
  ships.front()->DestroyDrawnObject_Immediate(DeathReasonID::None);
  Frames(1);  // the ship is gone at the frame's end
  dialogUp = false;
  engine.RunFrames(10, 0.1f);
  EXPECT_EQ(tips, 1) << "the ship that waited is gone";
}

// The game's count of the camp's matching objects, over the board's own registry: objects on dead
// land (still registered) are neither counted nor handed over.
TEST_F(DailyQuestShipFixture, TheCampCountSkipsObjectsOnDeadLand) {
  constexpr const char* kFlower = "Dreamflower_1";
  // The level may already hold flowers of this kind, so the test adds just enough to reach seven.
  // The loop further down takes its three from the added ones, so the level may hold four at most.
  const std::size_t shipped = DailyQuestFeature::LiveObjectsInCamp(PlayedBoard(), kFlower).size();
  std::vector<platform::Handle<DrawnObject>> made;
  for (std::size_t i = shipped; i < 7; ++i) {
    DrawnObject* flower = DrawnObject::CreateInFreeCell(BoardSite(*board), kFlower, ItemSource());
    ASSERT_NE(flower, nullptr);
    made.emplace_back(flower);
  }
  Frames(1);
  ASSERT_EQ(DailyQuestFeature::LiveObjectsInCamp(PlayedBoard(), kFlower).size(), 7u);
  std::vector<DrawnObject*> dead;
  for (std::size_t i = 0; i < 3; ++i) {
    // The land under it turns dead, which the flower takes on.
    DrawnObject* flower = made[i].Get();
    Cell* cell = board->GetCell(flower->X(), flower->Y());
    ASSERT_NE(cell, nullptr);
    // The order counts: the cell has to be dead before the flower is asked to take on its state,
    // and the assertion after that makes sure it did.
    board->AddDeathComponentToCell(*cell)->InitDeadLevel(1, cell->gameObject(), RevivalScore::Give);
    flower->TryAddDeathComponents();
    ASSERT_TRUE(flower->Dead());
    dead.push_back(flower);
  }
  // This local list hides the fixture's counter of the same name. Seven flowers less the three on
  // dead land leave four.
  const std::vector<DrawnObject*> live = DailyQuestFeature::LiveObjectsInCamp(PlayedBoard(), kFlower);
  EXPECT_EQ(live.size(), 4u);
  for (DrawnObject* flower : live) {
    EXPECT_FALSE(flower->Dead());
    EXPECT_EQ(std::find(dead.begin(), dead.end(), flower), dead.end()) << "a flower on dead land is counted";
  }
  EXPECT_EQ(DailyQuestFeature::LiveObjectsInCamp(PlayedBoard(), "No_Such_Object").size(), 0u);
  // The flowers stand on the fixture's board, so they are removed again here; the handles skip any
  // that have gone already.
  for (const auto& flower : made)
    if (DrawnObject* object = flower.Get()) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
}


// The quest dialog over the open quest: the counts, the give button only with a match on the board,
// and the dragon attributes of a dragon on either side (none for a flower).
TEST_F(DailyQuestShipFixture, TheDialogShowsTheQuestAndTheDragonAttributesOfADragonReward) {
  constexpr const char* kDragon = "Fixture_Dragon_1";
  auto dragon = std::make_shared<MatchObjectDefinition>();
  dragon->PrefabName = kDragon;
  dragon->Type = MatchObjectDefinitionTypeID::Monster;
  // The chain key is what links the object to its breed: the breed below takes the same string as
  // its id, and the dialog finds the Fire attribute that way.
  dragon->m_locKey_Chain = "Chain/FixtureDragon";
  // The definitions and the breed table are shared by the whole process, so both entries are taken
  // out again at the end of the test.
  MatchObjectDefinition::Definitions.Set(kDragon, dragon);
  DragonBreed breed;
  breed.id = dragon->m_locKey_Chain;
  breed.attributes = {DragonMissionDragonAttribute::Fire};
  DragonBreedTable::ChainIdToBreed = std::map<std::string, DragonBreed>{{breed.id, breed}};
  testing_support::OwnSlot<DragonAttributeMissionsSwitch> missions([] { return true; });
  Modal_DailyQuest_UGUI::RegisterTemplate(engine);
  testing_support::OwnSlot<Modal_DailyQuest_UGUI::Services> ownDialog;  // what the dialog asks, the test's
  Modal_DailyQuest_UGUI::Services& services = *ownDialog;
  services.manager = [this] { return manager.get(); };
  services.findDefinition = [](const std::string& name) -> std::shared_ptr<MatchObjectDefinition> {
    const auto* found = MatchObjectDefinition::Definitions.Find(name);
    return found ? *found : nullptr;
  };
  services.localise = [](const std::string& term) { return term; };

  MakeManager("5", 0, kDragon);
  manager->OnCampLoaded(0, nullptr);
  ASSERT_NE(manager->ChooseNewQuest(), nullptr);
  // Opens a fresh dialog with the given number of flowers on the board. The count is set first
  // because the give button is already decided when the dialog has been initialised. Returns null
  // if the template gives no object.
  const auto open = [this](std::int32_t onBoard) {
    live = onBoard;
    platform::GameObject* object = engine.InstantiateTemplate(Modal_DailyQuest_UGUI::k_templateName, nullptr);
    auto* dialog = object ? object->GetComponent<Modal_DailyQuest_UGUI>() : nullptr;
    if (dialog) dialog->InitFromDefinition(ModalDialogDefinition::Create(Modal_DailyQuest_UGUI::k_templateName));
    return dialog;
  };
  Modal_DailyQuest_UGUI* dialog = open(0);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->_requestedItemCountLabel->text(), "x5");
  EXPECT_EQ(dialog->_requestedItemProgressLabel->text(), "0/5");
  EXPECT_EQ(dialog->_rewardItemCountLabel->text(), "x2");
  EXPECT_EQ(dialog->_bonusChanceLabel->text(), "0%");
  EXPECT_FALSE(dialog->_giveNowButton->activeSelf()) << "no flower on the board";
  EXPECT_TRUE(dialog->_timeRemainingContainer->activeSelf());
  EXPECT_FALSE(dialog->_collectRewardButton->activeSelf());
  EXPECT_EQ(dialog->_rewardItemDragonAttributes->RenderedAttributes(),
            DragonAttributeViewSet::Attributes{DragonMissionDragonAttribute::Fire});
  EXPECT_TRUE(dialog->_requestItemDragonAttributes->RenderedAttributes().empty()) << "a flower has no breed";
  EXPECT_TRUE(manager->quest().playerHasLookedAtQuest) << "opening the dialog counts as looking at the quest";
  // The first dialog is destroyed before the second is opened, so the checks that follow see a
  // dialog built with two flowers and not an old one.
  engine.DestroyImmediate(&dialog->gameObject());
  Modal_DailyQuest_UGUI* again = open(2);
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->_giveNowButton->activeSelf()) << "two flowers on the board";
  engine.DestroyImmediate(&again->gameObject());

  (void)MatchObjectDefinition::Definitions.Remove(kDragon);
  DragonBreedTable::ChainIdToBreed.reset();
}
}  // namespace
}  // namespace ashvale
