#include <gtest/gtest.h>
#include <httplib.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "KVStoreModule.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

using Json = nlohmann::json;
using loopback::KVStoreModule;

constexpr const char* kSecret = "kv-store-test-secret";
const std::filesystem::path kEntries = std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "kvstore.json";

constexpr std::int64_t kDecemberFirst2026 = 1'796'083'200;  // 2026-12-01T00:00:00Z

// What the store answered one "/get": the HTTP status, the store's error code (0 for an answer with
// data), the answer's data and its time, and whether its header checks out for that time.
struct Answer {
  int status = 0;
  std::int64_t code = 0;
  Json data;
  std::int64_t timestamp = 0;
  bool signedRight = false;
};

Answer Ask(const KVStoreModule& server, const std::string& key, const std::string& variant) {
  httplib::Client client(server.BaseUrl());
  const Json body{{"namespace", "vireq"}, {"key", key}, {"variantKey", variant}, {"userId", "player-1"}};
  const httplib::Result result = client.Post("/get", body.dump(), "application/json");
  Answer answer;
  if (!result) return answer;
  answer.status = result->status;
  const Json parsed = Json::parse(result->body, nullptr, false);
  if (!parsed.is_object()) return answer;
  answer.code = parsed.value("errorCode", std::int64_t{0});
  if (parsed.contains("value")) answer.data = parsed["value"]["data"];
  answer.timestamp = parsed.value("responseTimestamp", std::int64_t{0});
  answer.signedRight = parsed.value("header", std::string()) == KVStoreModule::Signature(answer.timestamp, kSecret);
  return answer;
}

// A store on an entries file of its own, in a folder of its own.
class EntriesFile {
 public:
  explicit EntriesFile(const Json& entries) : m_dir(testing_support::UniqueTempPath("ashvale-kv-entries")) {
    std::filesystem::create_directories(m_dir);
    std::ofstream(Path()) << Json{{"entries", entries}}.dump();
  }
  ~EntriesFile() { std::filesystem::remove_all(m_dir); }
  std::filesystem::path Path() const { return m_dir / "entries.json"; }

 private:
  std::filesystem::path m_dir;
};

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

// An entry with a start answers as a key without a value (404, 10000002) until the store's clock
// reaches that second, and with its data from then on; the key's other variants, and the answers'
// time and signature, follow the store's clock all the while.
TEST(KVStoreModuleStart, AnEntryHasNoValueUntilItsStartOnTheStoresClock) {
  const EntriesFile file(Json::array({
      {{"namespace", "vireq"}, {"key", "av_launch"}, {"variantKey", "a"}, {"from", "2026-12-01T00:00:00Z"},
       {"data", {{"active", true}}}},
      {{"namespace", "vireq"}, {"key", "av_launch"}, {"variantKey", "b"}, {"data", {{"active", false}}}},
  }));
  KVStoreModule server{{file.Path(), kSecret}};
  ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;

  const struct {
    std::int64_t clock;
    bool started;
  } cases[] = {
      {kDecemberFirst2026 - 30 * 86'400, false},
      {kDecemberFirst2026 - 5, false},
      {kDecemberFirst2026, true},
      {kDecemberFirst2026 + 400 * 86'400, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.clock);
    server.SetClock(c.clock);
    const Answer launched = Ask(server, "av_launch", "a");
    if (c.started) {
      EXPECT_EQ(launched.status, 200);
      EXPECT_EQ(launched.data, Json({{"active", true}}));
      EXPECT_TRUE(launched.signedRight);
      // The answer's time is the store's clock, which runs on from where it was set.
      EXPECT_GE(launched.timestamp, c.clock);
      EXPECT_LE(launched.timestamp, c.clock + 3);
    } else {
      EXPECT_EQ(launched.status, 404);
      EXPECT_EQ(launched.code, KVStoreModule::kValueNotFound);
      EXPECT_TRUE(launched.data.is_null());
    }
    const Answer other = Ask(server, "av_launch", "b");
    EXPECT_EQ(other.status, 200);
    EXPECT_EQ(other.data, Json({{"active", false}}));
    EXPECT_EQ(Ask(server, "av_missing", "a").code, KVStoreModule::kNamespaceOrKeyNotFound);
  }
  server.Stop();
}

// A start the store cannot read as one UTC second refuses the whole entries file, naming the entry;
// a readable one is that second.
TEST(KVStoreModuleStart, AStartIsOneUtcSecondOrTheFileIsRefused) {
  const struct {
    Json from;
    std::optional<std::int64_t> seconds;
  } cases[] = {
      {"2026-12-01T00:00:00Z", kDecemberFirst2026},
      {"1970-01-01T00:00:00Z", 0},
      {"2000-02-29T23:59:59Z", 951'868'799},
      {"2026-12-01", std::nullopt},
      {"2026-12-01T00:00:00", std::nullopt},
      {"2026-12-01T00:00:00+01:00", std::nullopt},
      {"2026-12-01 00:00:00Z", std::nullopt},
      {"2026-13-01T00:00:00Z", std::nullopt},
      {"2026-02-29T00:00:00Z", std::nullopt},
      {"2026-12-01T24:00:00Z", std::nullopt},
      {"2026-12-01T00:60:00Z", std::nullopt},
      {"2026-12-0xT00:00:00Z", std::nullopt},
      {"", std::nullopt},
      {1'796'083'200, std::nullopt},
      {nullptr, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from.dump());
    const EntriesFile file(Json::array({
        {{"namespace", "vireq"}, {"key", "av_plain"}, {"variantKey", "a"}, {"data", Json::object()}},
        {{"namespace", "vireq"}, {"key", "av_launch"}, {"variantKey", "a"}, {"from", c.from}, {"data", Json::object()}},
    }));
    KVStoreModule::Entries entries;
    KVStoreModule::Starts starts;
    std::string problem;
    const bool read = KVStoreModule::ReadEntries(file.Path(), entries, problem, &starts);
    EXPECT_EQ(read, c.seconds.has_value()) << problem;
    if (c.seconds) {
      EXPECT_EQ(starts, (KVStoreModule::Starts{{{"vireq", "av_launch", "a"}, *c.seconds}}));
      EXPECT_EQ(entries.size(), 2u);
    } else {
      EXPECT_NE(problem.find("/entries/1"), std::string::npos) << problem;
      EXPECT_NE(problem.find("\"from\""), std::string::npos) << problem;
    }
  }
}

// The shipped store: the daily streak's experiment starts on 2026-12-01, so a run whose clock is
// before it has no streak (and the daily chests in its place); every other experiment answers on any
// clock.
TEST(KVStoreModuleStart, TheShippedStreakStartsOnTheFirstOfDecember2026AndNothingElseWaits) {
  KVStoreModule server{{kEntries, kSecret}};
  ASSERT_TRUE(server.StateProblem().empty()) << server.StateProblem();
  std::string error;
  ASSERT_TRUE(server.Start("127.0.0.1", 0, &error)) << error;
  KVStoreModule::Entries entries;
  std::string problem;
  ASSERT_TRUE(KVStoreModule::ReadEntries(kEntries, entries, problem)) << problem;
  ASSERT_EQ(entries.size(), 9u);

  for (const std::int64_t clock : {std::int64_t{1'700'000'000}, kDecemberFirst2026 - 1, kDecemberFirst2026}) {
    SCOPED_TRACE(clock);
    server.SetClock(clock);
    for (const auto& [id, data] : entries) {
      const auto& [ns, key, variant] = id;
      SCOPED_TRACE(key);
      const Answer answer = Ask(server, key, variant);
      if (key == "av_daily_streak" && clock < kDecemberFirst2026) {
        EXPECT_EQ(answer.status, 404);
        EXPECT_EQ(answer.code, KVStoreModule::kValueNotFound);
      } else {
        EXPECT_EQ(answer.status, 200);
        EXPECT_TRUE(answer.data.is_object()) << answer.data.dump();
      }
    }
  }
  EXPECT_EQ(Ask(server, "av_daily_streak", "conservative").data.value("active", false), true);
  server.Stop();
}

}  // namespace
