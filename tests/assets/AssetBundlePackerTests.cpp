// The packer's picture entries: a picture under a name of its own (an asset path) is an image asset
// of its bundle with the file's bytes; a file named outside the content folder packs nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "assets/AssetBundleArchive.h"
#include "assets/AssetBundlePacker.h"
#include "support/TempDir.h"

namespace ashvale {
namespace {

namespace fs = std::filesystem;

// The constructor lays out one picture inside the content folder and one beside it, so the tests
// differ only in the path they hand to Pack.
class AssetBundlePackerTest : public ::testing::Test {
 protected:
  AssetBundlePackerTest() {
    fs::create_directories(m_content / "Pictures");
    Write(m_content / "Pictures" / "Sky.png", "\x89PNG sky");
    Write(m_dir / "Outside.png", "\x89PNG outside");
  }
  ~AssetBundlePackerTest() override { fs::remove_all(m_dir); }

  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }

  // pictureFile is pasted into the JSON text without escaping, so it must hold no quotes or
  // backslashes.
  bool Pack(const std::string& pictureFile, std::string& error) {
    Write(m_dir / "bundles.json",
          R"({"bundles": [{"name": "realm", "folders": [], "pictures": {"Assets/Art/Sky Background.jpg": ")" +
              pictureFile + R"("}}]})");
    return AssetBundlePacker::Pack(m_content, m_dir / "bundles.json", m_dir / "out", error);
  }

  // Must stay declared before m_content, which is built from it: members are initialised in
  // declaration order.
  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-packer");
  const fs::path m_content = m_dir / "content";
};

TEST_F(AssetBundlePackerTest, APictureEntryIsAnImageUnderItsOwnName) {
  std::string error;
  ASSERT_TRUE(Pack("Pictures/Sky.png", error)) << error;
  std::ifstream in(m_dir / "out" / "Android" / "realm", std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const AssetBundleArchive::ReadResult read = AssetBundleArchive::Read(bytes);
  ASSERT_TRUE(read) << read.error;
  ASSERT_EQ(read.assets.size(), 1u);
  EXPECT_EQ(read.assets[0].name, "Assets/Art/Sky Background.jpg");
  EXPECT_EQ(read.assets[0].type, BundleAssetType::Image);
  EXPECT_EQ(read.assets[0].data, "\x89PNG sky");
}

TEST_F(AssetBundlePackerTest, APictureFileOutsideTheContentFolderPacksNothing) {
  // One path climbs out with "..", the other is absolute. Joining an absolute path with operator/
  // drops the left side, so joining alone would not keep it inside.
  for (const std::string& file : {std::string("../Outside.png"), (m_dir / "Outside.png").string()}) {
    SCOPED_TRACE(file);
    // Clears what the previous pass may have written, so the check for a missing map speaks for
    // this path alone.
    fs::remove_all(m_dir / "out");
    std::string error;
    EXPECT_FALSE(Pack(file, error));
    EXPECT_NE(error.find("is not inside the content folder"), std::string::npos) << error;
    // A refused picture fails the whole pack before any map is left in the output folder.
    EXPECT_FALSE(fs::exists(m_dir / "out" / "assetmap_a.json"));
  }
}

}  // namespace
}  // namespace ashvale
