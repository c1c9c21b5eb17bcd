// The mission complete screen from its template over the test's manager, frame-stepped: free rewards
// revealed in list order whatever card is tapped, the premium offers, their price and purchase (one
// save with the player file), the reopened layout from the saved progress, the mastery points' flights
// one at a time, the badge panel and the grand prize's celebration before the completion, and the
// first-time step that locks the offers.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "DragonMissionsTestSupport.h"
#include "economy/LootTable.h"
#include "features/dragon_missions/DragonMissionsBeacon.h"
#include "features/dragon_missions/ui/Component_UGUI_ModalDragonMissions_MissionComplete.h"
#include "features/dragon_missions/ui/DragonMissionRewardView.h"
#include "features/dragon_missions/ui/DragonMissionsUIServices.h"
#include "features/dragon_missions/ui/ModalDragonMissions_SuccessMeter.h"
#include "game/Component_UGUI_ModalChallengeVictory.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "ui/widgets/StateSwitch.h"
#include "support/OwnSlot.h"

namespace ashvale::dragon_missions_test {
namespace {

using Screen = Component_UGUI_ModalDragonMissions_MissionComplete;
using Reward = SaveData_DragonMissionReward;

// Sets only the template name and the quantity; the other fields keep the defaults of the save
// type. The quantity counts copies, so R("Wood", 4) is one reward on one card but ends up as four
// "Wood" objects when granted.
Reward R(const std::string& prefab, std::int32_t quantity) {
  Reward reward;
  reward.PrefabName = prefab;
  reward.Quantity = quantity;
  return reward;
}

const std::string kMasteryPoint = DragonMissionsManager::kMasteryPointPrefab;

// Each test runs the real manager and the real screen template, with the outside services replaced
// by lambdas that record into the members below. The usual order is Finished to put a run in the
// save data, Open to show it, then Tap, Buy and Frames to drive it. Open must come after Finished,
// because Show is called only when a running mission is found.
class MissionCompleteTest : public DragonMissionsFixture {
 protected:
  // The sheets and services are filled before Unlocked() supplies the manager. The bonus costs and
  // the first-time step are set after it, on the experiment and the save data that the manager
  // works with.
  MissionCompleteTest() {
    // One mission of three mastery levels (0, 5 and 9 points) and three success tiers.
    sheets[DragonMissionsData::k_MasteryLevelsDataFileName] =
        SheetOf(DragonMissionsData::k_MasteryLevelsDataFileName, kMasteryHeaders,
                {{"L_0", "0", "3600", "1", "2", "Fire", "Easy", "0.25", "3"},
                 {"L_5", "5", "3600", "1", "2", "Fire", "Easy", "0.25", "3"},
                 {"L_9", "9", "3600", "1", "2", "Fire", "Hard", "0.25", "3"}});
    // The tier list has three entries, and tests give up to three free rewards to match. Columns 5
    // and 6 are the grand prize and its quantity, so reaching the last mastery level adds one
    // "Stone" to the grant.
    Row mission = MissionRow("M_A", "5", "L_0,L_5,L_9", "10,20,30");
    mission[5] = "Stone";
    mission[6] = "1";
    mission[7] = "Loot_Replay";  // the repeatable reward's table: two templates
    mission[9] = "2";            // its points once mastered
    sheets[DragonMissionsData::k_MissionsDataFileName] =
        SheetOf(DragonMissionsData::k_MissionsDataFileName, kMissionHeaders, {mission});
    sheets[DragonMissionsData::k_WorldsDataFileName] =
        SheetOf(DragonMissionsData::k_WorldsDataFileName, kWorldHeaders,
                {{"World_01", "M_A", "0", "DM_World_01", "DM/World_01", "Env_01"}});
    // The definitions go into a static registry shared by the whole process, so each name is also
    // kept in m_plain for the destructor to take out again. Egg_Fire is the one egg among them,
    // which is what makes the replay label name an egg.
    for (const char* name : {"Wood", "Gem_Pile", "Egg_Fire"}) {
      auto definition = std::make_shared<MatchObjectDefinition>();
      definition->PrefabName = name;
      definition->IsEgg = std::string(name) == "Egg_Fire";
      definition->m_locKey_Chain = definition->IsEgg ? "Chain/Fire" : "";
      MatchObjectDefinition::Definitions.Set(name, definition);
      m_plain.push_back(name);
    }
    // Any other table name gives null. The known table is built anew on each call, so a change
    // made to one result cannot reach the next caller.
    services.lootTable = [](const std::string& name) -> std::shared_ptr<LootTable> {
      if (name != "Loot_Replay") return nullptr;
      auto table = std::make_shared<LootTable>();
      table->m_name = name;
      table->m_lootTable = LootTable::Pairs{std::make_shared<LootItemChancePair>("Egg_Fire", 1.0f, 1),
                                            std::make_shared<LootItemChancePair>("Wood", 1.0f, 1)};
      return table;
    };
    services.showNotEnoughGems = [this] { ++notEnoughGems; };
    // Reads the flag at the moment of the call, so a test can bar and allow purchases while the
    // screen stays open.
    services.canMakePurchase = [this] { return purchasesAllowed; };
    // Keeps the title and drops the body, so tests identify a dialog by its title key alone.
    services.showOneButtonDialog = [this](const std::string& title, const std::string&) { dialogs.push_back(title); };
    // Stands in for the one call that hands over the objects and the record together. The objects
    // are flattened to names per orb, and the record is deep-copied so that later changes to the
    // live data cannot alter what the test inspects.
    services.grantOrbsAndSave = [this](const std::vector<std::vector<SaveData_DrawnObject>>& given, const std::string&,
                                       std::shared_ptr<const SaveData_DragonMissions> record) {
      for (const auto& orb : given) {
        std::vector<std::string> objects;
        for (const SaveData_DrawnObject& object : orb) objects.push_back(object.m_prefabName.value_or(""));
        orbs.push_back(objects);
      }
      saves.push_back({std::make_shared<SaveData_DragonMissions>(*record), WithPlayerFile::No});
    };
    manager = Unlocked();
    // The price is the base plus one step for each purchase already made on this screen: 10 for
    // the first, 10 + 5 = 15 for the second.
    experiment->BonusRewardsBaseCost = 10;
    experiment->BonusRewardsCostStep = 5;
    // Starts with the first-time steps finished, so that offers are open and no tip interrupts.
    // Tests about a step overwrite this value before they call Open.
    manager->SaveData()->FTUEState.FTUEState = FTUE::FTUEComplete;
    InstallEntry();
    DragonMissionsUIServices hooks;
    hooks.anyTutorialShowing = [this] { return tutorialShowing; };
    hooks.playSound = [this](SoundClipId id) { sounds.push_back(id); };
    hooks.playSoundBundle = [this](SoundBundleId id) { soundBundles.push_back(id); };
    hooks.sendUIEvent = [this](const std::string& button) { uiEvents.push_back(button); };
    screenServices = DragonMissionsUIServices::Make(std::move(hooks));
    // Must run before Open, which instantiates the screen by its template name.
    Screen::RegisterTemplate(engine, screenServices);
    canvas = engine.CreateGameObject("Screen");
    canvas->AddComponent<platform::RectTransform>()->SetSizeDelta({1080.0f, 1920.0f});
    canvas->AddComponent<platform::Canvas>();
  }
  // Takes back the global registrations, so that the next test in the process does not find
  // definitions it never made.
  ~MissionCompleteTest() override {
    for (const std::string& name : m_plain) MatchObjectDefinition::Definitions.Remove(name);
  }

  // A logged error fails the test even when every expectation in its body held, so a test must not
  // leave errors in the log.
  void TearDown() override { EXPECT_TRUE(log.Errors().empty()) << ::testing::PrintToString(log.Errors()); }

  // The manager is looked up through the member at each call and not captured as a pointer, so the
  // entry follows when a test replaces the manager. The localise hook returns the term unchanged,
  // which makes text that goes through it readable as its key.
  void InstallEntry() {
    DragonMissionsEntryServices entry;
    entry.manager = [this] { return manager.get(); };
    entry.localise = [](std::string_view term) { return std::string(term); };
    entry.showTip = [this](GameTipTypeID tip) { tips.push_back(tip); };
    *ownEntryServices = std::move(entry);
  }

  // A finished run of M_A at its first level with these rewards.
  void Finished(std::vector<Reward> free, std::vector<Reward> premium, bool supercharged = false) {
    SaveData_DragonMissionInstance running;
    running.MissionId = "M_A";
    running.MasteryLevelConfig = "L_0";
    running.InstanceId = "bx_1";
    // Two hours back against a level time of 3600 s, so the run has been over for an hour and can
    // be completed.
    running.StartTimeSeconds = now - 7200;
    running.FreeRewards = std::move(free);
    running.PremiumRewards = std::move(premium);
    running.DidSupercharge = supercharged;
    manager->SaveData()->ActiveMissions.push_back(running);
  }
  // Looks the run up afresh on every call, because completion removes it from the list. Null
  // therefore means completed, and tests should not keep the pointer across a claim.
  SaveData_DragonMissionInstance* Running() { return manager->GetActiveMission("M_A"); }

  // Returns null when the template cannot be instantiated or carries no screen. The closing
  // callback counts into closed, and the single frame at the end lets the new objects run once
  // before a test reads them.
  Screen* Open() {
    platform::GameObject* object = engine.InstantiateTemplate(Screen::k_templateName, &canvas->transform());
    Screen* screen = object ? object->GetComponent<Screen>() : nullptr;
    if (screen && Running()) screen->Show(*Running(), [this] { ++closed; });
    engine.Advance(0.1);
    return screen;
  }
  // Steps in tenths of a second instead of one long jump, so 2.5 s is about 25 frames and work
  // that starts when earlier work ends gets its own frames.
  void Frames(double seconds) {
    for (double t = 0.0; t < seconds; t += 0.1) engine.Advance(0.1);
  }
  // The index is the card's position on the screen, from 0 to 5, and has no bounds check. It is
  // not the position of a reward in its list, since the player chooses which card shows the next
  // reward.
  static DragonMissionRewardView& Card(Screen& screen, int index) {
    return *screen.RewardViews[static_cast<std::size_t>(index)].Get();
  }
  // Calls the card's handler directly and then runs one frame, so 0.1 s passes with each tap.
  // Consecutive taps are therefore much quicker than a mastery point's flight.
  void Tap(Screen& screen, int index) {
    Card(screen, index).BT_OnTapToReveal();
    engine.Advance(0.1);
  }
  // Uses the premium handler of the same card view, which is separate from the reveal handler. The
  // handler is called whatever state the card is in, so refusals can be tested too.
  void Buy(Screen& screen, int index) {
    Card(screen, index).BT_OnTapPremiumItem();
    engine.Advance(0.1);
  }
  static std::string StateOf(const platform::Handle<StateSwitch>& states) {
    return states.Get() ? states.Get()->State() : std::string("<none>");
  }
  // Each card as "state:quantity label" (the label only while it shows).
  static std::vector<std::string> Layout(Screen& screen) {
    // Gives results such as "Revealed:x3" for a quantity of 3 and plain "Revealed" for a quantity
    // of 1, where the label is off. Hidden and Locked cards leave out any label, since they must
    // not be read as showing a reward.
    std::vector<std::string> cards;
    for (const auto& handle : screen.RewardViews) {
      DragonMissionRewardView* view = handle.Get();
      platform::TextLabel* quantity = view->QuantityLabel[0].Get();
      std::string shown = StateOf(view->StateSwitchRef);
      if (quantity && quantity->gameObject().activeSelf() && shown != "Hidden" && shown != "Locked")
        shown += ":" + quantity->text();
      cards.push_back(shown);
    }
    return cards;
  }
  static std::string PriceOf(Screen& screen, int index) {
    platform::TextLabel* label = Card(screen, index).PremiumCostLabel.Get();
    return label ? label->text() : std::string("<none>");
  }
  // A missing counter and a switched-off one both read as "hidden", so the result tells what the
  // player sees and not why.
  static std::string PicksLeft(Screen& screen) {
    platform::GameObject* attempts = screen.RemainingAttemptsGO.Get();
    if (!attempts || !attempts->activeSelf()) return "hidden";
    return screen.NumRemainingAttemptsLabel.Get()->text();
  }
  // Adds up rewards and not copies: Wood x4 counts as one.
  int RemainingTotal(Screen& screen) {
    int total = 0;
    for (const auto& [rarity, count] : screen.RemainingLoot()) total += count;
    return total;
  }
  // Matches the name with its colon, so "dm_mission" would not pick up "dm_mission_funnel". It
  // relies on analytics and analyticsData being filled in step, one data map for each event at the
  // same index.
  std::vector<std::map<std::string, std::string>> Events(const std::string& name) const {
    std::vector<std::map<std::string, std::string>> found;
    for (std::size_t i = 0; i < analytics.size(); ++i)
      if (analytics[i].rfind(name + ":", 0) == 0) found.push_back(analyticsData[i]);
    return found;
  }

  platform::Engine engine;
  DragonMissionsUI screenServices;
  platform::GameObject* canvas = nullptr;
  std::unique_ptr<DragonMissionsManager> manager;
  bool tutorialShowing = false;
  bool purchasesAllowed = true;
  int notEnoughGems = 0;
  int closed = 0;
  std::vector<std::string> dialogs;
  // One inner list for each orb, with a name for every object in it, so a reward of four appears
  // as four equal names.
  std::vector<std::vector<std::string>> orbs;
  std::vector<SoundClipId> sounds;
  std::vector<SoundBundleId> soundBundles;
  std::vector<std::string> uiEvents;
  std::vector<GameTipTypeID> tips;

 private:
  std::vector<std::string> m_plain;
  // Declared last and so destroyed first, before the manager and the lists that its lambdas reach
  // through this fixture.
  testing_support::OwnSlot<DragonMissionsEntryServices> ownEntryServices;  // what the missions ask, the test's
};

TEST_F(MissionCompleteTest, CardsTappedInAnyOrderRevealTheFreeRewardsInListOrderThenOfferThePremiumOnes) {
  // Three free and two premium rewards on six cards leave one card with nothing to show, which
  // covers the end of the offers.
  Finished({R("Stone", 1), R("Wood", 2), R("Gem_Pile", 3)}, {R("Wood", 4), R("Stone", 5)});
  Screen* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Layout(*screen), std::vector<std::string>(6, "Hidden"));
  EXPECT_EQ(StateOf(screen->ButtonStateSwitch), "Disabled");
  EXPECT_EQ(PicksLeft(*screen), "3");
  // 3 + 2 = 5 rewards, although their quantities add up to 15.
  EXPECT_EQ(RemainingTotal(*screen), 5) << "free and premium rewards counted by rarity";
  // Kept to check later that a rarity whose count falls to 0 stays in the list and does not
  // disappear from the display.
  const std::size_t rarities = screen->RemainingLoot().size();
  ASSERT_EQ(Events("dm_mission_funnel").size(), 1u);
  EXPECT_EQ(Events("dm_mission_funnel")[0].at("step"), "finish");
  EXPECT_TRUE(Screen::IsVisible);
  EXPECT_EQ(manager->GetActiveDMScreen(), "dm_hub") << "the fixture's manager does not ask the screen";

  Tap(*screen, 4);
  Tap(*screen, 1);
  tutorialShowing = true;
  Tap(*screen, 2);
  tutorialShowing = false;
  EXPECT_EQ(screen->RevealedRewardsCount(), 2) << "no reveal while a tip shows";
  // Card 4 already shows the first reward. A second reveal here would use up the third free reward
  // on a card that is taken.
  Tap(*screen, 4);
  EXPECT_EQ(screen->RevealedRewardsCount(), 2) << "a revealed card takes no second reveal";
  EXPECT_EQ(PicksLeft(*screen), "1");
  EXPECT_EQ(StateOf(screen->ButtonStateSwitch), "Disabled");
  // The last free pick. This reveal is also what turns the untouched cards into offers and enables
  // the claim button.
  Tap(*screen, 0);

  // The first reward on card 4, the second on card 1, the third on card 0; the premium rewards on the
  // cards left, in card order, until they run out.
  EXPECT_EQ(Layout(*screen),
            (std::vector<std::string>{"Revealed:x3", "Revealed:x2", "Premium:x4", "Premium:x5", "Revealed", "Hidden"}));
  // The index points into the run's premium list and not at a card: card 2 is the first one left,
  // so it gets entry 0.
  EXPECT_EQ(Card(*screen, 2).PremiumRewardIndex, 0);
  EXPECT_EQ(Card(*screen, 3).PremiumRewardIndex, 1);
  EXPECT_EQ(PriceOf(*screen, 2), "10");
  EXPECT_EQ(StateOf(screen->ButtonStateSwitch), "Claim");
  EXPECT_EQ(PicksLeft(*screen), "hidden");
  EXPECT_EQ(RemainingTotal(*screen), 2);
  EXPECT_EQ(screen->RemainingLoot().size(), rarities) << "every rarity stays listed, at 0 too";
  const std::string dump = platform::UIDump::Text(engine);
  EXPECT_NE(dump.find("RemainingLoot0"), std::string::npos) << dump;

  // Each reveal was saved at once, with the card that showed it.
  ASSERT_FALSE(saves.empty());
  const SaveData_DragonMissionInstance& saved = saves.back().record->ActiveMissions.front();
  // The position in this list is the reward's index and the value is the card: reward 0 on card 4,
  // reward 1 on card 1, reward 2 on card 0. This order is what allows the layout to be rebuilt.
  EXPECT_EQ(saved.InProgressRewardScreen.RevealedSlots, (std::vector<std::int32_t>{4, 1, 0}));
  EXPECT_EQ(saves.back().withPlayer, WithPlayerFile::No);
  const auto chests = Events("dm_bonus_chest");
  ASSERT_EQ(chests.size(), 3u);
  EXPECT_EQ(chests[0].at("item_id"), "Stone");
  EXPECT_EQ(chests[0].at("position"), "4");
  // Free reveals use the same event as purchases, with a price of 0.
  EXPECT_EQ(chests[0].at("amount"), "0");
  EXPECT_EQ(chests[2].at("free_loot"), "3");
  EXPECT_EQ(chests[2].at("remaining_loot"), "2");
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "dm_mission_reward::regular_reward"), 3);
  // Five taps were made, but the one during the tip and the one on the revealed card send no
  // event, which leaves three.
  EXPECT_EQ(std::count(uiEvents.begin(), uiEvents.end(), "tap_reward"), 3);
  EXPECT_EQ(std::count(soundBundles.begin(), soundBundles.end(), SoundBundleId::SFX_Bundle_DragonFireballHit), 3);
}

TEST_F(MissionCompleteTest, APurchaseIsChargedAndRecordedInOneSaveAndTheClaimGrantsItOnce) {
  // One free reward means a single tap brings up the offers, on cards 1 and 2.
  Finished({R("Stone", 1)}, {R("Wood", 4), R("Gem_Pile", 2)});
  Screen* screen = Open();
  Tap(*screen, 0);
  ASSERT_EQ(Layout(*screen)[1], "Premium:x4");

  // Barred purchases and too few gems: nothing charged, the card stays on offer.
  purchasesAllowed = false;
  Buy(*screen, 1);
  EXPECT_EQ(dialogs, (std::vector<std::string>{"Script/Dialog_CannotSpendGemsChild_Title"}));
  purchasesAllowed = true;
  // 5 gems against a price of 10. The refusal must come before any charge or save, so the balance,
  // the save count and the card are all compared afterwards.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 5);
  const std::size_t savesBefore = saves.size();
  Buy(*screen, 1);
  EXPECT_EQ(notEnoughGems, 1);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 5);
  EXPECT_EQ(saves.size(), savesBefore);
  EXPECT_EQ(Layout(*screen)[1], "Premium:x4");

  // With the gems: charged once, recorded in the screen progress, saved with the player file.
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 100);
  // The first tap pays 10 of the 100 gems and turns the card to Purchased. Had the second one
  // counted as well, it would have cost 15 and left 75.
  Buy(*screen, 1);
  Buy(*screen, 1);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 90) << "a second tap buys nothing more";
  ASSERT_EQ(saves.size(), savesBefore + 1);
  // Gems live in the player file and the bought card in the mission record. Writing both in one
  // save means a stop in between cannot leave gems spent without the purchase, or the reverse.
  EXPECT_EQ(saves.back().withPlayer, WithPlayerFile::Yes);
  const SaveData_DragonMissionRewardScreenProgress& progress =
      saves.back().record->ActiveMissions.front().InProgressRewardScreen;
  // A bought card is appended after the free ones in the same list. With one free reward, the
  // count of 1 below marks the last entry as the purchase.
  EXPECT_EQ(progress.RevealedSlots, (std::vector<std::int32_t>{0, 1}));
  EXPECT_EQ(progress.NumRevealedPremiumRewards, 1);
  EXPECT_EQ(Layout(*screen)[1], "Purchased:x4");
  EXPECT_EQ(PriceOf(*screen, 2), "15") << "the next purchase costs one step more";
  const auto chests = Events("dm_bonus_chest");
  ASSERT_EQ(chests.size(), 2u);
  EXPECT_EQ(chests[1].at("amount"), "10");
  EXPECT_EQ(chests[1].at("paid_loot"), "1");
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "dm_mission_reward::bonus_reward"), 1);

  // No grand prize is due here, so the claim completes the mission directly, without a celebration
  // in between.
  screen->BT_OnClaimRewardsButtonClicked();
  engine.Advance(0.1);
  EXPECT_EQ(Running(), nullptr) << "completed";
  EXPECT_EQ(closed, 1);
  std::vector<std::string> given;
  // Flattened and sorted because the test is about which objects are given, not how they are
  // spread over orbs. Gem_Pile was offered but not bought, so it must be missing.
  for (const auto& orb : orbs) given.insert(given.end(), orb.begin(), orb.end());
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<std::string>{"Stone", "Wood", "Wood", "Wood", "Wood"}))
      << "the free reward and the bought one, each once; the unbought one not";
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "dm_mission_funnel:claim_rewards:"), 1);
  EXPECT_FALSE(Screen::IsVisible);
}

TEST_F(MissionCompleteTest, AScreenLeftAfterTwoRevealsAndAPurchaseReopensWithTheSameLayoutPicksAndPrice) {
  // After taps on cards 3 and 0, the three offers go to the cards left in order: 1, 2 and 4.
  // Buying card 4 takes the last offer first, so a rebuild that assumed purchases in list order
  // would show a different layout.
  Finished({R("Stone", 1), R("Wood", 2)}, {R("Wood", 4), R("Stone", 5), R("Gem_Pile", 6)});
  Screen* screen = Open();
  Tap(*screen, 3);
  Tap(*screen, 0);
  Buy(*screen, 4);
  const std::vector<std::string> layout = Layout(*screen);
  EXPECT_EQ(layout, (std::vector<std::string>{"Revealed:x2", "Premium:x4", "Premium:x5", "Revealed", "Purchased:x6",
                                              "Hidden"}));
  const std::string price = PriceOf(*screen, 1);
  EXPECT_EQ(price, "15");
  const std::string picks = PicksLeft(*screen);
  // Destroys the screen without a claim, so the mission stays in the running list. The extra frame
  // lets the destruction finish.
  engine.Destroy(&screen->gameObject());
  engine.Advance(0.1);

  // A new start reads the saved record.
  stored = saves.back().record;
  manager = std::make_unique<DragonMissionsManager>(services);
  manager->Init();
  InstallEntry();
  Screen* reopened = Open();
  ASSERT_NE(reopened, nullptr);
  EXPECT_EQ(Layout(*reopened), layout);
  EXPECT_EQ(PriceOf(*reopened, 1), price);
  EXPECT_EQ(PicksLeft(*reopened), picks);
  EXPECT_EQ(StateOf(reopened->ButtonStateSwitch), "Claim");
  // Despite its name, this list holds what has already been bought and is to be given at the
  // claim: the Gem_Pile from card 4.
  ASSERT_EQ(reopened->PremiumRewardsToPurchase().size(), 1u);
  EXPECT_EQ(reopened->PremiumRewardsToPurchase()[0].PrefabName, "Gem_Pile");
  // Three offers less the one bought; both free rewards are out already.
  EXPECT_EQ(RemainingTotal(*reopened), 2);
  // The bought card is not for sale again.
  Buy(*reopened, 4);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 90);
}

TEST_F(MissionCompleteTest, TwoMasteryPointsFlyOneAfterTheOtherAndALevelShowsTheBadgePanel) {
  // One point short of L_5, so the first flight reaches a new level and the second, at 6, does
  // not.
  manager->GetOrCreateMissionProgression("M_A").MasteryScore = 4;
  Finished({R(kMasteryPoint, 1), R(kMasteryPoint, 1), R("Stone", 1)}, {R("Wood", 1)});
  Screen* screen = Open();
  EXPECT_EQ(screen->RenderedMasteryPoints(), 4);
  // The two taps are 0.1 s apart, far less than a flight, so the second point has to queue behind
  // the first.
  Tap(*screen, 0);
  Tap(*screen, 1);
  ASSERT_EQ(screen->QueuedFlights(), 2u) << "both points wait for their flight";
  EXPECT_EQ(Running()->InProgressRewardScreen.RevealedMasteryPoints, 2) << "and are saved at once";
  Tap(*screen, 2);
  // Claiming now would complete the mission under a running animation, so the call must leave the
  // run in place.
  screen->BT_OnClaimRewardsButtonClicked();
  EXPECT_NE(Running(), nullptr) << "no claim while points fly";
  Buy(*screen, 3);
  EXPECT_EQ(Layout(*screen)[3], "Premium") << "no offer bought while points fly either";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100);

  // The first flight: 0.2 s, the 1 s flight, then the meter's half second.
  std::size_t firstLanded = 0;
  // The limit of 40 frames, or 4 s, makes a queue that never moves fail the check below instead of
  // hanging the test.
  for (int frame = 0; frame < 40 && screen->QueuedFlights() == 2; ++frame) {
    engine.Advance(0.1);
    ++firstLanded;
  }
  ASSERT_EQ(screen->QueuedFlights(), 1u);
  EXPECT_GE(firstLanded, 16u) << "one flight takes at least 1.7 s";
  // The meter counts the whole revealed total; the rendered mastery leaves out the point still waiting.
  EXPECT_EQ(screen->RenderedMasteryPoints(), 5);
  ASSERT_NE(screen->RenderedMasteryLevel(), nullptr);
  EXPECT_EQ(screen->RenderedMasteryLevel()->ID, "L_5");
  EXPECT_TRUE(screen->MasteryBadgeEarnedContainer->activeSelf()) << "a new level shows the badge panel";
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundClipId::SFX_FogAreaCompleted), 1);
  EXPECT_FALSE(Running()->InProgressRewardScreen.ShouldRevealGrandPrize) << "not the final level";

  // Enough for the second flight with its 1.7 s. It lands at 6 points, short of the 9 that L_9
  // needs, so no further badge is due.
  Frames(2.5);
  EXPECT_EQ(screen->QueuedFlights(), 0u);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), SoundClipId::SFX_ReviveDeadLand), 2);
  screen->BT_DismissMasteryScrollEarned();
  EXPECT_FALSE(screen->MasteryBadgeEarnedContainer->activeSelf());
  screen->BT_OnClaimRewardsButtonClicked();
  EXPECT_EQ(Running(), nullptr);
  // 4 + 2 = 6: the points already saved as screen progress are counted once by the completion, not
  // added a second time.
  EXPECT_EQ(manager->GetOrCreateMissionProgression("M_A").MasteryScore, 6);
}

TEST_F(MissionCompleteTest, TheFinalLevelMakesTheGrandPrizeDueAndTheClaimWaitsForTheCelebrationsContinue) {
  // 8 + 1 = 9 reaches L_9, the last level of the mission.
  manager->GetOrCreateMissionProgression("M_A").MasteryScore = 8;
  Finished({R(kMasteryPoint, 1), R("Wood", 1)}, {});
  Screen* screen = Open();
  Tap(*screen, 0);
  Tap(*screen, 1);
  Frames(2.5);
  ASSERT_EQ(screen->QueuedFlights(), 0u);
  // The flag is checked both on the live run and in the last save, so that a player who leaves the
  // screen now is still owed the celebration after a restart.
  EXPECT_TRUE(Running()->InProgressRewardScreen.ShouldRevealGrandPrize);
  EXPECT_TRUE(saves.back().record->ActiveMissions.front().InProgressRewardScreen.ShouldRevealGrandPrize);

  // With the grand prize due, the claim opens the celebration and stops there. The completion runs
  // from its continue button.
  screen->BT_OnClaimRewardsButtonClicked();
  engine.Advance(0.1);
  Component_UGUI_ModalChallengeVictory* victory = screen->ModalChallengeVictory.Get();
  ASSERT_NE(victory, nullptr);
  EXPECT_TRUE(victory->gameObject().activeSelf());
  EXPECT_EQ(victory->HeaderLabel->text(), "Dialogs/Title/DragonMissions_Mission_Celebration_Mastered");
  EXPECT_NE(Running(), nullptr) << "the completion waits for the continue";
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "dm_mission_funnel:mastered:"), 1);
  victory->BT_OnContinueClicked();
  engine.Advance(0.1);
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(closed, 1);
  // This flag is what keeps the grand prize a one-time grant: later completions follow the
  // repeatable reward instead.
  EXPECT_TRUE(manager->GetOrCreateMissionProgression("M_A").DidGrantFinalMasteryReward);
  std::vector<std::string> given;
  for (const auto& orb : orbs) given.insert(given.end(), orb.begin(), orb.end());
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<std::string>{"Stone", "Wood"})) << "the grand prize and the free reward";
}

TEST_F(MissionCompleteTest, DuringTheCompleteMissionStepTheCardsLockAndASuperchargedRunShowsItsCharge) {
  manager->SaveData()->FTUEState.FTUEState = FTUE::CompleteMission;
  // Three free rewards match the three tiers, and a premium reward is present so that the locked
  // cards below are due to the step and not to an empty list.
  Finished({R("Stone", 1), R("Wood", 1), R("Wood", 1)}, {R("Gem_Pile", 1)}, true);
  Screen* screen = Open();
  const DragonMission* mission = manager->GetMissionById("M_A");
  const DragonMissionMasteryLevelConfig* level = manager->GetMasteryLevelConfigById("L_0", "M_A");
  EXPECT_EQ(screen->SuccessMeter->ProgressRendered(), DragonMissionsManager::GetSuperchargeMinDP(mission, level))
      << "all picks left on a supercharged run";
  EXPECT_TRUE(screen->ClaimTapArrow->activeSelf());
  Tap(*screen, 0);
  // The meter follows the picks left. With two of three left it drops from the supercharge level
  // to the minimum of tier 1, and it reaches 0 after the last pick.
  EXPECT_EQ(screen->SuccessMeter->ProgressRendered(),
            DragonMissionsManager::GetSuccessMeterMinDPForTier(mission, level, 1));
  Tap(*screen, 1);
  Tap(*screen, 2);
  EXPECT_EQ(Layout(*screen),
            (std::vector<std::string>{"Revealed", "Revealed", "Revealed", "Locked", "Locked", "Locked"}))
      << "no offers during the step";
  EXPECT_EQ(screen->SuccessMeter->ProgressRendered(), 0);
  // Checked without running a frame, so the completion has to happen inside the call itself.
  screen->BT_OnClaimRewardsButtonClicked();
  EXPECT_EQ(Running(), nullptr);
  EXPECT_EQ(manager->GetActiveFTUEStep(), FTUE::SelectWorld) << "the step is over";
}

TEST_F(MissionCompleteTest, InTheMasteryPointStepTheFirstPointShowsItsTipAndTheNextTapWaitsForIt) {
  manager->SaveData()->FTUEState.FTUEState = FTUE::MasteryPointFound;
  Finished({R(kMasteryPoint, 1), R("Stone", 1)}, {});
  Screen* screen = Open();
  Tap(*screen, 0);
  // Outside this step a second reveal would simply queue its card. Here it is refused, so that the
  // tip about the first point is not overtaken by more rewards.
  Tap(*screen, 1);
  EXPECT_EQ(screen->RevealedRewardsCount(), 1) << "no reveal while the point waits for its flight";
  Frames(2.5);
  ASSERT_EQ(screen->QueuedFlights(), 0u);
  EXPECT_EQ(tips, (std::vector<GameTipTypeID>{GameTipTypeID::Tip_DragonMissions_MissionComplete_MasteryPointFound}));
  // Nothing closes the tip in this test because the hook merely records it, so its closing event
  // is raised by hand.
  events.RaiseEvent(SystemEventType::TomeTipFinishedShowing);
  events.ProcessSystemEvents();  // a raised event is delivered by the pass after the next
  events.ProcessSystemEvents();
  EXPECT_EQ(manager->GetActiveFTUEStep(), FTUE::CompleteMission) << "the tip's close ends the step";
  EXPECT_EQ(screen->RenderedMasteryPoints(), 1);
  Tap(*screen, 1);
  EXPECT_EQ(screen->RevealedRewardsCount(), 2);
  EXPECT_TRUE(screen->ClaimTapArrow->activeSelf());
}

TEST_F(MissionCompleteTest, AMasteredMissionShowsItsRepeatableRewardAndItsPointsCelebrateTheReplay) {
  SaveData_DragonMissionProgression& progression = manager->GetOrCreateMissionProgression("M_A");
  // Mastered is decided by this flag and not by the score, which can be low again: here it is 1,
  // and one more point reaches the 2 that the repeatable reward costs.
  progression.DidGrantFinalMasteryReward = true;
  progression.MasteryScore = 1;
  Finished({R(kMasteryPoint, 1), R("Stone", 1)}, {});
  // The repeatable reward for this run is stored with the run. It is Wood although the table also
  // lists an egg, so the checks can tell the drawn reward from the table's label.
  Running()->GrindableRewards = {R("Wood", 1)};
  Screen* screen = Open();
  EXPECT_EQ(StateOf(screen->RewardStateSwitch), "Grindable") << "a repeatable table of two templates";
  EXPECT_EQ(screen->RewardLabel->text(), "Dialogs/DragonMissions_Mission_ReplayReward_Egg") << "its egg";
  Tap(*screen, 0);
  Tap(*screen, 1);
  Frames(2.5);
  ASSERT_EQ(screen->QueuedFlights(), 0u) << "the point flew to the mastered target";
  EXPECT_FALSE(screen->MasteryBadgeEarnedContainer->activeSelf()) << "no badge once mastered";
  // 1 + 1 = 2 points pay for one repeatable reward, which leaves 0 on the meter.
  EXPECT_EQ(screen->RenderedMasteryPoints(), 0) << "the repeatable cycle starts again";
  EXPECT_TRUE(Running()->InProgressRewardScreen.ShouldRevealGrandPrize);
  screen->BT_OnClaimRewardsButtonClicked();
  Component_UGUI_ModalChallengeVictory* victory = screen->ModalChallengeVictory.Get();
  ASSERT_TRUE(victory->gameObject().activeSelf());
  EXPECT_EQ(victory->HeaderLabel->text(), "Dialogs/Title/DragonMissions_Mission_Celebration_Replay");
  // The celebration names the drawn Wood, while the screen's own label above described the table
  // by its egg.
  EXPECT_EQ(victory->RewardNameLabel->text(), MatchObjectDefinition::Definitions["Wood"]->Name());
  // The mastered event belongs to the first mastery and must not be sent again for a replay.
  EXPECT_EQ(std::count(analytics.begin(), analytics.end(), "dm_mission_funnel:mastered:"), 0);
  victory->BT_OnContinueClicked();
  EXPECT_EQ(Running(), nullptr);
  std::vector<std::string> given;
  for (const auto& orb : orbs) given.insert(given.end(), orb.begin(), orb.end());
  std::sort(given.begin(), given.end());
  EXPECT_EQ(given, (std::vector<std::string>{"Stone", "Wood"})) << "the repeatable reward and the free one";
}

}  // namespace
}  // namespace ashvale::dragon_missions_test
