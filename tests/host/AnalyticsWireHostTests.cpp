// What the loopback analytics collector receives of a new player's game with every service
// scripts/run starts: a first start names the camp (content/Scripts/camp_dens_tab.touch), a default
// run (the auto-play) follows, and short starts after it upload what is still kept. For events of
// the load funnel, the camp profile, the level start, the beacon funnel and the harvest statistics,
// the record the collector got carries every key the game built, in the game's order, with the
// game's nulls (the collector's request log keeps each event's shape: its keys, their order and
// which are null), and the game built the keys its event rows and the common fields list.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "LoggedAnalytics.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using OrderedJson = nlohmann::ordered_json;

// A key and whether it holds null.
using Field = std::pair<std::string, bool>;

// The common fields in the order they are added; each later group is added whole or not at all.
const std::vector<std::string> kCommonFields = {
    "d_power",      "q_stars",         "total_stars",         "ms_timestamp",         "fps",
    "chalice_amount", "gem_amount",    "gold_amount",         "stone_amount",         "battery_level",
    "connection_type", "build_number", "season_beacon_level", "live_event_beacon_level", "active_dragons",
    "vireq_event_main_var", "vireq_event_data_var", "den_id", "active_season",        "season_pass",
    "active_season_quest", "mono",     "total",               "tex"};
const std::vector<std::vector<std::string>> kCommonGroups = {
    {"average_fps"},
    {"mood_points", "max_mood_points", "dragon_dust", "inventory_storage"},
    {"energy"},
    {"event_level_points_left"},
    {"arcane_power", "arcane_level"}};

// An event's own keys in their order; an optional one is there only under its row's condition.
struct OwnKey {
  const char* key;
  bool optional = false;
};
struct Row {
  const char* event;
  std::vector<OwnKey> own;
};
const std::vector<Row> kRows = {
    // Of the load funnel, the first that goes out once the game is loaded (with the common fields,
    // whose "build_number" is set where the event's own stands).
    {"load_v3",
     {{"type"}, {"step"}, {"timeDelta"}, {"bg"}, {"session_instance"}, {"breadcrumbs"}, {"history"}, {"os"},
      {"build_number"}}},
    {"profile", {{"name"}}},
    {"start",
     {{"type"}, {"level"}, {"level_index"}, {"game_index"}, {"coin"}, {"gem"}, {"stone"}, {"secret"}, {"challenge"}}},
    {"beacon_funnel", {{"beacon"}, {"level"}, {"step"}, {"reward", true}, {"type", true}}},
    {"harvest_info", {{"user"}, {"auto"}, {"level"}}},
};

// The keys the game's event ought to hold: the row's own (optional ones as the event has them), the
// common fields not already there, then each common group the event has.
std::vector<std::string> ExpectedKeys(const Row& row, const std::set<std::string>& present) {
  std::vector<std::string> keys;
  for (const OwnKey& own : row.own)
    if (!own.optional || present.count(own.key)) keys.push_back(own.key);
  const std::set<std::string> ownKeys(keys.begin(), keys.end());
  for (const std::string& key : kCommonFields)
    if (!ownKeys.count(key)) keys.push_back(key);
  for (const std::vector<std::string>& group : kCommonGroups)
    if (present.count(group.front())) keys.insert(keys.end(), group.begin(), group.end());
  return keys;
}

std::vector<std::string> KeysOf(const std::vector<Field>& fields) {
  std::vector<std::string> keys;
  for (const auto& [key, isNull] : fields) keys.push_back(key);
  return keys;
}

// One event the collector received: its label ("c:profile") and shape.
struct Received {
  std::string label;
  OrderedJson shape;
};

// The events of the collector's request log, in the order they came
// ("analytics POST / 200 rpc=c:profile payload=shape={...}").
std::vector<Received> CollectorEvents(const fs::path& log) {
  std::vector<Received> events;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.rfind("analytics POST / 200 ", 0) != 0) continue;
    const std::size_t rpc = line.find(" rpc=");
    const std::size_t shape = line.find(" payload=shape=");
    if (rpc == std::string::npos || shape == std::string::npos) continue;
    events.push_back({line.substr(rpc + 5, line.find(' ', rpc + 5) - rpc - 5),
                      OrderedJson::parse(line.substr(shape + 15), nullptr, false)});
  }
  return events;
}

class AnalyticsWireHost : public ::testing::Test {
 protected:
  ~AnalyticsWireHost() override {
    if (!::testing::Test::HasFailure() && !std::getenv("ASHVALE_KEEP_HOST_DIR")) fs::remove_all(m_dir);
  }

  // One start as scripts/run makes it, with these options; its log is kept.
  void Play(const std::string& options) {
    host_test::ShippedServices services(m_data);
    ASSERT_TRUE(services.Started()) << services.Output();
    host_test::StoreTermsAccepted(m_data);
    const fs::path log = m_dir / ("run" + std::to_string(m_logs.size() + 1) + ".log");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --dt 0.1 --seed " + std::to_string(1000 + m_logs.size()) + options +
                                services.GameArguments() + " --data-dir '" + m_data.string() + "' > '" +
                                log.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    m_logs.push_back(testing_support::ReadFileText(log));
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << m_logs.back().substr(0, 4000);
    EXPECT_TRUE(services.Stop()) << services.Output();
  }

  std::string AllLogs() const {
    std::string all;
    for (const std::string& log : m_logs) all += log;
    return all;
  }
  fs::path RequestLog() const { return m_data / "services" / "analytics-requests.log"; }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-analytics-wire");
  const fs::path m_data = m_dir / "data";
  std::vector<std::string> m_logs;
};

TEST_F(AnalyticsWireHost, EveryFieldReachesTheCollectorInTheGamesOrderWithItsNulls) {
  fs::create_directories(m_data);
  const std::string script = (fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_tab.touch").string();
  Play(" --frames 1200 --level Level_Home --script '" + script + "'");
  EXPECT_NE(m_logs[0].find("Host: touch script played to its end at "), std::string::npos) << m_logs[0];
  Play(" --frames 3600 --auto-play");

  // For each row, the first of its events the game built as the row says (the load funnel's once the
  // game is loaded), by its place among the events of its name.
  struct Pick {
    const Row* row;
    std::size_t index;                  // among the game's events of the name
    std::vector<Field> built;           // what the game built
  };
  std::vector<Pick> picks;
  const std::vector<ashvale::AnalyticsEvent> logged = ashvale::host_tests::LoggedAnalytics(AllLogs());
  for (const Row& row : kRows) {
    std::size_t index = 0;
    for (const ashvale::AnalyticsEvent& event : logged) {
      if (event.name != row.event) continue;
      if (event.data.Contains("d_power")) {
        std::vector<Field> built;
        for (const auto& [key, value] : event.data) built.emplace_back(key, !value.has_value());
        picks.push_back({&row, index, std::move(built)});
        break;
      }
      ++index;
    }
  }
  std::string picked;
  for (const Pick& pick : picks) picked += std::string(" ") + pick.row->event;
  ASSERT_EQ(picks.size(), kRows.size()) << "built with the common fields, only:" << picked;

  // The events go up one at a time: short starts upload those still kept until the collector has
  // each picked one.
  auto receivedOf = [&](const Pick& pick) -> std::optional<OrderedJson> {
    std::size_t seen = 0;
    for (const Received& received : CollectorEvents(RequestLog()))
      if (received.label == std::string("c:") + pick.row->event && seen++ == pick.index)
        return std::optional<OrderedJson>(std::in_place, received.shape);
    return std::nullopt;
  };
  auto allReceived = [&] {
    for (const Pick& pick : picks)
      if (!receivedOf(pick)) return false;
    return true;
  };
  for (int start = 0; start < 4 && !allReceived(); ++start) Play(" --frames 1200");

  bool sawNullCommonField = false;
  for (const Pick& pick : picks) {
    SCOPED_TRACE(pick.row->event);
    // The game built the row's keys, the common fields and their groups, in that order.
    std::set<std::string> present;
    for (const auto& [key, isNull] : pick.built) present.insert(key);
    EXPECT_EQ(KeysOf(pick.built), ExpectedKeys(*pick.row, present));

    const std::optional<OrderedJson> shape = receivedOf(pick);
    ASSERT_TRUE(shape.has_value()) << "not received:\n" << testing_support::ReadFileText(RequestLog());
    ASSERT_TRUE(shape->is_object());
    std::vector<std::string> record;
    for (const auto& [key, value] : shape->items()) record.push_back(key);
    EXPECT_EQ(record, (std::vector<std::string>{"t", "u", "a", "e", "s", "d", "p"}));
    ASSERT_TRUE(shape->contains("p") && shape->at("p").is_object()) << shape->dump();

    // The payload: the game's keys in its order, a null where the game's value was null, then the
    // SDK's own additions and "o" and "t".
    std::vector<Field> payload;
    for (const auto& [key, value] : shape->at("p").items()) payload.emplace_back(key, value.is_null());
    ASSERT_GE(payload.size(), pick.built.size() + 2) << shape->dump();
    EXPECT_EQ(std::vector<Field>(payload.begin(), payload.begin() + static_cast<std::ptrdiff_t>(pick.built.size())),
              pick.built)
        << shape->dump();
    std::vector<Field> sdk(payload.begin() + static_cast<std::ptrdiff_t>(pick.built.size()), payload.end());
    ASSERT_GE(sdk.size(), 2u);
    EXPECT_EQ(sdk[sdk.size() - 2], Field("o", false));
    EXPECT_EQ(sdk.back(), Field("t", false));
    for (std::size_t i = 0; i + 2 < sdk.size(); ++i)
      EXPECT_TRUE(sdk[i].first == "test_key" || sdk[i].first == "variant_key") << sdk[i].first;
    // The camp name the player saved.
    if (pick.row->event == std::string("profile")) EXPECT_FALSE(pick.built.front().second);
    for (const auto& [key, isNull] : pick.built)
      if (isNull && (key == "vireq_event_main_var" || key == "vireq_event_data_var" || key == "active_season"))
        sawNullCommonField = true;
  }
  // The shipped content runs no live-event experiment: its variant keys are null, and reached the
  // collector so.
  EXPECT_TRUE(sawNullCommonField);
}

}  // namespace
