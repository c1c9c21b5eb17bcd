// The dragon house's document from the key-value experiment store, played by the program itself as
// two processes on one data folder. The first start has the store beside it: the nine answers come
// in during the load, are cached once, and the house plays (a batch of bunnies hides in the stones
// put on its floor). The second start has no store at all: the house plays from the cache, and the
// bunnies saved by the first come back.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;
using host_test::WriteText;

class KvStoreHost : public ::testing::Test {
 protected:
  ~KvStoreHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    const std::filesystem::path content = host_test::CopyContent(m_dir);
    // Two stones (Stone_2, gid 24) on the house's free floor, and a short wait between batches.
    ASSERT_TRUE(host_test::PutOnFreeEntityCells(content / "Levels/Level_MonsterHouse_1.xml", 24, 2));
    nlohmann::json document = nlohmann::json::parse(testing_support::ReadFileText(content / "Data/DragonHomes.json"));
    document["data"]["DragonDustTimeDelta"] = 1;
    WriteText(content / "Data/DragonHomes.json", document.dump());
    ASSERT_TRUE(host_test::PackContent(m_dir, content));
  }

  int Start(const std::string& name, int frames, const std::string& extra) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 7 --level Level_MonsterHouse_1 --data-dir '" +
                                (m_dir / "data").string() + "' --content '" + (m_dir / "content").string() +
                                "' --packaged '" + (m_dir / "packaged").string() + "'" + extra + " > '" +
                                (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-kvstore");
};

TEST_F(KvStoreHost, TheStoreTurnsTheHouseOnAndTheNextStartHasItFromTheCache) {
  {
    host_test::KvStoreServer store(m_dir / "content");
    ASSERT_EQ(Start("first", 200, store.Argument()), 0) << Log("first");
    EXPECT_EQ(store.Module().Record().Count("/get"), 9);
  }
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "Cache found for KvStore"), 0u) << first;
  EXPECT_EQ(Count(first, "Loaded KvStore av_dragonhouse_test2."), 1u) << first;
  EXPECT_EQ(Count(first, "KVStore remote experiments are cached."), 1u) << first;
  EXPECT_EQ(Count(first, "DragonHomes remote data does not exist."), 0u) << first;
  EXPECT_EQ(Count(first, "bunnies hidden in Level_MonsterHouse_1"), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;

  // No store now: every fetch fails, and the house still plays from what the first start cached.
  ASSERT_EQ(Start("second", 150, " --kv-store-server 'http://127.0.0.1:1'"), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "Cache found for KvStore av_dragonhouse_test2."), 1u) << second;
  EXPECT_EQ(Count(second, "Cache found for KvStore"), 9u) << second;
  EXPECT_EQ(Count(second, "Loaded KvStore"), 0u) << second;
  EXPECT_EQ(Count(second, "KVStore remote experiments are cached."), 0u) << second;
  EXPECT_EQ(Count(second, "DragonHomes remote data does not exist."), 0u) << second;
  EXPECT_EQ(Count(second, "saved bunnies are back in their objects"), 1u) << second;
  EXPECT_EQ(Count(second, "[Error]"), 0u) << second;
}

}  // namespace
