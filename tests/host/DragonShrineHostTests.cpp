// The dragon shrine's start in the shipped game: a fresh data folder beside every service
// scripts/run starts, the load's shrine step reading the key-value store's shrine entry, the player
// data saved with both reward lists of the first tier, and the promo art fetched from the store's
// own pictures. A later start whose store (remote answer and cached value alike) has the shrine
// switched off leaves the player's stored shrine record exactly as it was.
// The camp's HUD holds the shrine's button, hidden below the shrine's dragon power.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

constexpr const char* kShrineKey = "av_dragonshrine.test";
constexpr const char* kCacheId = "[vireq,av_dragonshrine.test,Variant1]";

class DragonShrineHost : public ::testing::Test {
 protected:
  ~DragonShrineHost() override {
    if (!::testing::Test::HasFailure()) fs::remove_all(m_dir);
  }

  int Start(const std::string& name, const std::string& services) {
    host_test::StoreTermsAccepted(m_data);
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                "' --frames 200 --dt 0.1 --seed 5" + services + " --data-dir '" + m_data.string() +
                                "' > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  // The shrine record of the saved player data (member 79), null when there is none.
  Json ShrineRecord() const {
    const Json player = host_test::SavedFile(m_data, m_dir, "_playerData");
    return player.is_object() && player.contains("79") ? player["79"] : Json();
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dragon-shrine");
  const fs::path m_data = m_dir / "data";
};

// The services' arguments with the key-value store's address replaced.
std::string WithStore(std::string arguments, const std::string& store) {
  const std::string flag = " --kv-store-server ";
  const std::size_t at = arguments.find(flag);
  if (at != std::string::npos) {
    const std::size_t end = arguments.find(" --", at + flag.size());
    arguments.erase(at, end == std::string::npos ? std::string::npos : end - at);
  }
  return arguments + store;
}

TEST_F(DragonShrineHost, AFreshStartLoadsTheShrineAndAStartWithItOffKeepsItsRecord) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();

  ASSERT_EQ(Start("first", services.GameArguments()), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(host_test::Count(first, "Step: DragonShrineLoadModule Optional: False  Result: <color=green>Success</color>"), 1u)
      << "the shrine's load step";
  EXPECT_EQ(host_test::Count(first, "Could not initialize Dragon Shrine"), 0u) << first;
  EXPECT_EQ(host_test::Count(first, "Dragon Shrine is on at tier 0 with 0 wishes"), 1u) << first;
  EXPECT_EQ(host_test::Count(first, "Dragon Shrine configuration:"), 0u) << first;

  const Json record = ShrineRecord();
  ASSERT_TRUE(record.is_object()) << host_test::SavedFileText(m_data, m_dir, "_playerData");
  // The current list (key 2) is the first tier's track, the preview (key 8) the second's, each a
  // list of (template, amount) pairs written by position.
  ASSERT_TRUE(record["2"].is_object()) << record.dump();
  ASSERT_TRUE(record["8"].is_object()) << record.dump();
  EXPECT_EQ(record["2"].size(), 9u) << record.dump();
  EXPECT_EQ(record["8"].size(), 9u) << record.dump();
  EXPECT_EQ(record["2"]["0"]["0"], "Stone_1") << record.dump();
  EXPECT_EQ(record["8"]["0"]["0"], "Stone_2") << record.dump();
  EXPECT_EQ(record["2"]["3"]["0"], "Decision_Egg_1") << record.dump();

  // The promo art came from the store's own pictures.
  const std::string requests = testing_support::ReadFileText(m_data / "services" / "kvstore-requests.log");
  EXPECT_GE(host_test::Count(requests, "kvstore GET /pictures/dragon_shrine_teaser.png 200"), 1u) << requests;

  // The store now has the shrine off, in its answer and in the value the last start cached.
  host_test::KvStoreServer store(ASHVALE_CONTENT_DIR);
  {
    loopback::KVStoreModule::Entries entries;
    std::string problem;
    ASSERT_TRUE(loopback::KVStoreModule::ReadEntries(fs::path(ASHVALE_CONTENT_DIR) / "config" / "kvstore.json",
                                                     entries, problem))
        << problem;
    Json& shrine = entries.at({"vireq", kShrineKey, "Variant1"});
    shrine["enabled"] = false;
    store.Module().SetEntries(entries);
    platform::Preferences stored(m_data / "preferences.json");
    ASSERT_TRUE(stored.HasKey(kCacheId)) << "the first start cached the shrine's entry";
    stored.SetString(kCacheId, shrine.dump());
    ASSERT_TRUE(stored.Save());
  }
  const std::string before = record.dump();
  ASSERT_EQ(Start("off", WithStore(services.GameArguments(), store.Argument())), 0) << Log("off");
  const std::string off = Log("off");
  EXPECT_EQ(host_test::Count(off, "Dragon Shrine is off: the shrine is disabled"), 1u) << off;
  EXPECT_EQ(host_test::Count(off, "Dragon Shrine is on"), 0u) << off;
  EXPECT_EQ(ShrineRecord().dump(), before) << "the stored shrine record is written back as it was";
}

// A player's camp in the shipped game: its HUD has the shrine's button, which stays hidden while the
// camp's dragon power is below the shrine's 75; no promo is queued and no spark drops.
TEST_F(DragonShrineHost, TheCampsHudHoldsTheShrinesButtonHiddenBelowItsDragonPower) {
  fs::create_directories(m_data);
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  host_test::StoreTermsAccepted(m_data);
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --level Level_Home --frames 150 --dt 0.1 --seed 5" + services.GameArguments() +
                              " --data-dir '" + m_data.string() + "' > '" + (m_dir / "camp.log").string() + "' 2>&1";
  ASSERT_EQ(std::system(command.c_str()), 0) << Log("camp");
  const std::string camp = Log("camp");
  EXPECT_GE(host_test::Count(camp, "Dragon Shrine: the HUD button waits for 75 camp dragon power"), 1u) << camp;
  EXPECT_EQ(host_test::Count(camp, "Dragon Shrine: the HUD button shows"), 0u) << camp;
  EXPECT_EQ(host_test::Count(camp, "DragonShrine_PromoPopup"), 0u) << camp;
  EXPECT_EQ(host_test::Count(camp, "Dragon shrine spark spawned while feature is not enabled"), 0u) << camp;
  const Json record = ShrineRecord();
  ASSERT_TRUE(record.is_object()) << host_test::SavedFileText(m_data, m_dir, "_playerData");
  EXPECT_EQ(record.value("7", true), false) << "still locked: " << record.dump();
}

}  // namespace
