// The board's analytics of a default run as scripts/run makes it (a new player, the loopback
// services, the auto-play on the first level): the level's start and end, and every merge both in
// the batches ("merge_v2") and once on its own ("merge").

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "DefaultRun.h"
#include "support/TempDir.h"

namespace {

struct LoggedEvent {
  std::string name;
  nlohmann::ordered_json data;
};

std::vector<LoggedEvent> AnalyticsLines(const std::string& log) {
  std::vector<LoggedEvent> events;
  std::istringstream lines(log);
  for (std::string line; std::getline(lines, line);) {
    const std::size_t at = line.find("Analytics: ");
    if (at == std::string::npos) continue;
    const std::string rest = line.substr(at + 11);
    const std::size_t blank = rest.find(' ');
    if (blank == std::string::npos) continue;
    nlohmann::ordered_json data = nlohmann::ordered_json::parse(rest.substr(blank + 1), nullptr, false);
    if (data.is_object()) events.push_back({rest.substr(0, blank), std::move(data)});
  }
  return events;
}

// The merges a batch counts: the middle number of each "size:count:depth" piece.
int BatchMerges(const std::string& batchJson) {
  const nlohmann::json batch = nlohmann::json::parse(batchJson, nullptr, false);
  if (!batch.is_object()) return -1;
  int merges = 0;
  for (const auto& [name, pieces] : batch.items()) {
    std::istringstream text(pieces.get<std::string>());
    for (std::string piece; std::getline(text, piece, ',');) {
      const std::size_t first = piece.find(':');
      const std::size_t second = piece.find(':', first + 1);
      if (first == std::string::npos || second == std::string::npos) return -1;
      merges += std::stoi(piece.substr(first + 1, second - first - 1));
    }
  }
  return merges;
}

TEST(BoardAnalyticsHost, TheDefaultRunReportsTheFirstLevelsStartAndWinAndEveryMergeInBatchesAndAlone) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-host-board-analytics");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(dir);
  std::string problem;
  const std::string log = host_test::DefaultRun(data, dir / "run.log", problem);
  ASSERT_TRUE(problem.empty()) << problem << "\n" << log;
  const std::vector<LoggedEvent> events = AnalyticsLines(log);

  const LoggedEvent* start = nullptr;
  const LoggedEvent* end = nullptr;
  for (const LoggedEvent& event : events) {
    if (event.name == "start" && event.data.value("level", "") == "Level_Start_1" && !start) start = &event;
    if (event.name == "endgame" && event.data.value("level", "") == "Level_Start_1" && !end) end = &event;
  }
  ASSERT_NE(start, nullptr) << log;
  EXPECT_EQ(start->data["type"], "newg") << start->data.dump();
  EXPECT_EQ(start->data["level_index"], "0") << "no win yet";
  ASSERT_NE(end, nullptr) << log;
  EXPECT_EQ(end->data["type"], "success") << end->data.dump();
  EXPECT_TRUE(end->data.contains("level_index")) << end->data.dump();
  EXPECT_FALSE(end->data.contains("stamina_total")) << "the first level is no home";
  EXPECT_TRUE(end->data.contains("d_power")) << "the common fields follow";

  // The summary's merges, each once on its own and once in a batch. The merges logged after the last
  // batch were still pending when the run ended (lost with the process, as pending batches are),
  // except that a batch made due by a merge goes out just before that merge's own event.
  const std::regex summary(R"(Session: (\d+) merges, )");
  std::smatch found;
  ASSERT_TRUE(std::regex_search(log, found, summary)) << log;
  const int merges = std::stoi(found[1].str());
  ASSERT_GT(merges, 5) << "the auto-play merged";
  int batched = 0;
  int alone = 0;
  int pending = 0;
  for (const LoggedEvent& event : events) {
    if (event.name == "merge") {
      ++alone;
      ++pending;
      EXPECT_TRUE(event.data.contains("item_id")) << event.data.dump();
    }
    if (event.name != "merge_v2") continue;
    pending = 0;
    const int counted = BatchMerges(event.data.value("merge_v2", ""));
    ASSERT_GE(counted, 1) << event.data.dump();
    EXPECT_FALSE(event.data.value("level", "").empty()) << event.data.dump();
    batched += counted;
  }
  EXPECT_EQ(alone, merges);
  EXPECT_GT(batched, 0);
  EXPECT_TRUE(batched + pending == merges || batched + pending == merges + 1)
      << batched << " batched, " << pending << " logged after the last batch, " << merges << " merges";
  EXPECT_LE(batched, merges);
  std::filesystem::remove_all(dir);
}

}  // namespace
