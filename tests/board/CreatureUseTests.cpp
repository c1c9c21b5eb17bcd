// What creatures do to board objects, seen from the objects: damage and the health meter, the
// camp's dragon power and its listeners, build sites with their bar and speed-up button, and the
// work counter of monuments with the chain they climb.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/BuildMenu_ItemDefinition.h"
#include "board/Component_Constructible.h"
#include "board/CustomCallServices.h"
#include "board/MapData.h"
#include "board/PlacementServices.h"
#include "board/VarurezuMonument.h"
#include "board/WorkableOn.h"
#include "board/data/DiscoveryChain.h"
#include "economy/Currencies.h"

namespace ashvale::board_test {
namespace {

// The game around the objects, recording the meters it attaches (each as wide as kTemplateWidth in
// its template) and the dragon-power listeners in the order they hear.
class CreatureUseServices : public ObjectGameServices {
 public:
  static constexpr int kTemplateWidth = 340;
  std::vector<std::string> meters;
  // One list for the different listeners, so a test can check the order between them and not just
  // that they were told.
  std::vector<std::string> heard;
  bool campSaved = false;
  bool loadingLevel = false;
  std::optional<int> savedCampPower;

  // Sets the template width on the new meter before handing it over, because the health bar's
  // width is worked out from it. The caller owns the meter.
  std::unique_ptr<IProgressMeter> AttachProgressMeter(platform::GameObject& follow, std::string_view barTemplate,
                                                      float offset, LabelSearch labelSearch) override {
    meters.emplace_back(barTemplate);
    auto meter = BoardServices::AttachProgressMeter(follow, barTemplate, offset, labelSearch);
    meter->SetWidth(kTemplateWidth);
    return meter;
  }
  void OnDragonPowerChanged(int previous, int total) override {
    heard.push_back("power " + std::to_string(previous) + "->" + std::to_string(total));
  }
  void DailyFeaturesDragonPowerChanged(int total) override { heard.push_back("daily " + std::to_string(total)); }
  void GoalsDragonPowerChanged() override { heard.emplace_back("goals"); }
  // Notes the dragon-power event alone, then passes each event on, so the base class still records
  // what other tests look for.
  void RaiseSystemEvent(SystemEventType type, BoxedValue data) override {
    if (type == SystemEventType::DragonPowerIncreased) heard.emplace_back("event");
    ObjectGameServices::RaiseSystemEvent(type, data);
  }
  bool CampSaveFileExists() const override { return campSaved; }
  bool IsLoadingLevel() const override { return loadingLevel; }
  // No value means that no camp power was saved, which is different from a saved power of 0.
  std::optional<int> SavedCampDragonPower() const override { return savedCampPower; }
  // The house's tally of the mood points it was handed, and the hue nudges of build strokes.
  int moodPoints = 0;
  // Counts the calls as well as the points: a move that takes 5 off and adds 5 leaves the sum as
  // it was, and this number is what shows that it happened.
  int moodChanges = 0;
  int hueNudges = 0;
  // Adding and reducing both read the points from the object's definition at the time of the call,
  // so the sum returns to 0 only if MoodPoints stays the same in between.
  void AddMoodPoints(DrawnObject& object) override {
    moodPoints += object.Definition()->MoodPoints;
    ++moodChanges;
  }
  void ReduceMoodPoints(DrawnObject& object) override {
    moodPoints -= object.Definition()->MoodPoints;
    ++moodChanges;
  }
  void NudgeHue(DrawnObject& /*object*/, float /*step*/) override { ++hueNudges; }
  // The game state, and the room moves reported.
  bool inLevelState = true;
  std::vector<std::string> roomMoves;
  bool GameStateIsInLevel() const override { return inLevelState; }
  // Folds the report into one line, such as "move_item Cushion room1->room2", so that a single
  // comparison checks reason, item and both rooms.
  void SendMoodPointsChange(std::string_view reason, std::string_view itemId, std::string_view previousRoom,
                            std::string_view currentRoom) override {
    roomMoves.push_back(std::string(reason) + " " + std::string(itemId) + " " + std::string(previousRoom) + "->" +
                        std::string(currentRoom));
  }
};

// Answers whether the player is in the home camp; a test starts outside it and sets inCamp when it
// needs the camp.
class CampPlacement : public PlacementServices {
 public:
  bool inCamp = false;
  bool InHomeCamp() const override { return inCamp; }
};

// Keeps strength and seconds of each camera shake, so an empty list proves that a finish did not
// shake.
class ShakeRecorder : public CustomCallServices {
 public:
  std::vector<std::pair<float, float>> shakes;
  void ShakeCamera(float strength, float seconds) override { shakes.emplace_back(strength, seconds); }
};

// Sets up a full 6 x 4 board with recording services behind it, and offers helpers to place
// objects, build sites and monuments. Some of what the tests touch is static and outlives the
// fixture, which is why TearDown puts it back.
class CreatureUseTest : public DrawnObjectFixture {
 protected:
  void SetUp() override {
    DrawnObjectFixture::SetUp();
    use = std::make_shared<CreatureUseServices>();
    // game, services and use are three handles on one object: the base fixture works through the
    // first two, and the tests read the recordings through use.
    game = use;
    services = use;
    InstallServices(use);
    taps = std::make_shared<RecordingTapServices>();
    InstallTaps(taps);
    placement = std::make_shared<CampPlacement>();
    calls = std::make_shared<ShakeRecorder>();
    // The context gets its services before BuildFullBoard runs, so the board is built with them in
    // place.
    ChangeContext(*board, [this](BoardContext& context) {
      context.data = data;
      context.placement = placement;
      context.customCalls = calls;
    });
    // The largest starting HP is a static shared by all tests of the program. It is kept here and
    // restored in TearDown, since the meter test overwrites it and health bars are sized by it.
    savedMaxHP = MatchObjectDefinition::s_maxStartingHPFound;
    BuildFullBoard(6, 4);
  }

  void TearDown() override {
    MatchObjectDefinition::s_maxStartingHPFound = savedMaxHP;
    // Chains and currency amounts are static too. Without this, the monuments of one test would
    // still be in the chain of the next, and the 8 gems left by the speed-up test would stay.
    DiscoveryChain::DiscoveryChains.Remove(std::string(VarurezuMonument::K_CHAIN_NAME));
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 0);
    DrawnObjectFixture::TearDown();
  }

  // Puts a one-cell object at the centre of (x, y). It takes its cell before MainInitialization,
  // as an object loaded onto the board would be standing there already.
  DrawnObject* Placed(const std::shared_ptr<MatchObjectDefinition>& definition, int x, int y) {
    DrawnObject* object = Create(definition, At(x, y).Center());
    object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    object->MainInitialization();
    return object;
  }

  // A build site on (x, y) that becomes a tower after the seconds given, at 12 gems a speed-up.
  Component_Constructible* Site(int x, int y, float seconds) {
    auto tower = Define("Tower");
    // A test may build several sites, but the tower's template is registered once and kept by the
    // engine.
    if (!engine.HasTemplate("Tower"))
      engine.RegisterTemplate("Tower", [tower](platform::GameObject& go) {
        go.AddComponent<DrawnObject>()->SetDefinition(tower);
      });
    auto definition = Define("Site");
    // The site is put together by hand instead of from a template, so the component is at hand for
    // Init and for the test.
    auto* object = engine.CreateGameObject("Site");
    auto* site = object->AddComponent<Component_Constructible>();
    auto* drawn = object->AddComponent<DrawnObject>();
    drawn->SetDefinition(definition);
    drawn->SetRootPosition(At(x, y).Center());
    drawn->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    drawn->MainInitialization();
    BuildMenu_ItemDefinition row;
    row.ObjectDef = Define("Tower");
    row.SpeedUpCost = 12;
    // The cast drops fractions: 10.0 gives 10 seconds, and 0.5 would give a site with no build
    // time.
    row.BuildTime_Seconds = static_cast<std::int32_t>(seconds);
    // Init comes last, on an object that already stands on its cell and has a definition.
    site->Init(row);
    return site;
  }

  // The monument chain of three, at item levels 0, 1 and 13; each monument's template carries its
  // work counter.
  void DefineMonuments() {
    // Read with position - 1. The levels choose three kinds of work: none at level 0, 10 at level
    // 1 and 50000 at level 13, as the climbing test checks.
    const int levels[] = {0, 1, 13};
    for (int position = 1; position <= 3; ++position) {
      const std::string name = "Monument_" + std::to_string(position);
      auto definition = Define(name);
      definition->m_locKey_Chain = std::string(VarurezuMonument::K_CHAIN_NAME);
      definition->HasChain = true;
      definition->ChainPosition = position;
      definition->ItemLevel = levels[position - 1];
      // The definition goes into the chain with its chain name and position already filled in,
      // because these say where it belongs.
      DiscoveryChain::AddToChain(definition);
      engine.RegisterTemplate(name, [definition](platform::GameObject& go) {
        go.AddComponent<DrawnObject>()->SetDefinition(definition);
        go.AddComponent<WorkableOn>();
        go.AddComponent<VarurezuMonument>();
      });
    }
  }

  DrawnObject* PlacedMonument(int position, int x, int y) {
    DrawnObject* object = DrawnObject::Create(*board, "Monument_" + std::to_string(position), ItemSource::Untracked);
    EXPECT_NE(object, nullptr);
    object->SetRootPosition(At(x, y).Center());
    object->OccupyMetaCell(MetaCell(*board, x, y, 1, 1));
    object->MainInitialization();
    return object;
  }

  // The list holds handles, and a handle gives null once its object is gone, so the live ones are
  // counted instead of taking the list's size. An unknown prefab, or a kind that has no list,
  // counts as 0.
  int Count(const std::string& prefab) const {
    const auto* definition = MatchObjectDefinition::Definitions.Find(prefab);
    const auto* list = definition ? board->Registries().drawnObjectLists.Find(*definition) : nullptr;
    int count = 0;
    if (list)
      for (const auto& handle : *list) count += handle.Get() != nullptr ? 1 : 0;
    return count;
  }

  // The first live object of that template, or none.
  DrawnObject* First(const std::string& prefab) {
    // The lookup goes by definition, so it relies on Define giving back the existing definition
    // for a name already in use.
    const auto* list = board->Registries().drawnObjectLists.Find(Define(prefab));
    if (list)
      for (const auto& handle : *list)
        if (DrawnObject* object = handle.Get()) return object;
    return nullptr;
  }

  std::shared_ptr<CreatureUseServices> use;
  std::shared_ptr<RecordingTapServices> taps;
  std::shared_ptr<CampPlacement> placement;
  std::shared_ptr<ShakeRecorder> calls;
  std::int32_t savedMaxHP = 1;
};

// --- Damage and the health meter ---

TEST_F(CreatureUseTest, TheHealthBarIsAsWideAsTheObjectsStrengthAmongAllKinds) {
  struct Case {
    int templateWidth;
    int startingHP;
    int maxStartingHP;
    int width;
  };
  // The widths fit 100 + (template - 100) * HP / largest HP, in whole units. For 5 of 50 that is
  // 100 + 240 * 0.1 = 124; for 1 of 1000 the extra 0.24 is dropped. A template narrower than 100
  // and a largest HP of 0 both give the minimum of 100.
  for (const Case& c : {Case{340, 50, 50, 340}, Case{340, 5, 50, 124}, Case{340, 1, 1000, 100}, Case{80, 50, 50, 100},
                        Case{340, 50, 0, 100}}) {
    SCOPED_TRACE(std::to_string(c.startingHP) + " of " + std::to_string(c.maxStartingHP));
    EXPECT_EQ(DrawnObject::DynamicMeterWidth(c.templateWidth, c.startingHP, c.maxStartingHP), c.width);
  }
  // On the board: the first damage shows the HP bar, sized by the same rule.
  MatchObjectDefinition::s_maxStartingHPFound = 100;
  auto rock = Define("Rock");
  rock->StartingHP = 10;
  DrawnObject* object = Placed(rock, 1, 1);
  object->HP = 10.0f;
  // The result tells whether the damage killed the object; it is false here, with 8 of 10 hit
  // points left.
  EXPECT_FALSE(object->DoDamage(2.0f));
  ASSERT_NE(object->GetProgressBar(), nullptr);
  EXPECT_EQ(use->meters, std::vector<std::string>{std::string(DrawnObject::k_hpMeterTemplate)});
  // With 10 of the 100 set above, the bar gets a tenth of the 240 units between 100 and the
  // template's 340.
  EXPECT_EQ(object->GetProgressBar()->Width(), 100 + 24);
  EXPECT_FLOAT_EQ(object->GetProgressBar()->Value(), 0.8f);
}

TEST_F(CreatureUseTest, TheHealthLabelShowsWholeHitPointsAndOneWhileAnyAreLeft) {
  struct Whole {
    float hp;
    int shown;
  };
  // Hit points are rounded down, so 7.9 shows 7, but a remainder below one shows 1, so that a
  // living object does not read as 0. A trace as small as 0.0005 counts as nothing.
  for (const Whole& c : {Whole{0.5f, 1}, Whole{7.9f, 7}, Whole{0.0005f, 0}, Whole{1.0f, 1}, Whole{0.0f, 0}}) {
    SCOPED_TRACE(c.hp);
    EXPECT_EQ(DrawnObject::WholeHitPointsForLabel(c.hp), c.shown);
  }
  struct Case {
    float damage;
    const char* label;
  };
  auto rock = Define("Rock");
  rock->StartingHP = 10;
  // From 10 hit points, 9.5 damage leaves 0.5, shown as 1, and 2.1 leaves 7.9, shown as 7.
  for (const Case& c : {Case{9.5f, "Script/LifeLabel 1/10"}, Case{2.1f, "Script/LifeLabel 7/10"}}) {
    SCOPED_TRACE(c.label);
    DrawnObject* object = Placed(rock, 2, 2);
    object->HP = 10.0f;
    object->DoDamage(c.damage);
    ASSERT_NE(object->GetProgressBar(), nullptr);
    EXPECT_EQ(object->GetProgressBar()->Label(), c.label);
    // The rock has to leave, with a frame for it to go, before the next case puts another on the
    // same cell.
    object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
}

TEST_F(CreatureUseTest, TheHealthMeterGoesSixSecondsAfterTheLastDamageAndTinyOrLateDamageIsIgnored) {
  auto rock = Define("Rock");
  rock->StartingHP = 10;
  DrawnObject* object = Placed(rock, 1, 1);
  object->HP = 10.0f;
  // The ignored damage also takes nothing off: the 8.0 checked later is 10 - 1 - 1, without this
  // 0.0005.
  EXPECT_FALSE(object->DoDamage(0.0005f));
  EXPECT_EQ(object->GetProgressBar(), nullptr) << "damage below 0.001 is ignored";
  object->DoDamage(1.0f);
  Frames(50, 0.1);  // 5 s
  ASSERT_NE(object->GetProgressBar(), nullptr);
  object->DoDamage(1.0f);  // the time-out starts again
  // Now 10 s have passed since the first hit but 5 s since the second. The bar is still up, so the
  // six seconds run from the latest damage.
  Frames(50, 0.1);
  ASSERT_NE(object->GetProgressBar(), nullptr);
  // Eleven more frames bring it to 6.1 s after the second hit, just past the limit.
  Frames(11, 0.1);
  EXPECT_EQ(object->GetProgressBar(), nullptr);
  EXPECT_FLOAT_EQ(object->HP, 8.0f);

  // Exactly the remaining 8 hit points: reaching 0 is enough to kill.
  EXPECT_TRUE(object->DoDamage(8.0f));
  EXPECT_TRUE(object->Killed);
  EXPECT_FALSE(object->DoDamage(5.0f)) << "a killed object takes no more damage";
  // The late hit of 5 would have given -5; hit points stay at 0 after the kill.
  EXPECT_FLOAT_EQ(object->HP, 0.0f);
}

// --- Dragon power ---

TEST_F(CreatureUseTest, DragonPowerListenersHearInOrderAndTheDailyFeaturesOnlyInTheLoadedCamp) {
  struct Case {
    const char* what;
    bool inCamp;
    bool loaded;
    std::vector<std::string> heard;
  };
  // The daily features are told when both conditions hold, in the camp and loaded; the two other
  // cases each fail one of them. The other listeners hear in all three.
  for (const Case& c : {Case{"camp", true, true, {"power 0->5", "daily 5", "event"}},
                        Case{"camp still loading", true, false, {"power 0->5", "event"}},
                        Case{"a level", false, true, {"power 0->5", "event"}}}) {
    SCOPED_TRACE(c.what);
    // Starting again from 0 makes each case report 0->5; without the reset the second would report
    // 5->10.
    board->Registries().TotalDragonPower = 0;
    use->heard.clear();
    placement->inCamp = c.inCamp;
    use->loadComplete = c.loaded;
    DrawnObject::AddDragonPower(board->Context(), 5);
    EXPECT_EQ(use->heard, c.heard);
  }
  // A decrease is heard too; the developer's set tells the goals as well.
  placement->inCamp = true;
  use->loadComplete = true;
  use->heard.clear();
  // The last case left the total at 5, so this gives 5->3, and the set that follows gives 3->40.
  DrawnObject::AddDragonPower(board->Context(), -2);
  DrawnObject::CheatDragonPowerTo(board->Context(), 40);
  // The event is raised for the decrease as well, whatever its name says. In the developer's set
  // the goals come after the power change and before the daily features.
  EXPECT_EQ(use->heard, (std::vector<std::string>{"power 5->3", "daily 3", "event", "power 3->40", "goals",
                                                  "daily 40", "event"}));
}

TEST_F(CreatureUseTest, TheCampsDragonPowerIsTheLoadedTallyInTheCampElseTheSavedOne) {
  struct Case {
    const char* what;
    bool home;
    bool loading;
    int total;
    std::optional<int> saved;
    int power;
  };
  // The live tally of 30 counts when the area is home, nothing is loading and the tally is not 0.
  // If one of these fails, the saved 12 is used, and without a saved value the power is 0.
  for (const Case& c : {Case{"in the camp", true, false, 30, 12, 30}, Case{"camp loading", true, true, 30, 12, 12},
                        Case{"empty tally", true, false, 0, 12, 12}, Case{"elsewhere", false, false, 30, 12, 12},
                        Case{"nothing saved", false, false, 30, std::nullopt, 0}}) {
    SCOPED_TRACE(c.what);
    MatchGameContext area;
    // The flag is copied into the function because the function is installed and may be asked
    // after the loop has moved on to another case.
    area.inAHomeArea = [home = c.home] { return home; };
    InstallGameContext(area);
    use->loadingLevel = c.loading;
    use->savedCampPower = c.saved;
    board->Registries().TotalDragonPower = c.total;
    EXPECT_EQ(DrawnObject::GetCampDragonPower(board->Context()), c.power);
  }
}

// --- Build sites ---

TEST_F(CreatureUseTest, TheBuildBarFollowsTheBuildAndGoesOnTheThirdFrameWithoutProgress) {
  Component_Constructible* site = Site(1, 1, 10.0f);
  EXPECT_EQ(site->ProgressMeter(), nullptr);
  // The bar appears with the progress itself, before a frame has run; its value is set by the
  // frame, which is why a frame comes before the check of 2.5 / 10 = 0.25.
  site->AddProgress(2.5f);
  ASSERT_NE(site->ProgressMeter(), nullptr);
  EXPECT_EQ(use->meters, std::vector<std::string>{std::string(Component_Constructible::k_buildMeterTemplate)});
  Frames(1);
  EXPECT_FLOAT_EQ(site->ProgressMeter()->Value(), 0.25f);
  Frames(1);
  EXPECT_NE(site->ProgressMeter(), nullptr) << "up for two frames after the last progress";
  Frames(1);
  EXPECT_EQ(site->ProgressMeter(), nullptr);
  // Losing the bar does not lose the work: 2.5 + 2.5 of 10 seconds gives 0.5, not 0.25.
  site->AddProgress(2.5f);
  ASSERT_NE(site->ProgressMeter(), nullptr) << "a new bar when building goes on";
  Frames(1);
  EXPECT_FLOAT_EQ(site->ProgressMeter()->Value(), 0.5f);
}

TEST_F(CreatureUseTest, TheSpeedUpButtonShowsOnlyWithASavedCampAndIsHiddenOncePaid) {
  struct Case {
    const char* what;
    bool campSaved;
    bool manualWakeSleep;
    bool shown;
  };
  // Two conditions, each failed once: the button needs a saved camp and manual wake and sleep
  // turned off.
  for (const Case& c : {Case{"saved camp", true, false, true}, Case{"no camp save", false, false, false},
                        Case{"manual wake and sleep", true, true, false}}) {
    SCOPED_TRACE(c.what);
    use->campSaved = c.campSaved;
    data->settings.manualWakeSleepEnabled = [on = c.manualWakeSleep] { return on; };
    Component_Constructible* site = Site(2, 2, 600.0f);
    site->AddProgress(1.0f);
    ASSERT_NE(site->ProgressMeter(), nullptr);
    EXPECT_EQ(site->ProgressMeter()->SpeedUpButtonShown(), c.shown);
    // A click is sent even when the button is hidden, to check that the click handler refuses by
    // itself and does not rely on the button being out of sight.
    taps->confirmations.clear();
    site->ProgressMeter()->SpeedUpClicked();
    EXPECT_EQ(taps->confirmations.size(), c.shown ? 1u : 0u);
    // Frees cell (2, 2) for the site of the next case.
    site->gameObject().GetComponent<DrawnObject>()->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Frames(1);
  }
  // Paid: the button hides, the offer does not come again, one second is left.
  use->campSaved = true;
  // With no function set, manual wake and sleep counts as off, so the offer below can be made.
  data->settings.manualWakeSleepEnabled = nullptr;
  Component_Constructible* site = Site(2, 2, 600.0f);
  site->AddProgress(1.0f);
  taps->confirmations.clear();
  site->ProgressMeter()->SpeedUpClicked();
  ASSERT_EQ(taps->confirmations.size(), 1u);
  EXPECT_EQ(taps->confirmations[0].cost, 12);
  EXPECT_EQ(taps->confirmations[0].currency, CurrencyID::Premium);
  // The gems are there before the confirmation pays: 20 - 12 leaves 8.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 20);
  taps->confirmations[0].onConfirm();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 8);
  EXPECT_FALSE(site->ProgressMeter()->SpeedUpButtonShown());
  // Both ways to the offer are tried after paying, through the meter and straight on the site. The
  // count stays at the 1 from before, so a second payment cannot be started.
  site->ProgressMeter()->SpeedUpClicked();
  site->Event_SpeedUpClicked();
  EXPECT_EQ(taps->confirmations.size(), 1u);
  // Paying does not finish the site. It drops the 599 seconds that were left to 1, and a dragon
  // still has to do that last second.
  EXPECT_FLOAT_EQ(site->TimeLeft(), 1.0f);
  // Time passing is not progress: the time left moves with AddProgress, not with frames.
  Frames(5);
  EXPECT_FLOAT_EQ(site->TimeLeft(), 1.0f) << "with no dragon building the site waits";
  EXPECT_TRUE(calls->shakes.empty());
  // This completes the last second, and the frame after it swaps the site for the tower.
  site->AddProgress(1.0f);
  Frames(1);
  EXPECT_EQ(Count("Tower"), 1);
  EXPECT_EQ(calls->shakes, (std::vector<std::pair<float, float>>{{0.05f, 0.5f}})) << "a sped-up finish shakes";
}

TEST_F(CreatureUseTest, ASiteWithNoBuildTimeFinishesOnTheFirstBuildingFrameWithoutAShake) {
  Component_Constructible* site = Site(3, 1, 0.0f);
  // No build time does not mean finished: the site waits for a first bit of progress, here one
  // sixtieth of a second, so that a dragon has to start it.
  EXPECT_FALSE(site->Done());
  site->AddProgress(1.0f / 60.0f);
  Frames(1);
  EXPECT_EQ(Count("Tower"), 1);
  // The site gives way to the tower on the same frame; both counts are checked so that neither a
  // double nor an empty cell passes.
  EXPECT_EQ(Count("Site"), 0);
  EXPECT_TRUE(calls->shakes.empty());
  EXPECT_EQ(services->Count("Sound 93"), 1);
}

// --- Work counters and monuments ---

TEST_F(CreatureUseTest, AMonumentNeedsTheWorkOfItsLevel) {
  struct Case {
    int itemLevel;
    int chainPosition;
    float work;
  };
  // The item level sets the work, with limits at both ends: -1 needs none, as level 0 does, and 20
  // needs as much as 13. The chain position can override it: level 2 at position 14 needs the full
  // 50000.
  for (const Case& c : {Case{0, 1, 0.0f}, Case{5, 3, 1000.0f}, Case{13, 13, 50000.0f}, Case{2, 14, 50000.0f},
                        Case{20, 3, 50000.0f}, Case{-1, 2, 0.0f}}) {
    SCOPED_TRACE(std::to_string(c.itemLevel) + " at " + std::to_string(c.chainPosition));
    EXPECT_FLOAT_EQ(VarurezuMonument::WorkNeededFor(c.itemLevel, c.chainPosition), c.work);
  }
}

TEST_F(CreatureUseTest, AMonumentClimbsItsChainAsWorkComesInAndTheLastOneStays) {
  DefineMonuments();
  // Item level 0 needs no work: it becomes the next monument on its first frame.
  PlacedMonument(1, 1, 1);
  Frames(3);
  EXPECT_EQ(Count("Monument_1"), 0);
  ASSERT_EQ(Count("Monument_2"), 1);
  DrawnObject* second = First("Monument_2");
  ASSERT_NE(second, nullptr);
  // The new monument stands on the very cell the old one held, which the old one must have left
  // for it.
  EXPECT_TRUE(second->GetMetaCell() && *second->GetMetaCell() == MetaCell(*board, 1, 1, 1, 1));
  auto* work = second->gameObject().GetComponent<WorkableOn>();
  auto* monument = second->gameObject().GetComponent<VarurezuMonument>();
  ASSERT_TRUE(monument->Initialized());
  // Item level 1 needs 10 units of work, the base for the shares below.
  EXPECT_FLOAT_EQ(work->TotalWorkNeededToFinish, 10.0f);
  // Compares pointers: the next monument is the chain's own definition for position 3, not an
  // equal copy.
  EXPECT_EQ(monument->NextMonument(), Define("Monument_3").get());

  // Work shows the bar with the share done; it goes on the third frame without work.
  work->AddWorkProgress(4.0f);
  // The bar is there as soon as work is added; the frame that follows fills it to 4 / 10.
  ASSERT_NE(work->ProgressMeter(), nullptr);
  Frames(1);
  EXPECT_FLOAT_EQ(work->ProgressMeter()->Value(), 0.4f);
  Frames(1);
  EXPECT_NE(work->ProgressMeter(), nullptr);
  Frames(1);
  EXPECT_EQ(work->ProgressMeter(), nullptr);
  EXPECT_EQ(Count("Monument_2"), 1);
  // 4 + 6 reaches 10 exactly. The earlier 4 still count although the bar had gone, and meeting the
  // amount is enough.
  work->AddWorkProgress(6.0f);
  Frames(3);
  EXPECT_EQ(Count("Monument_2"), 0);
  ASSERT_EQ(Count("Monument_3"), 1);

  DrawnObject* last = First("Monument_3");
  ASSERT_NE(last, nullptr);
  // The test placed the first monument as Untracked, while one reached by climbing is marked as
  // Loot.
  EXPECT_EQ(last->Source().Type, ItemSource::SourceType::Loot);
  auto* lastWork = last->gameObject().GetComponent<WorkableOn>();
  Frames(1);
  EXPECT_FLOAT_EQ(lastWork->TotalWorkNeededToFinish, 50000.0f);
  // More than the 50000 needed, so the monument stays because nothing follows it in the chain, not
  // because work is lacking.
  lastWork->AddWorkProgress(60000.0f);
  Frames(3);
  EXPECT_EQ(Count("Monument_3"), 1) << "the chain's end stays";
}

TEST_F(CreatureUseTest, AMonumentTapOffersToSendEveryDragonAndTheConfirmationSendsThem) {
  DefineMonuments();
  // Position 3 is the end of the chain, which also shows that the offer does not depend on there
  // being a next monument.
  DrawnObject* monument = PlacedMonument(3, 2, 1);
  auto* component = monument->gameObject().GetComponent<VarurezuMonument>();
  component->Tapped();
  // Stops the test if there is no dialog, since the lines below index into the list.
  ASSERT_EQ(taps->twoButtonDialogs.size(), 1u);
  EXPECT_EQ(taps->twoButtonDialogs[0].title, "Send All Dragons?");
  EXPECT_EQ(taps->twoButtonDialogs[0].greenButtonTerm, "Send Dragons");
  // Stands for the player pressing the green button; the sending hangs on this callback, and the
  // record names the monument the dragons go to.
  taps->twoButtonDialogs[0].onGreen();
  EXPECT_EQ(taps->Count("SendAllToWork Monument_3"), 1);
}

// --- Dragon-house mood points ---

TEST_F(CreatureUseTest, MoodPointsCountWhileACountedObjectStandsOnTheHousesCells) {
  struct Case {
    const char* what;
    bool inHouse;
    int points;
    MatchStateID state;
    bool counted;
  };
  // One case counts and each of the others breaks a single condition: the match state (icon or
  // drawn only), the points, or the area.
  for (const Case& c : {Case{"a house item in the house", true, 5, MatchStateID::Idle, true},
                        Case{"an icon", true, 5, MatchStateID::Icon, false},
                        Case{"drawn only", true, 5, MatchStateID::DrawOnly, false},
                        Case{"no mood points", true, 0, MatchStateID::Idle, false},
                        Case{"outside the house", false, 5, MatchStateID::Idle, false}}) {
    SCOPED_TRACE(c.what);
    MatchGameContext area;
    area.inADragonHouseArea = [inHouse = c.inHouse] { return inHouse; };
    InstallGameContext(area);
    use->moodPoints = 0;
    use->moodChanges = 0;
    auto cushion = Define("Cushion");
    cushion->MoodPoints = c.points;
    DrawnObject* object = Create(cushion, At(1, 1).Center());
    // The state is set before the object takes a cell, because taking the cell is the moment when
    // the points are added or left out.
    object->SetMatchState(c.state);
    EXPECT_EQ(object->ShouldCountMoodPoints(), c.counted);
    object->OccupyMetaCell(MetaCell(*board, 1, 1, 1, 1));
    EXPECT_EQ(use->moodPoints, c.counted ? c.points : 0) << "taking a cell adds";
    // Moving inside the house takes the points off the old cells and adds them on the new ones.
    object->OccupyMetaCell(MetaCell(*board, 3, 2, 1, 1));
    EXPECT_EQ(use->moodPoints, c.counted ? c.points : 0) << "a move keeps the total";
    // Three calls for a counted object: added on the first cell, taken off on leaving it, added
    // again on the new one. An object that does not count causes none.
    EXPECT_EQ(use->moodChanges, c.counted ? 3 : 0);
    // Taking the cells it already holds must not run the take-off and add pair again, or the count
    // would go to 5.
    object->OccupyMetaCell(MetaCell(*board, 3, 2, 1, 1));
    EXPECT_EQ(use->moodChanges, c.counted ? 3 : 0) << "the cells it already holds change nothing";
    // Moved into the inventory: the object leaves its cells and its points go.
    object->DestroyDrawnObject(DeathReasonID::MoveToInventory);
    // The removal is given two frames to finish before the points and the cell are checked.
    Frames(2);
    EXPECT_EQ(use->moodPoints, 0);
    EXPECT_FALSE(At(3, 2).Occupant());
  }
}

TEST_F(CreatureUseTest, AHouseItemMovedInPlayToAnotherRoomIsReportedOnce) {
  // Two rooms side by side: zone 1 on the three left columns, zone 2 on the right ones.
  auto map = std::make_shared<MapData>(6, 4);
  // Columns 0 to 2 get zone 1 and columns 3 to 5 zone 2, over the full height, so each cell
  // belongs to exactly one room.
  for (int x = 0; x < 6; ++x)
    for (int y = 0; y < 4; ++y) map->AddZoneCell(x < 3 ? 1 : 2, x, y);
  // Replaces the full board from SetUp with one of the same size that is built from the map
  // carrying the zones.
  BuildBoard(std::vector<std::string>(4, "######"), "Land", map);
  MatchGameContext area;
  area.inADragonHouseArea = [] { return true; };
  InstallGameContext(area);
  auto cushion = Define("Cushion");
  cushion->MoodPoints = 5;
  auto chair = Define("Chair");
  DrawnObject* object = Placed(cushion, 0, 0);
  DrawnObject* plain = Placed(chair, 0, 2);
  // Zone 2 is reported under the name "room2"; a point outside the board has no room at all, not
  // an empty name.
  EXPECT_EQ(DrawnObject::GetDragonHomesZone(board, At(4, 1).Center().x, At(4, 1).Center().y), "room2");
  EXPECT_EQ(DrawnObject::GetDragonHomesZone(board, -40.0f, -40.0f), std::nullopt) << "off the board";

  const MetaCell sameRoom(*board, 1, 0, 1, 1);
  // This is the player's way of moving an object, where the rooms are compared; no frames are
  // needed before the report is checked.
  object->UpdateDragOrClickTargetCell(&sameRoom);
  EXPECT_TRUE(use->roomMoves.empty()) << "a move within a room";
  const MetaCell otherRoom(*board, 4, 0, 1, 1);
  object->UpdateDragOrClickTargetCell(&otherRoom);
  // Moves from column 1 to column 4. Just this move crosses between rooms, so the earlier one
  // within room 1 leaves no line.
  EXPECT_EQ(use->roomMoves, (std::vector<std::string>{"move_item Cushion room1->room2"}));
  // The reported move takes the points off and adds them again, so the house still has the
  // cushion's 5.
  EXPECT_EQ(use->moodPoints, 5) << "the move kept the points";
  const MetaCell back(*board, 2, 1, 1, 1);
  // From here on the game state is no longer in a level, so the cushion's way back from room 2 to
  // room 1 adds no report.
  use->inLevelState = false;
  object->UpdateDragOrClickTargetCell(&back);
  const MetaCell across(*board, 5, 2, 1, 1);
  plain->UpdateDragOrClickTargetCell(&across);
  EXPECT_EQ(use->roomMoves.size(), 1u) << "outside play, and objects without mood points, report nothing";
}

// --- Activity effects ---

TEST_F(CreatureUseTest, HarvestAndBuildStrokesPlayTheirActivityParticlesOnTheObject) {
  // The templates below count into this local by reference, so they must not be run after the test
  // body ends.
  std::map<std::string, int> made;
  for (const char* name : {DrawnObject::k_harvestActivityParticles, DrawnObject::k_buildActivityParticles})
    engine.RegisterTemplate(name, [&made, name](platform::GameObject&) { ++made[name]; });
  DrawnObject* object = Placed(Define("Bush"), 2, 2);
  object->ActivateHarvestVFX();
  object->ActivateBuildVFX();
  // Called twice to show that each stroke makes its own particles instead of reusing the first
  // ones.
  object->ActivateBuildVFX();
  EXPECT_EQ(made[DrawnObject::k_harvestActivityParticles], 1);
  EXPECT_EQ(made[DrawnObject::k_buildActivityParticles], 2);
  // Created objects carry their template's name with "(Clone)" added, so the particles are found
  // under that name.
  const platform::GameObject* particles = engine.Find(std::string(DrawnObject::k_harvestActivityParticles) + "(Clone)");
  ASSERT_NE(particles, nullptr);
  EXPECT_FLOAT_EQ(particles->transform().position().x, object->X());
  EXPECT_FLOAT_EQ(particles->transform().position().y, object->Y());
  EXPECT_FLOAT_EQ(particles->transform().position().z, object->Z() - 0.5f) << "just in front of the object";
}

}  // namespace
}  // namespace ashvale::board_test
