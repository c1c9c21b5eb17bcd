/*
 * These tests run the local save manager, its file handler and the save directory naming against
 * real files in a fresh temporary folder, and check results mostly by looking at the disk. The
 * fixture collects reported errors and "save" analytics events in two vectors, so a test can
 * assert what a call reported as well as what it returned. Its helper builds a new manager at
 * every call, so calls made through it share the folder and not the object. The directory tests do
 * without the fixture and keep the chosen folder in an in-memory preference store.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "core/ErrorReporting.h"
#include "platform/engine/Engine.h"
#include "save/local/QVFileHandler.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/local/QVSaveDirectory.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"
#include "support/PreferenceStoreDouble.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<std::uint8_t>;

Bytes BytesOf(const std::string& text) {
  return Bytes(text.begin(), text.end());
}

// A save folder under a fresh root, with the reports and save events it caused.
class LocalSaveTest : public ::testing::Test {
 protected:
  // Only save_1 is created here. Tests that need a missing folder name another one, such as
  // save_new or no_such_folder.
  void SetUp() override {
    m_root = testing_support::UniqueTempPath("local-save");
    fs::create_directories(m_root / "save_1");
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    errorBackend.emplace(backend);
    // Other events are dropped, so the tests can compare the whole list of save types exactly.
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      if (event.name == "save") events.push_back(event.data.at("type"));
    });
  }
  void TearDown() override {
    // The listener captures the fixture, so it has to be gone before the fixture is destroyed.
    AnalyticsRecorder::Listen(nullptr);
    std::error_code ignored;
    // The error_code overload keeps a failed cleanup from throwing and failing the test.
    fs::remove_all(m_root, ignored);
  }

  QVLocalSaveManager Manager(const std::string& folder = "save_1") const { return QVLocalSaveManager(m_root, folder); }
  // The temporary stream closes at the end of the statement, so the content is on disk before the
  // next call. It replaces an existing file but creates no folder.
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(m_root / "save_1" / name, std::ios::binary) << text;
  }
  bool Has(const std::string& name) const { return fs::exists(m_root / "save_1" / name); }

  fs::path m_root;
  std::vector<std::string> reports;
  std::vector<std::string> events;
  // Declared after reports, so it is destroyed first: its callback appends to that vector. It is
  // optional because the backend it wraps is only put together in SetUp.
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

// The count is kept apart from the loaded entries because the two differ: temporary and backup
// files count as files without each giving a key.
struct FolderCase {
  const char* name;
  std::vector<std::pair<std::string, std::string>> files;  // file name, content
  std::map<std::string, std::string> loaded;               // key, content
  int count;
};

class FolderListingTest : public LocalSaveTest, public ::testing::WithParamInterface<FolderCase> {};

TEST_P(FolderListingTest, LoadsSettledFilesAndInterruptedWritesAndCountsEveryTxtFile) {
  for (const auto& [file, text] : GetParam().files) Put(file, text);
  const auto all = Manager().LoadAllBinaryData();
  ASSERT_TRUE(all) << all.error;
  std::map<std::string, std::string> loaded;
  for (const auto& [key, bytes] : *all.value) {
    // Stops the test before an empty optional is dereferenced on the next line.
    ASSERT_TRUE(bytes.has_value()) << key;
    loaded[key] = std::string(bytes->begin(), bytes->end());
  }
  EXPECT_EQ(loaded, GetParam().loaded);
  const auto count = Manager().GetBinaryFileCount();
  ASSERT_TRUE(count);
  EXPECT_EQ(*count.value, GetParam().count);
}

// In the first case a.txt wins over a_TEMP.txt, b_TEMP.txt alone supplies "b", c_BACKUP.txt gives
// no key and d.dat is ignored: two keys, yet four .txt files counted. In the third,
// Level_TEMPLE_2_TEMP.txt loses only its last suffix and becomes Level_TEMPLE_2. The case names
// become part of the test names, so they must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Folders, FolderListingTest,
    ::testing::Values(
        FolderCase{"temp_backup_and_other_files",
                   {{"a.txt", "A"}, {"a_TEMP.txt", "a-temp"}, {"b_TEMP.txt", "B"}, {"c_BACKUP.txt", "C"}, {"d.dat", "D"}},
                   {{"a", "A"}, {"b", "B"}},
                   4},
        FolderCase{"capital_extension", {{"X.TXT", "x"}}, {{"X", "x"}}, 1},
        // Only a trailing "_TEMP" marks a temporary file: "TEMPLE" is part of the id.
        FolderCase{"temp_inside_an_id",
                   {{"Level_TEMPLE.txt", "T"}, {"Level_TEMPLE_2_TEMP.txt", "T2"}, {"Level_TEMP_Home.txt", "H"}},
                   {{"Level_TEMPLE", "T"}, {"Level_TEMPLE_2", "T2"}, {"Level_TEMP_Home", "H"}},
                   3},
        FolderCase{"empty", {}, {}, 0}),
    [](const ::testing::TestParamInfo<FolderCase>& info) { return std::string(info.param.name); });

TEST_F(LocalSaveTest, AnInterruptedWriteIsFinishedWhenLoadedAndASettledFileWins) {
  Put("level1_TEMP.txt", "temp");
  const QVLocalSaveManager manager = Manager();
  // A temporary file alone already counts as a save. This is asked before the load, which renames
  // the file.
  EXPECT_TRUE(manager.HasBinaryFile("level1"));
  EXPECT_EQ(manager.LoadBinaryData("level1"), BytesOf("temp"));
  EXPECT_TRUE(Has("level1.txt"));
  EXPECT_FALSE(Has("level1_TEMP.txt"));

  Put("level2.txt", "file");
  Put("level2_TEMP.txt", "temp");
  EXPECT_EQ(manager.LoadBinaryData("level2"), BytesOf("file"));
  EXPECT_TRUE(Has("level2_TEMP.txt")) << "the temporary file is left alone";
  EXPECT_EQ(manager.LoadBinaryData("absent"), std::nullopt);
  EXPECT_FALSE(manager.HasBinaryFile("absent"));
  // Neither finishing an interrupted write nor asking for an absent key counts as an error.
  EXPECT_TRUE(reports.empty());
}

TEST_F(LocalSaveTest, DeletingRemovesTheFileAndItsTemporaryFileAndTheWipeEveryTxtFile) {
  for (const char* name : {"a.txt", "a_TEMP.txt", "b_BACKUP.txt", "B.TXT", "keep.dat"}) Put(name, "x");
  testing_support::LogCapture log;
  // Both files must go: a leftover a_TEMP.txt would be taken for an interrupted write and bring
  // "a" back at the next load.
  EXPECT_TRUE(Manager().DeleteBinaryFile("a"));
  EXPECT_TRUE(log.Contains("[Local Save] Deleting a"));
  EXPECT_FALSE(Has("a.txt"));
  EXPECT_FALSE(Has("a_TEMP.txt"));
  EXPECT_TRUE(Manager().DeleteBinaryFile("never_there")) << "deleting what is not there succeeds";

  Manager().DeleteAllBinaryFiles();
  EXPECT_TRUE(log.Contains("[Local Save] Deleting all saves."));
  EXPECT_FALSE(Has("b_BACKUP.txt"));
  EXPECT_FALSE(Has("B.TXT"));
  EXPECT_TRUE(Has("keep.dat"));
  // One event in total: the wipe sends it, the two single deletions send none.
  EXPECT_EQ(events, std::vector<std::string>{"delete_binary"});
}

TEST_F(LocalSaveTest, AMissingFolderIsToldApartFromAnEmptyOneAndTheWipeTakesItAsEmpty) {
  const QVLocalSaveManager missing = Manager("no_such_folder");
  const auto all = missing.LoadAllBinaryData();
  // An existing folder without files gives a successful result with no entries, as in the "empty"
  // case above. Here the result itself is false and folderMissing tells why.
  EXPECT_FALSE(all);
  EXPECT_TRUE(all.folderMissing);
  const auto count = missing.GetBinaryFileCount();
  EXPECT_FALSE(count);
  EXPECT_TRUE(count.folderMissing);
  missing.DeleteAllBinaryFiles();
  EXPECT_EQ(events, std::vector<std::string>{"delete_binary"});
  // Joining a path with an empty name in std::filesystem appends a separator, and the result no
  // longer equals a root written without one, so this needs the plain root back.
  EXPECT_EQ(Manager("").GetSavePath(), m_root) << "an empty folder name is the root itself";
}

TEST_F(LocalSaveTest, ASaveGoesStraightToANewFileAndThroughTheTemporaryFileOverAnOldOne) {
  testing_support::LogCapture log;
  const QVLocalSaveManager fresh = Manager("save_new");
  EXPECT_TRUE(fresh.SaveBinaryData(BytesOf("one"), "level1"));
  EXPECT_TRUE(log.Contains("[Local Save] Creating save folder."));
  EXPECT_TRUE(log.Contains("[Local Save] There is no save file or temp. Saving directly."));
  EXPECT_EQ(fresh.LoadBinaryData("level1"), BytesOf("one"));

  // Without this the "Saving directly" line of the first save would still be found by the check
  // below.
  log.Clear();
  EXPECT_TRUE(fresh.SaveBinaryData(BytesOf("two"), "level1"));
  EXPECT_FALSE(log.Contains("Saving directly"));
  EXPECT_EQ(fresh.LoadBinaryData("level1"), BytesOf("two"));
  EXPECT_FALSE(fs::exists(fresh.GetTempPath("level1"))) << "no temporary file is left behind";

  // Over an interrupted write, the temporary file is replaced and then settles as the file.
  std::ofstream(fresh.GetTempPath("level2"), std::ios::binary) << "cut";
  // There is no level2.txt at this point, only the cut temporary file. The load must give "whole",
  // so the old temporary content may not survive the save.
  EXPECT_TRUE(fresh.SaveBinaryData(BytesOf("whole"), "level2"));
  EXPECT_EQ(fresh.LoadBinaryData("level2"), BytesOf("whole"));
  EXPECT_FALSE(fs::exists(fresh.GetTempPath("level2")));
}

TEST_F(LocalSaveTest, ASaveUnderANameThatIsNoPlainFileNameIsRefused) {
  testing_support::LogCapture log;
  // Both separators are refused, the backslash too on systems where it is an ordinary file name
  // character.
  for (const char* name : {"", ".", "..", "../outside", "sub/level", "a\\b"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(Manager().SaveBinaryData(BytesOf("x"), name));
  }
  // One message for each name in the list, so the number has to change with the list.
  EXPECT_EQ(log.Count("not a plain file name"), 6);
  // This is where "../outside" would land when resolved from save_1.
  EXPECT_FALSE(fs::exists(m_root / "outside.txt"));
  EXPECT_FALSE(fs::exists(m_root / "save_1" / "sub"));
}

TEST_F(LocalSaveTest, FileNamesListTheKeysOfTheLoadWithoutReadingAndTheBackupCopiesSaveFilesOnly) {
  for (const auto& [file, text] : std::vector<std::pair<std::string, std::string>>{
           {"a.txt", "A"}, {"a_TEMP.txt", "a-temp"}, {"b_TEMP.txt", "B"}, {"c_BACKUP.txt", "C"}, {"d.dat", "D"}})
    Put(file, text);
  const auto names = Manager().LoadAllFilenames();
  ASSERT_TRUE(names) << names.error;
  std::vector<std::string> keys = *names.value;
  std::vector<std::string> loaded;
  const auto all = Manager().LoadAllBinaryData();
  ASSERT_TRUE(all);
  for (const auto& [key, bytes] : *all.value) loaded.push_back(key);
  std::sort(keys.begin(), keys.end());
  // Only the keys are sorted here, so the comparison relies on the loaded entries coming in key
  // order. Both sides are "a" and "b".
  EXPECT_EQ(keys, loaded);
  EXPECT_TRUE(Manager("no_such_folder").LoadAllFilenames().folderMissing);

  const fs::path backup = m_root / "backup";
  fs::create_directories(backup);
  std::ofstream(backup / "a.txt", std::ios::binary) << "kept";
  EXPECT_TRUE(Manager().BackupAllSaveFiles(backup));
  std::vector<std::string> copied;
  for (const fs::directory_entry& entry : fs::directory_iterator(backup)) copied.push_back(entry.path().filename().string());
  std::sort(copied.begin(), copied.end());
  // The whole folder was loaded just before, and still no b.txt is copied: unlike LoadBinaryData,
  // loading everything leaves b_TEMP.txt under its temporary name.
  EXPECT_EQ(copied, (std::vector<std::string>{"a.txt"})) << "temporary, backup and other files stay behind";
  EXPECT_EQ(QVFileHandler::Read(backup / "a.txt"), BytesOf("kept")) << "a file already there is not overwritten";
  Put("e.txt", "E");
  // This target folder does not exist yet, so the backup has to create it.
  EXPECT_TRUE(Manager().BackupAllSaveFiles(m_root / "new_backup"));
  EXPECT_EQ(QVFileHandler::Read(m_root / "new_backup" / "e.txt"), BytesOf("E"));
}

TEST_F(LocalSaveTest, DeletingTheFolderNeverDeletesThePersistentDataFolder) {
  Put("a.txt", "A");
  // An empty folder name stands for the root, which is refused even with recursive set.
  EXPECT_FALSE(Manager("").DeleteFolder(true));
  EXPECT_TRUE(fs::exists(m_root / "save_1" / "a.txt"));
  EXPECT_FALSE(Manager().DeleteFolder(false)) << "a folder that is not empty stays without recursive";
  EXPECT_TRUE(Manager().DeleteFolder(true));
  EXPECT_FALSE(fs::exists(m_root / "save_1"));
}

TEST_F(LocalSaveTest, FileErrorsBecomeFalseOrNoneAndAreReported) {
  const fs::path folder = m_root / "save_1";
  Put("from.txt", "f");
  Put("to.txt", "t");
  EXPECT_FALSE(QVFileHandler::Move(folder / "from.txt", folder / "to.txt")) << "the target exists";
  EXPECT_EQ(QVFileHandler::Read(folder / "missing.txt"), std::nullopt);
  EXPECT_FALSE(QVFileHandler::Write(folder / "no" / "dir" / "x.txt", BytesOf("x")));
  EXPECT_FALSE(QVFileHandler::DeleteFolder(folder / "nothing", true));
  // One report for each of the four failing calls above: moving onto an existing file, reading a
  // missing one, writing into a missing folder and deleting a missing folder.
  EXPECT_EQ(reports.size(), 4u);
  EXPECT_TRUE(QVFileHandler::Delete(folder / "missing.txt"));
  EXPECT_TRUE(QVFileHandler::Write(folder / "new.txt", BytesOf("abc")));
  EXPECT_EQ(QVFileHandler::Read(folder / "new.txt"), BytesOf("abc"));
  EXPECT_TRUE(QVFileHandler::Copy(folder / "new.txt", folder / "to.txt")) << "a copy overwrites";
  EXPECT_EQ(QVFileHandler::Read(folder / "to.txt"), BytesOf("abc"));
  // Still four, so the successful calls reported nothing, including the deletion of a file that
  // was not there.
  EXPECT_EQ(reports.size(), 4u);
}

// Text preferences in memory.
class TextPreferences : public testing_support::PreferenceStoreDouble {
 public:
  // The flush argument is ignored, so persisted counts explicit PersistData calls only.
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    values[std::string(key)] = std::string(value);
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? std::string(d) : found->second;
  }
  void Remove(std::string_view key) override { values.erase(std::string(key)); }
  bool HasKey(std::string_view key) const override { return values.contains(std::string(key)); }
  void PersistData() override { ++persisted; }

  std::map<std::string, std::string> values;
  int persisted = 0;
};

TEST(QVSaveDirectoryTest, StoredFullPathsBecomeFolderNamesAndNamesStay) {
  TextPreferences preferences;
  EXPECT_EQ(QVSaveDirectory::current(preferences), "") << "a device that never stored a folder";
  // The trailing slash matters: the last component of such a path is empty in std::filesystem, yet
  // the result has to be "save_1".
  preferences.values[QVSaveDirectory::SAVE_CURRENT_FOLDER_KEY] = "/data/app/files/save_1/";
  preferences.values[QVSaveDirectory::SAVE_PREVIOUS_FOLDER_KEY] = "save_0";
  QVSaveDirectory::FixPersistedSaveDirectoryFullPaths(preferences);
  EXPECT_EQ(QVSaveDirectory::current(preferences), "save_1");
  EXPECT_EQ(preferences.values[QVSaveDirectory::SAVE_PREVIOUS_FOLDER_KEY], "save_0");
  QVSaveDirectory::Clear(preferences);
  EXPECT_TRUE(preferences.values.empty());
  // Counted over the whole test, so fixing the paths and clearing them persist once between them.
  EXPECT_EQ(preferences.persisted, 1);
}

TEST(QVSaveDirectoryTest, AChangeKeepsThePreviousFolderAndRefusesFoldersOutsideTheDataFolder) {
  const fs::path root = testing_support::UniqueTempPath("save-directory");
  fs::create_directories(root);
  platform::Engine engine(platform::EngineOptions{.dataDir = root, .contentDir = {}});
  TextPreferences preferences;
  preferences.values[QVSaveDirectory::SAVE_CURRENT_FOLDER_KEY] = "save_1";
  EXPECT_EQ(QVSaveDirectory::previous(preferences), std::nullopt);

  // A full path directly below the data folder is accepted, but only its last part is stored. The
  // old name, save_1, moves to the previous folder, which is read back as a full path while the
  // current one stays a bare name.
  EXPECT_TRUE(QVSaveDirectory::Change(preferences, (root / "save_2").string()));
  EXPECT_EQ(QVSaveDirectory::current(preferences), "save_2");
  EXPECT_EQ(QVSaveDirectory::previous(preferences), (QVSaveDirectory::root() / "save_1").string());
  EXPECT_TRUE(QVSaveDirectory::Change(preferences, "save_3"));
  EXPECT_EQ(QVSaveDirectory::current(preferences), "save_3");

  // "a/b" lies below the root and is refused as well: only direct children are valid. A refused
  // change leaves the current folder at save_3.
  for (const char* outside : {"..", "../elsewhere", "a/b", ""}) {
    SCOPED_TRACE(outside);
    EXPECT_FALSE(QVSaveDirectory::Change(preferences, outside));
    EXPECT_EQ(QVSaveDirectory::GetFullPath(outside), std::nullopt);
  }
  EXPECT_EQ(QVSaveDirectory::current(preferences), "save_3");
  EXPECT_EQ(QVSaveDirectory::GetFullPath("save_3"), QVSaveDirectory::root() / "save_3");

  QVSaveDirectory::DeletePrevious(preferences);
  EXPECT_EQ(QVSaveDirectory::previous(preferences), std::nullopt);
  EXPECT_EQ(QVSaveDirectory::current(preferences), "save_3");

  // A file time of now: 100-nanosecond intervals since 1601.
  const std::string name = QVSaveDirectory::GetNewName();
  // The digits are cut off after the five characters of this prefix, so a name without it must
  // stop the test here.
  ASSERT_TRUE(name.starts_with("save_"));
  const long long fileTime = std::stoll(name.substr(5));
  // Ten million intervals make a second, and 11,644,473,600 seconds lie between 1601 and 1970. A
  // file time of 116,444,736,000,000,000 therefore gives Unix second 0.
  const long long unixSeconds = fileTime / 10'000'000LL - 11'644'473'600LL;
  // The tolerance covers the fraction dropped by the integer division and the time passed since
  // the name was made.
  EXPECT_NEAR(static_cast<double>(unixSeconds), engine.clock().UtcNowSeconds(), 5.0);
  std::error_code ignored;
  fs::remove_all(root, ignored);
}

}  // namespace
}  // namespace ashvale
