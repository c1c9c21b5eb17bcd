#include <gtest/gtest.h>
#include <sys/stat.h>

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

// A durable rewrite: the first renames its temporary file into place; each later one swaps and, by
// default, empties the temporary file, so the old contents stay under no name. A temporary file a killed
// write left behind (longer than what follows) holds nothing of it afterwards, and a private file
// is exactly 0600 whatever the umask and the kept file's mode were.
TEST_F(FileReplaceTest, ADurableRewriteKeepsItsTemporaryFileEmptied) {
  Write(m_replacement, "left by a killed write, longer than the rest");
  std::filesystem::permissions(m_replacement, std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
  ASSERT_TRUE(platform::RewriteFileDurably(m_target, "first", 0600));
  EXPECT_EQ(testing_support::ReadFileText(m_target), "first");
  EXPECT_FALSE(std::filesystem::exists(m_replacement));
  for (const char* text : {"second text", "third"}) {
    ASSERT_TRUE(platform::RewriteFileDurably(m_target, text, 0600));
    EXPECT_EQ(testing_support::ReadFileText(m_target), text);
    ASSERT_TRUE(std::filesystem::exists(m_replacement));
    EXPECT_EQ(testing_support::ReadFileText(m_replacement), "") << text;
  }
  using P = std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(m_target).permissions() & P::all, P::owner_read | P::owner_write);
  Write(m_dir / "a-file", "x");
  EXPECT_FALSE(platform::RewriteFileDurably(m_dir / "a-file" / "below-it", "text", 0644))
      << "a folder that cannot be made";
}

// A rewrite that keeps the old contents leaves them at the temporary name, and the next rewrite
// writes over them whole, a shorter text over a longer one included; one that drops them empties it.
TEST_F(FileReplaceTest, ARewriteThatKeepsTheOldContentsLeavesThemForTheNextToOverwrite) {
  using platform::OldContents;
  ASSERT_TRUE(platform::RewriteFileDurably(m_target, "first", 0600, OldContents::Kept));
  EXPECT_FALSE(std::filesystem::exists(m_replacement));
  struct Step {
    const char* text;
    const char* kept;  // what the temporary file holds afterwards
  };
  for (const Step& step : {Step{"second, the longest", "first"}, Step{"third", "second, the longest"},
                           Step{"fourth", "third"}}) {
    ASSERT_TRUE(platform::RewriteFileDurably(m_target, step.text, 0600, OldContents::Kept));
    EXPECT_EQ(testing_support::ReadFileText(m_target), step.text);
    EXPECT_EQ(testing_support::ReadFileText(m_replacement), step.kept) << step.text;
  }
  ASSERT_TRUE(platform::RewriteFileDurably(m_target, "fifth", 0600, OldContents::Dropped));
  EXPECT_EQ(testing_support::ReadFileText(m_target), "fifth");
  EXPECT_EQ(testing_support::ReadFileText(m_replacement), "");
}

// A shared file's rewrites get the mode a file made now gets: narrowed by the umask of the moment
// (the kernel's, or the one set through the platform), whatever modes the kept temporary file and
// the old file (swapped out to it) were made with.
TEST_F(FileReplaceTest, ASharedRewriteTakesTheModeTheUmaskGivesANewFile) {
  const mode_t previous = ::umask(027);
  EXPECT_EQ(platform::CurrentFileCreationMask(), 027u);
  Write(m_target, "an older file");
  Write(m_replacement, "left by a killed write");
  using P = std::filesystem::perms;
  std::filesystem::permissions(m_target, P::owner_read | P::owner_write | P::group_all | P::others_all);
  std::filesystem::permissions(m_replacement, P::owner_read | P::owner_write | P::others_read);
  for (const char* text : {"first", "second", "third"}) {
    ASSERT_TRUE(platform::RewriteFileDurably(m_target, text, 0644));
    EXPECT_EQ(testing_support::ReadFileText(m_target), text);
    EXPECT_EQ(std::filesystem::status(m_target).permissions() & P::all, P::owner_read | P::owner_write | P::group_read)
        << text;
  }
  // A mask set through the platform is the one the next rewrite narrows by, without asking the
  // kernel again.
  platform::SetFileCreationMask(077);
  EXPECT_EQ(::umask(077), 077u);
  EXPECT_EQ(platform::CurrentFileCreationMask(), 077u);
  ASSERT_TRUE(platform::RewriteFileDurably(m_target, "fourth", 0644));
  EXPECT_EQ(std::filesystem::status(m_target).permissions() & P::all, P::owner_read | P::owner_write);
  platform::SetFileCreationMask(previous);
}

// An atomic write holds exactly its contents, over a longer file and over a longer temporary file
// a killed write left behind, and leaves no temporary file; a private one is exactly 0600.
TEST_F(FileReplaceTest, AnAtomicWriteHoldsOnlyItsContentsAndLeavesNoTemporaryFile) {
  Write(m_target, "an older file, longer than what follows");
  Write(m_replacement, "left by a killed write, longer than the rest");
  std::filesystem::permissions(m_replacement, std::filesystem::perms::owner_all | std::filesystem::perms::others_read);
  ASSERT_TRUE(platform::WriteFileAtomically(m_target, "short", 0600));
  EXPECT_EQ(testing_support::ReadFileText(m_target), "short");
  EXPECT_FALSE(std::filesystem::exists(m_replacement));
  using P = std::filesystem::perms;
  EXPECT_EQ(std::filesystem::status(m_target).permissions() & P::all, P::owner_read | P::owner_write);
  const std::filesystem::path inNewFolder = m_dir / "made" / "file";
  ASSERT_TRUE(platform::WriteFileAtomically(inNewFolder, "in a folder made for it"));
  EXPECT_EQ(testing_support::ReadFileText(inNewFolder), "in a folder made for it");
}

}  // namespace
