// The steps that prepare a fetched event: China adjustments from the built-in tier assets, the
// quick event, the picture addresses the game will fetch, the bundle and reward-template checks with
// their reports, and the experiment seam the game installs.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "core/ErrorReporting.h"
#include "features/liveevents/QVEventManager.h"
#include "support/OwnErrorBackend.h"

namespace ashvale::liveevents_test {
namespace {

using Status = QVEventManager::EventFetchStatus;

// Each test gets its own manager, text assets read from the content directory, and an error
// backend that records what would have been reported, so tests can check both the outcome and the
// report.
class QVEventLoadSteps : public ::testing::Test {
 protected:
  void SetUp() override {
    // Empty text becomes nullopt, so the manager sees an absent asset instead of an empty one it
    // would try to parse. This is how a known event without a tiers file is represented.
    QVEventManager::SetTextAssetSource([](std::string_view key) -> std::optional<std::string> {
      const std::string path = std::string(ASHVALE_CONTENT_DIR) + "/" + std::string(key) + ".json";
      const std::string text = ReadFile(path);
      if (text.empty()) return std::nullopt;
      return text;
    });
    // The callback writes into the fixture through this, so the backend must not outlive the
    // fixture. TearDown resets it for that reason.
    m_errorBackend.emplace(ErrorReportingBackend{[] { return true; },
                                                 [this](const std::string& message, const ErrorKeys* keys) {
                                                   m_events.push_back(message);
                                                   // A report without keys stores an empty set, so
                                                   // m_keys describes the latest report and never keeps
                                                   // keys from an earlier one.
                                                   m_keys = keys ? *keys : ErrorKeys{};
                                                 },
                                                 nullptr, nullptr});
  }
  void TearDown() override {
    m_errorBackend.reset();
  }

  std::vector<std::string> m_events;
  ErrorKeys m_keys;
  OwnEventManager eventManager;
  // Optional so that a test can install a different backend halfway through, as the bundle test
  // does. Being the last member, it is also destroyed before the vector and keys its callback
  // writes to.
  std::optional<testing_support::OwnErrorBackend> m_errorBackend;
};

TEST_F(QVEventLoadSteps, ChinaAdjustmentsFillTheWideTeaserAndTiersOnlyWithoutPerLevelRewards) {
  // Pins the size of the built-in table; adding or removing an event there has to be matched here.
  ASSERT_EQ(std::size(QVEventManager::ChinaEvents()), 18u);
  struct Row {
    const char* wideTeaser;  // nullptr: no "ExternalResources"
    const char* expected;
  };
  // No map, an empty value and a bare folder all count as "no picture" and get the default built
  // for the event. Only a value that names a file, such as "event_data/Own.jpg", is kept.
  for (const Row& row : {Row{nullptr, "event_data/HalloweenV6_EventPortalUX_Teaser.jpg"},
                         Row{"", "event_data/HalloweenV6_EventPortalUX_Teaser.jpg"},
                         Row{"event_data/", "event_data/HalloweenV6_EventPortalUX_Teaser.jpg"},
                         Row{"event_data/Own.jpg", "event_data/Own.jpg"}}) {
    SCOPED_TRACE(row.wideTeaser ? row.wideTeaser : "none");
    // The fixture record is copied for each row because the adjustment edits its argument in
    // place.
    auto record = *Fixture("den_wishing_well.json");  // "Event_Halloween_Den", one plain tier
    if (row.wideTeaser) record.ExternalResources = std::map<std::string, std::string>{{"wideTeaser", row.wideTeaser}};
    QVEventManager::UpdateEventForChina(record);
    EXPECT_EQ(record.ExternalResources->at("wideTeaser"), row.expected);
    // The one plain tier of the fixture is replaced, not extended: three tiers come out, not four,
    // and the last one sits at 900.
    ASSERT_EQ(record.RewardData->Tiers->size(), 3u);  // the asset's tiers
    EXPECT_EQ(record.RewardData->Tiers->at(2).Tier, 900);
  }
  // A first tier with per-level rewards: unchanged, even for a known name.
  auto perLevel = *Fixture("rerun.json");
  perLevel.Name = "Event_Halloween_2";
  QVEventManager::UpdateEventForChina(perLevel);
  EXPECT_FALSE(perLevel.ExternalResources.has_value());
  EXPECT_EQ(perLevel.RewardData->Tiers->size(), 1u);
  // A known prefix without a tiers asset keeps its tiers; an unknown name changes nothing.
  auto moon = *Fixture("live.json");
  // The teaser and the tiers are adjusted independently: here the teaser is filled in although the
  // three tiers stay the event's own.
  QVEventManager::UpdateEventForChina(moon);
  EXPECT_EQ(moon.ExternalResources->at("wideTeaser"), "event_data/MoonV12_EventPortalUX_Teaser.jpg");
  EXPECT_EQ(moon.RewardData->Tiers->size(), 3u);
  auto unknown = *Fixture("no_level.json");
  QVEventManager::UpdateEventForChina(unknown);
  EXPECT_FALSE(unknown.ExternalResources.has_value());
}

TEST_F(QVEventLoadSteps, QuickEventOfAGrindingEventTakesTheMainTimes) {
  const auto main = Fixture("quick_event.json");
  // The quick event has its own ID but runs in the main event's window, 2000 to 3000, so it is
  // live at 2500.
  const auto quick = QVEventManager::LoadCurrentQuickEvent(*main);
  ASSERT_NE(quick, nullptr);
  EXPECT_EQ(quick->GetID(), "quick_sprint");
  EXPECT_EQ(quick->qvLiveEventResponse()->StartDateTimestamp, 2000);
  EXPECT_EQ(quick->qvLiveEventResponse()->EndDateTimestamp, 3000);
  EXPECT_EQ(quick->qvLiveEventResponse()->TeaserStartDateTimestamp, 0);
  EXPECT_EQ(quick->GetEventState(At(2500)), QVEventDefinition::EventState::Live);

  // The two ways of having no quick event differ. A type that does not take one gives null, while
  // a name with no asset behind it throws, so a caller has to handle both.
  auto merge = *main;
  merge.CustomParameters->eventType = QVEventType::Merge5;
  EXPECT_EQ(QVEventManager::LoadCurrentQuickEvent(merge), nullptr);
  auto missing = *main;
  missing.CustomParameters->quickEventName = "NoSuchQuickEvent";
  EXPECT_THROW(QVEventManager::LoadCurrentQuickEvent(missing), LiveEventRecordError);
}

TEST_F(QVEventLoadSteps, PicturesOnlyFromThePictureHost) {
  EXPECT_FALSE(QVEventManager::SetPictureHost("http://pictures.test/"));  // plain http off this machine
  EXPECT_FALSE(QVEventManager::SetPictureHost("https://pictures.test"));  // no path
  // The two refused hosts above return false; this accepted one is asserted because the rows below
  // are judged against it.
  ASSERT_TRUE(QVEventManager::SetPictureHost("https://pictures.test/"));
  struct Row {
    const char* url;
    // An empty address is reported as the text "null"; a refused one is handed back unchanged.
    const char* failure;  // the failure callback's text
  };
  // The second row differs only in scheme. The third shares its opening characters with the host
  // but continues into another name, so the whole host has to match. The fourth does start with
  // the full configured address and is refused for its ".." segment.
  for (const Row& row : {Row{"", "null"}, Row{"http://pictures.test/a.png", "http://pictures.test/a.png"},
                         Row{"https://pictures.test.evil.example/a.png", "https://pictures.test.evil.example/a.png"},
                         Row{"https://pictures.test/../etc/passwd", "https://pictures.test/../etc/passwd"},
                         Row{"file:///etc/passwd", "file:///etc/passwd"}}) {
    SCOPED_TRACE(row.url);
    std::optional<std::string> failure;
    // The failure has to arrive during the call itself, because the text is compared right after
    // it without running any frames.
    QVEventManager::GetImage(
        row.url, [](ImageDownloader::Texture) { ADD_FAILURE() << "fetched"; },
        [&](const std::string& text) { failure = text; });
    EXPECT_EQ(failure, std::optional<std::string>(row.failure));
  }
  EXPECT_TRUE(QVEventManager::IsAllowedPictureUrl("https://pictures.test/img/teaser.png"));
  // Plain http is accepted for the local machine only. The port belongs to the match, so 8124 is
  // refused while 8123 is configured.
  ASSERT_TRUE(QVEventManager::SetPictureHost("http://127.0.0.1:8123/pics/"));
  EXPECT_TRUE(QVEventManager::IsAllowedPictureUrl("http://127.0.0.1:8123/pics/a.png"));
  EXPECT_FALSE(QVEventManager::IsAllowedPictureUrl("http://127.0.0.1:8124/pics/a.png"));
  // Clearing the host allows no picture at all, not every picture: an address accepted earlier is
  // now refused.
  ASSERT_TRUE(QVEventManager::SetPictureHost(std::nullopt));
  EXPECT_FALSE(QVEventManager::IsAllowedPictureUrl("https://pictures.test/a.png"));
}

TEST_F(QVEventLoadSteps, BundleStepAnswersAndReports) {
  // Answers and error reports go into this one list, so a comparison checks their relative order
  // as well as their content.
  std::vector<std::string> order;
  const auto answer = [&](const QVEventManager::CustomEventInitializationResponse& response) {
    order.push_back(response.status == Status::Success        ? "Success"
                    : response.status == Status::BundleFailed ? "BundleFailed"
                                                              : "other");
  };
  // A failed load: BundleFailed first, then the report with every bundle and the reason.
  QVEventManager::SetLevelBundleLoader([](const std::string& level, auto done) {
    EXPECT_EQ(level, "Level_Event_Moon");
    // A null bundle stands for one that did not load; it appears in the report as
    // "event_moon=False".
    AssetBundleMap bundles{{"event_moon", nullptr}};
    done(bundles, std::string("disk full"));
  });
  // Replaces the fixture's backend so that reports land in the same list as the answers.
  m_errorBackend.emplace(ErrorReportingBackend{[] { return true; },
                                               [&](const std::string& message, const ErrorKeys* keys) {
                                                 order.push_back(message);
                                                 m_keys = keys ? *keys : ErrorKeys{};
                                               },
                                               nullptr, nullptr});
  const auto live = std::make_shared<QVEventDefinition>(Fixture("live.json"));
  QVEventManager::LoadAllRequiredAssetBundlesForEvent(live, answer);
  ASSERT_EQ(order.size(), 2u);
  EXPECT_EQ(order[0], "BundleFailed");
  EXPECT_EQ(order[1], "EventBundlesFail -- Failed to load event data");
  EXPECT_EQ(m_keys, (ErrorKeys{{"bundle_event", "event_moon=False"}, {"bundle_reason", "disk full"}}));

  // An empty map without a reason counts as a successful load, so the rows below fail or pass on
  // the reward templates alone.
  QVEventManager::SetLevelBundleLoader([](const std::string&, auto done) { done(AssetBundleMap{}, std::nullopt); });
  struct Row {
    const char* fixture;
    std::vector<std::string> existing;
    // A missing template is reported before the answer, the reverse of the failed load above,
    // where the answer comes first.
    std::vector<std::string> expected;
    ErrorKeys keys;
  };
  const std::vector<Row> rows = {
      {"live.json",
       {"Coin_1", "Coin_3"},
       {"MissingEventRewardPrefab -- Missing event reward prefab", "BundleFailed"},
       {{"bundle_reward", "Coin_2"}}},
      {"rerun.json",
       {"Coin_1", "Coin_2"},
       {"MissingEventRewardPerLevelPrefab -- Missing event reward per level prefab", "BundleFailed"},
       {{"bundle_reward_id_per_Level", "Coin_3"}}},
      // The tier's own missing reward is caught by the first check, not the per-level one.
      {"rerun.json",
       {"Coin_2", "Coin_3"},
       {"MissingEventRewardPrefab -- Missing event reward prefab", "BundleFailed"},
       {{"bundle_reward", "Coin_1"}}},
      {"live.json", {"Coin_1", "Coin_2", "Coin_3"}, {"Success"}, {}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.fixture);
    order.clear();
    // Cleared for each row, since the successful last row expects no report and would otherwise
    // see the keys of the row before it.
    m_keys.clear();
    QVEventManager::SetTemplateExists([&](std::string_view name) {
      return std::find(row.existing.begin(), row.existing.end(), name) != row.existing.end();
    });
    QVEventManager::LoadAllRequiredAssetBundlesForEvent(std::make_shared<QVEventDefinition>(Fixture(row.fixture)),
                                                        answer);
    EXPECT_EQ(order, row.expected);
    EXPECT_EQ(m_keys, row.keys);
  }
}

TEST_F(QVEventLoadSteps, TheInstalledExperimentSourceNeverDeliversAnEvent) {
  // The environment is only known after Init, so this has to be read before that call.
  EXPECT_EQ(QVEventManager::GetEnvironment(), "Initializing");
  QVEventManager::Init();
  EXPECT_EQ(QVEventManager::GetEnvironment(), "production");
  EXPECT_EQ(QVEventManager::GetVariantInfo().eventVariant, "");
  bool called = false;
  // The flag tells an answer that carries no event from a request that is never answered. The
  // answer must come during the call, as no frames run before the check.
  QVEventManager::ExperimentApi()->RequestEvent({}, [&](const std::optional<std::string>& text) {
    called = true;
    EXPECT_FALSE(text.has_value());
  });
  EXPECT_TRUE(called);
  EXPECT_FALSE(QVEventManager::GetDefaultEventEnvironment().has_value());
}

}  // namespace
}  // namespace ashvale::liveevents_test
