// Starting a dragon mission: the refusals in their order, the one paid save of a start, the slot
// test, the success meter, the dragons offered for hire and their gem price.

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "DragonMissionsTestSupport.h"
#include "core/TestKillPoint.h"
#include "features/dragon_missions/DragonMissionsManager.h"
#include "support/TempDir.h"

namespace ashvale::dragon_missions_test {
namespace {

// Checks that a start does everything or nothing: the feature, the running count, the mission, the
// energy, the dragons and the hire price are tested before anything is taken, and one save follows
// the charge. The tests fill DragonMissionParams by hand over the fixture's config, call
// TryStartDragonMission() and compare the wallet, active missions, progression and saves. The slot
// test, the success meter and the price of a hire are then checked on their own, without a start.
// The last fixture builds breed chains in a global registry and compares the dragons the manager
// offers for them.
SaveData_DragonMissionInstance Running(const std::string& missionId, std::vector<std::string> dragons) {
  SaveData_DragonMissionInstance instance;
  instance.MissionId = missionId;
  instance.AssignedDragons = std::move(dragons);
  return instance;
}

// With Attribute::Any and one slot this hire costs 32 gems, the sum the wallet tests below rely
// on. The factor of 1.5 counts when an attribute is named.
DragonForHire Hired(Attribute attribute) {
  DragonForHire hired;
  hired.DragonDefinition = MatchObjectDefinition::Definitions["Fire_Dragon"];
  hired.Attribute = attribute;
  hired.Config.AttributeGemCostPerDP = 1.5f;
  hired.NumSlots = 1;
  return hired;
}

class DragonMissionStart : public DragonMissionsFixture {
 protected:
  // Events arrive during Update(), not when they are sent, so the count is read after pumping. The
  // second update also picks up an event queued during the first.
  int StateUpdates() {
    events.Update();
    events.Update();
    return m_stateUpdates;
  }
  // Has to be called before the start under test, since events delivered earlier are not counted.
  void Listen() {
    events.Subscribe(SystemEventType::DragonMissionStateUpdated,
                     [this](SystemEventManager<SystemEventType>::SystemEvent) { ++m_stateUpdates; });
  }
  int m_stateUpdates = 0;
};

// Each case begins with a valid request and upsets one condition, so the logged message tells
// which check stopped it.
TEST_F(DragonMissionStart, RefusalsComeInTheirOrderAndChangeNothing) {
  struct Case {
    const char* what;
    std::function<void(DragonMissionsManager&, DragonMissionParams&)> arrange;
    const char* message;  // empty: the start succeeds
  };
  // The map keys are slots and the values GUIDs. Mission_01 wants a Fire dragon in slot 0 and
  // takes any in slot 1.
  const auto base = [](DragonMissionParams& p) {
    p.MissionId = "Mission_01";
    p.AssignedDragons = {{0, 1}, {1, 2}};
  };
  const Case cases[] = {
      {"feature off", [](DragonMissionsManager&, DragonMissionParams&) {}, "feature not unlocked"},
      {"three running",
       [](DragonMissionsManager& m, DragonMissionParams&) {
         // These runs hold no dragons, so it is the limit of three that refuses the start and not
         // a busy dragon.
         for (int i = 0; i < 3; ++i) m.GetActiveMissions().push_back(Running("Mission_03", {}));
       },
       "at max allowed already"},
      {"unknown id", [](DragonMissionsManager&, DragonMissionParams& p) { p.MissionId = "Mission_99"; },
       "invalid mission id Mission_99"},
      {"energy equal to the cost",
       [](DragonMissionsManager&, DragonMissionParams&) {
         // The cost is 5, and having exactly that is enough; the wallet ends at 0.
         Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 5);
       },
       ""},
      {"energy one less",
       [](DragonMissionsManager&, DragonMissionParams&) {
         Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 4);
       },
       "not enough energy"},
      {"wrong attribute",
       [](DragonMissionsManager&, DragonMissionParams& p) {
         // Dragon 3 is not Fire, which slot 0 asks for; in slot 1 it would be accepted.
         p.AssignedDragons = {{0, 3}, {1, 2}};
       },
       "assigned dragons don't satisfy requirements"},
      {"one GUID in two Fire slots",
       [](DragonMissionsManager&, DragonMissionParams& p) {
         // Both slots of Mission_02 name an attribute, and among such slots the slot test itself
         // refuses a repeated GUID.
         p.MissionId = "Mission_02";
         p.AssignedDragons = {{0, 1}, {1, 1}};
       },
       "assigned dragons don't satisfy requirements"},
      {"one GUID in a Fire and an Any slot",
       [](DragonMissionsManager&, DragonMissionParams& p) {
         // Slot 1 takes any dragon, so the slot test lets the repeat through and the later check
         // on each dragon has to stop it.
         p.AssignedDragons = {{0, 1}, {1, 1}};
       },
       "dragon 1 cannot be sent"},
      {"a GUID already on a mission",
       [](DragonMissionsManager& m, DragonMissionParams&) {
         m.GetActiveMissions().push_back(Running("Mission_03", {"2"}));
       },
       "dragon 2 cannot be sent"},
      {"a GUID that is not owned",
       [](DragonMissionsManager&, DragonMissionParams& p) {
         // The slot test does not look up the dragon in an Any slot, so GUID 77 also gets as far
         // as the check on each dragon.
         p.AssignedDragons = {{0, 1}, {1, 77}};
       },
       "dragon 77 cannot be sent"},
      {"a slot left empty",
       [](DragonMissionsManager&, DragonMissionParams& p) {
         p.AssignedDragons = {{0, 1}};
       },
       "assigned dragons don't satisfy requirements"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Currencies::Current().CurrencyAmounts.Set(CurrencyID::DragonMission_Energy, 20);
    std::unique_ptr<DragonMissionsManager> manager = Unlocked();
    // Switched by name because arrange is handed the manager and the parameters, but not the
    // experiment.
    if (std::string(c.what) == "feature off") experiment->Active = false;
    DragonMissionParams params;
    base(params);
    c.arrange(*manager, params);
    // Counted after arrange, which adds runs in some cases; the energy below is read here for the
    // same reason.
    const std::size_t running = manager->GetActiveMissions().size();
    const auto energy = Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy);
    log.Clear();
    const bool started = manager->TryStartDragonMission(params);
    if (std::string(c.message).empty()) {
      EXPECT_TRUE(started);
      EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy), energy - 5);
      EXPECT_TRUE(log.Errors().empty());
      continue;
    }
    EXPECT_FALSE(started);
    EXPECT_EQ(log.Count(std::string("Failed to start dragon mission: ") + c.message), 1);
    EXPECT_EQ(manager->GetActiveMissions().size(), running);
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy), energy);
    // This relies on Unlocked() beginning each pass with an empty list, since the case that
    // succeeds has saved once before the later refusals run.
    EXPECT_TRUE(saves.empty());
    // Progression records are created on first use, so a refused start must not ask for one before
    // its checks are done.
    EXPECT_EQ(manager->SaveData()->MissionProgression.Count(), 0);
  }
}

// The hire is paid in gems and the start in energy. Both have to be affordable before either is
// taken, or the 5 energy would be gone with no mission to show for it.
TEST_F(DragonMissionStart, AHireTheWalletCannotPayForChangesNothingAtAll) {
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 31);  // the hired dragon costs 32
  DragonMissionParams params;
  params.MissionId = "Mission_01";
  params.AssignedDragons = {{0, 1}};
  params.HiredDragons = {{1, Hired(Attribute::Any)}};
  // A supercharged start writes HasSeenSupercharge into the progression, so with this flag a write
  // made too early shows up in the count below.
  params.DidSupercharge = true;
  log.Clear();
  EXPECT_FALSE(manager->TryStartDragonMission(params));
  EXPECT_TRUE(log.Errors().empty());  // the prep screen shows the shortfall itself
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 31);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy), 20);
  EXPECT_TRUE(manager->GetActiveMissions().empty());
  EXPECT_EQ(manager->SaveData()->MissionProgression.Count(), 0);  // progression included
  EXPECT_TRUE(saves.empty());
}

// The energy, the gems, the new run, the progression and the tutorial step change together. They
// are checked in the saved record, not the live one, because a save made too early would miss some
// of them.
TEST_F(DragonMissionStart, ASuccessChargesOnceAndSavesTheMissionWithThePlayerFile) {
  services.inAHomeArea = [] { return true; };
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  Listen();
  stored.reset();
  manager->SaveData()->FTUEState.FTUEState = FTUE::MissionPrep;
  DragonMissionParams params;
  params.MissionId = "Mission_01";
  params.AssignedDragons = {{0, 2}};
  params.HiredDragons = {{1, Hired(Attribute::Any)}};
  params.DidSupercharge = true;
  params.SuccessMeterTier = 2;
  params.BoostersUsed = {"Booster_01"};
  ASSERT_TRUE(manager->TryStartDragonMission(params));

  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100 - 32);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::DragonMission_Energy), 20 - 5);
  // One save set, the player file in it, holding everything the start changed.
  ASSERT_EQ(saves.size(), 1u);
  EXPECT_EQ(saves[0].withPlayer, WithPlayerFile::Yes);
  const SaveData_DragonMissions& saved = *saves[0].record;
  ASSERT_EQ(saved.ActiveMissions.size(), 1u);
  const SaveData_DragonMissionInstance& instance = saved.ActiveMissions[0];
  EXPECT_EQ(instance.MissionId, "Mission_01");
  EXPECT_EQ(instance.MasteryLevelConfig, "L_Two");
  EXPECT_EQ(instance.StartTimeSeconds, now);
  // Own dragons are stored by GUID as text, hired ones by prefab name.
  EXPECT_EQ(instance.AssignedDragons, (std::vector<std::string>{"2"}));
  EXPECT_EQ(instance.HiredDragons, (std::vector<std::string>{"Fire_Dragon"}));
  EXPECT_EQ(instance.BoostersUsed, (std::vector<std::string>{"Booster_01"}));
  EXPECT_TRUE(instance.DidSupercharge);
  // The id is a prefix followed by the start second, which is why two starts within one second
  // need special care.
  EXPECT_EQ(instance.InstanceId, "bx42_" + std::to_string(now));
  EXPECT_EQ(saved.LastMissionStartTime, now);
  EXPECT_TRUE(saved.MissionProgression.Find("Mission_01")->HasSeenSupercharge);
  // The start moves the tutorial from MissionPrep to the step in which a skip is free.
  EXPECT_EQ(saved.FTUEState.FTUEState, FTUE::SkipMissionTimer);
  EXPECT_EQ(StateUpdates(), 1);
  // The boosters are the prep screen's to take out.
  EXPECT_EQ(manager->GetBoosterInventoryCount("Booster_01"), 1);
  // The dragon is busy now; the other is not; a disabled feature holds none.
  EXPECT_FALSE(manager->IsDragonAvailable("2"));
  EXPECT_TRUE(manager->IsDragonAvailable("1"));
  // The cast chooses the overload that takes a record; having no record counts as not available.
  EXPECT_FALSE(manager->IsDragonAvailable(static_cast<const SaveData_DrawnObject*>(nullptr)));
  EXPECT_EQ(manager->GetActiveMission("Mission_01"), &manager->GetActiveMissions()[0]);
  EXPECT_TRUE(manager->WorldHasActiveMission("World_01"));
  EXPECT_FALSE(manager->WorldHasActiveMission("World_02"));
  experiment->Active = false;
  // The run is still in the active list, so the feature switch alone frees the dragon.
  EXPECT_TRUE(manager->IsDragonAvailable("2"));
}

TEST_F(DragonMissionStart, EveryStartGetsAnInstanceIdOfItsOwn) {
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  experiment->MaxActiveMissions = 5;
  DragonMissionParams first;
  first.MissionId = "Mission_03";
  first.AssignedDragons = {{0, 1}, {1, 3}};
  // An id made before the start (for the prep screen's events) is the one the start uses.
  const std::string made = manager->GetOrMakeInstanceId(*manager->GetMissionById("Mission_03"));
  ASSERT_TRUE(manager->TryStartDragonMission(first));
  DragonMissionParams second = first;
  second.AssignedDragons = {{0, 2}, {1, 3}};
  // A dragon on a running mission cannot be sent, and the second request needs dragon 3 in slot 1
  // again.
  manager->GetActiveMissions()[0].AssignedDragons = {"1"};  // dragon 3 back in camp for the test
  ASSERT_TRUE(manager->TryStartDragonMission(second));
  const auto& running = manager->GetActiveMissions();
  ASSERT_EQ(running.size(), 2u);
  // The start takes the prepared id and must not leave it on the mission, or the second run would
  // get the same one.
  EXPECT_EQ(running[0].InstanceId, made);
  // Both in the same second: the second id takes the next second, in the same form.
  EXPECT_EQ(running[1].InstanceId, "bx42_" + std::to_string(now + 1));
}

TEST_F(DragonMissionStart, AKillBetweenPayingAndSavingLeavesNothingPaidOrGranted) {
  // The child's saves leave a mark on disk, which the parent reads after the kill.
  const std::filesystem::path marker = testing_support::UniqueTempPath("ashvale-dm-kill");
  services.save = [marker](std::shared_ptr<const SaveData_DragonMissions>, WithPlayerFile) {
    std::ofstream(marker) << "saved";
  };
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  std::filesystem::remove(marker);  // the free booster's save at start-up
  DragonMissionParams params;
  params.MissionId = "Mission_01";
  params.AssignedDragons = {{0, 1}, {1, 2}};
  // The kill point lies between taking the energy and handing over the save. At that moment the
  // payment exists in the child's memory alone, so ending there costs the player nothing.
  EXPECT_EXIT(
      {
        setenv(TestKillPoint::kEnvironmentVariable, "DragonMissionStart_Paid", 1);
        (void)manager->TryStartDragonMission(params);
        std::_Exit(0);
      },
      ::testing::KilledBySignal(SIGKILL), "");
  EXPECT_FALSE(std::filesystem::exists(marker)) << "the process ended before the save set was handed over";
  // Another point's name lets the start through, and it saves.
  setenv(TestKillPoint::kEnvironmentVariable, "SomethingElse", 1);
  // The kill point compares names, so a variable that is merely set does not end the process. The
  // energy is still there to pay with, because the child paid from its own copy.
  EXPECT_TRUE(manager->TryStartDragonMission(params));
  unsetenv(TestKillPoint::kEnvironmentVariable);
  EXPECT_TRUE(std::filesystem::exists(marker));
  std::filesystem::remove(marker);
}

// The entries of both maps together have to match the number of slots, and then each slot that
// names an attribute is checked. Ownership and repeats in an Any slot are left to the start's
// later check on each dragon.
TEST_F(DragonMissionStart, TheSlotTestCountsSlotsAndChecksNamedAttributesOnly) {
  std::unique_ptr<DragonMissionsManager> manager = Unlocked();
  const DragonMissionMasteryLevelConfig* fireAny = manager->GetMasteryLevelConfigById("L_Two", "");
  const DragonMissionMasteryLevelConfig* fireFire = manager->GetMasteryLevelConfigById("L_Two_b", "");
  using Own = std::map<std::int32_t, std::uint64_t>;
  using Hire = std::map<std::int32_t, DragonForHire>;
  DragonForHire plantHire = Hired(Attribute::Plant);
  plantHire.DragonDefinition = MatchObjectDefinition::Definitions["Plant_Dragon"];
  // The offer says Fire but the object is a stone, so the check has to go by the definition and
  // not by the offer's own attribute.
  DragonForHire stoneHire = Hired(Attribute::Fire);
  stoneHire.DragonDefinition = MatchObjectDefinition::Definitions["Stone"];
  struct Case {
    const char* what;
    const DragonMissionMasteryLevelConfig* level;
    Own own;
    Hire hire;
    bool expected;
  };
  // The same slot in both maps makes 2 + 1 = 3 entries for two slots. GUID 99 fails in a Fire slot
  // because there is no record to read an attribute from.
  const Case cases[] = {
      {"fire and any", fireAny, {{0, 1}, {1, 3}}, {}, true},
      {"the same dragon in a fire and an any slot", fireAny, {{0, 1}, {1, 1}}, {}, true},
      {"the same dragon in two fire slots", fireFire, {{0, 1}, {1, 1}}, {}, false},
      {"two fire dragons", fireFire, {{0, 1}, {1, 2}}, {}, true},
      {"own and hired", fireAny, {{0, 1}}, {{1, plantHire}}, true},
      {"a hired dragon of the wrong attribute", fireFire, {{0, 1}}, {{1, plantHire}}, false},
      {"a hired object that is no dragon", fireFire, {{0, 1}}, {{1, stoneHire}}, false},
      {"the same slot in both maps", fireAny, {{0, 1}, {1, 2}}, {{1, plantHire}}, false},
      {"too few", fireAny, {{0, 1}}, {}, false},
      {"a dragon that is not owned", fireFire, {{0, 1}, {1, 99}}, {}, false},
      {"no level", nullptr, {{0, 1}, {1, 2}}, {}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(manager->DoDragonsSatisfyMissionRequirements(c.level, c.own, c.hire), c.expected);
  }
}

TEST_F(DragonMissionStart, TheSuccessMeterCountsTiersReachedAndScalesByMastery) {
  DragonMission mission;
  mission.SuccessMeterTierValues = {10, 20, 30};
  mission.SuperchargeBaseValue = 40;
  DragonMissionMasteryLevelConfig level;
  level.MasteryScaleFactor = 1.0f;
  // A tier is reached at its value, not above it: 9 gives 0 and 10 gives 1. 500 stays at 3, the
  // number of tiers, and a negative power gives 0.
  const std::pair<int, int> tiers[] = {{9, 0}, {10, 1}, {29, 2}, {30, 3}, {500, 3}, {-1, 0}};
  for (const auto& [dp, expected] : tiers)
    EXPECT_EQ(DragonMissionsManager::GetSuccessMeterTier(&mission, &level, dp), expected) << dp;
  EXPECT_EQ(DragonMissionsManager::GetSuccessMeterMaxDP(&mission, &level), 30);
  // The supercharge value is appended after the tiers, although the maximum above stops at the
  // last tier.
  EXPECT_EQ(DragonMissionsManager::GetSuccessMeterValues(&mission, &level),
            (std::vector<std::int32_t>{10, 20, 30, 40}));
  // Tier indexes start at 0, so 3 is one past the end. An index outside the list, no mission or no
  // level gives 0 instead of a bad read.
  EXPECT_EQ(DragonMissionsManager::GetSuccessMeterMinDPForTier(&mission, &level, 3), 0);
  EXPECT_EQ(DragonMissionsManager::GetSuccessMeterMinDPForTier(&mission, &level, -1), 0);
  EXPECT_EQ(DragonMissionsManager::GetSuccessMeterMinDPForTier(nullptr, &level, 0), 0);
  EXPECT_EQ(DragonMissionsManager::GetSuperchargeMinDP(&mission, nullptr), 0);

  level.MasteryScaleFactor = 1.5f;
  mission.SuccessMeterTierValues = {7};
  // 7 x 1.5 = 10.5 comes out as 10, not 11, so a dragon power of 10 is enough for this tier.
  EXPECT_EQ(DragonMissionsManager::GetSuccessMeterMinDPForTier(&mission, &level, 0), 10);
  EXPECT_EQ(DragonMissionsManager::GetSuperchargeMinDP(&mission, &level), 60);
}

TEST_F(DragonMissionStart, AHiredDragonIsPricedInSinglePrecision) {
  struct Case {
    int dragonPower;
    Attribute attribute;
    int slots;
    int expected;
  };
  // Naming an attribute multiplies 32 by 1.5 to 48; Any and Unset do not. Three slots lower the
  // price to 22, not to a third. 1 dp still costs 2, while 0 dp costs nothing. Sums done in double
  // could land on the other side of a rounding step.
  const Case cases[] = {
      {100, Attribute::Any, 1, 32}, {100, Attribute::Fire, 1, 48}, {100, Attribute::Unset, 1, 32},
      {100, Attribute::Any, 3, 22}, {1, Attribute::Any, 1, 2},     {0, Attribute::Fire, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dragonPower) + " dp, " + std::to_string(c.slots) + " slots");
    auto definition = std::make_shared<MonsterDefinition>();
    definition->DragonPower = c.dragonPower;
    DragonForHire hired;
    hired.DragonDefinition = definition;
    hired.Attribute = c.attribute;
    hired.NumSlots = c.slots;
    hired.Config.AttributeGemCostPerDP = 1.5f;
    EXPECT_EQ(hired.GetPremiumCost(), c.expected);
  }
}

class DragonMissionHire : public DragonMissionsFixture {
 protected:
  // A breed chain of an egg at position 1 and dragons of the powers at positions 2 onwards.
  void Chain(const std::string& chainId, const std::vector<int>& powers) {
    // The egg takes the first place, so the search has to pass over an entry that is no dragon.
    auto egg = std::make_shared<MatchObjectDefinition>();
    egg->PrefabName = chainId + "_Egg";
    egg->m_locKey_Chain = chainId;
    egg->IsEgg = true;
    egg->ChainPosition = 1;
    auto chain = std::make_shared<DiscoveryChain>(chainId);
    chain->Chain[0] = egg;
    int position = 2;
    for (int power : powers) {
      auto dragon = Kind(chainId + "_" + std::to_string(position), chainId, power);
      dragon->ChainPosition = position;
      // ChainPosition counts from 1 and the array from 0.
      chain->Chain[static_cast<std::size_t>(position - 1)] = dragon;
      ++position;
    }
    // By now position is one past the last dragon: two powers end at 4, which gives a size of 3
    // with the egg.
    chain->ChainSize = position - 1;
    DiscoveryChain::DiscoveryChains.Set(chainId, chain);
  }

  // Returns the offered powers in order, or a single -1 when the manager gives no list at all; an
  // empty vector would look like a list without offers.
  std::vector<int> OfferedPowers(Attribute attribute, const std::vector<std::string>& shares) {
    std::vector<Row> rows;
    for (const std::string& share : shares) rows.push_back({"Hire", share, "1"});
    // The sheet has to be in place before ImportConfig() reads it, so each call builds a manager
    // of its own.
    sheets[DragonMissionsData::k_DragonForHireFileName] =
        SheetOf(DragonMissionsData::k_DragonForHireFileName, kHireHeaders, rows);
    DragonMissionsManager manager(services);
    EXPECT_TRUE(manager.ImportConfig().Ok());
    // Mission_03: one tier of 10, two slots; a share of 10 (1000%) over two slots targets 50.
    const DragonMission* mission = manager.GetMissionById("Mission_03");
    // The target is share x tier value / slots: 10 x 10 / 2 = 50. Shares of 12 and 2 aim at 60 and
    // 10 in the same way.
    const auto offers =
        manager.GetDragonsForHire(attribute, mission, manager.GetCurrentMasteryMissionConfig("Mission_03"));
    std::vector<int> powers;
    if (!offers) return {-1};
    for (const DragonForHire& offer : *offers) {
      EXPECT_EQ(offer.Name, "DragonName/Name_0");
      EXPECT_EQ(offer.NumSlots, 2);
      EXPECT_EQ(offer.Attribute, attribute);
      powers.push_back(offer.DragonDefinition->DragonPower);
    }
    return powers;
  }
};

TEST_F(DragonMissionHire, AnOfferPrefersADragonThatReachesItsShare) {
  struct Case {
    const char* what;
    std::vector<int> fireChain;
    std::vector<std::string> shares;
    std::vector<int> expected;
  };
  // At a target of 50, 70 is 20 over and 40 just 10 under, yet 70 wins because it reaches. When
  // both fall short, 45 is nearer than 40. In the third case 51 also reaches but comes after the
  // exact 50. Shares 10 and 12 are both answered by 70, so one offer remains.
  const Case cases[] = {
      {"reaching beats closer", {40, 70}, {"10"}, {70}},
      {"closer when neither reaches", {40, 45}, {"10"}, {45}},
      {"the exact power ends the walk", {50, 49, 51}, {"10"}, {50}},
      {"offers of one power are given once", {40, 70}, {"10", "12"}, {70}},
      {"each share its own dragon", {10, 30, 70}, {"2", "10"}, {10, 70}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The registry is global and outlives a pass, so each case begins with it empty.
    DiscoveryChain::ClearAll();
    Chain("Chain/Fire", c.fireChain);
    EXPECT_EQ(OfferedPowers(Attribute::Fire, c.shares), c.expected);
  }
}

TEST_F(DragonMissionHire, NoBreedOfTheAttributeGivesNoneAndAnyTakesEveryBreed) {
  // At a target of 50 the fire chain's 70 overshoots by 20 and the plant chain's 80 by 30, so the
  // fire dragon is the better offer once both breeds count.
  Chain("Chain/Fire", {40, 70});
  Chain("Chain/Plant", {80});
  // With no chain of the attribute the manager gives no list, which the helper reports as -1.
  EXPECT_EQ(OfferedPowers(Attribute::Water, {"10"}), std::vector<int>{-1});
  EXPECT_EQ(OfferedPowers(Attribute::Plant, {"10"}), std::vector<int>{80});
  // Any: the fire chain gives 70, which the plant chain's 80 does not beat.
  EXPECT_EQ(OfferedPowers(Attribute::Any, {"10"}), std::vector<int>{70});
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
