// The dragon missions' hub, mission cards and running-mission cards from their templates over the
// test's manager, on a canvas, frame-stepped: which missions get cards and in what order, what a
// choice opens, the cards' states and timers, the free skip of the first-time flow and a paid skip.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "economy/LootTable.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissionsInfo.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/ModalDragonMissions_ActiveMissionCard.h"
#include "features/dragon_missions/ui/ModalDragonMissions_MissionCard.h"
#include "game/dialogs/Component_UGUI_ModalDialog1ButtonPlain.h"
#include "game/widgets/DragonAttributeView.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"
#include "ui/scroll/QVScrollView.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale::dragon_missions_test {
namespace {

using Hub = Component_UGUI_ModalDragonMissions;
using Card = ModalDragonMissions_MissionCard;
using ActiveCard = ModalDragonMissions_ActiveMissionCard;

// What the screens asked of the game.
struct UIRecord {
  // The one input among these fields: a test sets it and the hook reads it back. The others are
  // filled by the hooks as screens call them.
  bool tutorialShowing = false;
  std::vector<std::string> opened;  // "prep:<mission>", "hub:<world>", "refill"
  // The callback handed over with the refill offer, kept so that a test can play the purchase
  // later. It is empty until an offer is made.
  std::function<void(std::int32_t)> refillPurchase;
  std::vector<std::int32_t> refillSpends;
  std::vector<SoundClipId> sounds;
  std::vector<SoundBundleId> soundBundles;
  std::vector<std::string> uiEvents;
  std::vector<GameTipTypeID> tips;
};

// Sets up sheets with known missions, a manager made from them, hooks that write into ui, and a
// canvas on which the templates are instantiated. Tests change the save data, the wallet or the
// clock, step the engine and then read the cards' labels and state switches. The clock now and the
// engine's time are separate: moving now changes how long a mission has left, and an engine step
// lets the cards notice. A test that changes sheets or services makes a new manager afterwards.
class DragonMissionsHubTest : public DragonMissionsFixture {
 protected:
  DragonMissionsHubTest() {
    // Four missions of World_01, one of them without a level it can find; two levels each (0 and
    // 5 points), so no mission is mastered before it scores 5.
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
                {{"L_0", "0", "3600", "1", "2", "Fire", "Easy", "0.25", "3"},
                 {"L_5", "5", "7200", "1", "2", "Fire,Plant", "Hard", "0.25", "3"},
                 {"L_Any", "0", "600", "1", "2", "Any,Any", "Easy", "0.25", "3"}});
    // The mission costs 5 energy and has two levels. M_B is alike, so these two differ in their
    // place in the sheet and not in how they play.
    Row a = MissionRow("M_A", "5", "L_0,L_5", "10,20");
    a[5] = "Stone";
    Row b = MissionRow("M_B", "5", "L_0,L_5", "10,20");
    b[5] = "Stone";
    // Its first level asks for Any in both slots, which the card test uses to check that such
    // slots show no badge.
    Row c = MissionRow("M_C", "5", "L_Any,L_5", "10,20");
    c[5] = "Stone";
    // M_Empty names a level that the mastery sheet does not hold, so it ends up with none and the
    // hub must leave it out. It sits second, which would show up as a gap if it were merely
    // blanked.
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders,
                {a, MissionRow("M_Empty", "5", "L_Missing", "10"), b, c});
    // The world lists the missions in the same order as the sheet, M_Empty included.
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "M_A, M_Empty, M_B, M_C", "0", "DM_World_01", "DM/World_01", "Env_01"}});
    // Looks in tables at each call, so a table added later in a test is found; an unknown name
    // gives null.
    services.lootTable = [this](const std::string& name) -> std::shared_ptr<LootTable> {
      const auto found = tables.find(name);
      return found == tables.end() ? nullptr : found->second;
    };
    // Made after the sheets and the loot table hook are in place. Tests that replace either sheets
    // or services call Unlocked() again.
    manager = Unlocked();
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;

    DragonMissionsEntryServices entry;
    // Goes through the fixture at each call, so a manager that a test puts in place later is the
    // one returned.
    entry.manager = [this] { return manager.get(); };
    entry.localise = [](std::string_view term) { return std::string(term); };
    entry.showTip = [this](GameTipTypeID tip) { ui.tips.push_back(tip); };
    *ownEntryServices = std::move(entry);
    DragonMissionsUIServices hooks;
    hooks.anyTutorialShowing = [this] { return ui.tutorialShowing; };
    // The offer is recorded and its callback kept, not run, so the purchase happens only when a
    // test asks for it.
    hooks.showEnergyRefill = [this](std::function<void(std::int32_t)> onPurchase) {
      ui.opened.push_back("refill");
      ui.refillPurchase = std::move(onPurchase);
    };
    hooks.sendRefillSpend = [this](std::int32_t gems) { ui.refillSpends.push_back(gems); };
    // Records the request and drops the close callback: no prep dialog appears, and nothing
    // reopens the hub afterwards.
    hooks.openPrep = [this](const std::string& missionId, std::function<void()>) {
      ui.opened.push_back("prep:" + missionId);
    };
    hooks.openHub = [this](const std::string& worldId, std::function<void()>) {
      ui.opened.push_back("hub:" + worldId);
    };
    hooks.playSound = [this](SoundClipId id) { ui.sounds.push_back(id); };
    hooks.playSoundBundle = [this](SoundBundleId id) { ui.soundBundles.push_back(id); };
    hooks.sendUIEvent = [this](const std::string& button) { ui.uiEvents.push_back(button); };
    // Everything the screens may call has to be set by now, as the hooks are moved away here. They
    // reach ui through the fixture, so a test may replace the whole record and the hooks write
    // into the new one.
    screenServices = DragonMissionsUIServices::Make(std::move(hooks));

    // Registered with the finished services, so a hub or info dialog made from its template
    // reports to this test's record.
    Hub::RegisterTemplate(engine, screenServices);
    Component_UGUI_ModalDragonMissionsInfo::RegisterTemplate(engine, screenServices);
    canvas = engine.CreateGameObject("Screen");
    canvas->AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    canvas->AddComponent<platform::Canvas>();
  }

  // Makes a new hub at each call and gives it one step of 0.1 s to build its cards. Null if the
  // template gives no Hub. Each hub shown adds one to hubClosed when it closes, so a test that
  // opens several should hide one before the next.
  Hub* OpenHub(const std::string& worldId = "World_01") {
    platform::GameObject* object = engine.InstantiateTemplate(Hub::k_templateName, &canvas->transform());
    Hub* hub = object ? object->GetComponent<Hub>() : nullptr;
    if (hub) hub->Show(worldId, [this] { ++hubClosed; });
    engine.Advance(0.1);
    return hub;
  }
  // Null when the template is unknown or its object has no T; the callers here use the result
  // without checking it.
  template <class T>
  T* Make(const char* name) {
    platform::GameObject* object = engine.InstantiateTemplate(name, &canvas->transform());
    return object ? object->GetComponent<T>() : nullptr;
  }
  // Keeps the order in which the hub holds its cards, which is what the order test compares.
  std::vector<std::string> CardIds(const Hub& hub) const {
    std::vector<std::string> ids;
    for (const auto& card : hub.MissionCards()) ids.push_back(card->MissionId);
    return ids;
  }
  // A card showing the mission, as the hub binds one.
  Card* CardOf(const std::string& missionId) {
    // Apart from the mission the card gets only nulls, so it serves for reading its look and state
    // and not for choosing the mission.
    Card* card = Make<Card>(Card::k_templateName);
    auto data = std::make_shared<ModalDragonMissions_MissionCardData>();
    data->Init(missionId, nullptr, nullptr, nullptr, nullptr, nullptr);
    card->SetData(data);
    return card;
  }
  // A score of 5 reaches the threshold of L_5, the last level. With celebrated false the animation
  // is still due, so the next hub shown will play it.
  void Master(const std::string& missionId, bool celebrated) {
    SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression(missionId);
    progression.MasteryScore = 5;
    progression.HasPlayedMasteryAchievedAnimation = celebrated;
  }
  // Puts a running mission straight into the save data, without energy or boosters being spent.
  // Its start is worked back from the hour that L_0 takes: with 600 seconds left it began 3000
  // seconds ago. The reference points into ActiveMissions, so it may go stale as soon as another
  // Run adds an entry.
  SaveData_DragonMissionInstance& Run(const std::string& missionId, std::int64_t secondsLeft) {
    SaveData_DragonMissionInstance running;
    running.MissionId = missionId;
    running.MasteryLevelConfig = "L_0";  // an hour
    running.InstanceId = "bx_" + missionId;
    running.StartTimeSeconds = now - 3600 + secondsLeft;
    manager->SaveData()->ActiveMissions.push_back(running);
    return manager->SaveData()->ActiveMissions.back();
  }
  // The entries all get the same two numbers, so they differ by name alone; a second call with the
  // same name replaces the table.
  void Table(const std::string& name, const std::vector<std::string>& entries) {
    auto table = std::make_shared<LootTable>();
    table->m_name = name;
    LootTable::Pairs pairs;
    for (const std::string& entry : entries) pairs.push_back(std::make_shared<LootItemChancePair>(entry, 1.0f, 1));
    table->m_lootTable = std::move(pairs);
    tables[name] = std::move(table);
  }
  // An empty handle gives a text that matches no state, so a missing switch fails the comparison
  // readably instead of crashing the test.
  static std::string StateOf(const platform::Handle<StateSwitch>& states) {
    return states.Get() ? states.Get()->State() : std::string("<none>");
  }
  static std::string TextOf(const platform::Handle<platform::TextLabel>& label) {
    return label.Get() ? label.Get()->text() : std::string("<none>");
  }
  std::string Dump() { return platform::UIDump::Text(engine); }

  platform::Engine engine;
  DragonMissionsUI screenServices;
  platform::GameObject* canvas = nullptr;
  std::unique_ptr<DragonMissionsManager> manager;
  // What the loot table hook searches; empty unless a test fills it through Table().
  std::map<std::string, std::shared_ptr<LootTable>> tables;
  UIRecord ui;
  // A running total over all the hubs of a test, so a loop must compare it with the value before
  // the case or with the number of cases.
  int hubClosed = 0;
  // Declared last and so destroyed first, before the manager that its lambda reads.
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

TEST_F(DragonMissionsHubTest, TheHubListsMissionsWithLevelsAndMovesCelebratedMasteredOnesLast) {
  struct Case {
    const char* name;
    std::vector<std::string> mastered, celebrated;
    std::vector<std::string> order;
  };
  const std::vector<Case> cases = {
      {"nothing mastered: sheet order, the mission without levels left out", {}, {}, {"M_A", "M_B", "M_C"}},
      {"a celebrated mastered mission goes last", {"M_A"}, {"M_A"}, {"M_B", "M_C", "M_A"}},
      {"several: below the others, in reverse sheet order", {"M_A", "M_B"}, {"M_A", "M_B"}, {"M_C", "M_B", "M_A"}},
      {"mastered but not celebrated yet: in place", {"M_B"}, {}, {"M_A", "M_B", "M_C"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Opening a hub can itself mark a mission as celebrated, and earlier cases leave masteries
    // behind, so each case starts from no progress.
    manager->SaveData()->MissionProgression.Clear();
    // A mission in mastered but not in celebrated gets the score with its animation still to play.
    for (const std::string& id : c.mastered)
      Master(id, std::find(c.celebrated.begin(), c.celebrated.end(), id) != c.celebrated.end());
    Hub* hub = OpenHub();
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(CardIds(*hub), c.order);
    // The dump covers the whole engine and not one hub, so the absence of M_Empty's name holds for
    // the entire screen.
    const std::string dump = Dump();
    EXPECT_NE(dump.find("WorldLabel TextLabel \"DM/World_01\""), std::string::npos) << dump;
    EXPECT_NE(dump.find("MissionName TextLabel \"DM/M_A_Name\""), std::string::npos) << dump;
    EXPECT_EQ(dump.find("DM/M_Empty_Name"), std::string::npos) << dump;
    // Hiding the hub and stepping once runs its close callback and keeps its cards out of the next
    // case's dump.
    hub->Hide();
    engine.Advance(0.1);
  }
  // One close for each of the four cases, so no hub failed to report or reported twice.
  EXPECT_EQ(hubClosed, static_cast<int>(cases.size()));
}

TEST_F(DragonMissionsHubTest, TheFirstUncelebratedMasteryPlaysOnceWithTheHubLockedMeanwhile) {
  // Both missions are due a celebration. M_B comes first in the hub's order, so it is the one to
  // play and M_C has to wait for another showing.
  Master("M_B", false);
  Master("M_C", false);
  Hub* hub = OpenHub();
  engine.Advance(0.1);
  EXPECT_FALSE(hub->CanvasGroup->interactable()) << "locked while the card celebrates";
  EXPECT_EQ(std::count(ui.sounds.begin(), ui.sounds.end(), SoundClipId::SFX_MasterDragonMission), 1);
  // The mark is already set while the animation plays, so a hub closed halfway would not play it
  // again.
  EXPECT_TRUE(manager->GetOrCreateMissionProgression("M_B").HasPlayedMasteryAchievedAnimation);
  EXPECT_FALSE(manager->GetOrCreateMissionProgression("M_C").HasPlayedMasteryAchievedAnimation)
      << "one celebration a showing";
  EXPECT_FALSE(saves.empty()) << "the mark is saved";
  // Twelve steps of 0.1 s make 1.2 s, enough to outlast the one-second clip and see the hub
  // unlocked.
  for (int i = 0; i < 12; ++i) engine.Advance(0.1);
  EXPECT_TRUE(hub->CanvasGroup->interactable()) << "the card's one-second clip is over";
  // The badges: none earned of the two levels' worth of the world's three missions.
  EXPECT_EQ(TextOf(hub->BadgeFraction), std::to_string(manager->GetEarnedMasteryBadgesForWorld("World_01")) + "/" +
                                            std::to_string(manager->GetMaximumBadgesForWorld("World_01")));
}

TEST_F(DragonMissionsHubTest, ChoosingAMissionOpensTheRefillTheFullQueueNoticeOrThePrepDialog) {
  struct Case {
    const char* name;
    std::int64_t energy;
    int running;
    bool tutorial;
    std::vector<std::string> opened;
    bool queueNotice;
    bool hubGone;
  };
  // M_A costs 5 energy, so 4 is one short and 20 is plenty. The three-running case has energy
  // enough, so only the full queue can stop it, and the tutorial case would otherwise open the
  // prep.
  const std::vector<Case> cases = {
      {"too little energy: the refill offer", 4, 0, false, {"refill"}, false, false},
      {"three running: the full-queue notice", 20, 3, false, {}, true, false},
      {"otherwise the hub hides and the prep dialog opens", 20, 0, false, {"prep:M_A"}, false, true},
      {"a tutorial tip showing: nothing", 20, 0, true, {}, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Clears the previous case's requests and, above all, its refill callback, so the purchase
    // further down is played only where a refill was offered. The tutorial flag has to be set
    // after this, since the new record starts with it false.
    ui = UIRecord{};
    ui.tutorialShowing = c.tutorial;
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, c.energy);
    manager->SaveData()->ActiveMissions.clear();
    // One run each of M_A, M_B and M_C, with ten minutes left, so none becomes ready during the
    // case.
    for (int i = 0; i < c.running; ++i) Run(i == 0 ? "M_A" : i == 1 ? "M_B" : "M_C", 600);
    const int closedBefore = hubClosed;
    Hub* hub = OpenHub();
    hub->OnMissionSelected("M_A");
    engine.Advance(0.1);
    EXPECT_EQ(ui.opened, c.opened);
    EXPECT_EQ(hubClosed - closedBefore, c.hubGone ? 1 : 0);
    // The hub has hidden itself and reported its close, so its fields are not read any more.
    if (c.hubGone) continue;
    EXPECT_EQ(hub->MaxActiveMissionsPopupContainer->activeSelf(), c.queueNotice);
    if (c.queueNotice) {
      EXPECT_EQ(TextOf(hub->MaxActiveMissionsPopupText), "Dialogs/DragonMissions_Mission_FullQueue");
      EXPECT_TRUE(hub->ActiveMissionsContainers[0]->activeSelf());
      // M_C is the third mission started, so finding its name shows that the last place in the
      // queue is filled too.
      const std::string dump = Dump();
      EXPECT_NE(dump.find("MissionNameActive TextLabel \"DM/M_C_Name\""), std::string::npos) << dump;
      // Shown for its time (3 s and 0.85 s), then faded out in 0.35 s.
      for (int i = 0; i < 48; ++i) engine.Advance(0.1);
      // The loop's 48 steps make 4.8 s, which is past the 4.2 s that the notice takes in all.
      EXPECT_FALSE(hub->MaxActiveMissionsPopupContainer->activeSelf());
    }
    if (ui.refillPurchase) {
      // Plays the player's purchase by running the callback the hub supplied; the 30 gems must
      // come out again as a single refill spend.
      ui.refillPurchase(30);
      EXPECT_EQ(ui.refillSpends, (std::vector<std::int32_t>{30})) << "the gems paid for the refill";
    }
    hub->Hide();
    engine.Advance(0.1);
  }
}

TEST_F(DragonMissionsHubTest, TheCardShowsItsRequirementsDurationAndStateAsTheMissionRuns) {
  // M_A has no progress yet, so the card shows its first level, L_0: an hour long, Easy, one slot
  // asking for Fire.
  Card* card = CardOf("M_A");
  EXPECT_EQ(StateOf(card->StatusStateSwitch), "Available");
  EXPECT_EQ(StateOf(card->RewardStateSwitch), "GrandPrize");
  EXPECT_EQ(TextOf(card->RewardLabel), "Dialogs/DragonMissions_Mission_GrandPrize") << "the term has no token here";
  EXPECT_EQ(StateOf(card->BorderStateSwitch), "Easy");
  EXPECT_EQ(StateOf(card->RequiredAttributesStateSwitch), "HasRequiredAttributes") << "one slot of two asks for Fire";
  EXPECT_EQ(StateOf(card->DurationStateSwitch), "NotSupercharged");
  EXPECT_EQ(TextOf(card->DurationLabel), Timer::GetDisplayString(3600.0, LeadingZeros::No));
  EXPECT_EQ(TextOf(card->EnergyCostLabelActive), "5");
  // Supercharging replaces the Easy border. The 0.25 in L_0's row appears as "-25%".
  card->SetSuperchargedState(true);
  EXPECT_EQ(StateOf(card->BorderStateSwitch), "Supercharged");
  EXPECT_EQ(TextOf(card->PercentageDeductionSC), "-25%");
  // Put back to normal so that the checks on the running mission start from the ordinary look.
  card->SetSuperchargedState(false);

  // Slots that ask for anything show no badge (the third view has no slot at all).
  Card* any = CardOf("M_C");
  for (const auto& view : any->RequiredAttributeViews) EXPECT_FALSE(view->gameObject().activeSelf());
  EXPECT_TRUE(card->RequiredAttributeViews[0]->gameObject().activeSelf());
  EXPECT_FALSE(card->RequiredAttributeViews[1]->gameObject().activeSelf()) << "the level's second slot asks for Any";

  // Running with 30 minutes left, then 10, then none: the long form, the short form, ready.
  SaveData_DragonMissionInstance& running = Run("M_A", 1800);
  // The card was made before the mission started and is not bound again; a single step is enough
  // for it to find the running mission.
  engine.Advance(0.1);
  EXPECT_EQ(StateOf(card->StatusStateSwitch), "InProgress");
  EXPECT_EQ(TextOf(card->InProgressDurationLabel),
            Timer::GetDisplayString(1800.0, LeadingZeros::No, 2, ZeroValues::Keep));
  // The price is asked for at the same moment of the clock as the label was drawn, as the clock
  // stands still until the next line moves it.
  EXPECT_EQ(TextOf(card->InProgressSkipCostLabel), std::to_string(manager->GetGemCostForMissionTimerSkip(&running)));
  // Of the 1800 seconds 600 remain. The engine's own steps of 0.1 s do not move this clock, so the
  // remaining time is exact.
  now += 1200;
  engine.Advance(0.1);
  EXPECT_EQ(TextOf(card->InProgressDurationLabel), Timer::GetDisplayString(600.0, LeadingZeros::No));
  // Brings the remaining time to exactly 0, which already counts as ready.
  now += 600;
  engine.Advance(0.1);
  EXPECT_EQ(StateOf(card->StatusStateSwitch), "Ready");

  struct StartCase {
    const char* state;
    std::int32_t gems;
    platform::Handle<platform::TextLabel> energyLabel;
  };
  // Each state writes the energy cost into a label of its own, so every case names the label to
  // read. Only the two premium states carry a gem price.
  const std::vector<StartCase> starts = {{"Disabled", 0, card->EnergyCostLabelDisabled},
                                         {"Premium", 7, card->EnergyCostLabelActivePremium},
                                         {"DisabledPremium", 7, card->EnergyCostLabelDisabledPremium}};
  for (const StartCase& start : starts) {
    SCOPED_TRACE(start.state);
    card->SetStartButtonState(start.state, start.gems);
    EXPECT_EQ(StateOf(card->StartButtonStateSwitch), start.state);
    EXPECT_EQ(TextOf(start.energyLabel), "5");
  }
  // Both premium states were set with 7 gems, so both labels must show it after the loop.
  EXPECT_EQ(TextOf(card->StartButtonGemCostLabelActive), "7");
  EXPECT_EQ(TextOf(card->StartButtonGemCostLabelDisabled), "7");
}

TEST_F(DragonMissionsHubTest, AfterTheFinalRewardAOneEntryRepeatableTableKeepsTheGrandPrizeLook) {
  // The two missions are alike but for column 7, which names the loot table to use once the final
  // reward is gone. They replace the whole mission sheet, so the manager has to be made again
  // below.
  Row a = MissionRow("M_A", "5", "L_0,L_5", "10,20");
  a[5] = "Stone";
  a[7] = "Grind_One";
  Row b = MissionRow("M_B", "5", "L_0,L_5", "10,20");
  b[5] = "Stone";
  b[7] = "Grind_Two";
  sheets[DragonMissionsData::k_MissionsDataFileName] =
      SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders, {a, b});
  // Marked as an egg, which is what leads to the egg wording on the second card's label.
  auto egg = std::make_shared<MatchObjectDefinition>();
  egg->PrefabName = "Egg_Fire";
  egg->IsEgg = true;
  egg->m_locKey_Chain = "Chain/Fire";
  // The definitions are shared beyond this test, so the entry is taken out again at the end.
  MatchObjectDefinition::Definitions.Set("Egg_Fire", egg);
  // A table with one entry always gives the same thing, so the card can name it outright; the
  // table with two entries below cannot be shown that way.
  Table("Grind_One", {"Stone"});
  Table("Grind_Two", {"Egg_Fire", "Stone"});
  manager = Unlocked();
  // Set again because the constructor did this for the manager that has just been replaced.
  manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
  // Mastery alone is not enough: the repeatable tables count only once the final reward has been
  // granted. Both missions are also marked as celebrated, so no animation is due.
  for (const char* id : {"M_A", "M_B"}) {
    Master(id, true);
    manager->GetOrCreateMissionProgression(id).DidGrantFinalMasteryReward = true;
  }
  Card* one = CardOf("M_A");
  EXPECT_EQ(StateOf(one->RewardStateSwitch), "GrandPrize");
  EXPECT_EQ(TextOf(one->RewardLabel), MatchObjectDefinition::Definitions["Stone"]->Name()) << "its plain name";
  Card* two = CardOf("M_B");
  // Same progress as M_A, so the different look comes from the table's second entry alone.
  EXPECT_EQ(StateOf(two->RewardStateSwitch), "Grindable");
  EXPECT_EQ(TextOf(two->RewardLabel), "Dialogs/DragonMissions_Mission_ReplayReward_Egg");
  EXPECT_EQ(log.Count("reward prefab"), 0) << "both rewards are known templates";
  MatchObjectDefinition::Definitions.Remove("Egg_Fire");
}

// Covers the card by itself, without a hub, in the step of the first-time flow where skipping
// costs nothing.
TEST_F(DragonMissionsHubTest, TheActiveCardCountsDownTurnsReadyAndSkipsForFreeDuringTheSkipStep) {
  // The step must be set before Init, as the card's cost label reads free from the start.
  manager->SaveData()->FTUEState.FTUEState = FTUE::SkipMissionTimer;
  Run("M_A", 60);
  ActiveCard* card = Make<ActiveCard>(ActiveCard::k_templateName);
  // The card gets the running mission and two nulls, so the test watches the timer and never taps.
  card->Init(manager->GetActiveMission("M_A"), nullptr, nullptr);
  card->RenderTapArrow();
  EXPECT_EQ(card->CurrentState(), ActiveCard::State::Active);
  EXPECT_EQ(TextOf(card->SkipButtonCostLabel), "Script/FreeExclamation");
  EXPECT_TRUE(card->TapArrow->activeSelf()) << "the skip step points at the card";
  EXPECT_NE(Dump().find("SkipButtonCostLabel TextLabel \"Script/FreeExclamation\""), std::string::npos);
  // Half of the 60 seconds remain after this.
  now += 30;
  engine.Advance(0.1);
  EXPECT_EQ(TextOf(card->TimerLabel), Timer::GetDisplayString(30.0, LeadingZeros::No));
  // One second more than was left, so the card must also cope with a time that has already passed.
  now += 31;
  engine.Advance(0.1);
  EXPECT_EQ(card->CurrentState(), ActiveCard::State::Ready);
  EXPECT_EQ(StateOf(card->StateSwitchRef), "Ready");
  EXPECT_EQ(TextOf(card->MissionNameReady), "DM/M_A_Name");
  // Nobody tapped the card: the step ends because its timer ran out, so the flow cannot wait for a
  // skip that is no longer possible.
  EXPECT_FALSE(manager->IsFTUEStepActive(FTUE::SkipMissionTimer)) << "the running-out completes the skip step";
}

TEST_F(DragonMissionsHubTest, ASkipFromTheHubsActiveCardChargesOnceThroughTheManager) {
  Run("M_A", 600);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  // Read before the skip, while the mission still has ten minutes left, since the price belongs to
  // a running timer.
  const std::int32_t price = manager->GetGemCostForMissionTimerSkip(manager->GetActiveMission("M_A"));
  // With a price of 0 the check on the remaining gems would pass without any charge.
  ASSERT_GT(price, 0);
  Hub* hub = OpenHub();
  hub->SetActiveMissionCards();
  // The single running mission takes the first card, which leaves the second one empty.
  ActiveCard* card = hub->ActiveMissions[0].Get();
  ASSERT_EQ(card->CurrentState(), ActiveCard::State::Active);
  EXPECT_EQ(hub->ActiveMissions[1]->CurrentState(), ActiveCard::State::Empty);
  card->BT_OnTapPayToSkip();
  card->BT_OnTapPayToSkip();  // now ready: a second tap is not a second charge
  engine.Advance(0.1);
  // Exactly one price is gone from the 100 gems although the button was pressed twice; the single
  // "skip_mission" event below confirms it.
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100 - price);
  EXPECT_EQ(card->CurrentState(), ActiveCard::State::Ready);
  EXPECT_EQ(std::count(ui.uiEvents.begin(), ui.uiEvents.end(), "skip_mission"), 1);
  // The claim from the ready card hides the hub and asks the manager for the complete screen.
  card->BT_OnClaimMissionTapped();
  EXPECT_EQ(hubClosed, 1);
}

TEST_F(DragonMissionsHubTest, ACardsSkipWhileGemsCannotBeSpentShowsTheHubsOwnMessageAndChargesNothing) {
  // The answer must be in services before the new manager is made, and the mission is started
  // after that, as it goes into the new manager's save data.
  services.canMakePurchase = [] { return false; };
  manager = Unlocked();
  manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
  Run("M_A", 600);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  Hub* hub = OpenHub();
  hub->TrySkipMission("M_A");
  // This dialog belongs to the hub itself, so the test finds it through the hub and needs no popup
  // queue.
  Component_UGUI_ModalDialog1ButtonPlain* message = hub->ModalGeneric1Button.Get();
  ASSERT_NE(message, nullptr);
  EXPECT_TRUE(message->gameObject().activeSelf());
  EXPECT_EQ(TextOf(message->HeaderText), "Script/Dialog_CannotSpendGemsChild_Title");
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100);
  // Time still left on the mission shows that it was refused the skip, and not just given it
  // without a charge.
  EXPECT_GT(manager->GetSecondsRemaining(manager->GetActiveMission("M_A")), 0);
}

TEST_F(DragonMissionsHubTest, ClosingTheHubOrTheInfoDialogTurnsThePage) {
  Hub* hub = OpenHub();
  // Closes through the button's handler and not through Hide(), since the page sound counted at
  // the end comes with the button.
  hub->BT_OnCloseButtonClicked();
  engine.Advance(0.1);
  EXPECT_EQ(hubClosed, 1);
  auto* info = Make<Component_UGUI_ModalDragonMissionsInfo>(Component_UGUI_ModalDragonMissionsInfo::k_templateName);
  // The definition has to be given before Show(), which fills the title.
  info->InitFromDefinition(Component_UGUI_ModalDragonMissionsInfo::Definition());
  EXPECT_FALSE(info->Definition()->ObscureScreen);
  info->Show();
  EXPECT_EQ(TextOf(info->TitleLabel), "Tips/DragonMissions_Unlocked_Header");
  // The dialog is inactive as soon as the handler returns, without an engine step, unlike the hub
  // above, which is given one.
  info->BT_Okay();
  EXPECT_FALSE(info->gameObject().activeSelf());
  // One page flip for each of the two dialogs, and no other bundle in between.
  EXPECT_EQ(ui.soundBundles, (std::vector<SoundBundleId>{SoundBundleId::SFX_Bundle_PageFlipSound,
                                                         SoundBundleId::SFX_Bundle_PageFlipSound}));
}

TEST_F(DragonMissionsHubTest, ADialogMadeWithoutTheFeaturesServicesStillClosesAndLogsWhatItAsked) {
  // Not from the feature's template: the dialog has no services of its own, and the fixture's set,
  // handed to the templates only, hears nothing.
  platform::GameObject* object = engine.CreateGameObject("BareInfo", &canvas->transform());
  object->AddComponent<platform::RectTransform>();
  // Added by hand, so the component misses the services that RegisterTemplate would have passed
  // on.
  auto* info = object->AddComponent<Component_UGUI_ModalDragonMissionsInfo>();
  info->InitFromDefinition(Component_UGUI_ModalDragonMissionsInfo::Definition());
  info->Show();
  // Hides the fixture's log of the same name and captures only from here, so the list below holds
  // what BT_Okay logged and nothing from the setup.
  testing_support::LogCapture log;
  info->BT_Okay();
  // The missing services cost the dialog its sound and one error line, but they must not keep it
  // open.
  EXPECT_FALSE(info->gameObject().activeSelf());
  EXPECT_TRUE(ui.soundBundles.empty());
  EXPECT_EQ(log.Errors(),
            (std::vector<std::string>{"[DragonMissions] A screen made without its services asked to play a sound"}));
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
