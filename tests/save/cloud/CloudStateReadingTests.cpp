#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "CloudLinkFixture.h"
#include "backend/cloud/QVSaveMetaData.h"

namespace ashvale::cloud_link_test {
namespace {

// The files a folder tree holds whose names start with `prefix`.
std::vector<std::filesystem::path> FilesStartingWith(const std::filesystem::path& root, const std::string& prefix) {
  std::vector<std::filesystem::path> found;
  std::error_code ec;
  for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
       !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
    if (it->is_regular_file() && it->path().filename().string().starts_with(prefix)) found.push_back(it->path());
  }
  return found;
}

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A stored cloud state that does not read used to throw out of the manager's start: cloud save did
// nothing for the whole run, at every start. It is now kept aside (the quarantine folder, as a row
// that does not parse), the error is logged, and cloud save starts anew and links.
TEST_F(CloudLinkTest, ACloudStateThatDoesNotReadIsKeptAsideAndCloudSaveStartsAnew) {
  StoreRow("_playerData", R"({"0":7,"3":"camp"})");
  StoreRow("CloudState", R"({"3":{}})");
  login.playerId = "player-A";
  testing_support::LogCapture log;
  Launch();
  EXPECT_TRUE(log.Contains("The cloud state does not read (file CloudState")) << "the error is logged";
  ASSERT_NE(manager->CloudState(), nullptr) << "cloud save runs with a new state";

  const auto kept = FilesStartingWith(save.dir, "CloudState-");
  ASSERT_EQ(kept.size(), 1u) << "the unreadable row is kept aside";
  EXPECT_EQ(ReadAll(kept.front()), R"({"3":{}})");

  ASSERT_TRUE(WaitForGeneration()) << FunnelDetails("deactivate");
  const std::optional<SaveData_Cloud> stored = StoredCloudState();
  ASSERT_TRUE(stored.has_value()) << "the new state replaced the row and reads";
  EXPECT_TRUE(stored->IsActive);
  EXPECT_EQ(StoredRows().at("_playerData"), R"({"0":7,"3":"camp"})") << "the progress is untouched";
}

// The metadata's integers (shown in the conflict dialog) are whole 32-bit numbers: 1e10 stars were
// cast into -2147483648. Metadata holding such a number is not taken at all.
TEST(SaveMetaDataReading, NumbersOutOfRangeOrWithAFractionRefuseTheMetadata) {
  for (const char* text : {R"({"stars":1e10})", R"({"dragonPower":-3e9})", R"({"moodPoints":2.5})",
                           R"({"stars":"12"})"}) {
    SCOPED_TRACE(text);
    EXPECT_FALSE(QVSaveMetaData::FromJson(text).has_value());
  }
  const std::optional<QVSaveMetaData> read =
      QVSaveMetaData::FromJson(R"({"stars":2147483647,"dragonPower":45.0,"moodPoints":-2147483648})");
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->stars, 2147483647);
  EXPECT_EQ(read->dragonPower, 45);
  EXPECT_EQ(read->moodPoints, -2147483647 - 1);
}

}  // namespace
}  // namespace ashvale::cloud_link_test
