#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "core/ErrorReporting.h"
#include "save/local/QVFileHandler.h"
#include "save/local/QVLocalSaveManager.h"
#include "save/local/QVSaveDirectory.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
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
  void SetUp() override {
    m_root = testing_support::UniqueTempPath("local-save");
    fs::create_directories(m_root / "save_1");
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) { reports.push_back(message); };
    ErrorReporting::InstallBackend(backend);
    QVAnalyticsHelper::SetSender([this](const AnalyticsEvent& event) {
      if (event.name == "save") events.push_back(event.data.at("type"));
    });
  }
  void TearDown() override {
    ErrorReporting::ResetBackend();
    QVAnalyticsHelper::SetSender(nullptr);
    std::error_code ignored;
    fs::remove_all(m_root, ignored);
  }

  QVLocalSaveManager Manager(const std::string& folder = "save_1") const { return QVLocalSaveManager(m_root, folder); }
  void Put(const std::string& name, const std::string& text) const {
    std::ofstream(m_root / "save_1" / name, std::ios::binary) << text;
  }
  bool Has(const std::string& name) const { return fs::exists(m_root / "save_1" / name); }

  fs::path m_root;
  std::vector<std::string> reports;
  std::vector<std::string> events;
};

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
    ASSERT_TRUE(bytes.has_value()) << key;
    loaded[key] = std::string(bytes->begin(), bytes->end());
  }
  EXPECT_EQ(loaded, GetParam().loaded);
  const auto count = Manager().GetBinaryFileCount();
  ASSERT_TRUE(count);
  EXPECT_EQ(*count.value, GetParam().count);
}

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
  EXPECT_TRUE(reports.empty());
}

TEST_F(LocalSaveTest, DeletingRemovesTheFileAndItsTemporaryFileAndTheWipeEveryTxtFile) {
  for (const char* name : {"a.txt", "a_TEMP.txt", "b_BACKUP.txt", "B.TXT", "keep.dat"}) Put(name, "x");
  testing_support::LogCapture log;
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
  EXPECT_EQ(events, std::vector<std::string>{"delete_binary"});
}

TEST_F(LocalSaveTest, AMissingFolderIsToldApartFromAnEmptyOneAndTheWipeTakesItAsEmpty) {
  const QVLocalSaveManager missing = Manager("no_such_folder");
  const auto all = missing.LoadAllBinaryData();
  EXPECT_FALSE(all);
  EXPECT_TRUE(all.folderMissing);
  const auto count = missing.GetBinaryFileCount();
  EXPECT_FALSE(count);
  EXPECT_TRUE(count.folderMissing);
  missing.DeleteAllBinaryFiles();
  EXPECT_EQ(events, std::vector<std::string>{"delete_binary"});
  EXPECT_EQ(Manager("").GetSavePath(), m_root) << "an empty folder name is the root itself";
}

TEST_F(LocalSaveTest, FileErrorsBecomeFalseOrNoneAndAreReported) {
  const fs::path folder = m_root / "save_1";
  Put("from.txt", "f");
  Put("to.txt", "t");
  EXPECT_FALSE(QVFileHandler::Move(folder / "from.txt", folder / "to.txt")) << "the target exists";
  EXPECT_EQ(QVFileHandler::Read(folder / "missing.txt"), std::nullopt);
  EXPECT_FALSE(QVFileHandler::Write(folder / "no" / "dir" / "x.txt", BytesOf("x")));
  EXPECT_FALSE(QVFileHandler::DeleteFolder(folder / "nothing", true));
  EXPECT_EQ(reports.size(), 4u);
  EXPECT_TRUE(QVFileHandler::Delete(folder / "missing.txt"));
  EXPECT_TRUE(QVFileHandler::Write(folder / "new.txt", BytesOf("abc")));
  EXPECT_EQ(QVFileHandler::Read(folder / "new.txt"), BytesOf("abc"));
  EXPECT_TRUE(QVFileHandler::Copy(folder / "new.txt", folder / "to.txt")) << "a copy overwrites";
  EXPECT_EQ(QVFileHandler::Read(folder / "to.txt"), BytesOf("abc"));
  EXPECT_EQ(reports.size(), 4u);
}

// Text preferences in memory.
class TextPreferences : public testing_support::PreferenceStoreDouble {
 public:
  void SetString(std::string_view key, std::string_view value, PreferenceFlush) override {
    values[std::string(key)] = std::string(value);
  }
  std::string GetString(std::string_view key, std::string_view d) const override {
    const auto found = values.find(std::string(key));
    return found == values.end() ? std::string(d) : found->second;
  }
  void Remove(std::string_view key) override { values.erase(std::string(key)); }
  void PersistData() override { ++persisted; }

  std::map<std::string, std::string> values;
  int persisted = 0;
};

TEST(QVSaveDirectoryTest, StoredFullPathsBecomeFolderNamesAndNamesStay) {
  TextPreferences preferences;
  EXPECT_EQ(QVSaveDirectory::current(preferences), "") << "a device that never stored a folder";
  preferences.values[QVSaveDirectory::SAVE_CURRENT_FOLDER_KEY] = "/data/app/files/save_1/";
  preferences.values[QVSaveDirectory::SAVE_PREVIOUS_FOLDER_KEY] = "save_0";
  QVSaveDirectory::FixPersistedSaveDirectoryFullPaths(preferences);
  EXPECT_EQ(QVSaveDirectory::current(preferences), "save_1");
  EXPECT_EQ(preferences.values[QVSaveDirectory::SAVE_PREVIOUS_FOLDER_KEY], "save_0");
  QVSaveDirectory::Clear(preferences);
  EXPECT_TRUE(preferences.values.empty());
  EXPECT_EQ(preferences.persisted, 1);
}

}  // namespace
}  // namespace ashvale
