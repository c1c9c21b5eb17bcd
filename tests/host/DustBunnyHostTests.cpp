// The dragon house played by the program itself, as two processes on one data folder. The test's
// copy of the content has two stones on the house floor (beside its dusty cushion) and a waiting time
// of one second between batches: the first start enters the house, the start-up step has imported the
// house document, the first set-up starts the wait and a batch hides in the stones and the cushion;
// the quit saves the level with its bunnies. The second start puts the saved bunnies back into the same
// objects.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "SavedFiles.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;
using host_test::WriteText;

class DustBunnyHost : public ::testing::Test {
 protected:
  ~DustBunnyHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    const std::filesystem::path content = host_test::CopyContent(m_dir);
    // Two stones (Stone_2, gid 24) on the house's free floor, entities 1 and 2 of its layer.
    ASSERT_TRUE(host_test::PutOnFreeEntityCells(content / "Levels/Level_MonsterHouse_1.xml", 24, 2));
    nlohmann::json document = nlohmann::json::parse(testing_support::ReadFileText(content / "Data/DragonHomes.json"));
    document["data"]["DragonDustTimeDelta"] = 1;
    WriteText(content / "Data/DragonHomes.json", document.dump());
    ASSERT_TRUE(host_test::PackContent(m_dir, content));
    // The house's document comes from the key-value store, which serves the copy's entries.
    m_kvStore = std::make_unique<host_test::KvStoreServer>(content);
  }

  int Start(const std::string& name, int frames) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 7 --level Level_MonsterHouse_1 --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + (m_dir / "content").string() + "' --packaged '" +
                                (m_dir / "packaged").string() + "'" + m_kvStore->Argument() + " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  nlohmann::json SavedFile(const std::string& fileId) { return host_test::SavedFile(m_dir / "data", m_dir, fileId); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-bunnies");
  std::unique_ptr<host_test::KvStoreServer> m_kvStore;
};

TEST_F(DustBunnyHost, ChangedContent_AHouseBatchHidesInTheStonesAndComesBackAfterARestart) {
  ASSERT_EQ(Start("first", 200), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "bunnies hidden in Level_MonsterHouse_1"), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;

  const nlohmann::json saved = SavedFile("Level_MonsterHouse_1");
  ASSERT_TRUE(saved.is_object()) << "the house's file is in the save database";
  ASSERT_TRUE(saved.contains("14")) << saved.dump();
  const nlohmann::json& bunnies = saved["14"]["1"];
  ASSERT_TRUE(bunnies.is_object() || bunnies.is_array()) << saved["14"].dump();
  ASSERT_FALSE(bunnies.empty()) << saved["14"].dump();
  // Each bunny hides in one of the saved stones or in the house's own dusty cushion.
  for (const auto& [index, bunny] : bunnies.items()) {
    const std::string holder = bunny["0"].get<std::string>();
    ASSERT_TRUE(saved["2"].contains(holder)) << holder << " in " << saved["2"].dump();
    const std::string prefab = saved["2"][holder].value("1", "");
    EXPECT_TRUE(prefab == "Stone_2" || prefab == "Cushion_Dusty") << prefab;
    EXPECT_EQ(bunny.value("4", ""), "Level_MonsterHouse_1");
  }

  ASSERT_EQ(Start("second", 150), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "saved bunnies are back in their objects"), 1u) << second;
  EXPECT_EQ(Count(second, "bunnies hidden in"), 0u) << "no second batch while one is out: " << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
}

}  // namespace
