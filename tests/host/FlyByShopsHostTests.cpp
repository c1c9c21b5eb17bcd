// The camp's fly-by set offer through the host's own start-up, with the key-value store beside it.
// - Three starts of the program on one data folder: after the level-start wait the offer goes
//   active over a group of stones; a restart before its end shows it still active; a start with the
//   clock past its end expires it at the first update.
// - The player taps the parachute once it hovers, sees the offer's dialog and buys: the first camp
//   offer is free, the object arrives in an orb and lands on the board, and the camp's file holds it.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "TermsAccepted.h"
#include "ContentCopy.h"
#include "KvStoreServer.h"
#include "FlyByShopsPlay.h"
#include "SavedFiles.h"
#include "board/BoardRegistries.h"
#include "board/data/MatchObjectDefinition.h"
#include "game/GameBoardContext.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using host_test::Count;

constexpr long long kUtcStart = 1800000000;

class FlyByShopsHost : public ::testing::Test {
 protected:
  ~FlyByShopsHost() override { std::filesystem::remove_all(m_dir); }

  void SetUp() override {
    const std::filesystem::path content = host_test::CopyContent(m_dir);
    // Two stones (Stone_2, gid 24) on the camp's free cells: a group a set offer completes.
    ASSERT_TRUE(host_test::PutOnFreeEntityCells(content / "Levels/Level_Home.xml", 24, 2));
    ASSERT_TRUE(host_test::PackContent(m_dir, content));
  }

  int Start(const std::string& name, int frames, long long utc, const std::string& extra) {
    host_test::StoreTermsAccepted(m_dir / "data");
    const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --frames " + std::to_string(frames) +
                                " --dt 0.1 --seed 7 --level Level_Home --utc-start " + std::to_string(utc) +
                                " --data-dir '" + (m_dir / "data").string() + "' --content '" +
                                (m_dir / "content").string() + "' --packaged '" + (m_dir / "packaged").string() + "'" +
                                extra + " > '" + (m_dir / (name + ".log")).string() + "' 2>&1";
    return std::system(command.c_str());
  }
  std::string Log(const std::string& name) const { return testing_support::ReadFileText(m_dir / (name + ".log")); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-flyby");
};

TEST_F(FlyByShopsHost, TheCampSetOfferGoesActiveSurvivesARestartAndExpiresPastItsEnd) {
  host_test::KvStoreServer store(m_dir / "content");
  // 60 s of play: the camp's level-start wait is 20 s.
  ASSERT_EQ(Start("first", 600, kUtcStart, store.Argument()), 0) << Log("first");
  const std::string first = Log("first");
  EXPECT_EQ(Count(first, "FlyByShops: the camp set offer is active: "), 1u) << first;
  EXPECT_EQ(Count(first, "[Error]"), 0u) << first;

  // A minute later, before the offer's 180 s are over: still active after the level loads.
  ASSERT_EQ(Start("second", 100, kUtcStart + 90, store.Argument()), 0) << Log("second");
  const std::string second = Log("second");
  EXPECT_EQ(Count(second, "FlyByShops: the camp set offer is still active: "), 1u) << second;
  EXPECT_EQ(Count(second, "set offer expired"), 0u) << second;

  // The clock moved well past the end while the game was closed: expired at the first update.
  ASSERT_EQ(Start("third", 100, kUtcStart + 2000, store.Argument()), 0) << Log("third");
  const std::string third = Log("third");
  EXPECT_EQ(Count(third, "FlyByShops: the camp set offer expired: "), 1u) << third;
  EXPECT_EQ(Count(third, "still active"), 0u) << third;
}

TEST_F(FlyByShopsHost, ThePlayerTapsTheHoveringParachuteSeesTheOfferAndBuysItsObjectIntoTheCamp) {
  host_test::KvStoreServer store(m_dir / "content");
  testing_support::LogCapture log;
  ashvale::host::HostOptions options;
  options.frames = 1200;
  options.dt = 0.1;
  options.seed = 7;
  options.level = "Level_Home";
  options.utcStart = static_cast<double>(kUtcStart);
  options.dataDir = m_dir / "data";
  options.contentDir = m_dir / "content";
  options.packagedDir = m_dir / "packaged";
  options.kvStoreServer = store.Url();
  options.echoLog = false;
  host_test::ParachuteBuyer player;
  std::string offered;
  std::size_t onBoard = 0;
  int price = -1;
  player.onTapped = [&](const std::string& prefab) {
    if (!offered.empty()) return;
    offered = prefab;
    std::shared_ptr<ashvale::MatchObjectDefinition> definition;
    ashvale::BoardRegistries::ObjectList objects;
    if (ashvale::MatchObjectDefinition::Definitions.TryGetValue(offered, definition) &&
        ashvale::GameBoardContext::CurrentRegistries().drawnObjectLists.TryGetValue(definition, objects))
      onBoard = objects.size();
  };
  player.onBought = [&](const host_test::ParachuteBuyer::Purchase& purchase) {
    if (price < 0) price = purchase.price;
  };
  options.beforeFrame = [&](int) {
    if (player.Bought() == 0) player.Frame();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  ASSERT_EQ(player.Bought(), 1) << "the parachute was tapped and its dialog closed after the buy";
  EXPECT_EQ(price, 0) << "the first camp offer is free";
  const std::string& dialogDump = player.dialogDump;
  EXPECT_NE(dialogDump.find("ModalFlyBySetOffer"), std::string::npos) << dialogDump;
  EXPECT_NE(dialogDump.find("CostStateSwitch"), std::string::npos) << dialogDump;
  EXPECT_NE(dialogDump.find("FreeLabel TextLabel"), std::string::npos) << "the first camp offer is free:\n" << dialogDump;
  ASSERT_FALSE(offered.empty());
  EXPECT_TRUE(log.Contains("FlyByShops: the camp set offer is active: " + offered));
  EXPECT_TRUE(log.Contains("FlyByShops: the set offer's orb landed on the board: " + offered)) << "the orb dropped it";
  // The camp's file holds one more of the kind than the board had when the parachute was tapped.
  const std::string camp = host_test::SavedFileText(m_dir / "data", m_dir, "Level_Home");
  EXPECT_EQ(Count(camp, "\"" + offered + "\""), onBoard + 1) << offered << " in " << camp;
  for (const auto& line : log.Errors()) ADD_FAILURE() << "unexpected error line: " << line;
}

}  // namespace
