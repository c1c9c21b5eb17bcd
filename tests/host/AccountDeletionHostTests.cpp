#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "ShippedServices.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// One start of the program on the folder, as scripts/run makes it; the run's log.
std::string Start(const fs::path& data, const fs::path& log, const std::string& options, int& exit) {
  host_test::ShippedServices services(data);
  EXPECT_TRUE(services.Started()) << services.Output();
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 1200 --dt 0.1 --seed 5" + options + services.GameArguments() +
                              " --data-dir '" + data.string() + "' > '" + log.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  exit = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  EXPECT_TRUE(services.Stop()) << services.Output();
  return testing_support::ReadFileText(log);
}

// A player deletes the account from the settings' terms row and starts the game again: that start is
// a new install's, which accepts the terms and plays, however the deletion left the device's cloud
// link in the save.
TEST(AccountDeletionHost, TheStartAfterADeletionIsANewPlayersAndPlays) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-account-deletion");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  int exit = -1;
  const std::string deleted = Start(data, dir / "deleted.log",
                                    " --china-login cn-player-1 --script '" + std::string(ASHVALE_CONTENT_DIR) +
                                        "/Scripts/settings_terms_delete.touch'",
                                    exit);
  EXPECT_EQ(exit, 0) << deleted;
  ASSERT_NE(deleted.find("Deleting all local data..."), std::string::npos) << deleted;

  const std::string next = Start(data, dir / "next.log", " --auto-play", exit);
  EXPECT_EQ(exit, 0) << next;
  EXPECT_EQ(next.find("DB_INCOMPLETE"), std::string::npos) << next;
  EXPECT_NE(next.find("Is this a new user?"), std::string::npos) << next;
  EXPECT_NE(next.find("Session: tapped OK on the terms dialog"), std::string::npos) << next;
  fs::remove_all(dir);
}

}  // namespace
