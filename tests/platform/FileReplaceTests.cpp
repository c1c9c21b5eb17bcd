#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <system_error>

#include "platform/engine/FileReplace.h"
#include "support/TempDir.h"

namespace {

std::string Read(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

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

TEST_F(FileReplaceTest, TheTargetTakesTheNewContentsAndNoOtherFileIsLeft) {
  for (const bool targetExists : {true, false}) {
    SCOPED_TRACE(targetExists ? "over an existing file" : "without a target");
    std::filesystem::remove(m_target);
    if (targetExists) Write(m_target, "old");
    Write(m_replacement, "new");
    std::error_code error;
    ASSERT_TRUE(platform::ReplaceFile(m_replacement, m_target, error)) << error.message();
    EXPECT_FALSE(error);
    EXPECT_EQ(Read(m_target), "new");
    EXPECT_FALSE(std::filesystem::exists(m_replacement));
  }
}

TEST_F(FileReplaceTest, AMissingReplacementFailsAndLeavesTheTargetAsItWas) {
  Write(m_target, "old");
  std::error_code error;
  EXPECT_FALSE(platform::ReplaceFile(m_replacement, m_target, error));
  EXPECT_EQ(error, std::errc::no_such_file_or_directory);
  EXPECT_EQ(Read(m_target), "old");
}

}  // namespace
