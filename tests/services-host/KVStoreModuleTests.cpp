#include <gtest/gtest.h>
#include <httplib.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "KVStoreModule.h"
#include "support/FileText.h"

namespace {

using Json = nlohmann::json;
using loopback::KVStoreModule;

constexpr const char* kSecret = "kv-store-test-secret";
const std::filesystem::path kEntries = std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "kvstore.json";

class KVStoreModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
    std::string error;
    ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  }
  void TearDown() override { server.Stop(); }

  Json Value(const std::string& key, const std::string& variant) {
    httplib::Client client(server.BaseUrl());
    const Json body{{"namespace", "vireq"}, {"key", key}, {"variantKey", variant}, {"userId", "player-1"}};
    const httplib::Result result = client.Post("/get", body.dump(), "application/json");
    if (!result || result->status != 200) return Json();
    return Json::parse(result->body, nullptr, false)["value"]["data"];
  }

  KVStoreModule server{{kEntries, kSecret}};
};

TEST_F(KVStoreModuleTest, TheShrinesPromoArtAddressPointsAtTheStoresOwnPictures) {
  const Json data = Value("av_dragonshrine.test", "Variant1");
  ASSERT_TRUE(data.is_object()) << data.dump();
  ASSERT_TRUE(data["external_resources"].is_string()) << "kept as the text the entry gives";
  const Json resources = Json::parse(data["external_resources"].get<std::string>());
  EXPECT_EQ(resources["ProductionServerUrl"], server.BaseUrl() + "/pictures/");
  const std::string teaser = resources["Teaser"];

  httplib::Client client(server.BaseUrl());
  const httplib::Result picture = client.Get("/pictures/" + teaser);
  ASSERT_TRUE(picture);
  ASSERT_EQ(picture->status, 200);
  EXPECT_EQ(picture->get_header_value("Content-Type"), "image/png");
  EXPECT_EQ(picture->body, testing_support::ReadFileText(kEntries.parent_path() / "pictures" / teaser));
  EXPECT_EQ(server.Record().Count("/pictures/" + teaser, "picture"), 1);

  // Entries without the member answer as they stand.
  EXPECT_FALSE(Value("av_daily_streak", "conservative").contains("external_resources"));
}

TEST_F(KVStoreModuleTest, OnlyPlainPictureNamesBesideTheEntriesFileAreServed) {
  httplib::Client client(server.BaseUrl());
  for (const char* path : {"/pictures/../kvstore.json", "/pictures/%2e%2e%2fkvstore.json", "/pictures/missing.png",
                           "/pictures/.hidden", "/pictures/"}) {
    SCOPED_TRACE(path);
    const httplib::Result result = client.Get(path);
    ASSERT_TRUE(result);
    EXPECT_EQ(result->status, 404);
  }
}

}  // namespace
