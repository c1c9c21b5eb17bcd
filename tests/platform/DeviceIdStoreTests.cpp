#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/engine/DeviceIdStore.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

using platform::DeviceIdStore;
using Origin = DeviceIdStore::Origin;

class DeviceIdStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(m_dir); }
  ~DeviceIdStoreTest() override { std::filesystem::remove_all(m_dir); }

  void WriteStored(const std::string& text) {
    std::ofstream out(m_dir / DeviceIdStore::kFileName, std::ios::binary);
    out << text;
  }
  std::string Stored() const { return testing_support::ReadFileText(m_dir / DeviceIdStore::kFileName); }
  std::filesystem::perms Mode() const {
    return std::filesystem::status(m_dir / DeviceIdStore::kFileName).permissions() & std::filesystem::perms::mask;
  }
  // No log line carries an id: it is the device's sign-in credential.
  static void ExpectNotLogged(const testing_support::LogCapture& log, const std::string& id) {
    for (const auto& entry : log.Entries()) EXPECT_EQ(entry.message.find(id), std::string::npos) << entry.message;
  }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("ashvale-device-id");
};

// The umask of the test, widened so the file's mode can only come from how it is created.
class OpenUmask {
 public:
  OpenUmask() : m_previous(::umask(0)) {}
  ~OpenUmask() { ::umask(m_previous); }

 private:
  mode_t m_previous;
};

TEST_F(DeviceIdStoreTest, TheFirstStartMakesAPrivateRandomIdThatLaterStartsReadBack) {
  testing_support::LogCapture log;
  DeviceIdStore::Result first;
  {
    const OpenUmask umask;
    first = DeviceIdStore(m_dir).LoadOrCreate();
  }
  EXPECT_EQ(first.origin, Origin::Created);
  EXPECT_TRUE(first.kept);
  EXPECT_TRUE(DeviceIdStore::IsWellFormed(first.id)) << first.id;
  EXPECT_EQ(first.id.size(), 32u);
  EXPECT_EQ(Stored(), first.id);
  EXPECT_EQ(Mode(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  EXPECT_FALSE(std::filesystem::exists(m_dir / (std::string(DeviceIdStore::kFileName) + ".tmp")));

  for (int start = 0; start < 2; ++start) {
    const DeviceIdStore::Result again = DeviceIdStore(m_dir).LoadOrCreate();
    EXPECT_EQ(again.origin, Origin::Stored);
    EXPECT_EQ(again.id, first.id);
  }
  EXPECT_EQ(Stored(), first.id);
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
  ExpectNotLogged(log, first.id);
}

TEST_F(DeviceIdStoreTest, EveryInstallMakesAnIdOfItsOwn) {
  std::vector<std::string> ids;
  for (int install = 0; install < 8; ++install) {
    const std::filesystem::path folder = m_dir / std::to_string(install);
    std::filesystem::create_directories(folder);
    ids.push_back(DeviceIdStore(folder).LoadOrCreate().id);
    for (int other = 0; other < install; ++other) EXPECT_NE(ids[install], ids[other]);
  }
}

TEST_F(DeviceIdStoreTest, AnIdSavedWithALineEndIsReadWithoutIt) {
  const std::string id = "0123456789abcdef0123456789abcdef";
  WriteStored(id + "\n");
  const DeviceIdStore::Result read = DeviceIdStore(m_dir).LoadOrCreate();
  EXPECT_EQ(read.origin, Origin::Stored);
  EXPECT_EQ(read.id, id);
}

// A stored text that is no id of this install's own is replaced by a fresh id, written in its place
// with the same private mode; the shared id is a warning, anything else an error.
TEST_F(DeviceIdStoreTest, AStoredTextThatIsNoIdOfItsOwnIsReplacedByAFreshOne) {
  struct Case {
    const char* name;
    std::string stored;
    bool error;
  };
  const std::vector<Case> cases = {
      {"the shared id", "0000000000000000", false},
      {"the shared id with a line end", "0000000000000000\n", false},
      {"empty", "", true},
      {"upper case", "0123456789ABCDEF0123456789ABCDEF", true},
      {"one character short", "0123456789abcdef0123456789abcde", true},
      {"one character long", "0123456789abcdef0123456789abcdef0", true},
      {"not hex", "0123456789abcdefg123456789abcdef", true},
      {"two line ends", "0123456789abcdef0123456789abcdef\n\n", true},
      {"a space before", " 0123456789abcdef0123456789abcdef", true},
      {"binary", std::string("\x00\xff\x10\x80 garbage", 12), true},
      {"a long text", std::string(4096, 'a'), true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WriteStored(c.stored);
    testing_support::LogCapture log;
    const DeviceIdStore::Result replaced = DeviceIdStore(m_dir).LoadOrCreate();
    EXPECT_EQ(replaced.origin, Origin::Replaced);
    EXPECT_TRUE(replaced.kept);
    EXPECT_TRUE(DeviceIdStore::IsWellFormed(replaced.id)) << replaced.id;
    EXPECT_NE(replaced.id, c.stored);
    EXPECT_EQ(Stored(), replaced.id);
    EXPECT_EQ(Mode(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
    if (c.error) {
      ASSERT_EQ(log.Errors().size(), 1u);
      EXPECT_NE(log.Errors().front().find("does not hold a device id"), std::string::npos) << log.Errors().front();
    } else {
      EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
      EXPECT_EQ(log.Count("the id every install once shared"), 1);
    }
    ExpectNotLogged(log, replaced.id);
    // The fresh id is the one kept from then on.
    EXPECT_EQ(DeviceIdStore(m_dir).LoadOrCreate().id, replaced.id);
  }
}

// A temporary file a start killed while writing left behind is no id and is no obstacle.
TEST_F(DeviceIdStoreTest, AHalfWrittenTemporaryFileOfAKilledStartIsIgnoredAndCleared) {
  const std::filesystem::path temp = m_dir / (std::string(DeviceIdStore::kFileName) + ".tmp");
  std::ofstream(temp, std::ios::binary) << "0123456789ab";
  testing_support::LogCapture log;
  const DeviceIdStore::Result made = DeviceIdStore(m_dir).LoadOrCreate();
  EXPECT_EQ(made.origin, Origin::Created);
  EXPECT_TRUE(made.kept);
  EXPECT_EQ(Stored(), made.id);
  EXPECT_FALSE(std::filesystem::exists(temp));
  EXPECT_TRUE(log.Errors().empty()) << log.Errors().front();
}

// A place that cannot be read or written still gives this run an id, with the error logged; nothing
// crashes and nothing else in the folder is touched.
TEST_F(DeviceIdStoreTest, AnIdThatCannotBeReadOrKeptIsReportedAndTheRunStillHasAFreshId) {
  struct Case {
    const char* name;
    std::filesystem::path folder;
    Origin origin;
    const char* error;
  };
  // A folder where the file should be cannot be read as an id, nor renamed over.
  std::filesystem::create_directories(m_dir / "blocked" / DeviceIdStore::kFileName / "inside");
  const std::vector<Case> cases = {
      {"a folder in the file's place", m_dir / "blocked", Origin::Replaced, "cannot be read"},
      {"no data folder", m_dir / "missing", Origin::Created, "cannot be written"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::LogCapture log;
    const DeviceIdStore::Result result = DeviceIdStore(c.folder).LoadOrCreate();
    EXPECT_EQ(result.origin, c.origin);
    EXPECT_FALSE(result.kept);
    EXPECT_TRUE(DeviceIdStore::IsWellFormed(result.id)) << result.id;
    ASSERT_FALSE(log.Errors().empty());
    EXPECT_TRUE(log.Contains(c.error)) << log.Errors().front();
    EXPECT_TRUE(log.Contains("serves this run only")) << log.Errors().back();
    ExpectNotLogged(log, result.id);
  }
  EXPECT_TRUE(std::filesystem::is_directory(m_dir / "blocked" / DeviceIdStore::kFileName / "inside"));
  EXPECT_FALSE(std::filesystem::exists(m_dir / "missing"));
}

}  // namespace
