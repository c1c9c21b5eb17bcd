// The mission prep: the model over the test's manager and dragons (autofill, slots, boosters, the
// kept choices, the start) and the dialog from its template on a canvas, frame-stepped, as the UI
// dump shows it.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "core/TestKillPoint.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionPrep.h"
#include "features/dragon_missions/ui/DragonMissionPrepModel.h"
#include "features/dragon_missions/ui/DragonMissionPrepServices.h"
#include "features/dragon_missions/ui/DragonMissionsBoosterViews.h"
#include "features/dragon_missions/ui/DragonMissionsDragonSlotView.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/DragonMissionsWorldMapHUD.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "game/dialogs/Component_UGUI_ModalConfirmPurchase.h"
#include "game/tips/table/TomeTip.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UIDump.h"
#include "support/OwnSlot.h"
#include "support/TempDir.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale::dragon_missions_test {
namespace {

using Model = DragonMissionPrepModel;
using Prep = Component_UGUI_ModalDragonMissions_MissionPrep;

// What the prep asked of the game.
struct PrepRecord {
  // Button names passed to the sendUIEvent hook, in the order of the calls.
  std::vector<std::string> uiEvents;
  // Entries are added in call order, so back() is the latest thing the prep opened, and comparing
  // the whole vector also proves that nothing else was opened.
  std::vector<std::string> opened;  // "hub:<world>", "gemshop", "disabled", "notready:<screen>", "nogems"
  struct Confirmation {
    std::string body;
    std::int32_t cost = 0;
    // The two callbacks are stored and not run. The purchase stays pending until a test calls
    // confirm itself, which lets it check the state before and after the player's answer.
    std::function<void()> confirm, cancel;
  };
  std::vector<Confirmation> confirmations;
  // This flag and storeReady are read by the hooks when the prep asks, so a change in the middle
  // of a test counts from the next tap.
  bool canPurchase = true;
  bool storeReady = true;
  // The pause between two jiggles. At the 0.125 s frames of the jiggle test it is 56 frames.
  float jiggleSeconds = 7.0f;
};

// Fixture for the model tests, and the base of the dialog tests. It fills the sheets, builds a
// manager past its first-time steps and replaces what the prep asks of the game with hooks that
// record into rec. Models come from Open, dragons from Own.
class DragonMissionPrepTest : public DragonMissionsFixture {
 protected:
  // The order matters: breeds, dragon kinds and sheets come first, then the dragons, then the
  // manager that works from them. A test that changes a sheet later must build a new manager, as
  // the one without a success booster does.
  DragonMissionPrepTest() {
    (*DragonBreedTable::ChainIdToBreed)["Chain/FirePlant"] =
        DragonBreed{"Chain/FirePlant", MonsterTypeID::Harvester, RarityID::Common, "", 3, {Attribute::Fire, Attribute::Plant}};
    // The last argument is the dragon's power, which the sums in the tests rest on: Fire_3 and
    // Fire_10 in two slots make 13 points.
    Kind("Fire_10", "Chain/Fire", 10);
    Kind("Fire_3", "Chain/Fire", 3);
    Kind("FirePlant_10", "Chain/FirePlant", 10);
    Kind("FirePlant_12", "Chain/FirePlant", 12);
    // The fifth cell equals the number of slot attributes listed after it, for example 3 for
    // "Any,Any,Any" and 2 for "Fire,Any". The listed order is the slot order, so in L_FA slot 0
    // wants fire and slot 1 takes any dragon.
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
                {{"L_Any3", "0", "3600", "1", "3", "Any,Any,Any", "Easy", "0.25", "3"},
                 {"L_FF", "0", "3600", "1", "2", "Fire,Fire", "Easy", "0.25", "3"},
                 {"L_F", "0", "3600", "1", "1", "Fire", "Easy", "0.25", "3"},
                 {"L_FA", "0", "3600", "1", "2", "Fire,Any", "Easy", "0.25", "3"},
                 {"L_FA3", "0", "3600", "1", "3", "Fire,Any,Any", "Easy", "0.25", "3"}});
    // The number list holds the points of the tiers. M_FA's first tier is 10, so 6 points cannot
    // start it and 13 can; M_F starts from 5. The extra "25" on M_FA is the total from which it is
    // supercharged.
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
                {MissionRow("M_Any", "1", "L_Any3", "10,20,30"), MissionRow("M_FF", "1", "L_FF", "10,20,30"),
                 MissionRow("M_F", "1", "L_F", "5,20,30"), MissionRow("M_FA", "1", "L_FA", "10,20,30", "25"),
                 MissionRow("M_FA3", "1", "L_FA3", "10,20,30")});
    // One world holds the five missions, so leaving the prep of any of them leads to the hub of
    // World_01.
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "M_Any, M_FF, M_F, M_FA, M_FA3", "0", "DM_World_01", "DM/World_01", "Env_01"}});
    // Booster_01: a tenth of the maximum (30 points: 3); Booster_02 a quarter (8).
    sheets[DragonMissionsData::k_BoostersDataFileName] =
        SheetOf(DragonMissionsData::k_BoostersDataFileName, kBoosterHeaders,
                {{"Booster_01", "Success", "DM_Booster_01", "DM/Small", "0.1", "5"},
                 {"Booster_02", "Mastery", "DM_Booster_02", "DM/Big", "0.25", "0"}});
    // The lambda asks for the pointer at each call. ResetDragons replaces the object during a
    // test, and a pointer captured here would then dangle.
    services.ownedMonsters = [this] { return dragons.get(); };
    services.prepScreenVisible = [] { return Prep::IsVisible; };  // as the game wires it
    // Until this call the dragons pointer is null, so it comes before the manager is built.
    ResetDragons();
    manager = Unlocked();
    // The first-time walk would restrict taps and switch off autofill, so it is finished by
    // default. The tests of the walk set the step back to MissionPrep themselves.
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    // Starting from an empty inventory makes the booster counts in a test exactly what that test
    // added or bought.
    manager->SaveData()->BoosterInventory.Clear();

    DragonMissionsEntryServices entry;
    // Looks the manager up at each call, so a test can put a new one in its place and the dialog
    // will use it.
    entry.manager = [this] { return manager.get(); };
    // Texts come back as their own terms, so no language table is needed.
    entry.localise = [](std::string_view term) { return std::string(term); };
    entry.showTip = [this](GameTipTypeID tip) { tips.push_back(tip); };
    *ownEntryServices = std::move(entry);
    DragonMissionsUIServices hooks;
    hooks.anyTutorialShowing = [this] { return tutorialShowing; };
    // Keeps the world id and drops the callback, so nothing happens after the hub is asked for.
    hooks.openHub = [this](const std::string& worldId, std::function<void()>) { rec.opened.push_back("hub:" + worldId); };
    hooks.openPrep = [](const std::string&, std::function<void()>) {};
    hooks.playSound = [](SoundClipId) {};
    hooks.playSoundBundle = [](SoundBundleId) {};
    hooks.sendUIEvent = [this](const std::string& button) { rec.uiEvents.push_back(button); };
    // The shop side of the prep. These hooks record what would have opened and do nothing else, so
    // neither a store nor a dialog queue is needed.
    DragonMissionPrepServices prep;
    prep.canMakePurchase = [this] { return rec.canPurchase; };
    prep.storeReady = [this] { return rec.storeReady; };
    prep.showPurchaseDisabled = [this] { rec.opened.push_back("disabled"); };
    prep.showStoreNotReady = [this](const std::string& screen) { rec.opened.push_back("notready:" + screen); };
    prep.openGemShop = [this] { rec.opened.push_back("gemshop"); };
    prep.showNotEnoughGems = [this](bool) { rec.opened.push_back("nogems"); };
    // Takes over both callbacks by move and returns at once without answering. The dialog tests
    // expect this hook to stay unused, because the dialog shows a confirmation of its own.
    prep.confirmPurchase = [this](const std::string&, const std::string& body, std::int32_t cost,
                                  std::shared_ptr<const MatchObjectDefinition>, std::function<void()> confirm,
                                  std::function<void()> cancel) {
      rec.confirmations.push_back({body, cost, std::move(confirm), std::move(cancel)});
    };
    prep.jiggleSeconds = [this] { return rec.jiggleSeconds; };
    hooks.prep = std::move(prep);
    // The hooks are moved into the services here, so hooks must be complete before this line and
    // is not used after it.
    screenServices = DragonMissionsUIServices::Make(std::move(hooks));
    // The kept choices are static and belong to no model, so they would pass from one test to the
    // next. They are cleared here and again in the destructor.
    Model::ClearSavedState();
  }
  ~DragonMissionPrepTest() override {
    Model::ClearSavedState();
  }

  // Starts with a new, empty set of dragons. The tests with several cases call it so that guids
  // can be used again.
  void ResetDragons() {
    dragons = std::make_unique<OwnedMonsterManager>();
    dragons->Init(std::make_shared<SaveData_OwnedMonsters>());
  }
  // Adds a dragon with the given guid and kind. Its home and current level are the same, which
  // makes it a dragon at home; the funnel events report that as sleeping.
  void Own(std::uint64_t guid, const std::string& prefab) {
    SaveData_DrawnObject record;
    record.m_guid = guid;
    record.m_prefabName = prefab;
    SaveData_Monster monster;
    monster.m_homeLevelID = "Level_Home";
    monster.m_currentLevelID = "Level_Home";
    // The monster data is stored in its exported form, and the flag marks it as present.
    record.m_exists_monsterData = true;
    record.m_monsterData = monster.Export();
    dragons->TryAddMonster(guid, record);
  }
  // The guid must have been added with Own since the last ResetDragons, because the result is
  // dereferenced without a check.
  const SaveData_DrawnObject& Dragon(std::uint64_t guid) { return *dragons->GetMonsterSaveDataWithGUID(guid); }
  // Makes a dragon unavailable by listing it in a running mission. The save data holds assigned
  // dragons as decimal text, so guid 1 is written as "1".
  void Busy(std::uint64_t guid) {
    SaveData_DragonMissionInstance running;
    running.MissionId = "M_Other";
    running.InstanceId = "bx_other";
    running.AssignedDragons = {std::to_string(guid)};
    manager->SaveData()->ActiveMissions.push_back(running);
  }
  // Builds a model with five dragon slot views and three booster slot views unless told otherwise,
  // hands it the recording services and opens the mission. The services are set before Open, so
  // the opening already runs with them. A failed opening is reported but does not end the test.
  std::unique_ptr<Model> Open(const std::string& missionId, int slotViews = 5, int boosterViews = 3) {
    auto model = std::make_unique<Model>(*manager, slotViews, boosterViews);
    model->UIServices = screenServices;
    EXPECT_TRUE(model->Open(missionId));
    return model;
  }
  // A slot opened, a dragon chosen and committed by the player's taps.
  static void Commit(Model& model, int slot, const SaveData_DrawnObject& dragon) {
    // The dragon must not already be the slot's pending choice. Opening a filled slot makes its
    // dragon pending, and tapping the card of a pending dragon withdraws it, so the add would not
    // commit it.
    model.OnDragonSlotTapped(slot);
    model.OnDragonCardTapped(dragon);
    model.BT_OnAddDragonClicked();
  }
  // Gives the suggestion as guids in slot order, with 0 for a slot that got none. Call it only
  // after an autofill, since before that there is no suggestion to dereference.
  static std::vector<std::uint64_t> Suggested(const Model& model) {
    std::vector<std::uint64_t> guids;
    for (const auto& dragon : *model.AutofilledDragons()) guids.push_back(dragon ? dragon->m_guid : 0);
    return guids;
  }
  // Collects the step words of one kind of event, in sending order. The recorded data holds just
  // the fields and not the event's name, so the kind is told by a field that marks it: boost_id,
  // item_fid or stone_1.
  std::vector<std::string> Steps(const std::string& event) const {
    std::vector<std::string> steps;
    for (const auto& data : analyticsData) {
      // The dragon funnel keeps its word under "type", the other events under "step".
      const auto type = data.find(event == "dm_dragon_funnel" ? "type" : "step");
      const auto instance = data.find("mission_instance");
      // Data without the word or without a mission instance belongs to other events and is passed
      // over.
      if (type == data.end() || instance == data.end()) continue;
      if (event == "dm_boost" && data.count("boost_id") == 0) continue;
      if (event == "dm_dragon_funnel" && data.count("item_fid") == 0) continue;
      if (event == "dm_mission_funnel" && data.count("stone_1") == 0) continue;
      steps.push_back(type->second);
    }
    return steps;
  }
  // A dragon for hire that fits any slot. The prefab must be a kind that has been registered,
  // because its definition is looked up by name. The price follows from GetPremiumCost, and the
  // tests compare with that method instead of a fixed number.
  DragonForHire Hire(const std::string& prefab) const {
    DragonForHire hire;
    hire.DragonDefinition = MatchObjectDefinition::Definitions[prefab];
    hire.Attribute = Attribute::Any;
    hire.NumSlots = 2;
    return hire;
  }

  // Members are destroyed in reverse order, so the manager goes before the dragons that its
  // services point to.
  std::unique_ptr<OwnedMonsterManager> dragons;
  std::unique_ptr<DragonMissionsManager> manager;
  PrepRecord rec;
  // Shared by the models and the dialogs of a test, so both record into the same rec.
  DragonMissionsUI screenServices;
  // Read by the anyTutorialShowing hook. While it is true, taps on slots are dropped, not saved
  // for later.
  bool tutorialShowing = false;
  std::vector<GameTipTypeID> tips;
  // The "dm_ftue" events sent, as "step:type".
  std::vector<std::string> Ftue() const {
    // The prefix "dm_ftue:" is 8 characters long, so substr(8) leaves "step:type":
    // "dm_ftue:dialog:start" becomes "dialog:start".
    std::vector<std::string> sent;
    for (const std::string& event : analytics)
      if (event.rfind("dm_ftue:", 0) == 0) sent.push_back(event.substr(8));
    return sent;
  }
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

// --- Autofill

TEST_F(DragonMissionPrepTest, AutofillFillsSpecificSlotsFirstUpgradesThemAndLeavesBusyDragonsOut) {
  // One table entry: the mission, the dragons owned, those away on a mission and the guids
  // expected per slot. The first case owns its dragons in the order 4, 1, 3 and expects 1, 3, 4,
  // so the result must come from power and not from the order of adding.
  struct Case {
    const char* name;
    std::string mission;
    std::vector<std::pair<std::uint64_t, std::string>> owned;
    std::vector<std::uint64_t> busy;
    std::vector<std::uint64_t> expected;  // per slot, 0 for none
  };
  // The powers decide the cases: Fire_Dragon 100, Plant_Dragon 30, FirePlant_12 12 and Fire_10 10.
  // For M_FA the fire slot first gets the 10, is then upgraded to the 12, and the freed 10 fills
  // the any-slot, giving 4 and 5. In M_FF the 12 is already taken by the second slot, so the first
  // keeps its 10.
  const std::vector<Case> cases = {
      {"all-any slots: the strongest available per slot, in slot order",
       "M_Any",
       {{4, "FirePlant_12"}, {1, "Fire_Dragon"}, {3, "Plant_Dragon"}},
       {},
       {1, 3, 4}},
      {"one one-attribute dragon fits both fire slots: the first gets it, the second a two-attribute one",
       "M_FF",
       {{5, "Fire_10"}, {4, "FirePlant_12"}},
       {},
       {5, 4}},
      {"power 10 in the first pass is upgraded to an untaken two-attribute 12", "M_F",
       {{5, "Fire_10"}, {4, "FirePlant_12"}}, {}, {4}},
      {"a two-attribute dragon of equal power does not replace", "M_F", {{5, "Fire_10"}, {6, "FirePlant_10"}}, {}, {5}},
      {"the dragon freed by an upgrade goes to an any-slot", "M_FA", {{5, "Fire_10"}, {4, "FirePlant_12"}}, {}, {4, 5}},
      {"a dragon on a mission is never suggested", "M_Any", {{1, "Fire_Dragon"}, {3, "Plant_Dragon"}, {4, "FirePlant_12"}},
       {1}, {3, 4, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one manager, so dragons and running missions of the case before must go
    // first; a dragon left busy would be missing from the next suggestion.
    ResetDragons();
    manager->SaveData()->ActiveMissions.clear();
    for (const auto& [guid, prefab] : c.owned) Own(guid, prefab);
    for (std::uint64_t guid : c.busy) Busy(guid);
    auto model = Open(c.mission);
    model->BT_OnAutofillClicked();
    // The suggestion and the slots are separate data. Both are compared, so a right suggestion
    // that never reached the slots would still fail.
    EXPECT_EQ(Suggested(*model), c.expected);
    for (std::size_t i = 0; i < c.expected.size(); ++i) {
      const auto& assigned = model->DragonSlots()[i].AssignedDragon;
      // An empty slot reads as 0, the same mark that the expected list uses.
      EXPECT_EQ(assigned ? assigned->m_guid : 0u, c.expected[i]) << "slot " << i;
    }
  }
}

// The button's state comes from comparing the slots with the stored suggestion, Disabled while
// they agree. For M_FA the suggestion is dragon 1 with 100 points in the fire slot and dragon 3
// with 30 in the other.
TEST_F(DragonMissionPrepTest, AutofillButtonTurnsActiveOnAHandChangeAndASecondTapRestoresTheSameSuggestion) {
  Own(1, "Fire_Dragon");
  Own(3, "Plant_Dragon");
  Own(5, "Fire_10");
  auto model = Open("M_FA");
  EXPECT_EQ(model->AutofillButtonState(), "Active") << "nothing computed yet";
  model->BT_OnAutofillClicked();
  const std::vector<std::uint64_t> first = Suggested(*model);
  EXPECT_EQ(model->AutofillButtonState(), "Disabled") << "every slot holds its suggestion";
  EXPECT_EQ(model->CurrentState(), Model::State::MissionInfo);
  // Replaces the suggested 30 in slot 1 with the 10 chosen by hand, so the slots no longer match
  // the suggestion.
  Commit(*model, 1, Dragon(5));
  EXPECT_EQ(model->AutofillButtonState(), "Active");
  // Its 100 points would beat the 30 in slot 1 if the suggestion were computed again, so an
  // unchanged result shows that the stored one was used.
  Own(9, "Fire_Dragon");  // a new dragon does not change a suggestion already made
  model->BT_OnAutofillClicked();
  EXPECT_EQ(Suggested(*model), first);
  EXPECT_EQ(model->DragonSlots()[1].AssignedDragon->m_guid, first[1]);
  EXPECT_EQ(model->AutofillButtonState(), "Disabled");
  // A slot filled from the suggestion remembers that it was, which the funnel events report later.
  EXPECT_TRUE(model->DragonSlots()[0].IsAutoFill);

  ResetDragons();
  Busy(1);
  auto none = Open("M_FA");
  EXPECT_EQ(none->AutofillButtonState(), "Disabled") << "no available dragon: disabled from the start";
}

// --- Slots, the meter and the start button

TEST_F(DragonMissionPrepTest, SlotTapsPendingChoicesConfirmationsAndTheStartButtonFollowTheRules) {
  // Powers 100, 10 and 3 for a fire slot and two any-slots. The three sums that matter here are 13
  // without dragon 1, 113 with it, and 0 while nothing is committed.
  Own(1, "Fire_Dragon");
  Own(5, "Fire_10");
  Own(7, "Fire_3");
  auto model = Open("M_FA3");
  // Confirming a slot opens the next empty one after it, wrapping to 0.
  model->OnDragonSlotTapped(2);
  EXPECT_EQ(model->CurrentState(), Model::State::DragonSelect);
  model->OnDragonCardTapped(Dragon(5));
  // A choice in the open slot is pending: it counts as selected power until the add button commits
  // it.
  EXPECT_EQ(model->SelectedDragonPower(), 10);
  EXPECT_EQ(model->AssignedDragonPower(), 0) << "the open slot's choice is not assigned power";
  model->BT_OnAddDragonClicked();
  // Slot 2 is the last of the mission, so the search for an empty slot starts again at 0.
  EXPECT_EQ(model->OpenDragonSlot(), 0);
  model->OnDragonCardTapped(Dragon(7));
  model->BT_OnAddDragonClicked();
  EXPECT_EQ(model->OpenDragonSlot(), 1);
  // All three power 13 would be below no tier; the open slot's assigned dragon is not counted.
  model->OnDragonCardTapped(Dragon(1));
  model->BT_OnAddDragonClicked();
  // With no empty slot left there is nothing to open next, so the add returns to the mission's
  // details.
  EXPECT_EQ(model->CurrentState(), Model::State::MissionInfo) << "the last empty slot was filled";
  EXPECT_FALSE(model->OpenDragonSlot());
  EXPECT_EQ(model->StartButtonState().state, "Active");
  // 10 in slot 2, 3 in slot 0 and 100 in slot 1.
  EXPECT_EQ(model->AssignedDragonPower(), 113);

  // The open slot toggled off: its pending choice dropped, its committed dragon kept, reported "free".
  model->OnDragonSlotTapped(1);
  EXPECT_EQ(model->AssignedDragonPower(), 13) << "slot 1 is open: its dragon counts as pending";
  EXPECT_EQ(model->StartButtonState().state, "Active") << "the start reads the committed dragons";
  model->OnDragonCardTapped(Dragon(1));  // tapping the pending dragon again withdraws it
  // Withdrawing clears the pending choice alone. The committed dragon is still there, which is why
  // the next tap on the slot can bring it back.
  EXPECT_FALSE(model->DragonSlots()[1].SelectedDragon);
  model->OnDragonSlotTapped(1);
  EXPECT_EQ(model->DragonSlots()[1].AssignedDragon->m_guid, 1u);
  EXPECT_EQ(model->DragonSlots()[1].state, Model::SlotState::Selected) << "reopened";
  // Read as a whole because the order matters: the withdrawal sends one "remove", and closing the
  // slot afterwards sends "free" last.
  const std::vector<std::string> types = Steps("dm_dragon_funnel");
  EXPECT_EQ(std::count(types.begin(), types.end(), "remove"), 1) << ::testing::PrintToString(types);
  EXPECT_EQ(types.back(), "free") << "closing reports the committed dragon";
  model->BT_OnTapOutsideDragonBoosterSelectClicked();
  EXPECT_EQ(model->AssignedDragonPower(), 113) << "closed: its committed dragon counts again";
}

// The first tier of M_FA is 10 points. The cases give 3+3=6, 3+10=13 and 3+12=15, and the last
// leaves the fire slot empty, so the start stays disabled although the hired dragon alone brings
// 12.
TEST_F(DragonMissionPrepTest, TheStartButtonShowsTheHireCostAndNoStartBelowOneTier) {
  Own(7, "Fire_3");
  Own(8, "Fire_3");
  Own(5, "Fire_10");
  const DragonForHire hired = Hire("FirePlant_12");
  // With a price of 0 the premium cases could not tell a shown price from the default of 0.
  ASSERT_GT(hired.GetPremiumCost(), 0);
  struct Case {
    const char* name;
    // The list may be shorter than the mission's slots. {7} leaves slot 1 for the hired dragon,
    // and {0} leaves slot 0 empty.
    std::vector<std::uint64_t> own;  // per slot from 0; 0 leaves the slot empty
    bool hireSecond;
    std::string state;
    std::int32_t cost;
  };
  const std::vector<Case> cases = {
      {"all slots filled but 6 points: below the first tier", {7, 8}, false, "Disabled", 0},
      {"13 points: one tier", {7, 5}, false, "Active", 0},
      {"a hired dragon reaches the tier: premium with its cost", {7}, true, "Premium", hired.GetPremiumCost()},
      {"a hired dragon with the fire slot empty: disabled premium", {0}, true, "DisabledPremium",
       hired.GetPremiumCost()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A new model per case begins with empty slots, because no case goes through the gem counter,
    // which would keep its choices.
    auto model = Open("M_FA");
    for (std::size_t i = 0; i < c.own.size(); ++i)
      if (c.own[i]) Commit(*model, static_cast<int>(i), Dragon(c.own[i]));
    if (c.hireSecond) {
      model->OnDragonSlotTapped(1);
      model->OnDragonForHireCardTapped(hired);
      model->BT_OnAddDragonClicked();
      // After a hire in slot 1 the add looks for the next empty slot. In the last case it wraps to
      // slot 0 and opens it, so it is closed before the button is read.
      model->BT_OnTapOutsideDragonBoosterSelectClicked();
    }
    EXPECT_EQ(model->StartButtonState().state, c.state);
    EXPECT_EQ(model->StartButtonState().gemCost, c.cost);
  }
}

// Dragon 1 brings 100 points, far above M_FA's 25, so it alone decides whether the mission is
// supercharged. The celebration is a flag that is taken once, and it is kept or forgotten together
// with the player's choices.
TEST_F(DragonMissionPrepTest, TheSuperchargeCelebratesOnceUntilBackAndTapsWaitWhileATipShows) {
  Own(1, "Fire_Dragon");
  auto model = Open("M_FA");  // supercharged from 25 points
  Commit(*model, 0, Dragon(1));
  EXPECT_TRUE(model->IsSupercharged());
  // Taking the celebration uses it up, so the same call a second time gives false.
  EXPECT_TRUE(model->TakeSuperchargeCelebration());
  EXPECT_FALSE(model->TakeSuperchargeCelebration());
  // Opens slot 0 again, which turns its committed dragon into the pending one. The next tap on
  // that dragon's card therefore withdraws it and the total drops to 0.
  model->OnDragonSlotTapped(0);
  model->OnDragonCardTapped(Dragon(1));  // withdrawn: the total falls below
  EXPECT_FALSE(model->IsSupercharged());
  model->OnDragonCardTapped(Dragon(1));  // and rises again
  // The dragon is only pending here, not added again, so the pending choice counts towards the
  // supercharge too.
  EXPECT_TRUE(model->IsSupercharged());
  EXPECT_FALSE(model->TakeSuperchargeCelebration()) << "played once";
  // The gem counter stores the choices, and with them the fact that the celebration has played.
  model->BT_GemHudTap();
  auto reopened = Open("M_FA");
  EXPECT_FALSE(reopened->TakeSuperchargeCelebration()) << "also across a reopening with kept choices";
  reopened->BT_Back();
  auto fresh = Open("M_FA");
  Commit(*fresh, 0, Dragon(1));
  EXPECT_TRUE(fresh->TakeSuperchargeCelebration()) << "Back forgot it";

  fresh->BT_OnTapOutsideDragonBoosterSelectClicked();  // the confirmation opened the empty slot 1
  tutorialShowing = true;
  // Both taps are ignored because a tip is showing. Slot 1 was closed just before, so an open slot
  // afterwards could come only from these taps.
  fresh->OnDragonSlotTapped(1);
  fresh->OnBoosterSlotTapped(0);
  EXPECT_FALSE(fresh->OpenDragonSlot());
  EXPECT_FALSE(fresh->OpenBoosterSlot());
  EXPECT_EQ(fresh->CurrentState(), Model::State::MissionInfo);
}

// A refused payment must change nothing: no mission runs and the hired dragon stays in its slot,
// so the same model can start once there are gems.
TEST_F(DragonMissionPrepTest, AHireTheWalletCannotPayStopsTheStartWithTheGemsOffer) {
  Own(1, "Fire_Dragon");
  auto model = Open("M_FA");
  Commit(*model, 0, Dragon(1));
  model->OnDragonSlotTapped(1);
  model->OnDragonForHireCardTapped(Hire("FirePlant_12"));
  model->BT_OnAddDragonClicked();
  ASSERT_EQ(model->StartButtonState().state, "Premium");
  // The wallet is emptied after the choices are made. Choosing a hired dragon needs no gems; they
  // are asked for at the start.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 0);
  EXPECT_FALSE(model->StartMission());
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"nogems"}));
  EXPECT_TRUE(manager->SaveData()->ActiveMissions.empty());
  EXPECT_TRUE(model->DragonSlots()[1].AssignedHiredDragon) << "the choices stay";
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  EXPECT_TRUE(model->StartMission());
  // The price is taken once, by the second attempt; the refused one took nothing.
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100 - Hire("FirePlant_12").GetPremiumCost());
}

// Slot 0 wants fire and the others take any dragon. The word after the colon is the slot's
// attribute and not the dragon's, so Plant_Dragon in slot 2 is reported as "Any".
TEST_F(DragonMissionPrepTest, TheFunnelEventsNameEachSlotsDragonAndTheAutofillMark) {
  Own(1, "Fire_Dragon");
  Own(3, "Plant_Dragon");
  auto model = Open("M_FA3");
  Commit(*model, 0, Dragon(1));  // slot 1 opens next
  // The add opened the empty slot 1; closing it leaves that slot empty, to be reported as "NULL".
  model->BT_OnTapOutsideDragonBoosterSelectClicked();
  Commit(*model, 2, Dragon(3));
  model->BT_OnTapOutsideDragonBoosterSelectClicked();
  EXPECT_EQ(model->DragonsSelectedText(),
            "{\"dragon1\":\"Fire_Dragon:Fire\",\"dragon2\":\"NULL:Any\",\"dragon3\":\"Plant_Dragon:Any\"");
  model->SendDragonMissionFunnelEvent("cancel");
  ASSERT_FALSE(analyticsData.empty());
  EXPECT_EQ(analyticsData.back().at("dragons"),
            "{\"dragon1\":\"Fire_Dragon:Fire\",\"dragon2\":\"NULL:Any\",\"dragon3\":\"Plant_Dragon:Any\"}");
  // The points of both dragons: 100 and 30.
  EXPECT_EQ(analyticsData.back().at("charge"), "130");
  // Autofill commits carry the mark; a later withdrawal of such a dragon reports it too.
  analyticsData.clear();
  // With two dragons for three slots the autofill puts dragon 1 in slot 0 and dragon 3 in slot 1
  // and leaves slot 2 empty, so two "free" events follow and none for position 2.
  model->BT_OnAutofillClicked();
  model->OnDragonSlotTapped(0);
  model->OnDragonCardTapped(Dragon(1));
  std::vector<std::string> funnel;
  // The autofill also sends an event for the mission itself. That one has no item_fid and is left
  // out here.
  for (const auto& data : analyticsData)
    if (data.count("item_fid") != 0) funnel.push_back(data.at("type") + ":" + data.at("autofill") + ":" + data.at("position"));
  EXPECT_EQ(funnel, (std::vector<std::string>{"free:true:0", "free:true:1", "remove:true:0"}));
  // The points of the mission's first tier.
  EXPECT_EQ(analyticsData.back().at("total_required_dp"), "10");
  EXPECT_EQ(analyticsData.back().at("sleeping"), "true") << "the dragon is at home";
}

// --- Kept choices

TEST_F(DragonMissionPrepTest, TheGemCounterKeepsTheChoicesForTheSameMissionOnlyAndBackForgetsThem) {
  Own(1, "Fire_Dragon");
  Own(5, "Fire_10");
  // Exactly one is owned, so that once it is chosen the temporary count must read 0.
  manager->UpdateBoosterInventory("Booster_01", 1);
  {
    auto model = Open("M_FA");
    // Committing slot 0 opens slot 1. Slot 1 is opened again after the booster and left with a
    // pending dragon, so both kinds of choice are there to be kept.
    Commit(*model, 0, Dragon(1));
    model->OnBoosterSlotTapped(0);
    model->OnBoosterCardTapped("Booster_01");
    model->BT_OnAddBoosterClicked();
    model->OnDragonSlotTapped(1);
    model->OnDragonCardTapped(Dragon(5));
    model->BT_GemHudTap();
    EXPECT_EQ(rec.opened, (std::vector<std::string>{"gemshop"}));
  }
  {
    SCOPED_TRACE("the same mission again: open slot, pending and committed choices, boosters");
    auto model = Open("M_FA");
    EXPECT_EQ(model->CurrentState(), Model::State::DragonSelect);
    EXPECT_EQ(model->OpenDragonSlot(), 1);
    EXPECT_EQ(model->DragonSlots()[0].AssignedDragon->m_guid, 1u);
    EXPECT_EQ(model->DragonSlots()[1].SelectedDragon->m_guid, 5u);
    EXPECT_EQ(model->SelectedBoosters().at("Booster_01"), 1);
    EXPECT_EQ(model->BoosterSlots()[0].AssignedBooster, "Booster_01");
    // One owned less one in a slot: the restored booster is counted as used, not offered again.
    EXPECT_EQ(model->GetBoostersTempInventoryCount("Booster_01"), 0);
  }
  {
    SCOPED_TRACE("another mission: nothing restored, and the kept choices are gone");
    // M_Any has three slots and would have room for the stored dragons, so empty slots show that
    // the mission's id is compared.
    auto model = Open("M_Any");
    EXPECT_EQ(model->CurrentState(), Model::State::MissionInfo);
    for (const auto& slot : model->DragonSlots()) EXPECT_FALSE(slot.IsFilled());
    EXPECT_TRUE(model->SelectedBoosters().empty());
    EXPECT_FALSE(Model::SavedMissionPrepState());
  }
  {
    auto model = Open("M_FA");
    // Reopening slot 0 is choice enough to be stored, which the assertion below confirms before
    // Back is tried.
    model->OnDragonSlotTapped(0);
    model->BT_GemHudTap();
    ASSERT_TRUE(Model::SavedMissionPrepState());
    model->BT_Back();
    EXPECT_FALSE(Model::SavedMissionPrepState()) << "Back forgets the choices";
    EXPECT_EQ(rec.opened.back(), "hub:World_01");
  }
  rec.opened.clear();
  rec.storeReady = false;
  // The model is gone at the end of this statement, yet its choices stay stored. The store is not
  // ready, so the tap reports the screen's name instead of opening the shop.
  Open("M_FA")->BT_GemHudTap();
  // storeReady is still false here. That "disabled" is recorded, and no second "notready", shows
  // that the permission to buy is checked before the store.
  rec.canPurchase = false;
  Open("M_FA")->BT_GemHudTap();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"notready:dm_hub", "disabled"}));
  EXPECT_TRUE(Model::SavedMissionPrepState()) << "kept before the checks";
}

// --- Boosters

TEST_F(DragonMissionPrepTest, AnOwnedBoosterInASecondSlotIsBoughtOnceAndAReopenedSlotKeepsItsCount) {
  // Follows one owned booster and one bought. The count of owned boosters less those chosen
  // decides whether an add is free or starts a purchase.
  Own(1, "Fire_Dragon");
  manager->UpdateBoosterInventory("Booster_01", 1);
  // Enough for the price of 5 with a remainder that is easy to check: 20-5=15.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 20);
  auto model = Open("M_FA");
  model->OnBoosterSlotTapped(0);
  EXPECT_EQ(model->AddBoosterButtonState(), "DisabledAddBooster");
  model->OnBoosterCardTapped("Booster_01");
  EXPECT_EQ(model->AddBoosterButtonState(), "AddBooster");
  // A tenth of the 30 points maximum.
  EXPECT_EQ(model->SelectedBoosterPoints(), 3);
  model->BT_OnAddBoosterClicked();
  EXPECT_EQ(model->AssignedBoosterPoints(), 3);
  // Reopening the slot and closing it leaves the count.
  model->OnBoosterSlotTapped(0);
  EXPECT_EQ(model->AddBoosterButtonState(), "UpdateBooster");
  // The entry stays in the map with a count of 0 while its slot is open, so at() finds it.
  EXPECT_EQ(model->SelectedBoosters().at("Booster_01"), 0) << "its booster now counts as pending";
  model->BT_OnTapOutsideDragonBoosterSelectClicked();
  EXPECT_EQ(model->SelectedBoosters().at("Booster_01"), 1);
  EXPECT_EQ(model->BoosterSlots()[0].AssignedBooster, "Booster_01");

  // The second slot offers it for gems: the add starts a purchase.
  model->OnBoosterSlotTapped(1);
  // One owned and one already in slot 0 leaves none, so this slot has to buy.
  EXPECT_EQ(model->GetBoostersTempInventoryCount("Booster_01"), 0);
  model->OnBoosterCardTapped("Booster_01");
  model->BT_OnAddBoosterClicked();
  ASSERT_EQ(rec.confirmations.size(), 1u);
  EXPECT_EQ(rec.confirmations[0].cost, 5);
  // The scrim stays up for as long as the confirmation is unanswered.
  EXPECT_TRUE(model->IsScrimShown());
  EXPECT_EQ(model->BoosterSlots()[1].AssignedBooster, "") << "nothing until it is confirmed";
  // Earlier saves are dropped, so the count below covers the purchase alone.
  saves.clear();
  // Answers in place of the player. The charge, the new booster, the save and the filled slot all
  // happen within this call.
  rec.confirmations[0].confirm();
  EXPECT_FALSE(model->IsScrimShown());
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 15);
  EXPECT_EQ(manager->GetBoosterInventoryCount("Booster_01"), 2);
  ASSERT_EQ(saves.size(), 1u) << "the charge and the booster in one save set";
  // The gems belong to the player's own file and the booster to the missions' record, so both have
  // to go out together; otherwise one could be stored without the other.
  EXPECT_EQ(saves[0].withPlayer, WithPlayerFile::Yes);
  EXPECT_EQ(saves[0].record->BoosterInventory.Find("Booster_01")->InventoryCount, 2);
  EXPECT_EQ(model->BoosterSlots()[1].AssignedBooster, "Booster_01");
  // Both slots hold the same type, so one entry counts 2.
  EXPECT_EQ(model->SelectedBoosters().at("Booster_01"), 2);
  EXPECT_EQ(model->CurrentState(), Model::State::MissionInfo);
  const std::vector<std::string> boosts = Steps("dm_boost");
  // Two boosters were added and one of them was bought. Reopening and closing slot 0 added no
  // step.
  EXPECT_EQ(boosts, (std::vector<std::string>{"add", "add", "buy"}));

  // A free booster is bought without a confirmation; too few gems opens the offer instead.
  model->OnBoosterSlotTapped(2);
  model->OnBoosterCardTapped("Booster_02");
  model->BT_OnAddBoosterClicked();
  // Still the one from before: a price of 0 asks nothing.
  EXPECT_EQ(rec.confirmations.size(), 1u);
  EXPECT_EQ(model->BoosterSlots()[2].AssignedBooster, "Booster_02");
  EXPECT_EQ(Steps("dm_boost").back(), "buy");
  // Less than the price of 5. Both owned pieces of Booster_01 are in slots 0 and 1, so a third has
  // to be bought.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 2);
  model->OnBoosterSlotTapped(2);
  model->OnBoosterCardTapped("Booster_01");
  model->BT_OnAddBoosterClicked();
  EXPECT_EQ(rec.opened.back(), "nogems");
  EXPECT_TRUE(model->BoosterSlots()[2].SelectedBooster.empty()) << "the pending choice is dropped";
}

// Covers a start that is refused for lack of energy and one that succeeds with the same model. The
// boosters must leave the inventory together with the new mission, or not at all.
TEST_F(DragonMissionPrepTest, TheStartTakesItsBoostersInItsOwnSaveAndAFailedStartKeepsThem) {
  Own(1, "Fire_Dragon");
  Own(5, "Fire_10");
  // Two owned and one used, so a remaining 1 shows that the start took exactly what was chosen.
  manager->UpdateBoosterInventory("Booster_01", 2);
  auto model = Open("M_FA");
  model->OnBoosterSlotTapped(0);
  model->OnBoosterCardTapped("Booster_01");
  model->BT_OnAddBoosterClicked();
  // A booster taken out again leaves an entry of 0, which the start does not use.
  model->OnBoosterSlotTapped(1);
  model->OnBoosterCardTapped("Booster_02");
  model->BT_OnAddBoosterClicked();  // a free one: bought
  model->OnBoosterSlotTapped(1);
  model->OnBoosterCardTapped("Booster_02");
  model->BT_OnAddBoosterClicked();  // tapped off: the slot empties
  EXPECT_EQ(model->SelectedBoosters().at("Booster_02"), 0);
  Commit(*model, 0, Dragon(1));
  // No slot tap is needed, because committing slot 0 has already opened slot 1.
  model->OnDragonCardTapped(Dragon(5));
  model->BT_OnAddDragonClicked();

  // Without energy the manager refuses the start. This happens after the boosters were chosen, so
  // the test can see whether they were taken too early.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 0);
  EXPECT_FALSE(model->StartMission());
  EXPECT_EQ(manager->GetBoosterInventoryCount("Booster_01"), 2) << "a refused start takes nothing";
  EXPECT_TRUE(manager->SaveData()->ActiveMissions.empty());

  Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 5);
  // Drops the save of the booster bought above, so that what is counted belongs to the start.
  saves.clear();
  EXPECT_TRUE(model->StartMission());
  ASSERT_EQ(saves.size(), 1u) << "the start and its boosters in one save set";
  EXPECT_EQ(saves[0].withPlayer, WithPlayerFile::Yes);
  EXPECT_EQ(saves[0].record->BoosterInventory.Find("Booster_01")->InventoryCount, 1);
  // Bought but taken out of its slot again, so it stays owned and is missing from the boosters
  // used.
  EXPECT_EQ(saves[0].record->BoosterInventory.Find("Booster_02")->InventoryCount, 1);
  ASSERT_EQ(saves[0].record->ActiveMissions.size(), 1u);
  EXPECT_EQ(saves[0].record->ActiveMissions[0].BoostersUsed, (std::vector<std::string>{"Booster_01"}));
  EXPECT_EQ(Steps("dm_mission_funnel").back(), "start");
}

// Calls the manager directly, without the model that would have bought the booster first. The
// manager must therefore check the inventory on its own: the dragons and the tier are in order,
// and the booster is what is missing.
TEST_F(DragonMissionPrepTest, AStartCannotTakeABoosterTheInventoryDoesNotHold) {
  Own(1, "Fire_Dragon");
  Own(5, "Fire_10");
  DragonMissionParams params;
  params.MissionId = "M_FA";
  // Pairs of slot and dragon guid: dragon 1 in the fire slot 0 and dragon 5 in slot 1.
  params.AssignedDragons = {{0, 1}, {1, 5}};
  params.SuccessMeterTier = 1;
  params.BoostersUsed = {"Booster_01"};
  params.BoosterCounts = {{"Booster_01", 1}};
  EXPECT_FALSE(manager->TryStartDragonMission(params));
  EXPECT_TRUE(manager->SaveData()->ActiveMissions.empty());
  // The count stays at 0 and does not go below it.
  EXPECT_EQ(manager->GetBoosterInventoryCount("Booster_01"), 0);
}

// The purchase is ended by a kill after the charge and before the save. Nothing was handed to the
// save at that moment, so neither the payment nor the booster can be found after a restart.
TEST_F(DragonMissionPrepTest, AKillBetweenTheBoostersChargeAndItsSaveLeavesNothingPaidOrGranted) {
  const std::filesystem::path marker = testing_support::UniqueTempPath("ashvale-dm-booster-kill");
  // The marker file stands for the save, because a file is still visible to the parent after the
  // child process has died. The path is captured by value, so the hook does not depend on this
  // function's local.
  services.save = [marker](std::shared_ptr<const SaveData_DragonMissions>, WithPlayerFile) {
    std::ofstream(marker) << "saved";
  };
  manager = Unlocked();
  manager->GetOrCreateBoosterInventory("Booster_01");
  // Removed after the setup, so that a save made while the manager was built cannot be taken for
  // the purchase's save.
  std::filesystem::remove(marker);
  // The statement runs in a child process, so its charge never reaches this process. If the kill
  // point were not hit, the child would leave with code 0 and the check for SIGKILL would fail.
  EXPECT_EXIT(
      {
        setenv(TestKillPoint::kEnvironmentVariable, "DragonMissionBooster_Paid", 1);
        (void)manager->BuyBoosterForGems("Booster_01");
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the process ended before the save set was handed over";
  // The child's setenv does not change the parent's environment. This makes sure that the purchase
  // below runs without the kill point.
  unsetenv(TestKillPoint::kEnvironmentVariable);
  // The same purchase without the kill writes the marker, which proves that its absence above
  // means something.
  EXPECT_TRUE(manager->BuyBoosterForGems("Booster_01"));
  EXPECT_TRUE(std::filesystem::exists(marker));
  EXPECT_FALSE(manager->BuyBoosterForGems("Booster_Unknown"));
  std::filesystem::remove(marker);
}

// Time is given in frames of 0.125 s, a value that binary floats hold exactly, so 40 frames add up
// to 5 s without rounding and the frame numbers can be compared exactly.
TEST_F(DragonMissionPrepTest, TheJiggleWaitsFiveSecondsOfFilledSlotsThenRepeatsOnTheFirstEmptyBoosterSlot) {
  Own(1, "Fire_Dragon");
  manager->UpdateBoosterInventory("Booster_01", 1);
  auto model = Open("M_F");
  std::vector<std::pair<int, int>> jiggles;  // (frame, slot)
  // Steps the model and notes the frame and slot of each jiggle. The frame number is only a label;
  // the model keeps its own time from one run to the next.
  const auto run = [&](int from, int frames) {
    for (int frame = from; frame < from + frames; ++frame)
      if (const auto slot = model->UpdateJiggle(0.125f)) jiggles.push_back({frame, *slot});
  };
  // 12.5 s, longer than the first wait, so the silence is due to the empty dragon slot.
  run(0, 100);
  EXPECT_TRUE(jiggles.empty()) << "not while a dragon slot is empty";
  Commit(*model, 0, Dragon(1));
  run(100, 100);  // 5 s (40 frames), then 7 s (56 frames)
  // The count starts at frame 100, so the 40th frame is 139, and 56 more give 195.
  EXPECT_EQ(jiggles, (std::vector<std::pair<int, int>>{{139, 0}, {195, 0}}));
  model->OnBoosterSlotTapped(0);
  model->OnBoosterCardTapped("Booster_01");
  model->BT_OnAddBoosterClicked();
  jiggles.clear();
  run(200, 80);
  // The booster did not restart the wait: frames 196 to 199 and 200 to 251 are 4+52=56, the usual
  // 7 s. Slot 0 is filled now, so slot 1 jiggles.
  EXPECT_EQ(jiggles, (std::vector<std::pair<int, int>>{{251, 1}})) << "the first slot without a booster";
}

// --- The dialog

class DragonMissionPrepDialogTest : public DragonMissionPrepTest {
 protected:
  // Registers the dialog's template and makes a canvas for it to stand on. The template must be
  // known to the engine before OpenDialog asks for it by name.
  DragonMissionPrepDialogTest() {
    Prep::RegisterTemplate(engine, screenServices);
    canvas = engine.CreateGameObject("Screen");
    canvas->AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    canvas->AddComponent<platform::Canvas>();
  }
  // Creates the dialog under the canvas, shows the mission and runs one step so that the states
  // and lists settle. Gives null when the template cannot be created, which the callers check
  // before going on.
  Prep* OpenDialog(const std::string& missionId) {
    platform::GameObject* object = engine.InstantiateTemplate(Prep::k_templateName, &canvas->transform());
    Prep* prep = object ? object->GetComponent<Prep>() : nullptr;
    // Counts the closings, so a test can tell that a dialog closed and also that it did so once.
    if (prep) prep->Show(missionId, [this] { ++closed; });
    engine.Advance(0.1);
    return prep;
  }
  static std::string StateOf(const platform::Handle<StateSwitch>& states) {
    return states.Get() ? states.Get()->State() : std::string("<none>");
  }
  std::string Dump() { return platform::UIDump::Text(engine); }

  // Members of this class go before those of its base, so the engine and its dialogs are destroyed
  // while the manager and the dragons still exist.
  platform::Engine engine;
  platform::GameObject* canvas = nullptr;
  int closed = 0;
};

TEST_F(DragonMissionPrepDialogTest, TheDialogShowsTheMissionsSlotsAndHidesTheBottomRowForTwoOrFewer) {
  Own(1, "Fire_Dragon");
  struct Case {
    std::string mission;
    int slots;
    bool bottomRow;
  };
  // The second row appears from three slots on.
  for (const Case& c : std::vector<Case>{{"M_F", 1, false}, {"M_FA", 2, false}, {"M_FA3", 3, true}}) {
    SCOPED_TRACE(c.mission);
    Prep* prep = OpenDialog(c.mission);
    ASSERT_NE(prep, nullptr);
    EXPECT_TRUE(Prep::IsVisible);
    EXPECT_EQ(manager->GetActiveDMScreen(), "dm_mission");
    int shown = 0;
    // Views beyond the mission's slots stay in the template and are switched off, so the active
    // ones are counted.
    for (const auto& slot : prep->DragonSlots) shown += slot->gameObject().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, c.slots);
    EXPECT_EQ(prep->DragonSlotsBottomRow->activeSelf(), c.bottomRow);
    EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "MissionInfo");
    // One dragon is available and nothing has been suggested yet.
    EXPECT_EQ(StateOf(prep->AutofillButtonStateSwitch), "Active");
    EXPECT_EQ(StateOf(prep->MissionInfoCard->StartButtonStateSwitch), "Disabled");
    // Measured just before Back, so the difference of one belongs to the closing and not to the
    // opening.
    const std::size_t pending = events.PendingCount();
    prep->BT_Back();
    engine.Advance(0.1);
    EXPECT_EQ(events.PendingCount(), pending + 1) << "the hub's islands are told to refresh as the dialog goes";
    EXPECT_FALSE(Prep::IsVisible);
    // Drops the queued event, so nothing of this case runs into the next.
    events.CleanUp();
  }
  EXPECT_EQ(closed, 3);
}

// The same rules as in the model tests, driven through the views' own handlers. It reads the state
// switches after a step of the engine to see that the views follow the model.
TEST_F(DragonMissionPrepDialogTest, TapsThroughTheTemplateFillTheSlotsTheMeterAndStartTheMission) {
  Own(1, "Fire_Dragon");
  Own(5, "Fire_10");
  Prep* prep = OpenDialog("M_FA");
  ASSERT_NE(prep, nullptr);
  prep->DragonSlots[0]->BT_OnAddDragonTapped();
  engine.Advance(0.1);
  EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "DragonSelect");
  EXPECT_EQ(StateOf(prep->DragonSelectStateSwitch), "Filled");
  ASSERT_EQ(prep->DragonListScrollView->ElementDataCount(), 2) << "the fire dragons, strongest first";
  // The list was built in its pane, shown first (a list built while hidden says so as an error).
  constexpr const char* kHiddenRebuild = "Rebuild is running while the scroll view's object is inactive";
  // A list shown in the wrong order would still hold its data, so only the log can tell. The
  // booster list is checked in the same way below.
  EXPECT_EQ(log.Count(kHiddenRebuild), 0);
  std::string dump = Dump();
  EXPECT_NE(dump.find("DragonSlot0"), std::string::npos) << dump;
  prep->BT_OnAutofillClicked();
  engine.Advance(0.1);
  EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "MissionInfo") << "autofill from the dragon list";
  EXPECT_EQ(StateOf(prep->AutofillButtonStateSwitch), "Disabled");
  EXPECT_EQ(StateOf(prep->DragonSlots[0]->SlotStateSwitch), "Assigned");
  EXPECT_EQ(StateOf(prep->DragonSlots[1]->SlotStateSwitch), "Assigned");
  EXPECT_EQ(prep->SuccessMeter->ProgressRendered() >= 0, true);
  // 100 and 10 points fill both slots and pass the first tier of 10.
  EXPECT_EQ(StateOf(prep->MissionInfoCard->StartButtonStateSwitch), "Active");
  // The booster list: one row per type while the success type has boosters.
  prep->BoosterSlots[0]->BT_OnBoosterTapped();
  engine.Advance(0.1);
  EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "BoosterSelect");
  EXPECT_EQ(prep->BoosterListScrollView->ElementDataCount(), 2);
  EXPECT_EQ(log.Count(kHiddenRebuild), 0);
  prep->BT_OnTapOutsideDragonBoosterSelectClicked();
  engine.Advance(0.1);
  // The full path is looked up, so the test also notices when the start button moves to another
  // place in the template.
  EXPECT_NE(platform::UIDump::FindObject(engine, "Screen/ModalDragonMissionPrep/DetailsPaneStateSwitch/MissionInfo/"
                                                 "MissionInfoCard/StatusStateSwitch/Available/StartButtonStateSwitch/"
                                                 "Active/BT_SelectMission"),
            nullptr)
      << Dump();
  prep->MissionInfoCard->BT_OnSelectMission();
  engine.Advance(0.1);
  EXPECT_EQ(closed, 1) << "a started mission closes the dialog";
  ASSERT_EQ(manager->SaveData()->ActiveMissions.size(), 1u);
  // Guids as text in slot order: the fire slot first, then the any-slot.
  EXPECT_EQ(manager->SaveData()->ActiveMissions[0].AssignedDragons, (std::vector<std::string>{"1", "5"}));
  const auto steps = Steps("dm_mission_funnel");
  // Opening a dragon slot and looking at the boosters send no step of the mission's funnel.
  EXPECT_EQ(steps, (std::vector<std::string>{"autofill", "start"}));
}

// Follows a purchase through the dialog, where the confirmation is a child of the prep itself. The
// hook for the shared confirmation must stay unused.
TEST_F(DragonMissionPrepDialogTest, AnUnownedBoosterIsConfirmedInTheDialogsOwnConfirmationAboveIt) {
  Prep* prep = OpenDialog("M_FA");
  ASSERT_NE(prep, nullptr);
  prep->BoosterSlots[0]->BT_OnBoosterTapped();
  engine.Advance(0.1);
  platform::GameObject* success = platform::UIDump::FindObject(
      engine, "Screen/ModalDragonMissionPrep/DetailsPaneStateSwitch/BoosterSelect/BoosterListScrollView/Content/"
              "BoosterRow_Success");
  ASSERT_NE(success, nullptr) << Dump();
  auto* row = success->GetComponent<DragonMissionsBoosterView>();
  ASSERT_NE(row, nullptr);
  // The inventory was cleared by the fixture, so the card offers the booster for gems.
  EXPECT_EQ(StateOf(row->BoosterCards[0]->OwnedStateSwitch), "Unowned");
  row->BoosterCards[0]->BT_OnBoosterCardTapped();
  engine.Advance(0.1);
  EXPECT_EQ(prep->PrepModel()->BoosterSlots()[0].SelectedBooster, "Booster_01");
  prep->BT_OnAddBoosterClicked();
  EXPECT_TRUE(prep->PrepModel()->IsScrimShown());
  // Checked before the engine steps: the confirmation is shown by the add itself.
  EXPECT_TRUE(prep->ModalConfirmPurchase->gameObject().activeSelf());
  engine.Advance(0.1);
  EXPECT_TRUE(rec.confirmations.empty()) << "not the dialog queue's";
  const char* confirm = "Screen/ModalDragonMissionPrep/ModalConfirmPurchase/ConfirmButton";
  ASSERT_NE(platform::UIDump::FindObject(engine, confirm), nullptr) << Dump();
  EXPECT_TRUE(prep->ModalScrim->activeSelf());
  prep->ModalConfirmPurchase->BT_ConfirmButtonPressed();
  engine.Advance(0.1);
  EXPECT_EQ(platform::UIDump::FindObject(engine, confirm), nullptr);
  EXPECT_FALSE(prep->ModalScrim->activeSelf());
  EXPECT_EQ(manager->GetBoosterInventoryCount("Booster_01"), 1);
  // The wallet held 100, and the booster costs 5.
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 95);
  EXPECT_EQ(StateOf(prep->BoosterSlots[0]->StatusStateSwitch), "Assigned");
  EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "MissionInfo");
  // One second in ten steps, because the counter runs towards the new amount over time.
  for (int frame = 0; frame < 10; ++frame) engine.Advance(0.1);
  EXPECT_NE(Dump().find("GemLabel TextLabel \"95\""), std::string::npos) << "the gem counter counted down\n" << Dump();
}

// The shop takes the dialog away without Back, and the choices must return when the same mission
// is opened again. One dragon is committed and one is pending, to see that they come back as
// different states.
TEST_F(DragonMissionPrepDialogTest, AfterTheGemShopTheSameMissionsDialogShowsTheKeptChoicesAndAnotherShowsNone) {
  Own(1, "Fire_Dragon");
  Own(5, "Fire_10");
  Prep* first = OpenDialog("M_FA");
  ASSERT_NE(first, nullptr);
  first->DragonSlots[0]->BT_OnAddDragonTapped();
  first->OnDragonCardTapped(Dragon(1));
  first->BT_OnAddDragonClicked();  // committed; slot 1 opens
  first->OnDragonCardTapped(Dragon(5));
  engine.Advance(0.1);
  first->BT_GemHudTap();
  EXPECT_EQ(rec.opened, (std::vector<std::string>{"gemshop"}));
  first->Hide();  // gone without Back, as when the shop took the screen
  engine.Advance(0.1);
  struct Case {
    const char* name;
    std::string mission;
    std::string pane, slot0, slot1;
  };
  // The cases run in this order on purpose: the second opens another mission, and the third shows
  // what that did to the choices stored for the first.
  const std::vector<Case> cases = {
      {"the same mission: slot 1 open with its pending dragon", "M_FA", "DragonSelect", "Assigned", "Selected"},
      {"another mission: nothing of it", "M_FA3", "MissionInfo", "Empty", "Empty"},
      {"and the first again: the kept choices were dropped", "M_FA", "MissionInfo", "Empty", "Empty"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prep* prep = OpenDialog(c.mission);
    ASSERT_NE(prep, nullptr);
    EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), c.pane);
    EXPECT_EQ(StateOf(prep->DragonSlots[0]->SlotStateSwitch), c.slot0);
    EXPECT_EQ(StateOf(prep->DragonSlots[1]->SlotStateSwitch), c.slot1);
    // Hide and not Back, since Back would forget the choices itself and cover up what the opening
    // does.
    prep->Hide();
    engine.Advance(0.1);
  }
}

// Dragon 7 brings 3 points. A second weak one makes 6, below the tier of 10, while the hired one
// makes 15.
TEST_F(DragonMissionPrepDialogTest, TheCardsStartButtonShowsTheHireCostAndStaysDisabledBelowOneTier) {
  Own(7, "Fire_3");
  Own(8, "Fire_3");
  const DragonForHire hired = Hire("FirePlant_12");
  struct Case {
    const char* name;
    bool hireSecond;
    std::string state;
    std::string cost;  // the active premium button's label
  };
  const std::vector<Case> cases = {
      {"two weak own dragons: below the first tier", false, "Disabled", ""},
      {"a hired dragon in the second slot: premium with its cost", true, "Premium", std::to_string(hired.GetPremiumCost())},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Prep* prep = OpenDialog("M_FA");
    ASSERT_NE(prep, nullptr);
    prep->DragonSlots[0]->BT_OnAddDragonTapped();
    prep->OnDragonCardTapped(Dragon(7));
    prep->BT_OnAddDragonClicked();  // slot 1 opens
    if (c.hireSecond) {
      // Switches the open slot's list from the player's own dragons to those for hire.
      prep->BT_ToggleDragonForHireSelect();
      EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "DragonForHire");
      prep->OnDragonForHireCardTapped(hired);
    } else {
      prep->OnDragonCardTapped(Dragon(8));
    }
    // Fills the last empty slot in both cases, so the dialog returns to the mission's details by
    // itself.
    prep->BT_OnAddDragonClicked();
    engine.Advance(0.1);
    EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "MissionInfo");
    EXPECT_EQ(StateOf(prep->DragonSlots[1]->SlotStateSwitch), "Assigned");
    EXPECT_EQ(StateOf(prep->MissionInfoCard->StartButtonStateSwitch), c.state);
    // The price label belongs to the premium button, so it is read only in the case that has a
    // price.
    if (!c.cost.empty()) EXPECT_EQ(prep->MissionInfoCard->StartButtonGemCostLabelActive->text(), c.cost);
    prep->Hide();
    engine.Advance(0.1);
  }
}

// A Mastery booster still exists here. The list stays empty all the same, so it is the success
// type that decides whether there are rows.
TEST_F(DragonMissionPrepDialogTest, WithoutASuccessBoosterTheBoosterListHasNoRow) {
  sheets[DragonMissionsData::k_BoostersDataFileName] =
      SheetOf(DragonMissionsData::k_BoostersDataFileName, kBoosterHeaders,
              {{"Booster_02", "Mastery", "DM_Booster_02", "DM/Big", "0.25", "0"}});
  // The changed sheet reaches the prep through a new manager. Its save data is new too, so the
  // first-time steps have to be finished again.
  manager = Unlocked();
  manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
  Prep* prep = OpenDialog("M_FA");
  prep->BoosterSlots[0]->BT_OnBoosterTapped();
  engine.Advance(0.1);
  EXPECT_EQ(StateOf(prep->DetailsPaneStateSwitch), "BoosterSelect");
  EXPECT_EQ(prep->BoosterListScrollView->ElementDataCount(), 0);
}

// --- The first-time walk

// The first mission's prep while the missions' first-time step is the prep: the intro tip and the
// first slot's arrow, the slot tap, the dragon arrow, the meter's tip and arrow, the add arrow, the
// fill step passed at once (one slot), the start arrow, and the start ending the manager's step; each
// step as the UI dump shows it, with the "dm_ftue" events in order.
TEST_F(DragonMissionPrepDialogTest, TheFirstMissionsPrepWalksItsEightStepsWithArrowsTipsAndEvents) {
  // Its 10 points pass M_F's first tier of 5, so one dragon is enough to reach the start.
  Own(5, "Fire_10");
  manager->SaveData()->FTUEState.FTUEState = FTUE::MissionPrep;
  const std::string root = "Screen/ModalDragonMissionPrep/";
  // The steps below pick from this list by index, in the order in which the walk shows them.
  const std::vector<std::string> arrows = {"DragonSlots/TopRow/DragonSlot0/TapArrow", "DragonTapArrow",
                                           "SuccessMeter/TapArrow", "AddDragonButtonTapArrow", "StartMissionTapArrow"};
  const auto shownArrows = [&] {
    std::vector<std::string> shown;
    for (const std::string& arrow : arrows) {
      platform::GameObject* object = platform::UIDump::FindObject(engine, root + arrow);
      // Asks for activity in the whole hierarchy, because an arrow that is switched on inside a
      // hidden pane is not seen by the player.
      if (object && object->activeInHierarchy()) shown.push_back(arrow);
    }
    return shown;
  };
  // Plays the end of a tip as the game reports it. The flag goes first, since taps are dropped
  // while it is set; the event is queued and reaches the walk through the updates.
  const auto tipClosed = [&] {
    tutorialShowing = false;
    events.RaiseEvent(SystemEventType::TomeTipFinishedShowing,
                      std::make_shared<TomeTip>("Tip", TomeTipSettings{}, "", "", HelpArrowTypeID::NONE, "", ""));
    events.Update();
    events.Update();
    engine.Advance(0.1);
  };
  Prep* prep = OpenDialog("M_F");
  ASSERT_NE(prep, nullptr);
  Model* model = prep->PrepModel();
  ASSERT_NE(model, nullptr);
  struct Step {
    Model::FTUEState state;
    std::vector<std::string> arrows;
    std::vector<GameTipTypeID> tips;
    std::vector<std::string> ftue;
  };
  // Compares one step of the walk with all that shows and was sent since the last check. It
  // empties the tips and events at its end, so every step lists just its own.
  const auto check = [&](const Step& step, const char* after) {
    SCOPED_TRACE(after);
    EXPECT_EQ(model->CurrentFTUEState(), step.state);
    EXPECT_EQ(shownArrows(), step.arrows) << Dump();
    EXPECT_EQ(tips, step.tips);
    EXPECT_EQ(Ftue(), step.ftue);
    EXPECT_EQ(StateOf(prep->AutofillButtonStateSwitch), "Disabled") << "the walk fills the slot by hand";
    // The dump lists only what shows: the step's own arrows, by name, and none of the others.
    const std::string dump = Dump();
    for (const char* name : {"DragonTapArrow", "AddDragonButtonTapArrow", "StartMissionTapArrow"}) {
      const bool expected = std::find(step.arrows.begin(), step.arrows.end(), std::string(name)) != step.arrows.end();
      // Found in both directions: the step's own arrow must be in the dump and the others must
      // not.
      EXPECT_EQ(dump.find(std::string(name) + " Image sprite=UI_TapArrow") != std::string::npos, expected)
          << name << "\n" << dump;
    }
    tips.clear();
    analytics.clear();
  };
  check({Model::FTUEState::Intro, {arrows[0]}, {GameTipTypeID::Tip_DragonMissions_MissionPrep_Intro}, {"dialog:start"}},
        "the opening");
  // Taps wait while the tip shows; the hire toggle and the tap outside do nothing during the walk.
  tutorialShowing = true;
  // Dropped because of the tip, so the slot is still closed afterwards.
  prep->DragonSlots[0]->BT_OnAddDragonTapped();
  engine.Advance(0.1);
  EXPECT_FALSE(model->OpenDragonSlot());
  tipClosed();
  check({Model::FTUEState::TapSlot, {arrows[0]}, {}, {"dialog:success", "tap_altar:start"}}, "the intro tip");
  prep->DragonSlots[0]->BT_OnAddDragonTapped();
  engine.Advance(0.1);
  check({Model::FTUEState::SelectDragon, {arrows[1]}, {}, {"tap_altar:success", "choose_dragon:start"}}, "the slot tap");
  // Three ways off the path. None may have an effect, or the walk would wait at its arrow for a
  // dragon that was chosen in another way.
  prep->BT_ToggleDragonForHireSelect();
  prep->BT_OnTapOutsideDragonBoosterSelectClicked();
  prep->BT_OnAutofillClicked();
  engine.Advance(0.1);
  EXPECT_EQ(model->CurrentState(), Model::State::DragonSelect) << "no toggle, no tap outside, no autofill";
  EXPECT_EQ(model->OpenDragonSlot(), 0);
  EXPECT_FALSE(model->DragonSlots()[0].IsFilled());
  ASSERT_EQ(prep->DragonListScrollView->ElementDataCount(), 1);
  prep->OnDragonCardTapped(Dragon(5));
  engine.Advance(0.1);
  check({Model::FTUEState::SuccessMeter,
         {arrows[2]},
         {GameTipTypeID::Tip_DragonMissions_MissionPrep_SuccessMeter},
         {"choose_dragon:success", "success_meter:start"}},
        "the dragon card");
  EXPECT_FALSE(prep->DragonSlots[0]->SelectedDragonIcon->gameObject().activeSelf()) << "hidden beneath the tip";
  tipClosed();
  check({Model::FTUEState::AddDragon, {arrows[3]}, {}, {"success_meter:success", "add_dragon:start"}},
        "the meter's tip");
  EXPECT_TRUE(prep->DragonSlots[0]->SelectedDragonIcon->gameObject().activeSelf()) << "shown again";
  prep->BT_OnAddDragonClicked();
  engine.Advance(0.1);
  check({Model::FTUEState::StartMission,
         {arrows[4]},
         {},
         {"add_dragon:success", "fill_slots:start", "fill_slots:success"}},
        "the add button: the one slot filled passes the fill step");
  // The slot is filled and 10 points are above the first tier of 5, so the arrow points at a
  // button that works.
  EXPECT_EQ(StateOf(prep->MissionInfoCard->StartButtonStateSwitch), "Active");
  prep->MissionInfoCard->BT_OnSelectMission();
  engine.Advance(0.1);
  EXPECT_EQ(closed, 1);
  EXPECT_EQ(manager->GetActiveFTUEStep(), FTUE::SkipMissionTimer);
  // Starting the mission closes the prep's last step and begins the manager's next one, in this
  // order.
  EXPECT_EQ(Ftue(), (std::vector<std::string>{"start_first_mission:success", "skip_mission_timer:start"}));
}

// The walk holds the missions map's overlay back (its back button and cards with it) only while the
// prep is open: the overlay is the player's again once the prep goes, by the back button at the
// intro or by the start at the walk's end.
TEST_F(DragonMissionPrepDialogTest, TheWalkHoldsTheMapsOverlayBackOnlyWhileThePrepIsOpen) {
  Own(5, "Fire_10");
  // Built outside the prep's canvas, as a separate object whose group shows whether the overlay
  // takes input.
  platform::GameObject* overlay = engine.CreateGameObject("DragonMissionsWorldMapHUD");
  platform::CanvasGroup* group = overlay->AddComponent<platform::CanvasGroup>();
  overlay->AddComponent<DragonMissionsWorldMapHUD>()->CanvasGroup = group;
  const auto tipClosed = [&] {
    tutorialShowing = false;
    events.RaiseEvent(SystemEventType::TomeTipFinishedShowing,
                      std::make_shared<TomeTip>("Tip", TomeTipSettings{}, "", "", HelpArrowTypeID::NONE, "", ""));
    events.Update();
    events.Update();
    engine.Advance(0.1);
  };
  // Back comes first because it starts nothing, so the same dragon is still free for the second
  // pass, which expects exactly one running mission.
  for (const char* way : {"back", "start"}) {
    SCOPED_TRACE(way);
    // Set for each pass, since a started mission moves the step on.
    manager->SaveData()->FTUEState.FTUEState = FTUE::MissionPrep;
    Prep* prep = OpenDialog("M_F");
    ASSERT_NE(prep, nullptr);
    EXPECT_FALSE(group->interactable()) << "held back at the intro";
    if (std::string(way) == "back") {
      prep->BT_Back();
    } else {
      tipClosed();
      prep->DragonSlots[0]->BT_OnAddDragonTapped();
      engine.Advance(0.1);
      prep->OnDragonCardTapped(Dragon(5));
      engine.Advance(0.1);
      tipClosed();
      prep->BT_OnAddDragonClicked();
      engine.Advance(0.1);
      EXPECT_FALSE(group->interactable()) << "held back at the start arrow";
      prep->MissionInfoCard->BT_OnSelectMission();
      ASSERT_EQ(manager->SaveData()->ActiveMissions.size(), 1u);
    }
    engine.Advance(0.1);
    // Checked after both ways out: neither may leave the map's overlay without input.
    EXPECT_TRUE(group->interactable());
  }
  EXPECT_EQ(closed, 2);
}

// Outside the first-time step the prep sends no first-time event and shows no arrow; with the step
// active but no dragon for the first slot, the dragon step points at nothing; with two slots the fill
// step waits for the second.
TEST_F(DragonMissionPrepDialogTest, TheWalkRunsOnlyInThePrepStepPointsAtNoMissingDragonAndWaitsForEverySlot) {
  const std::string root = "Screen/ModalDragonMissionPrep/";
  // Gives the path of the first arrow that shows, or an empty text when none does.
  const auto anyArrow = [&] {
    for (const char* arrow : {"DragonSlots/TopRow/DragonSlot0/TapArrow", "DragonTapArrow", "SuccessMeter/TapArrow",
                              "AddDragonButtonTapArrow", "StartMissionTapArrow"}) {
      platform::GameObject* object = platform::UIDump::FindObject(engine, root + arrow);
      if (object && object->activeInHierarchy()) return std::string(arrow);
    }
    return std::string();
  };
  Own(5, "Fire_10");
  struct Case {
    const char* name;
    FTUE managerStep;
    bool tutorialOn;
    // In a later step of the missions' flow the opening leaves the autofill button disabled until
    // the next refresh.
    const char* autofill;
  };
  // Each case breaks one condition of the walk: the step is over, the step is a later one, or the
  // step is right but tutorials are off.
  for (const Case& c : std::vector<Case>{{"complete", FTUE::FTUEComplete, true, "Active"},
                                         {"a later step", FTUE::SkipMissionTimer, true, "Disabled"},
                                         {"tutorials off", FTUE::MissionPrep, false, "Active"}}) {
    SCOPED_TRACE(c.name);
    manager->SaveData()->FTUEState.FTUEState = c.managerStep;
    tutorialOn = c.tutorialOn;
    analytics.clear();
    Prep* prep = OpenDialog("M_F");
    ASSERT_NE(prep, nullptr);
    // The model's own walk counts as finished from the start, so it sends nothing and holds
    // nothing back.
    EXPECT_EQ(prep->PrepModel()->CurrentFTUEState(), Model::FTUEState::FTUEComplete);
    EXPECT_TRUE(Ftue().empty()) << ::testing::PrintToString(Ftue());
    EXPECT_TRUE(tips.empty());
    EXPECT_EQ(anyArrow(), "");
    EXPECT_EQ(StateOf(prep->AutofillButtonStateSwitch), c.autofill);
    prep->Refresh(false);
    EXPECT_EQ(StateOf(prep->AutofillButtonStateSwitch), "Active") << "set again by a refresh";
    prep->BT_Back();
    engine.Advance(0.1);
  }
  // The parts below need the walk, and the last case has switched it off.
  tutorialOn = true;

  // No fire dragon: the slot tap reaches the dragon step, which shows no arrow.
  manager->SaveData()->FTUEState.FTUEState = FTUE::MissionPrep;
  // Takes away the only fire dragon, so the list of the fire slot is empty.
  ResetDragons();
  Prep* prep = OpenDialog("M_F");
  ASSERT_NE(prep, nullptr);
  prep->PrepModel()->AdvanceFTUEState();  // the intro tip's end
  engine.Advance(0.1);
  prep->DragonSlots[0]->BT_OnAddDragonTapped();
  engine.Advance(0.1);
  EXPECT_EQ(prep->PrepModel()->CurrentFTUEState(), Model::FTUEState::SelectDragon);
  EXPECT_EQ(anyArrow(), "");
  prep->BT_Back();
  engine.Advance(0.1);

  // Two fire slots: after the first dragon the fill step waits for the second slot.
  Own(5, "Fire_10");
  Own(6, "Fire_3");
  // Forgets the events of the part before, which went through the first steps as well.
  analytics.clear();
  prep = OpenDialog("M_FF");
  ASSERT_NE(prep, nullptr);
  Model* model = prep->PrepModel();
  model->AdvanceFTUEState();
  prep->DragonSlots[0]->BT_OnAddDragonTapped();
  prep->OnDragonCardTapped(Dragon(5));
  // Ends the meter's tip directly in the model, without the event. The add button's step comes
  // only after it.
  model->OnTutorialTipClosed();
  prep->BT_OnAddDragonClicked();
  engine.Advance(0.1);
  EXPECT_EQ(model->CurrentFTUEState(), Model::FTUEState::FillSlots);
  EXPECT_EQ(model->OpenDragonSlot(), 1) << "the next empty slot opened";
  EXPECT_EQ(anyArrow(), "");
  // Fills the second slot. 10 and 3 points pass M_FF's first tier of 10, so the walk can go on to
  // the start.
  prep->OnDragonCardTapped(Dragon(6));
  prep->BT_OnAddDragonClicked();
  engine.Advance(0.1);
  EXPECT_EQ(model->CurrentFTUEState(), Model::FTUEState::StartMission);
  EXPECT_EQ(anyArrow(), "StartMissionTapArrow");
  const std::vector<std::string> sent = Ftue();
  ASSERT_GE(sent.size(), 2u);
  // Looks at the end of the list, because the steps before it are covered by the walk with one
  // slot.
  EXPECT_EQ(std::vector<std::string>(sent.end() - 2, sent.end()),
            (std::vector<std::string>{"fill_slots:start", "fill_slots:success"}))
      << "and no start for the start step";
  // The step spans two adds but is announced once, when it begins.
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "fill_slots:start"), 1);
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
