// The purchase history from a fresh data folder with the shipped content, through the host's own
// start-up and the loopback A/B test server offering the content's tabbed-shop variant: the touch
// script opens the tabbed shop in the camp, buys the timed shop's first paid slot and the treasure
// tab's first item by taps, and closes the shop. The saved "PurchaseHistory" then holds those two
// purchases under the bought objects' display names (the names the decision eggs read), and no
// count under a template name or the empty name. A second run goes on from the shop: the camp's
// jeweled egg goes into the egg bank, opens to a decision egg, and the decision's weighted draw reads
// those two purchases under the names the shop saved; the picked egg is the one it drew.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <sstream>
#include <regex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CampPlaying.h"
#include "TermsAccepted.h"
#include "ABTestModule.h"
#include "SavedFiles.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

constexpr const char* kHome = "Level_Home";
// The treasure tab's first item: the flower for coins.
constexpr const char* kFlower = "Dreamflower_1";
// The seeds the decision-egg runs try in turn: the camp egg's content is drawn at random (a decision
// egg about one time in four), so the first seed whose egg opens to one is the run looked at.
constexpr unsigned kFirstSeed = 5;
constexpr unsigned kSeeds = 16;

using host_test::CampPlaying;

TEST(PurchaseHistoryHost, TwoItemsBoughtByTapsInTheTabbedShopAreSavedUnderTheirDisplayNames) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-purchase-history");
  std::filesystem::create_directories(dir);
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(
      std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;

  std::string flowerKey;
  std::set<std::string> displayNames, templateNames;
  std::map<std::string, std::int32_t> countsInPlay;
  {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.dt = 0.05;
    options.frames = 500;
    options.seed = 7;
    options.dataDir = dir / "data";
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.level = kHome;
    options.abTestServer = server.BaseUrl();
    options.touchScript = std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_tabbed_shop_tour.touch";
    int playing = 0;
    options.beforeFrame = [&](int) {
      // The A/B calls take real time; the frames are given some.
      if (!ashvale::Game::IsLoaded()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
      if (!CampPlaying()) return;
      if (++playing != 200) return;  // well after the shop has closed
      for (const auto& [prefab, definition] : ashvale::MatchObjectDefinition::Definitions) {
        if (!definition) continue;
        templateNames.insert(prefab);
        if (const std::string name = definition->Name(); !name.empty()) displayNames.insert(name);
      }
      if (const auto* flower = ashvale::MatchObjectDefinition::Definitions.Find(kFlower); flower && *flower)
        flowerKey = ashvale::PurchaseHistoryManager::KeyOf(**flower);
      for (const std::string& name : ashvale::PurchaseHistoryManager::GetPurchasedItemsNames())
        countsInPlay[name] = ashvale::PurchaseHistoryManager::GetPurchaseCount(name);
    };
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
    EXPECT_TRUE(log.Contains("Touch script: started (9 steps)"));
    for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
  }
  server.Stop();

  const nlohmann::json history = host_test::SavedFile(dir / "data", dir, "PurchaseHistory");
  std::filesystem::remove_all(dir);
  ASSERT_FALSE(flowerKey.empty()) << "the camp was played";
  EXPECT_NE(flowerKey, kFlower) << "the flower has a display name in the shipped content";
  ASSERT_TRUE(history.is_object() && history.contains("0")) << history.dump();
  const nlohmann::json& rows = history["0"];
  int purchases = 0;
  for (const auto& [name, count] : rows.items()) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(name.empty()) << "no count under the empty name";
    EXPECT_TRUE(displayNames.count(name)) << "a display name of the content";
    EXPECT_FALSE(templateNames.count(name)) << "not a template name";
    purchases += count.get<int>();
  }
  EXPECT_EQ(purchases, 2) << "the slot and the flower, once each: " << rows.dump();
  EXPECT_TRUE(rows.contains(flowerKey)) << rows.dump();
  std::map<std::string, std::int32_t> saved;
  for (const auto& [name, count] : rows.items()) saved[name] = count.get<std::int32_t>();
  EXPECT_EQ(saved, countsInPlay) << "the saved rows are the counts the decision eggs read in play";
}

// The weighted draw's lines: "Decision egg: weighted draw of slot 3 from the purchases <key> x<n>, ...: <prefab>".
struct WeightedDraw {
  std::map<std::string, std::int32_t> read;
  std::string drawn;
};

std::vector<WeightedDraw> WeightedDraws(const std::string& log) {
  std::vector<WeightedDraw> draws;
  const std::regex line(R"(Decision egg: weighted draw of slot 3 from the purchases (.*): ([^ ]+)$)");
  const std::regex entry(R"((.+) x(\d+)$)");
  std::istringstream lines(log);
  for (std::string logged; std::getline(lines, logged);) {
    std::smatch found;
    if (!std::regex_search(logged, found, line)) continue;
    WeightedDraw draw;
    draw.drawn = found[2];
    const std::string list = found[1];
    for (std::size_t from = 0; from <= list.size();) {
      std::size_t end = list.find(", ", from);
      if (end == std::string::npos) end = list.size();
      const std::string item = list.substr(from, end - from);
      std::smatch parts;
      if (std::regex_match(item, parts, entry)) draw.read[parts[1]] = std::stoi(parts[2]);
      from = end + 2;
    }
    draws.push_back(std::move(draw));
  }
  return draws;
}

// Each run is a start of the program of its own, on a fresh data folder, against the loopback A/B
// test server offering the content's tabbed-shop variant (which switches the egg bank on).
TEST(PurchaseHistoryHost, ADecisionEggAfterTwoTabbedShopPurchasesDrawsByTheirCountsUnderTheShopsNames) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-decision-egg");
  std::filesystem::create_directories(dir);
  loopback::ABTestModule server;
  std::string problem;
  auto offer = loopback::ABTestModule::ReadOffer(
      std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json", problem);
  ASSERT_TRUE(offer) << problem;
  server.SetOffer(offer);
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &problem)) << problem;

  std::string log;
  std::filesystem::path data;
  for (unsigned seed = kFirstSeed; seed < kFirstSeed + kSeeds && data.empty(); ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    const std::filesystem::path played = dir / ("data" + std::to_string(seed));
    const std::filesystem::path out = dir / ("run" + std::to_string(seed) + ".log");
    host_test::StoreTermsAccepted(played);
    const std::string command =
        std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + played.string() + "' --content '" + ASHVALE_CONTENT_DIR +
        "' --frames 700 --dt 0.05 --seed " + std::to_string(seed) + " --level " + kHome + " --ab-test-server " +
        server.BaseUrl() + " --script '" +
        (std::filesystem::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_decision_egg.touch").string() + "' > '" +
        out.string() + "' 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    log = testing_support::ReadFileText(out);
    ASSERT_NE(log.find("Touch script: started (19 steps)"), std::string::npos) << log;
    if (log.find("UI: dialog shown ModalDialog_DecisionEgg") == std::string::npos) continue;  // the egg held something else
    EXPECT_EQ(log.find("[Error]"), std::string::npos) << log;
    data = played;
  }
  server.Stop();
  ASSERT_FALSE(data.empty()) << "one of the runs opened the camp's egg to a decision egg";

  const nlohmann::json history = host_test::SavedFile(data, dir, "PurchaseHistory");
  const nlohmann::json bank = host_test::SavedFile(data, dir, "EggBank");
  ASSERT_TRUE(history.is_object() && history.contains("0")) << history.dump();
  std::map<std::string, std::int32_t> saved;
  for (const auto& [name, count] : history["0"].items()) saved[name] = count.get<std::int32_t>();
  EXPECT_EQ(saved.size(), 2u) << "the slot and the flower: " << history.dump();

  // The decision's second egg is drawn by the purchases: every draw read the shop's purchases among
  // its candidates under the names the shop saved, with the saved counts.
  const std::vector<WeightedDraw> draws = WeightedDraws(log);
  ASSERT_FALSE(draws.empty()) << "the weighted egg was drawn from the purchases\n" << log;
  for (const WeightedDraw& draw : draws) {
    EXPECT_FALSE(draw.read.empty());
    for (const auto& [key, count] : draw.read) {
      SCOPED_TRACE(key);
      ASSERT_TRUE(saved.count(key)) << "read under a name the shop saved: " << history.dump();
      EXPECT_EQ(count, saved[key]);
    }
  }
  // The picked second egg is what the last draw of its slot gave; the bank keeps it.
  EXPECT_EQ(bank, nlohmann::json::parse(R"({"0":{"0":")" + draws.back().drawn + R"("}})")) << bank.dump();
  if (!::testing::Test::HasFailure()) std::filesystem::remove_all(dir);
}

}  // namespace
