// The engine's credentials: a store of its own in the data folder that only the user can read,
// whatever the process's umask, narrowed when found wider; and the move of secrets out of the
// shared preferences, which keeps every value in one store or both.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/engine/Engine.h"
#include "platform/engine/Preferences.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
// Mode 0600: the owner may read and write, group and others get nothing. The tests mask a file's
// mode with perms::all before comparing, so a single group or other bit makes the two differ.
constexpr fs::perms kOwnerReadWrite = fs::perms::owner_read | fs::perms::owner_write;

class CredentialsStoreTest : public ::testing::Test {
 protected:
  ~CredentialsStoreTest() override { fs::remove_all(m_dir); }
  platform::EngineOptions Options() const {
    platform::EngineOptions options;
    options.dataDir = m_dir;
    return options;
  }
  // Parses without exceptions: text that is not JSON comes back as a discarded value, in which
  // contains() finds no key.
  nlohmann::json Stored(const char* file) const {
    return nlohmann::json::parse(testing_support::ReadFileText(m_dir / file), nullptr, false);
  }
  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-credentials");
};

TEST_F(CredentialsStoreTest, TheCredentialsFileIsTheUsersAloneWhateverTheUmask) {
  // A umask of 0 takes no bits away from a new file, so the narrow mode found below has to come
  // from the store. The umask belongs to the whole process, hence it is put back once the engine
  // is gone.
  const mode_t previous = ::umask(0);
  {
    platform::Engine engine(Options());
    engine.credentials().SetString("token", "secret-1");
    EXPECT_TRUE(engine.credentials().Save());
    engine.preferences().SetString("shared", "value");
    EXPECT_TRUE(engine.preferences().Save());
  }
  ::umask(previous);
  const fs::path file = m_dir / platform::Engine::kCredentialsFileName;
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, kOwnerReadWrite);
  EXPECT_EQ(Stored(platform::Engine::kCredentialsFileName)["token"]["v"], "secret-1");
  EXPECT_FALSE(Stored("preferences.json").contains("token"));

  // A copy made readable by others is narrowed when it is loaded, and still read.
  fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  platform::Engine again(Options());
  // Nothing has been asked of the new engine's credentials yet, so constructing the engine must be
  // what narrowed the mode.
  EXPECT_EQ(fs::status(file).permissions() & fs::perms::all, kOwnerReadWrite);
  EXPECT_EQ(again.credentials().GetString("token"), "secret-1");
}

TEST_F(CredentialsStoreTest, MovingKeysWritesTheCredentialsFirstAndKeepsAValueTheyHoldAlready) {
  {
    platform::Preferences shared(m_dir / "preferences.json");
    shared.SetString("token", "old-token");
    shared.SetString("custom", "player-7");
    shared.SetInt("volume", 3);
    ASSERT_TRUE(shared.Save());
    platform::Preferences credentials(m_dir / "credentials.json", platform::Preferences::Access::Private);
    // The key custom now stands in both files with different values, player-7 shared and player-8
    // here, to show which one a move keeps.
    credentials.SetString("custom", "player-8");
    ASSERT_TRUE(credentials.Save());
  }
  platform::Preferences shared(m_dir / "preferences.json");
  platform::Preferences credentials(m_dir / "credentials.json", platform::Preferences::Access::Private);
  // Covers a key's three situations: token is only in the shared store, custom is in both, and
  // absent is in neither, which must not fail the move or create an entry.
  ASSERT_TRUE(platform::Preferences::MoveKeys(shared, credentials, {"token", "custom", "absent"}));

  const nlohmann::json sharedFile = Stored("preferences.json");
  EXPECT_FALSE(sharedFile.contains("token"));
  EXPECT_FALSE(sharedFile.contains("custom"));
  EXPECT_EQ(sharedFile["volume"]["v"], 3) << "other preferences stay";
  const nlohmann::json credentialsFile = Stored("credentials.json");
  EXPECT_EQ(credentialsFile["token"]["v"], "old-token");
  EXPECT_EQ(credentialsFile["custom"]["v"], "player-8") << "the value the credentials hold wins";
  EXPECT_FALSE(credentialsFile.contains("absent"));
  EXPECT_EQ(fs::status(m_dir / "credentials.json").permissions() & fs::perms::all, kOwnerReadWrite);

  // Nothing left to move: nothing is written.
  const auto written = fs::last_write_time(m_dir / "credentials.json");
  // Both keys left the shared store in the first move, so this call succeeds with no work to do,
  // and the unchanged write time shows it.
  EXPECT_TRUE(platform::Preferences::MoveKeys(shared, credentials, {"token", "custom"}));
  EXPECT_EQ(fs::last_write_time(m_dir / "credentials.json"), written);
}

}  // namespace
