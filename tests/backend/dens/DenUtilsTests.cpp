// The dens' utilities: the unlock by the camp's dragon power, the den chest's levels and progress
// text, the claimable chest and the leave blocker in the preferences, and the text validators.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AVConsts.h"
#include "app/AshvaleAppConfig.h"
#include "app/Context.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "support/PreferenceStoreDouble.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using Keys = AVConsts::DenChestEventKeys;

// A preference store in memory that counts how often it was persisted.
class MemoryStore final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  // The locator takes the store as a service, so these must exist; the maps are ready from
  // construction and need no start or end.
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  // The flush argument is ignored in all three setters: a write never counts as persisted, only a
  // call to PersistData does.
  void SetInt(std::string_view key, int value, PreferenceFlush) override { ints[std::string(key)] = value; }
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    strings[std::string(key)] = std::string(value);
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush) override { bools[std::string(key)] = value; }
  void PersistData() override { ++persisted; }
  bool HasKey(std::string_view key) const override {
    // The maps are keyed by std::string and have no lookup by view, so each access makes a string
    // of the key first.
    const std::string k(key);
    return ints.contains(k) || strings.contains(k) || bools.contains(k);
  }
  // Each getter looks in the map of its own type only. A key stored as an int makes HasKey true,
  // but GetString still returns the default.
  int GetInt(std::string_view key, int d) const override {
    const auto it = ints.find(std::string(key));
    return it == ints.end() ? d : it->second;
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto it = strings.find(std::string(key));
    return it == strings.end() ? std::string(d) : it->second;
  }
  bool GetBool(std::string_view key, bool d) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? d : it->second;
  }
  // Open to the tests, which seed and erase entries directly and so bypass the code under test.
  std::map<std::string, int> ints;
  std::map<std::string, std::string> strings;
  std::map<std::string, bool> bools;
  int persisted = 0;
};

// Gives each test a fresh store, settings, den service and den utilities. The values the utilities
// ask for are plain fields, which a test sets before it calls them.
class DenUtilsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The locator is one for the whole process; what an earlier test left in it must go before
    // this store is loaded.
    ServiceLocator::Instance().Destroy();
    ServiceBatch batch;
    batch.Add<IPersistencyService>(store);
    ServiceLocator::Instance().LoadServices(batch);
    // Has to exist before the first Setting(), which writes into this context.
    Context::GetInstance().CreateContext(AVConsts::SETTINGS__CONTEXT_KEY, ForceOverride::Yes);
    Setting(AVConsts::DEN_FEATURE_ENABLED, true);
    Setting(AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD, 10);
    // These callbacks read the fixture's fields at the time of the call, so a test can change
    // campPower or total without setting the services again. Replacing a callback itself does need
    // another SetServices.
    services.inLevel = [this] { return inLevel; };
    services.campDragonPower = [this] { return campPower; };
    services.deferredEvents = [this] { return &events; };
    services.chestThresholds = [this] { return thresholds; };
    services.loadedEventThresholds = [this] { return loadedThresholds; };
    services.chestScoreTotal = [this] { return total; };
    services.myChestScore = [this] { return mine; };
    // Comes last, when all callbacks are filled in; the utilities work with what is handed over
    // here.
    QVDenUtils::SetServices(services);
  }
  void TearDown() override {
    // The den service goes first, while the locator and the context still stand.
    groupService.reset();
    ServiceLocator::Instance().Destroy();
    Context::Destroy();
  }
  template <class T>
  static void Setting(const char* key, T value) {
    (void)Context::GetInstance().PutData(AVConsts::SETTINGS__CONTEXT_KEY, key, value, IfExists::Update);
  }
  static void JoinDen(const std::string& id) {
    // A den with nothing but an id is enough: the leave rules compare ids, and no server takes
    // part in this fixture.
    auto den = std::make_shared<QVNakamaGroupApi::Group>();
    den->Id = id;
    QVNakamaGroupService::ConnectToGroup(den);
  }

  // Shared with the locator, so the test reads the same maps the utilities write.
  std::shared_ptr<MemoryStore> store = std::make_shared<MemoryStore>();
  // The den service of the test (a new start of the game: emplace again).
  std::optional<testing_support::OwnSlot<QVNakamaGroupService>> groupService{std::in_place};
  // The test's own den utilities: services, switch and listeners (a case of its own: emplace again).
  std::optional<testing_support::OwnSlot<QVDenUtils>> denUtils{std::in_place};
  SystemEventManager<SystemEventType> events;
  QVDenUtils::Services services;
  // True from the start, because dragon power unlocks nothing outside a level.
  bool inLevel = true;
  std::int32_t campPower = 0;
  // The cached thresholds, which serve the level and the progress text; loadedThresholds below are
  // those of the running event, with nullopt for not loaded.
  std::vector<std::int32_t> thresholds;
  std::optional<std::vector<std::int32_t>> loadedThresholds;
  std::int64_t total = 0;
  std::int64_t mine = 0;
};

struct UnlockCase {
  const char* name;
  bool enabled;
  bool inLevel;
  bool alreadyUnlocked;
  int threshold;
  int total;
  bool unlocked;                                   // afterwards
  std::vector<std::pair<float, bool>> listenerCalls;  // (progress, didUnlock)
};

TEST_F(DenUtilsTest, TheCampsDragonPowerUnlocksTheDensOnlyInALevelWithTheFeatureOn) {
  // Progress is total over threshold, capped at 1: 9 of 10 gives 0.9 and stays locked, 25 of 10
  // gives 1.0 and unlocks. An empty call list means the listener must not be called at all, as
  // when the dens are unlocked already.
  const UnlockCase cases[] = {
      {"below", true, true, false, 10, 9, false, {{0.9f, false}}},
      {"equal", true, true, false, 10, 10, true, {{1.0f, true}}},
      {"above", true, true, false, 10, 25, true, {{1.0f, true}}},
      {"outsideALevel", true, false, false, 10, 25, false, {}},
      {"featureOff", false, true, false, 10, 25, false, {}},
      {"alreadyUnlocked", true, true, true, 10, 25, true, {}},
      {"zeroThreshold", true, true, false, 0, 0, true, {{1.0f, true}}},
  };
  for (const UnlockCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new instance per case, because the unlocked state and the listeners of the case before
    // would otherwise carry over; the services have to be set again for it.
    denUtils.emplace();
    QVDenUtils::SetServices(services);
    Setting(AVConsts::DEN_FEATURE_ENABLED, c.enabled);
    Setting(AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD, c.threshold);
    inLevel = c.inLevel;
    // With an argument this sets the state, where the call without one reads it. Done before the
    // listener is added, so that only the change of power can be heard.
    QVDenUtils::IsDensFeatureUnlocked(c.alreadyUnlocked);
    std::vector<std::pair<float, bool>> calls;
    QVDenUtils::OnDensUnlockProgress().Add(QVDenUtils::UnlockProgressEvent::Handler(
        [&calls](float progress, bool didUnlock) { calls.emplace_back(progress, didUnlock); }));
    QVDenUtils::OnDragonPowerChanged(c.total);
    EXPECT_EQ(QVDenUtils::IsDensFeatureUnlocked(), c.unlocked);
    // Stops the test on a different count, since the loop below indexes both lists together.
    ASSERT_EQ(calls.size(), c.listenerCalls.size());
    for (std::size_t i = 0; i < calls.size(); ++i) {
      EXPECT_FLOAT_EQ(calls[i].first, c.listenerCalls[i].first);
      EXPECT_EQ(calls[i].second, c.listenerCalls[i].second);
    }
  }
}

TEST_F(DenUtilsTest, UnlockProgressIsPowerOverThresholdAndFullForAThresholdOfZero) {
  // The threshold is 10 from SetUp, so 5 gives one half.
  campPower = 5;
  EXPECT_FLOAT_EQ(QVDenUtils::GetDensUnlockProgress(), 0.5f);
  Setting(AVConsts::DEN_UNLOCK_DRAGON_POWER_THRESHOLD, 0);
  EXPECT_FLOAT_EQ(QVDenUtils::GetDensUnlockProgress(), 1.0f) << "no division by zero";
  // Zero power over a zero threshold is still full progress: the threshold decides, not the power.
  campPower = 0;
  EXPECT_FLOAT_EQ(QVDenUtils::GetDensUnlockProgress(), 1.0f);
}

TEST_F(DenUtilsTest, ChestLevelsCountThePerLevelIncrementsPassed) {
  // Increments, not totals: the levels are reached at 100, 300, 600 and 950 points. That is why
  // 350 points are still level 2 although the last entry is 350, and why 5000 stay at 4, the
  // number of entries.
  thresholds = {100, 200, 300, 350};
  const std::pair<std::int64_t, std::int32_t> cases[] = {
      {0, 0}, {99, 0}, {100, 1}, {299, 1}, {300, 2}, {350, 2}, {599, 2}, {600, 3}, {949, 3}, {950, 4}, {5000, 4},
  };
  for (const auto& [points, level] : cases)
    EXPECT_EQ(QVDenUtils::CalculateDenChestLevel(points), level) << points << " points";
  // 150 and 200 add up to 350 points, past 300 but short of 600, hence level 2.
  std::vector<QVNakamaCompetitionApi::DenChestResults> results(2);
  results[0].Score = 150;
  results[1].Score = 200;
  EXPECT_EQ(QVDenUtils::CalculateDenChestLevel(results), 2) << "the sum of the dens' scores";
  thresholds.clear();
  EXPECT_EQ(QVDenUtils::CalculateDenChestLevel(5000), 0) << "no thresholds, no level";
}

struct ProgressCase {
  const char* name;
  std::vector<std::int32_t> thresholds;
  // Whether the event's thresholds are loaded as well; if not, the text has to come from the
  // cached ones.
  bool loaded;
  std::int64_t total;
  std::int64_t mine;
  const char* text;
};

TEST_F(DenUtilsTest, TheProgressTextShowsTheNextStepOfThePlayerOrTheDen) {
  // Below the first threshold the text follows the player: 50 of 100, whatever the den has. From
  // there it follows the den within its current step: a total of 150 less the first 100 leaves 50
  // of 200. At 300 and beyond all steps are passed, and the last one is shown as full, 200/200.
  const ProgressCase cases[] = {
      {"noThresholds", {}, false, 500, 500, ""},
      {"playerBelowEligibility", {100, 200}, true, 80, 50, "50/100"},
      {"insideTheSecondLevel", {100, 200}, true, 150, 120, "50/200"},
      {"highestLevelReached", {100, 200}, true, 300, 120, "200/200"},
      {"beyondTheCachedThresholds", {100, 200}, false, 900, 120, "200/200"},
  };
  for (const ProgressCase& c : cases) {
    SCOPED_TRACE(c.name);
    thresholds = c.thresholds;
    loadedThresholds = c.loaded ? std::optional(c.thresholds) : std::nullopt;
    total = c.total;
    mine = c.mine;
    EXPECT_EQ(QVDenUtils::GetDenChestProgressText(), c.text);
  }
  // The player's score is still 120 from the last case and the cached thresholds start at 100, so
  // the refusal below is due to the missing event thresholds alone.
  loadedThresholds.reset();
  EXPECT_EQ(QVDenUtils::GetHighestDenChestLevel(), std::nullopt) << "the cached thresholds do not count";
  EXPECT_FALSE(QVDenUtils::DidUserPassEligibilityThreshold());
  loadedThresholds = std::vector<std::int32_t>{100, 200};
  EXPECT_EQ(QVDenUtils::GetHighestDenChestLevel(), 2);
  // Exactly the first threshold is enough to be eligible.
  mine = 100;
  EXPECT_TRUE(QVDenUtils::DidUserPassEligibilityThreshold());
}

TEST_F(DenUtilsTest, AClaimableChestIsAStoredLevelAboveZero) {
  // No entry and -1 both mean that there is no level. 0 is returned as a level but is not
  // claimable, so the two questions must not be merged into one.
  const std::pair<std::optional<int>, std::optional<std::int32_t>> cases[] = {
      {std::nullopt, std::nullopt}, {-1, std::nullopt}, {0, 0}, {3, 3}};
  for (const auto& [stored, level] : cases) {
    // The store lives through all the cases; without this the first row would depend on its place
    // in the table.
    store->ints.erase(Keys::CLAIMABLE_DEN_CHEST);
    if (stored) store->ints[Keys::CLAIMABLE_DEN_CHEST] = *stored;
    EXPECT_EQ(QVDenUtils::GetClaimableDenChestLevel(), level) << stored.value_or(-99);
    EXPECT_EQ(QVDenUtils::DoesUserHaveClaimableDenChest(), level.value_or(0) > 0) << stored.value_or(-99);
  }
}

TEST_F(DenUtilsTest, StoringTheClaimableChestRaisesItsEventAndPersistsOnlyWhenAsked) {
  std::vector<std::int32_t> heard;
  const SystemEventManager<SystemEventType>::SystemEventListener listener(
      [&heard](const SystemEventManager<SystemEventType>::SystemEvent& event) {
        // As gives a null pointer when the event carries data of another type, so only
        // whole-number levels are collected.
        if (const auto* level = event.Data.As<std::int32_t>()) heard.push_back(*level);
      });
  events.Subscribe(SystemEventType::ClaimableDenChestChanged, listener);
  // The value is readable at once, but nothing is persisted until a call asks for it.
  QVDenUtils::StoreClaimableDenChestLevel(4, false);
  EXPECT_EQ(store->ints.at(Keys::CLAIMABLE_DEN_CHEST), 4);
  EXPECT_EQ(store->persisted, 0);
  // Storing -1 takes the chest away again, and that is announced like any other level.
  QVDenUtils::StoreClaimableDenChestLevel(-1, true);
  EXPECT_EQ(store->persisted, 1);
  // Storing only queues the events. The list is compared after two passes, by which time both must
  // have arrived.
  events.ProcessSystemEvents();
  events.ProcessSystemEvents();
  EXPECT_EQ(heard, (std::vector<std::int32_t>{4, -1})) << "deferred, one pass later, in order";
}

struct LeaveCase {
  const char* name;
  bool progress;
  // Nullopt stands for a store without the key.
  std::optional<std::string> firstDen;
  bool blocked;
  bool warning;
};

TEST_F(DenUtilsTest, TheLeaveBlockerHoldsInAnyDenButTheOneOfTheFirstPoints) {
  // The player must be in a den first, as the rules compare the stored den with the current one.
  JoinDen("den-now");
  // With progress, exactly one of the two answers is true: blocked in a den other than the one of
  // the first points, otherwise a warning before leaving. A missing den id counts as no other den.
  // Without progress both are false.
  const LeaveCase cases[] = {
      {"noProgress", false, std::string("den-other"), false, false},
      {"progressNoStoredDen", true, std::nullopt, false, true},
      {"progressInThisDen", true, std::string("den-now"), false, true},
      {"progressInAnotherDen", true, std::string("den-other"), true, false},
  };
  for (const LeaveCase& c : cases) {
    SCOPED_TRACE(c.name);
    store->bools[Keys::HAS_MADE_PROGRESS] = c.progress;
    store->strings.erase(Keys::FIRST_PROGRESS_DEN_ID);
    if (c.firstDen) store->strings[Keys::FIRST_PROGRESS_DEN_ID] = *c.firstDen;
    EXPECT_EQ(QVDenUtils::IsPlayerInLeaveBlockerState(), c.blocked);
    EXPECT_EQ(QVDenUtils::ShouldShowLeaveBlockPopup(), c.warning);
  }
  // Taken just before the reset, so the check asks for exactly one more persist, whatever the
  // cases did.
  const int persisted = store->persisted;
  QVDenUtils::ResetDenLeaveState();
  // Reading with at() also demands that the keys are still there: the reset writes over both
  // entries and does not remove them.
  EXPECT_EQ(store->strings.at(Keys::FIRST_PROGRESS_DEN_ID), "");
  EXPECT_FALSE(store->bools.at(Keys::HAS_MADE_PROGRESS));
  EXPECT_EQ(store->persisted, persisted + 1);
}

TEST_F(DenUtilsTest, TheKeysAndNamesAreTheStoredOnes) {
  // Saved preferences are found by these exact texts. A changed key would compile, but players'
  // stored progress would no longer be read, so they are compared letter by letter.
  EXPECT_STREQ(Keys::EXPECTED_END_NOTIFICATION_ID, "ashvale_den_chest_has_made_progress");
  EXPECT_STREQ(Keys::HAS_MADE_PROGRESS, "ashvale_den_chest_point_has_made_progress");
  // The triple s belongs to the stored key; another spelling would look up another entry.
  EXPECT_STREQ(Keys::DEN_CHEST_PASSED_ELIGIBILITY, "ashvale_den_chest_event_passsed_eligibility");
  EXPECT_EQ(QVDenUtils::GetDenChestPrefabName(3, true), "DenChest_Premium_3");
  EXPECT_EQ(QVDenUtils::GetDenChestPrefabName(2, false), "DenChest_2");
  EXPECT_TRUE(QVDenUtils::IsDenChestPrefabName("DenChest_Premium_3"));
  // The prefix is matched with its capitals, here and for level names; the bare prefix
  // "Level_Random_" is enough for the latter.
  EXPECT_FALSE(QVDenUtils::IsDenChestPrefabName("denchest_1"));
  EXPECT_TRUE(QVDenUtils::IsGroupEventLevel("Level_Random_"));
  EXPECT_FALSE(QVDenUtils::IsGroupEventLevel("level_random_5"));
  EXPECT_EQ(QVDenUtils::GetDragonPowerIndexFromValue(1000), 4);
  EXPECT_EQ(QVDenUtils::GetDragonPowerIndexFromValue(123), 0);
  EXPECT_EQ(QVDenUtils::GetInlineIconString(InlineIcon::DensIconCoin), "<sprite name=DensIconCoin>");
}

TEST_F(DenUtilsTest, TheSetUpFetchWithoutAnAnswerKeepsTheStoredDataAndSaysSo) {
  // Points the app config at this test's store, so that what a fetch writes can be read back
  // through the config below.
  AshvaleAppConfig::SetSources({[this]() -> IPersistencyService* { return store.get(); }, {}, {}});
  const std::string stored = R"({"RandomChainItemThresholds":[1,2]})";
  store->strings[AVConsts::DEN_CHEST_SETUP_DATA] = stored;
  int complete = 0;
  int failed = 0;
  QVDenUtils::OnFetchRemoteConfigComplete().Add(EventHandlerList<>::Handler([&complete] { ++complete; }));
  QVDenUtils::OnFetchRemoteConfigFailed().Add(EventHandlerList<>::Handler([&failed] { ++failed; }));

  // No experiment callback is set, and that counts as a failed fetch: the listener is called
  // before the call returns.
  QVDenUtils::FetchDenChestConfig();  // this edition asks no experiment service
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(store->strings.at(AVConsts::DEN_CHEST_SETUP_DATA), stored);
  EXPECT_FALSE(QVDenUtils::IsDenChestRewardDataNull());

  // A callback that answers no ends the same way as a missing one, with one more failure.
  services.requestDensExperiment = [](const std::function<void(bool)>& answer) { answer(false); };
  QVDenUtils::SetServices(services);
  QVDenUtils::FetchDenChestConfig();
  EXPECT_EQ(failed, 2);

  // The set-up data is asked for only on a positive answer, so both callbacks are needed for a
  // fetch to complete.
  services.requestDensExperiment = [](const std::function<void(bool)>& answer) { answer(true); };
  services.experimentSetupData = [] {
    DenChestData data;
    data.randomChainItemThresholds = std::vector<std::int32_t>{5};
    return std::optional<DenChestData>(data);
  };
  QVDenUtils::SetServices(services);
  QVDenUtils::FetchDenChestConfig();
  EXPECT_EQ(complete, 1);
  // Read back through the config, which shows that the fetched {5} has replaced the stored [1,2]
  // in a form the config can parse.
  const auto read = AshvaleAppConfig::DEN_CHEST_SETUP_DATA<DenChestData>();
  ASSERT_TRUE(read);
  EXPECT_EQ(read->randomChainItemThresholds, std::vector<std::int32_t>{5});
  // The source holds a pointer to this fixture, while the config's sources outlive the test.
  AshvaleAppConfig::SetSources({});
}

struct ValidatorCase {
  const char* name;
  char32_t added;
  // Whether the den name takes the character; the underscore keeps it apart from the case's own
  // name.
  bool name_;
  bool description;
  bool motd;
};

TEST_F(DenUtilsTest, TheValidatorsRefuseThePercentSignControlCharactersAndEmoji) {
  // The chat's emoji test stands in here for the pictographs of the supplementary plane.
  services.containsEmoji = [](const std::u32string& text) {
    // The test emoji U+1F600 lies inside this range, and the other characters in the table lie far
    // below it.
    return std::any_of(text.begin(), text.end(), [](char32_t c) { return c >= 0x1F000 && c <= 0x1FAFF; });
  };
  QVDenUtils::SetServices(services);
  // The name is the strictest of the three: space, dash and full stop are refused there but taken
  // in the description and the message. Letters with accents pass everywhere.
  const ValidatorCase cases[] = {
      {"letter", U'a', true, true, true},       {"digit", U'7', true, true, true},
      {"accented", U'\u00E9', true, true, true}, {"space", U' ', false, true, true},
      {"percent", U'%', false, false, false},   {"dash", U'-', false, true, true},
      {"stop", U'.', false, true, true},        {"emoji", U'\U0001F600', false, false, false},
      {"bell", U'\a', false, false, false},     {"delete", U'\u007F', false, false, false},
  };
  // Free of emoji, so that a refusal in the loop can only come from the added character, which
  // goes in at the end.
  const std::u32string text = U"Den";
  for (const ValidatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A validator returns the character to insert, so getting the added one back means it was
    // accepted.
    const auto accepted = [&](char32_t answer) { return answer == c.added; };
    EXPECT_EQ(accepted(QVDenUtils::ValidateDenNameInput(text, text.size(), c.added)), c.name_);
    EXPECT_EQ(accepted(QVDenUtils::ValidateDenDescriptionInput(text, text.size(), c.added)), c.description);
    EXPECT_EQ(accepted(QVDenUtils::ValidateMotdInput(text, text.size(), c.added)), c.motd);
    // A refusal must be CHAR_REJECTED itself; some other character in its place would end up in
    // the text.
    if (!c.motd) EXPECT_EQ(QVDenUtils::ValidateMotdInput(text, text.size(), c.added), QVDenUtils::CHAR_REJECTED);
  }
  const std::u32string withEmoji = U"Hi \U0001F600";
  // The added x is fine in itself; it is the text already there that makes the validator refuse.
  EXPECT_EQ(QVDenUtils::ValidateDenDescriptionInput(withEmoji, withEmoji.size(), U'x'), QVDenUtils::CHAR_REJECTED)
      << "a text that holds an emoji takes nothing more";
}

}  // namespace
}  // namespace ashvale
