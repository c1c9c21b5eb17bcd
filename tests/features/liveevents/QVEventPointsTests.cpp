// Event points: the scoring rules, the request queue of competition events with its retries and
// time-outs, and the receipt that pays the reward tiers.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_LootBundle.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "save/records/SaveData_PlayerData.h"
#include "core/Globals.h"
#include "core/SceneAttachment.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "features/liveevents/QVEventArcadiaRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Request = QVEventManager::EventCurrencyRequest;
using Payload = QVEventManager::EventCurrencyPayload;

// Current time on the clock that event definitions use, in epoch seconds. Windows built from it
// move with the run, so no fixed date in a record can expire.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

// A shipped harvest event under its own ID, with its window moved around the present: teaser two
// hours ago, start one hour ago, end a day ahead. It is therefore live for the whole test. Fields
// a test doesn't replace come from the content file, so an edit there can change results here.
Json BaseRecord() {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_points";
  record["TeaserStartDateTimestamp"] = Now() - 7200;
  record["StartDateTimestamp"] = Now() - 3600;
  record["EndDateTimestamp"] = Now() + 86400;
  return record;
}

// Goes through FromJson like a received record, so a test's JSON is read by the production parsing
// and not set field by field.
std::shared_ptr<QVEventDefinition> Build(const Json& record) {
  return std::make_shared<QVEventDefinition>(
      std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
}

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// The fixture gives the manager services that record into its members, so a test reads the outcome
// from those lists and counters. The callbacks capture this and read members such as level, home
// and failuresLeft at each call, which lets a test move the player or make the server fail by
// plain assignment. The recorders aren't reset by SetUp; a test that calls it a second time has to
// clear the ones it checks again.
class QVEventPoints : public ::testing::Test {
 protected:
  void SetUp() override {
    QVEventManager::Services services;
    // Notes the progress as it stands at the moment of saving, which shows whether the points were
    // in the record before the save. -1 marks a save made while the current event has no record.
    services.savePlayerFile = [this] {
      ++saves;
      savedProgress.push_back(Record() ? Record()->m_eventProgress : -1);
    };
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    services.currentLevelId = [this]() -> std::optional<std::string> { return level; };
    services.currentLevelIsHomeArea = [this] { return home; };
    services.submitScore = [this](std::int64_t score, std::int32_t, const std::optional<LeaderboardRecordMetadata>&,
                                  std::function<void(std::int32_t)> answer) {
      submits.push_back({score, elapsed});
      const bool ok = failuresLeft <= 0;
      if (!ok) --failuresLeft;
      answer(ok ? QVEventManager::kRpcSuccess : 0);
    };
    // The returned function is the orb's highlight action. The manager keeps it until
    // HighlightReceivedRewards, and running it adds the orb's name to highlighted.
    services.placeCampRewardOrb = [this](const std::string& name, const platform::Vector3&, const std::string& label) {
      campOrbs.push_back(name + "|" + label);
      return std::function<void()>([this, name] { highlighted.push_back(name); });
    };
    // Builds one orb holding all the given names, so the number of orbs and the number of objects
    // inside can be checked separately.
    services.makeCarriedHomeOrb = [](const std::vector<std::string>& names, const std::string&) {
      SaveData_DrawnObject orb;
      orb.m_prefabName = "Loot_Orb_1_Root";
      orb.m_customLootData.emplace();
      orb.m_customLootData->m_lootPrefabNames = names;
      return std::optional<SaveData_DrawnObject>(orb);
    };
    // The orbs carried home are known here only as they are saved, with the points.
    services.savePointsAndRewards = [this](std::vector<SaveData_DrawnObject> orbs) {
      // Shares the counter and the progress list with the plain player-file save, so a test that
      // expects a single save notices an extra one by either route.
      ++saves;
      savedProgress.push_back(Record() ? Record()->m_eventProgress : -1);
      for (const SaveData_DrawnObject& orb : orbs) carriedHome.push_back(*orb.m_customLootData->m_lootPrefabNames);
    };
    // emplace destroys a manager left from an earlier SetUp before it builds the new one. This is
    // what lets a test call SetUp again to play a fresh start of the app.
    eventManager.emplace(services);
    // Accepts any template name, so tests can use invented rewards such as Tier_A that have no
    // prefab behind them.
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
  }
  void TearDown() override {
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  // Makes the record the current event through the same finalizing step as a fetch, which also
  // creates its save record. The counters are reset last, so saves and savedProgress hold just
  // what the test causes. A failed assertion here leaves Load but not the calling test, which
  // would then run on without a record.
  void Load(const Json& record) {
    const auto definition = Build(record);
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);  // also the main event, as a full fetch makes it
    ASSERT_NE(Record(), nullptr);
    saves = 0;  // the load's own save of the new record
    savedProgress.clear();
  }
  // Null when the current event has no save record, so the save callbacks test it first. Otherwise
  // it points at the live record, and tests write progress straight into it.
  static SaveData_Event* Record() { return QVEventManager::GetEventSaveDataForCurrentEvent(); }

  static Json Rewards(const Json& actionRewards) {
    Json record = BaseRecord();
    record["CustomParameters"]["actionRewards"] = actionRewards;
    return record;
  }
  static Json Tiers(const Json& tiers) {
    Json record = BaseRecord();
    record["RewardData"]["Tiers"] = tiers;
    return record;
  }
  // A competition event whose threshold decides who grants points: a request with scoreTotal +
  // scoreValue below it is granted on the client, one that reaches it is submitted to the server.
  // The single tier at 1000 lies far above the totals used here, so no reward is paid along the
  // way.
  static Json Competition(std::int64_t threshold) {
    Json record = BaseRecord();
    record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", threshold}, {"rwu", 0}};
    record["RewardData"]["Tiers"] = Json::array({Json{{"Tier", 1000}, {"RewardObjectID", "Chest_Red_1"}}});
    return record;
  }

  // Sends one request earned at the current total and returns the last answer received. An
  // ordinary event answers inside the call, so the result belongs to this grant. A queued
  // competition request may answer later, and the value returned is then still the previous one.
  Request Grant(std::int32_t value) {
    Payload payload;
    payload.scoreTotal = QVEventManager::GetCurrentEventCurrency();
    payload.scoreValue = value;
    payload.actionId = GameActionTypeID::Match3;
    QVEventManager::TryReceiveEventCurrency(payload, [this](const Request& r) { lastAnswer = r; });
    return lastAnswer;
  }

  // A member and not a local of Grant, because the answer callback may run frames after Grant has
  // returned.
  Request lastAnswer;
  std::optional<std::string> level = std::string("Level_Event_Harvest_1");
  bool home = false;
  int saves = 0;
  std::vector<std::int32_t> savedProgress;
  struct Submit {
    std::int64_t score;
    double at;
  };
  std::vector<Submit> submits;
  int failuresLeft = 0;
  // Simulated seconds. They advance in the queue fixture's Step and stay at 0 in tests without it.
  double elapsed = 0.0;
  std::vector<std::string> campOrbs;
  std::vector<std::string> highlighted;
  std::vector<std::vector<std::string>> carriedHome;
  std::optional<OwnEventManager> eventManager;
};

TEST_F(QVEventPoints, ActionRewardRuleMultipliesPassingMultipliersAndTheCountExceptForCombosAndLand) {
  // For a level 2 item the first multiplier has no condition and passes, the second wants level 9
  // and fails, the third passes: 3 x 2 = 6. If the failing 7 were applied, the product would be
  // 42.
  const Json filters = Json::array({Json{{"CurrencyMultiplier", 3}}, Json{{"CurrencyMultiplier", 7}, {"Level", 9}},
                                    Json{{"CurrencyMultiplier", 2}, {"Level", 2}}});
  // The second entry for action 30 would bring in its 50 if entries were added up or the last one
  // won.
  Load(Rewards(Json::array({Json{{"Action", 30}, {"Multipliers", filters}},
                            Json{{"Action", 30}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 50}}})}},
                            Json{{"Action", 23}, {"Multipliers", filters}},
                            Json{{"Action", 13}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 5}}})}},
                            Json{{"Action", 3}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 4}, {"Level", 9}}})}}})));
  MatchObjectDefinition level2;
  level2.ItemLevel = 2;
  struct Case {
    GameActionTypeID action;
    std::int32_t count;
    std::int32_t score;
    std::int32_t multiplier;
  };
  // Match3 gives 6 x 4 = 24 with multiplier 4. The combo keeps 6 and healed land keeps 5, both
  // with multiplier 1 whatever their count. When an entry exists but its multipliers all fail, the
  // score is 0 and the multiplier is still the count; without an entry both are 0.
  for (const Case& c : {Case{GameActionTypeID::Match3, 4, 24, 4},      // 3 then x2, only the first entry counts
                        Case{GameActionTypeID::MatchCombo, 4, 6, 1},   // not multiplied by the count
                        Case{GameActionTypeID::HaveHealedLand, 3, 5, 1},
                        Case{GameActionTypeID::Match5Plus, 2, 0, 2},   // every multiplier fails
                        Case{GameActionTypeID::HarvestFrom, 2, 0, 0}}) {    // no entry
    const EventScoreResult r = QVEventManager::GetActionRewardValue(c.action, &level2, c.count);
    EXPECT_EQ(r.score, c.score) << static_cast<int>(c.action);
    EXPECT_EQ(r.multiplier, c.multiplier) << static_cast<int>(c.action);
    EXPECT_EQ(r.scoreType, EventScoreType::None);
    // The level is filled in as soon as the action has an entry, even one that scores 0. The case
    // without an entry gives a wholly zero result.
    EXPECT_EQ(r.itemLevel, c.score > 0 || c.multiplier > 0 ? 2 : 0);
  }
}

// A well whose points spell out the lookup: tens are the item level, units the column's number. A
// score of 52 thus means level 5 in column 2, so a wrong level and a wrong column can be told
// apart. The goal is public so that a test can change it between calls.
class FakeWell : public IQVEventWishingWell {
 public:
  std::optional<ActiveGoal> goal;
  std::optional<ActiveGoal> TryGetActiveGoalConfig() const override { return goal; }
  std::int32_t TryGetPoints(std::int32_t itemLevel, Column column) const override {
    return itemLevel * 10 + static_cast<std::int32_t>(column);
  }
};

TEST_F(QVEventPoints, WishingWellRuleScoresMergesByTheTableAndTheActiveGoal) {
  // Gives Create an ordinary reward of 9. In a wishing well event the score for it must still be
  // 0, which shows that the table rule replaces the action list and isn't added to it.
  Json record = Rewards(Json::array({Json{{"Action", 1}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 9}}})}}}));
  record["CustomParameters"]["eventType"] = 4;
  record["CustomParameters"]["wishingWell"] = Json{{"WishCostItemCount", 5},
                                                   {"Goals", Json::array({Json{{"GoalId", "g"}}})},
                                                   {"PointsLookupTable", Json::array({Json::array({1})})}};
  record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", 0}, {"rwu", 0}};
  Load(record);
  auto well = std::make_shared<FakeWell>();
  // The test keeps its own pointer to the well that the manager uses, so goals set on it below
  // take effect at the next scoring call.
  QVEventManager::SetWishingWell(well);
  MatchObjectDefinition level5;
  level5.ItemLevel = 5;
  // The table value stands by itself: 5 x 10 + 2 = 52, not multiplied by the three merged items.
  EXPECT_EQ(QVEventManager::GetActionRewardValue(GameActionTypeID::Match3, &level5, 3).score, 52);
  EXPECT_EQ(QVEventManager::GetActionRewardValue(GameActionTypeID::Match3, &level5, 3).scoreType, EventScoreType::Merge3Base);
  EXPECT_EQ(QVEventManager::GetActionRewardValue(GameActionTypeID::Create, &level5, 1).score, 0);  // listed, but not a merge
  well->goal = IQVEventWishingWell::ActiveGoal{};
  well->goal->ActionParams.Level = 3;
  // The goal names level 3 and the merged item is level 5, yet the goal column applies. The points
  // are looked up with the item's own level, 5 x 10 + 5 = 55, and the count of 5 doesn't multiply
  // them.
  const EventScoreResult goal = QVEventManager::GetActionRewardValue(GameActionTypeID::Match5Plus, &level5, 5);
  EXPECT_EQ(goal.scoreType, EventScoreType::Merge5Goal);
  EXPECT_EQ(goal.score, 55);
  EXPECT_EQ(goal.multiplier, 1);
  // An expired goal is still returned by the well, so the scoring itself has to look at the flag.
  // It falls back to the base column: 5 x 10 + 3 = 53.
  well->goal->expired = true;
  EXPECT_EQ(QVEventManager::GetActionRewardValue(GameActionTypeID::Match5Plus, &level5, 5).score, 53);
  QVEventManager::SetWishingWell(nullptr);  // the empty well: no points
  EXPECT_EQ(QVEventManager::GetActionRewardValue(GameActionTypeID::Match3, &level5, 3).score, 0);
}

TEST_F(QVEventPoints, PointsSounds) {
  Json camp = BaseRecord();
  camp["CustomParameters"]["eventType"] = 3;
  Load(camp);
  struct Case {
    GameActionTypeID action;
    std::int32_t score;
    const char* sound;
  };
  // Scores on both sides of the step from short to medium: 5 is short, 6 is medium. By 11 the
  // sound is long.
  for (const Case& c : {Case{GameActionTypeID::Match3, 11, "SFX_PointsEarned_Long_2"},
                        Case{GameActionTypeID::Match3, 6, "SFX_PointsEarned_Medium"},
                        Case{GameActionTypeID::Match3, 5, "SFX_PointsEarned_Short_2"}}) {
    EXPECT_EQ(QVEventManager::PointsSoundFor(c.action, EventScoreResult{EventScoreType::None, c.score, 1, 0}), c.sound);
  }
  Load(BaseRecord());  // not a camp event: only five-group merges sound
  // The steps differ from those of a camp event: 6, medium there, is short here, 7 is medium and 9
  // is long.
  for (const Case& c : {Case{GameActionTypeID::Match5Groups, 6, "SFX_PointsEarned_Short_2"},
                        Case{GameActionTypeID::Match5Groups, 7, "SFX_PointsEarned_Medium"},
                        Case{GameActionTypeID::Match5Groups, 9, "SFX_PointsEarned_Long_2"}}) {
    EXPECT_EQ(QVEventManager::PointsSoundFor(c.action, EventScoreResult{EventScoreType::None, c.score, 1, 0}), c.sound);
  }
  // An empty result means no sound at all. The same score of 9 would play the long sound for a
  // five-group merge.
  EXPECT_FALSE(QVEventManager::PointsSoundFor(GameActionTypeID::Match3, EventScoreResult{EventScoreType::None, 9, 1, 0}));
}

TEST_F(QVEventPoints, BoardActionInTheEventLevelEarnsPointsOnlyWhilePlayable) {
  Load(Rewards(Json::array({Json{{"Action", 13}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 4}}})}}})));
  QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcSuccess);
  // These checks show that the conditions hold at the start, so the refusals further down come
  // from the one condition each of them changes.
  ASSERT_TRUE(QVEventManager::IsEventLoaded());
  ASSERT_TRUE(QVEventManager::AreEventsUnlockedForPlayer());
  ASSERT_TRUE(QVEventManager::IsPlayerInEventLevelAndEventIsPlayable());
  QVEventManager::OnGameAction(GameActionTypeID::HaveHealedLand, nullptr, 3);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 4);
  level = "Level_2";  // another level: nothing
  QVEventManager::OnGameAction(GameActionTypeID::HaveHealedLand, nullptr, 3);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 4);
  // Puts the level right again before the permission is withdrawn, so the last refusal can't be
  // due to the level.
  level = "Level_Event_Harvest_1";
  QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcPermissionDenied);
  QVEventManager::OnGameAction(GameActionTypeID::HaveHealedLand, nullptr, 3);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 4);
}

TEST_F(QVEventPoints, OrdinaryEventReceivesAtOnceAndAnswersSuccess) {
  Load(BaseRecord());
  EXPECT_EQ(Grant(7).response, Request::Response::Success);
  // No frame has been stepped: without a competition the points are in the record when the request
  // call returns, and nothing enters the queue.
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 7);
  EXPECT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 0u);
}

TEST_F(QVEventPoints, TwoTiersAtOncePayBothInOrderWithTheirPointsInOneSave) {
  Load(Tiers(Json::array({Json{{"Tier", 10}, {"RewardObjectID", "Tier_A"}}, Json{{"Tier", 20}, {"RewardObjectID", "Tier_B"}},
                          Json{{"Tier", 30}, {"RewardObjectID", "Tier_C"}}})));
  int harvestInfos = 0;
  // Services are replaced as a whole, so a test copies the current set, changes one entry and
  // installs the copy. The fixture's other recorders stay in place.
  QVEventManager::Services services = QVEventManager::GetServices();
  services.sendHarvestInfo = [&harvestInfos] { ++harvestInfos; };
  eventManager->Manager().SetServices(services);
  Grant(5);
  EXPECT_EQ(saves, 0);  // no tier crossed: saved with the next player-file save
  // 5 + 17 = 22 passes the tiers at 10 and 20 in a single grant.
  Grant(17);
  ASSERT_EQ(carriedHome.size(), 2u);
  EXPECT_EQ(carriedHome[0], std::vector<std::string>{"Tier_A"});
  EXPECT_EQ(carriedHome[1], std::vector<std::string>{"Tier_B"});
  // One entry, and it is 22: both tiers share one save, and the points were already in the record
  // when it was made. A save per tier would leave two entries.
  EXPECT_EQ(savedProgress, std::vector<std::int32_t>{22});
  EXPECT_EQ(harvestInfos, 2) << "the harvest analytics go with each paid tier";
  // 22 + 8 = 30, so reaching a threshold exactly is enough to pay its tier.
  Grant(8);  // exactly the last threshold completes it
  EXPECT_EQ(carriedHome.size(), 3u);
  // The whole grant is refused, not clipped or added: progress stays at 30 and doesn't become 80.
  Grant(50);  // past the last tier: ignored
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 30);
  EXPECT_EQ(carriedHome.size(), 3u);
}

TEST_F(QVEventPoints, ThreeObjectTierGivesThreeHighlightedCampOrbsOrOneCarriedHomeOrb) {
  // One reward entry with an amount of 3. In the camp the amount becomes three separate orbs,
  // elsewhere it becomes three names inside one orb.
  const Json tiers = Json::array({Json{{"Tier", 10}, {"RewardObjectIDPerLevel", Json::array({Json{{"Gem_1", 3}}})}}});
  home = true;
  Load(Tiers(tiers));
  Grant(12);
  EXPECT_EQ(campOrbs, std::vector<std::string>(3, std::string("Gem_1|") + QVEventManager::kOrbRewardsLabel));
  EXPECT_TRUE(carriedHome.empty());
  // Highlighting uses up the stored actions, so a second call finds none and the count stays at 3.
  QVEventManager::HighlightReceivedRewards();
  EXPECT_EQ(highlighted.size(), 3u);
  QVEventManager::HighlightReceivedRewards();
  EXPECT_EQ(highlighted.size(), 3u);  // each orb once

  SetUp();  // a new manager of the test's own
  home = false;
  // SetUp and Load leave this list alone, so the three orbs of the first half would otherwise fail
  // the check for none below.
  campOrbs.clear();
  Load(Tiers(tiers));
  Grant(12);
  ASSERT_EQ(carriedHome.size(), 1u);
  EXPECT_EQ(carriedHome[0], std::vector<std::string>(3, "Gem_1"));
  EXPECT_TRUE(campOrbs.empty());
}

// A player of the realm: the tiers the realm replaces pay its objects into it (held for the save of
// the points), the others take the usual routes; the grinding beacon's list is the realm's.
TEST_F(QVEventPoints, TiersTheRealmReplacesPayItsObjectsThereHeldForThePointsSave) {
  Load(Tiers(Json::array({Json{{"Tier", 10}, {"RewardObjectID", "Tier_A"}}, Json{{"Tier", 20}, {"RewardObjectID", "Tier_B"}}})));
  std::vector<std::string> sent;
  std::vector<std::int32_t> counted;
  std::size_t heldAtSave = 0;
  QVEventArcadiaRewards::Hooks hooks;
  // Tiers are passed by index from zero, not by their points: 0 is the tier at 10 points, which
  // the realm takes, and 1 is the tier at 20.
  hooks.sendTierToRealm = [](std::int32_t tier, std::int32_t) { return tier == 0; };
  hooks.tierOverride = [](std::int32_t tier, std::int32_t) -> std::optional<QVEventArcadiaRewards::TierOverride> {
    if (tier != 0) return std::nullopt;
    // The override asks for two objects of one name. They are sent one at a time, while
    // rewardsSent is told the total of 2 once for the tier.
    return QVEventArcadiaRewards::TierOverride{"Arcane_Orb_1", {{{"Arcane_Orb_1", 2}}}};
  };
  // Returning true means that the realm took the object. Its orb is put in held and not saved
  // here, so that it reaches the player file together with the points that earned it.
  hooks.sendObject = [&sent](const std::string& name, const std::string& eventId, std::vector<SaveData_DrawnObject>& held) {
    sent.push_back(name + "|" + eventId);
    SaveData_DrawnObject orb;
    orb.m_prefabName = name;
    held.push_back(orb);
    return true;
  };
  hooks.rewardsSent = [&counted](std::int32_t amount) { counted.push_back(amount); };
  testing_support::OwnSlot<QVEventArcadiaRewards::Hooks> ownRewardHooks(hooks);
  QVEventManager::Services services = QVEventManager::GetServices();
  // Replaces the fixture's recorder, so it has to count the save itself. The held orbs are taken
  // inside the save; afterwards nothing may be left, or a later save would write them a second
  // time.
  services.savePointsAndRewards = [this, &heldAtSave](std::vector<SaveData_DrawnObject> orbs) {
    ++saves;
    heldAtSave = QVEventArcadiaRewards::TakeHeldForSave().size();
    for (const SaveData_DrawnObject& orb : orbs) carriedHome.push_back(*orb.m_customLootData->m_lootPrefabNames);
  };
  eventManager->Manager().SetServices(services);

  // 25 points pass both tiers at once, so one grant exercises the realm's route and the usual one
  // within the same save.
  Grant(25);
  EXPECT_EQ(sent, (std::vector<std::string>{"Arcane_Orb_1|evt_points", "Arcane_Orb_1|evt_points"}));
  EXPECT_EQ(counted, std::vector<std::int32_t>{2});
  EXPECT_EQ(heldAtSave, 2u) << "the realm's orbs go into the save of the points";
  EXPECT_EQ(saves, 1);
  ASSERT_EQ(carriedHome.size(), 1u) << "the tier the realm leaves alone is carried home";
  EXPECT_EQ(carriedHome[0], std::vector<std::string>{"Tier_B"});
  EXPECT_FALSE(QVEventArcadiaRewards::HasHeldForSave());

  // One object the realm could not take is carried home instead of lost.
  SetUp();  // a new manager of the test's own
  // The new SetUp installed the fixture's plain services again, so the save callback that counts
  // held orbs has to be put back.
  eventManager->Manager().SetServices(services);
  Load(Tiers(Json::array({Json{{"Tier", 10}, {"RewardObjectID", "Tier_A"}}})));
  carriedHome.clear();
  // Takes and refuses in turn, judged by how many entries sent already has. With sent emptied
  // before the grant, the first of the two objects is taken and the second refused. The tier
  // override in hooks is unchanged and still asks for two.
  hooks.sendObject = [&sent](const std::string& name, const std::string&, std::vector<SaveData_DrawnObject>& held) {
    if (sent.size() % 2 == 1) {
      sent.push_back("refused");
      return false;
    }
    sent.push_back(name);
    held.push_back(SaveData_DrawnObject{});
    return true;
  };
  *ownRewardHooks = hooks;
  sent.clear();
  Grant(12);
  // One object is held for the realm and the other carried home under the realm's name, not as
  // Tier_A. The refusal affects that one object and doesn't undo the tier.
  EXPECT_EQ(heldAtSave, 1u);
  ASSERT_EQ(carriedHome.size(), 1u);
  EXPECT_EQ(carriedHome[0], std::vector<std::string>{"Arcane_Orb_1"});
}

TEST_F(QVEventPoints, ReceiptRefusesFailedAndEmptyGrants) {
  Load(BaseRecord());
  testing_support::LogCapture logs;
  // Requests are handed straight to the receipt, past the queue, so its own checks are what
  // refuses them. This one has points but an error answer; the next has a success answer but no
  // points.
  Request failed;
  failed.scoreValue = 4;
  failed.response = Request::Response::Error;
  QVEventManager::ReceiveEventCurrency(failed);
  Request empty;
  empty.response = Request::Response::Success;
  QVEventManager::ReceiveEventCurrency(empty);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 0);
  EXPECT_TRUE(logs.Contains("Received invalid response=Error from event currency request (value=4)"));
  EXPECT_TRUE(logs.Contains("Received 0 event currency.  Maybe the request was cancelled by the server?"));
}

TEST_F(QVEventPoints, EndMissionRewardIsCarriedHomeOnceWithItsFlagInTheSameSave) {
  Json record = BaseRecord();
  // The first item has an amount of 3 and the second has none, yet each gives a single object:
  // amounts don't multiply the final reward as they do in tiers.
  record["CustomParameters"]["finalMissionRewards"] =
      Json::array({Json{{"PrefabName", "Chest_Red_1"}, {"Amount", 3}}, Json{{"PrefabName", "Gem_1"}}});
  Load(record);
  // One entry per save, holding the flag as it was at that moment. A single true therefore shows
  // both that there was one save and that the flag was set before it. If the flag were saved
  // later, an app ending in between could give the reward twice.
  std::vector<bool> flagAtSave;
  QVEventManager::Services services = QVEventManager::GetServices();
  services.savePointsAndRewards = [this, &flagAtSave](std::vector<SaveData_DrawnObject> orbs) {
    flagAtSave.push_back(Record()->m_userReceivedFinalMissionReward);
    for (const SaveData_DrawnObject& orb : orbs) carriedHome.push_back(*orb.m_customLootData->m_lootPrefabNames);
  };
  eventManager->Manager().SetServices(services);
  EXPECT_TRUE(QVEventManager::TryGiveEndMissionReward());
  // One orb, one object per item whatever its amount, saved with the flag set.
  ASSERT_EQ(carriedHome.size(), 1u);
  EXPECT_EQ(carriedHome[0], (std::vector<std::string>{"Chest_Red_1", "Gem_1"}));
  EXPECT_EQ(flagAtSave, std::vector<bool>{true});
  EXPECT_FALSE(QVEventManager::TryGiveEndMissionReward());
  EXPECT_EQ(carriedHome.size(), 1u);

  // Without final rewards there is nothing to give.
  Load(BaseRecord());
  EXPECT_FALSE(QVEventManager::TryGiveEndMissionReward());
}

TEST_F(QVEventPoints, AScoredActionIsAnnouncedAndAnalyticsCarryTheLevelsPlayTime) {
  Load(Rewards(Json::array({Json{{"Action", 13}, {"Multipliers", Json::array({Json{{"CurrencyMultiplier", 4}}})}}})));
  QVEventManager::SetUserPermissionLevel(QVEventManager::kRpcSuccess);
  std::vector<EventScoreResult> announced;
  std::vector<std::string> durationsAsked;
  QVEventManager::Services services = QVEventManager::GetServices();
  // Receives the full result and not just the points, so the multiplier can be checked as well.
  // For healed land it is 1 although the count is 3.
  services.raisePointsScored = [&announced](const EventScoreResult& result) { announced.push_back(result); };
  services.levelPlayedDuration = [&durationsAsked](const std::string& levelId) {
    durationsAsked.push_back(levelId);
    return 12.5f;
  };
  eventManager->Manager().SetServices(services);
  QVEventManager::OnGameAction(GameActionTypeID::HaveHealedLand, nullptr, 3);
  ASSERT_EQ(announced.size(), 1u);
  EXPECT_EQ(announced[0].score, 4);
  EXPECT_EQ(announced[0].multiplier, 1);
  QVEventManager::OnGameAction(GameActionTypeID::Match3, nullptr, 3);  // no points: not announced
  EXPECT_EQ(announced.size(), 1u);
  // Asked once for two actions, so the action without points asks for no play time. This check has
  // to come before the direct calls below, which may ask the service again.
  EXPECT_EQ(durationsAsked, std::vector<std::string>{"Level_Event_Harvest_1"});
  EXPECT_FLOAT_EQ(QVEventManager::GetCurrentLevelPlayedDuration("Level_Event_Harvest_1"), 12.5f);
  // An empty level ID gives 0 although the service would answer 12.5 for any ID.
  EXPECT_FLOAT_EQ(QVEventManager::GetCurrentLevelPlayedDuration(""), 0.0f);
}

TEST_F(QVEventPoints, AWishIsPaidInGemsOnlyWhenTheWalletHoldsTheCost) {
  struct Case {
    Currencies::Amount gems;
    bool paid;
    Currencies::Amount left;
  };
  Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 1000);
  // The wish costs 10. Exactly 10 gems pay it and leave 0. With 9 nothing is taken and the player
  // is told once that the gems don't suffice.
  for (const Case& c : {Case{10, true, 0}, Case{9, false, 9}}) {
    SCOPED_TRACE(c.gems);
    int notEnough = 0;
    WalletServices wallet;
    wallet.showNotEnoughPremiumCurrency = [&notEnough](bool) { ++notEnough; };
    // Declared after the counter that its callback refers to, so it is destroyed first and the
    // callback never outlives the counter.
    testing_support::OwnSlot<Currencies> ownWallet(wallet);
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, c.gems, true);
    EXPECT_EQ(QVEventManager::TryPayForWishingWell(10), c.paid);
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.left);
    EXPECT_EQ(notEnough, c.paid ? 0 : 1);
  }
}

// Adds an engine, so that the queue's routine and its waits can run in simulated time. Base
// members are built first, then the engine, and only afterwards does SetUp create the manager.
class QVEventPointsQueue : public QVEventPoints {
 protected:
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      // Time moves before the engine does, so a submit made during a frame is stamped with the end
      // of that frame.
      elapsed += kFrame;
      engine.Advance(kFrame);
    }
  }
  static constexpr double kFrame = 0.01;
  platform::Engine engine;
};

TEST_F(QVEventPointsQueue, ThresholdChoosesThePathAndRequestsGoOneAtATime) {
  Load(Competition(100));
  // Written straight into the record to start just below the threshold without sending any
  // request.
  Record()->m_eventProgress = 95;
  Grant(3);  // 98: below the threshold, the client path
  Payload crossing;
  crossing.scoreTotal = 95;  // earned at 95: 95 + 5 reaches 100
  crossing.scoreValue = 5;
  crossing.actionId = GameActionTypeID::Match3;
  QVEventManager::TryReceiveEventCurrency(crossing);
  // The queue's routine starts with the first request and grants it on the client at once; the
  // server request waits for the next pass.
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 98);
  EXPECT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 1u);
  EXPECT_TRUE(submits.empty());
  Step(3);
  ASSERT_EQ(submits.size(), 1u);
  // The server is sent the points of this request, 5, not the total. The total then becomes 98 + 5
  // = 103.
  EXPECT_EQ(submits[0].score, 5);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 103);
  EXPECT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 0u);
}

TEST_F(QVEventPointsQueue, FailuresWaitLongerThenTimeOutAndRecover) {
  // With a threshold of 0 even the first grant reaches it, so all requests take the server path.
  Load(Competition(0));
  testing_support::LogCapture logs;
  failuresLeft = 6;
  Grant(4);
  // 2000 frames are 20 seconds. The six waits add up to about 12.57 seconds, so the seventh
  // attempt, the first to succeed, falls well inside.
  Step(2000);
  ASSERT_EQ(submits.size(), 7u);
  // Waits after each failure: 1, 2, 3 x 0.78539 (idle), 1.57079 (warning), then 3.14159 (timed out).
  const std::vector<double> waits{0.78539, 1.57078, 2.35617, 1.57079, 3.14159, 3.14159};
  for (std::size_t i = 0; i < waits.size(); ++i) {
    // The tolerance of 0.05 is five frames, since a wait ends on a frame and not at its exact
    // time.
    EXPECT_NEAR(submits[i + 1].at - submits[i].at, waits[i], 0.05) << i;
  }
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 4);
  EXPECT_EQ(QVEventManager::TimeoutStatus(), QVEventManager::TimeoutState::Idle);
  int timedOut = 0;
  for (const auto& e : logs.Errors()) timedOut += e.find("Competition timed out!") != std::string::npos;
  // Two failures are followed by the timed-out wait, but the error is logged once, on entering
  // that state and not at each attempt in it.
  EXPECT_EQ(timedOut, 1);
  EXPECT_TRUE(logs.Contains("Recovered from competition timeout! (reached warning level 6)"));
  EXPECT_TRUE(logs.Contains("The client requested points=4, but the server responded with error=Error"));
}

TEST_F(QVEventPointsQueue, RequestIsDroppedOnceTheEventIsNoLongerLive) {
  Load(Competition(0));
  // More failures than the test can use up, so the request can't leave the queue by succeeding.
  failuresLeft = 100;
  Grant(4);
  Step(10);
  ASSERT_EQ(submits.size(), 1u);
  // Takes the event away during the first wait: 10 frames are 0.1 seconds, and the wait lasts
  // about 0.785.
  eventManager->Manager().SetCurrentEventForTests(nullptr);
  Step(200);
  EXPECT_EQ(submits.size(), 2u);  // the attempt under way, then dropped
  EXPECT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 0u);
  EXPECT_EQ(QVEventManager::TimeoutStatus(), QVEventManager::TimeoutState::Idle);
}

TEST_F(QVEventPointsQueue, ClientGrantsStillQueuedAreSavedWithTheRecordAndReceivedAtTheNextStart) {
  Load(Competition(100));
  failuresLeft = 100;
  Record()->m_eventProgress = 95;
  Payload crossing;
  crossing.scoreTotal = 95;
  crossing.scoreValue = 5;  // reaches the threshold: the server path, failing
  crossing.actionId = GameActionTypeID::Match3;
  QVEventManager::TryReceiveEventCurrency(crossing);
  // 95 + 2 = 97 stays below the threshold, so the client could grant it at once, but requests are
  // handled in order and it waits for the one in front.
  Grant(2);  // 97: the client path, queued behind the failing server request
  Step(5);
  ASSERT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 2u);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 95);

  // The app ends here: the player file saved last holds the client grant with the event's record.
  SaveData_PlayerData player;
  player.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  QVEventManager::OnSave(player);
  // Builds the saved player from exported data and not from a copy of the object, so the kept
  // grants have to survive being written out and read back.
  const SaveData_PlayerData saved{player.Export()};
  ASSERT_EQ(saved.eventsData.size(), 1u);
  // Holds the client grant of 2 and not the 5 of the server request, which is not kept across a
  // restart.
  EXPECT_EQ(SaveData_Event(saved.eventsData[0]).m_pendingClientEventCurrency, std::vector<std::int32_t>{2});

  // The same player file loaded again in this run (a restored save): the grant is queued once, not
  // once from memory and once from the record.
  QVEventManager::OnLoad(saved);
  // Finalizing is the step that queues the grants kept in the record. The count must stay at 2,
  // the server request and one client grant; a third would mean that the 2 points are granted
  // twice.
  QVEventManager::FinalizeEventResponse(QVEventManager::GetCurrentEvent(), QVEventManager::EventFetchStatus::Success);
  Step(5);
  EXPECT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 2u);
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 95);

  // The next start: the grant is received; the server request is not sent again.
  SetUp();  // a new manager of the test's own
  submits.clear();
  // Must come before Load, whose finalizing step then finds the saved record with its 95 points
  // and the kept grant. The other way round, Load would start a new record.
  QVEventManager::OnLoad(saved);
  testing_support::LogCapture logs;
  Load(Competition(100));
  Step(5);
  // 95 from the saved record plus the kept 2. With the server request gone, nothing stands in
  // front of the grant, and a few frames are enough.
  EXPECT_EQ(QVEventManager::GetCurrentEventCurrency(), 97);
  EXPECT_TRUE(submits.empty());
  EXPECT_EQ(QVEventManager::PendingEventCurrencyRequestCount(), 0u);
  EXPECT_TRUE(logs.Contains("Event points +2 kept from the last run are queued again"));
  // Received, it is no longer kept.
  SaveData_PlayerData again;
  again.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
  QVEventManager::OnSave(again);
  // If the grant stayed in the record after its receipt, each new start would add the 2 points
  // again.
  EXPECT_TRUE(SaveData_Event(again.eventsData[0]).m_pendingClientEventCurrency.empty());
}

}  // namespace
}  // namespace ashvale::liveevents_test
