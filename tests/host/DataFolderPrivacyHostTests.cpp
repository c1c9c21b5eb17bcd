/*
 * Checks the permission bits a full game run leaves on disk. The data folder is opened up first,
 * then services and host run against it in an inner block, and the folder is walked once that
 * block has ended. The host reaches the services through addresses cut out of their argument
 * string.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TermsAccepted.h"
#include "ShippedServices.h"
#include "host/Host.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

// Masks every group and other bit: 0755 & 0077 leaves 0055, so only owner-only permissions give
// none.
constexpr fs::perms kOthers = fs::perms::group_all | fs::perms::others_all;

// A new player's run with every service on, from a folder made readable by all beforehand: the
// folder is the player's alone afterwards, and nothing the game or the services wrote in it can be
// read by another user.
TEST(DataFolderPrivacyHost, ARunLeavesTheDataFolderAndEveryFileInItToThePlayerAlone) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-host-private");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  fs::permissions(data, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                            fs::perms::others_read | fs::perms::others_exec);
  {
    host_test::ShippedServices services(data);
    ASSERT_TRUE(services.Started()) << services.Output();
    const std::string arguments = services.GameArguments();
    // The added space keeps a name from matching a longer option that starts with it. In "--a x
    // --b y", "--a" gives from = 4 and the next space at 5, hence "x". For the last option find
    // returns npos and substr stops at the end of the string; an absent name gives an empty
    // string.
    const auto value = [&arguments](const std::string& name) {
      const std::size_t at = arguments.find(name + " ");
      if (at == std::string::npos) return std::string();
      const std::size_t from = at + name.size() + 1;
      return arguments.substr(from, arguments.find(' ', from) - from);
    };
    ashvale::host::HostOptions options;
    options.dt = 0.1;
    options.frames = 300;
    options.seed = 7;
    options.dataDir = data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.autoPlay = true;
    options.gameServer = value("--game-server");
    options.abTestServer = value("--ab-test-server");
    options.eventServer = value("--event-server");
    options.timeEndpoint = value("--time-endpoint");
    options.kvStoreServer = value("--kv-store-server");
    ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  }
  EXPECT_EQ(fs::status(data).permissions() & kOthers, fs::perms::none);
  std::vector<std::string> open;
  int files = 0;
  // Subdirectories are visited too, so their bits are checked like those of files.
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(data)) {
    ++files;
    if ((entry.symlink_status().permissions() & kOthers) != fs::perms::none)
      open.push_back(fs::relative(entry.path(), data).string());
  }
  EXPECT_GT(files, 5) << "the run saved its game and the services their state";
  EXPECT_TRUE(open.empty()) << ::testing::PrintToString(open);
  fs::remove_all(dir);
}

}  // namespace
