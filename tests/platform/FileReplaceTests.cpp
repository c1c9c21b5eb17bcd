#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

#include "platform/engine/FileReplace.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

void Write(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

class FileReplaceTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(m_dir); }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  const std::filesystem::path m_dir = testing_support::UniqueTempPath("file-replace");
  const std::filesystem::path m_target = m_dir / "buffer";
  const std::filesystem::path m_replacement = m_dir / "buffer.tmp";
};

TEST_F(FileReplaceTest, TheTargetTakesTheNewContentsAndTheOldStayForTheNextWrite) {
  std::error_code error;
  // The first write: no target yet, the replacement is renamed.
  ASSERT_TRUE(platform::WriteWhole(m_replacement, "first contents", error)) << error.message();
  ASSERT_TRUE(platform::ReplaceFile(m_replacement, m_target, error)) << error.message();
  EXPECT_EQ(testing_support::ReadFileText(m_target), "first contents");
  EXPECT_FALSE(std::filesystem::exists(m_replacement));
  // Over an existing target the names are swapped: the old contents wait at the replacement's name.
  ASSERT_TRUE(platform::WriteWhole(m_replacement, "second, a longer text", error)) << error.message();
  ASSERT_TRUE(platform::ReplaceFile(m_replacement, m_target, error)) << error.message();
  EXPECT_EQ(testing_support::ReadFileText(m_target), "second, a longer text");
  EXPECT_EQ(testing_support::ReadFileText(m_replacement), "first contents");
  // A shorter write over the kept file holds only its own contents.
  ASSERT_TRUE(platform::WriteWhole(m_replacement, "third", error)) << error.message();
  EXPECT_EQ(testing_support::ReadFileText(m_replacement), "third");
  ASSERT_TRUE(platform::ReplaceFile(m_replacement, m_target, error)) << error.message();
  EXPECT_EQ(testing_support::ReadFileText(m_target), "third");
  EXPECT_EQ(testing_support::ReadFileText(m_replacement), "second, a longer text");
  EXPECT_FALSE(error);
}

TEST_F(FileReplaceTest, AMissingReplacementOrFolderFailsAndLeavesTheTargetAsItWas) {
  Write(m_target, "old");
  std::error_code error;
  EXPECT_FALSE(platform::ReplaceFile(m_replacement, m_target, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_FALSE(platform::WriteWhole(m_dir / "no-folder" / "file", "text", error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(testing_support::ReadFileText(m_target), "old");
}

}  // namespace
