// The realm's level asked for at start by a new player of the shipped game (a fresh data folder,
// every service scripts/run starts), who has not unlocked the realm: the level's guard sends the
// player to the camp, and nothing of the realm's entry reaches that player: no introduction tip (nor
// its analytics), no "entered" line, no load of the realm's content bundle.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ArcadiaPlayer.h"
#include "ContentCopy.h"
#include "ShippedServices.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using host_test::Count;
using host_test::InOrderIn;

class ArcadiaGuardHost : public ::testing::Test {
 protected:
  ArcadiaGuardHost() { fs::create_directories(m_data); }
  ~ArcadiaGuardHost() override { fs::remove_all(m_dir); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-arcadia-guard");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

TEST_F(ArcadiaGuardHost, ANewPlayerAskedIntoTheRealmLandsInTheCampWithoutTheRealmsEntry) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  int exitCode = -1;
  const std::string log = host_test::RunShippedGame(m_data, m_services.GameArguments(), "Level_Arcadia", 300, "",
                                                    m_dir / "run.log", &exitCode);
  EXPECT_EQ(exitCode, 0);
  EXPECT_TRUE(
      InOrderIn(log, {"UI: screen InArcadiaLevel", "Arcadia: the realm is not open to this player; back to the camp",
                      "Game: loading the level Level_Home", "UI: screen InHomeCampLevel"}))
      << log;
  EXPECT_EQ(Count(log, "Arcadia: entered"), 0u) << log;
  EXPECT_EQ(Count(log, "UI: tip shown Arcadia_Intro"), 0u) << log;
  EXPECT_EQ(Count(log, R"("item":"Arcadia_Intro")"), 0u) << "the tip's analytics\n" << log;
  EXPECT_EQ(Count(log, "bundle=arcadia_bundle"), 0u) << log;
  EXPECT_EQ(Count(log, "Arcadia: loading the bundle arcadia_bundle"), 0u) << log;
  EXPECT_EQ(Count(log, "[Error]"), 0u) << log;
}

}  // namespace
