// Numbers no honest run or server gives, fed to the shipped game beside the services scripts/run
// starts: stored rows planted between two default runs (a daily gem pass whose day counts lie at the
// ends of a 32-bit integer, a report-service state whose expiry is 1e300 with a report stamp at the
// least 64-bit integer) and an A/B test offer with hostile den chest numbers. Each run plays to its
// end, each reader logs its clear error, and what the run stores or sends afterwards is sound: the
// pass's counts within 0 to 3660 (or no pass), the report state readable with no stamp out of
// range, no den chest points outside 0 to the 32-bit range.

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "DefaultRun.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "SavedFiles.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "platform/engine/Preferences.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kPlayerFile = "_playerData";
constexpr const char* kUserState = "user_state_data";
constexpr const char* kReportedUsers = "reported_users_info";
constexpr const char* kStringKeys = "database_string_Keys";
constexpr long long kMostDays = 3660;
constexpr long long kUnixEpochTicks = 621355968000000000LL;

class HostileInputsHost : public ::testing::Test {
 protected:
  ~HostileInputsHost() override { fs::remove_all(m_dir); }

  std::string Run(const std::string& name) {
    std::string problem;
    const std::string log = host_test::DefaultRun(m_data, m_dir / (name + ".log"), problem);
    EXPECT_TRUE(problem.empty()) << problem << "\n" << log;
    return log;
  }

  nlohmann::json Player() { return host_test::SavedFile(m_data, m_dir, kPlayerFile); }

  // A string preference as the device keeps it: the text under its key, listed with the texts.
  void StoreText(platform::Preferences& stored, const std::string& key, const std::string& text) {
    stored.SetString(key, text);
    const std::string listed = stored.GetString(kStringKeys, "");
    bool present = false;
    for (std::size_t at = 0; at <= listed.size();) {
      const std::size_t end = std::min(listed.find("||", at), listed.size());
      if (listed.substr(at, end - at) == key) present = true;
      at = end + 2;
    }
    if (!present) stored.SetString(kStringKeys, listed.empty() ? key : listed + "||" + key);
  }

  static long long NowSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
  }

  // Plants a pass of 50 gems a day in the player's shop record (key 55, the pass under 2): the format
  // marker (-1), gems a day (0), days started with (1), collected (2), left (3) and its three times
  // (4..6) as date-time ticks, here a day ago.
  bool SeedPass(nlohmann::json player, long long total, long long collected, long long left) {
    const std::string yesterday = std::to_string(kUnixEpochTicks + (NowSeconds() - 86400) * 10'000'000LL);
    player["55"]["2"] = {{"-1", 2},   {"0", 50},        {"1", total},     {"2", collected},
                         {"3", left}, {"4", yesterday}, {"5", yesterday}, {"6", yesterday}};
    return host_test::SeedSavedFile(m_data, kPlayerFile, player.dump());
  }

  // The saved pass, null when the player holds none.
  nlohmann::json SavedPass() {
    const nlohmann::json player = Player();
    if (!player.is_object() || !player.contains("55") || !player["55"].is_object() || !player["55"].contains("2"))
      return nullptr;
    return player["55"]["2"];
  }

  // Every day count of a saved pass lies within 0 to the most days a pass can hold.
  static void ExpectSoundDays(const nlohmann::json& pass) {
    for (const char* key : {"1", "2", "3"}) {
      ASSERT_TRUE(pass.contains(key) && pass[key].is_number_integer()) << pass.dump();
      EXPECT_GE(pass[key].get<long long>(), 0) << key << ": " << pass.dump();
      EXPECT_LE(pass[key].get<long long>(), kMostDays) << key << ": " << pass.dump();
    }
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-hostile-inputs");
  const fs::path m_data = m_dir / "data";
};

TEST_F(HostileInputsHost, StoredPassAndReportNumbersAtTheirTypesEndsAreLoggedAndSavedSound) {
  Run("first");
  nlohmann::json player = Player();
  ASSERT_TRUE(player.is_object()) << "the first run saved its player";
  ASSERT_TRUE(player.contains("55") && player["55"].is_object()) << player.dump();

  const long long now = NowSeconds();
  ASSERT_TRUE(SeedPass(player, 2147483647, 2147483647, -2147483648LL));
  const nlohmann::json planted = {{"hostile", std::numeric_limits<std::int64_t>::min()}, {"honest", now - 60}};
  {
    platform::Preferences stored(m_data / "preferences.json");
    StoreText(stored, kUserState,
              R"({"incidentTag":null,"isInformed":false,"reasonId":null,"state":"MUTED","expireTimestamp":1e300})");
    StoreText(stored, kReportedUsers, planted.dump());
    ASSERT_TRUE(stored.Save());
  }

  const std::string log = Run("hostile");
  EXPECT_NE(log.find("[DailyPass] The saved TotalDaysStartedWith is outside 0 to 3660"), std::string::npos) << log;
  EXPECT_NE(log.find("[DailyPass] The saved DaysLeftToCollect is outside 0 to 3660"), std::string::npos) << log;
  EXPECT_NE(log.find("The stored value user_state_data does not read"), std::string::npos) << log;
  EXPECT_NE(log.find("The stored value reported_users_info does not read for 1 id(s)"), std::string::npos) << log;
  EXPECT_EQ(log.find("UI: dialog shown ModalDailyPassCollect_UGUI"), std::string::npos)
      << "a pass with no day left pays none";
  EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;

  // What the second run saved: a pass, if one is left, within its ranges.
  if (const nlohmann::json pass = SavedPass(); pass.is_object()) ExpectSoundDays(pass);

  // What the second run stored of the report service: a state that reads and no stamp out of range.
  platform::Preferences stored(m_data / "preferences.json");
  const nlohmann::json state = nlohmann::json::parse(stored.GetString(kUserState, ""), nullptr, false);
  if (!state.is_discarded() && state.is_object() && state.contains("expireTimestamp"))
    EXPECT_FALSE(state["expireTimestamp"].is_number_float()) << state.dump();
  // The report times are written back only when a report changes them; left as planted, the next
  // start drops the hostile stamp again. Written back, they hold none out of range.
  const std::string reportedText = stored.GetString(kReportedUsers, "{}");
  const nlohmann::json reported = nlohmann::json::parse(reportedText, nullptr, false);
  ASSERT_TRUE(reported.is_object()) << reportedText;
  if (reported.dump() != planted.dump()) {
    EXPECT_FALSE(reported.contains("hostile")) << reported.dump();
    for (const auto& [id, stamp] : reported.items()) {
      ASSERT_TRUE(stamp.is_number_integer()) << reported.dump();
      EXPECT_GE(stamp.get<long long>(), 0) << id;
    }
  }
}

// A pass planted with the most days a 32-bit count holds left and a collected count below zero is
// held at ten years of days: the run plays, logs both, and saves the pass with sound counts.
TEST_F(HostileInputsHost, AStoredPassWithTheMostDaysLeftIsHeldWithinTenYears) {
  Run("first");
  const nlohmann::json player = Player();
  ASSERT_TRUE(player.is_object() && player.contains("55") && player["55"].is_object()) << player.dump();
  ASSERT_TRUE(SeedPass(player, 2147483647, -2147483648LL, 2147483647));

  const std::string log = Run("hostile");
  EXPECT_NE(log.find("[DailyPass] The saved DaysCollected is outside 0 to 3660"), std::string::npos) << log;
  EXPECT_NE(log.find("[DailyPass] The saved DaysLeftToCollect is outside 0 to 3660"), std::string::npos) << log;
  EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
  const nlohmann::json pass = SavedPass();
  ASSERT_TRUE(pass.is_object()) << "a pass with days left is kept";
  ExpectSoundDays(pass);
  EXPECT_GT(pass["3"].get<long long>(), 0) << pass.dump();
}

// The A/B test server offers the shipped test with hostile den chest numbers: a dragon power
// divisor of 1e-30, an egg weight of 1e10 and a chain item count of the most a 32-bit integer holds.
// A player leading a den hatches a dragon in the camp with that set-up: the run plays, the points
// reader logs its error, and no points outside 0 to the 32-bit range are written to the game server.
TEST_F(HostileInputsHost, HostileDenChestNumbersFromTheABServerSendNoUnsoundPoints) {
  constexpr const char* kDevice = "d3c8e1f0a6b94c2e8f7a5d4c3b2a1908";
  fs::create_directories(m_data / "services");
  fs::permissions(m_data / "services", fs::perms::owner_all, fs::perm_options::replace);
  host_test::StoreDeviceId(m_data, kDevice);
  {
    std::ifstream settings(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
    const std::string key = nlohmann::json::parse(settings).at("nakama").at("serverKey").get<std::string>();
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{key, m_data / "services" / "game-server.json", 7200}};
    const std::string user = server.AddDeviceAccount(kDevice);
    server.SetUserProfile(user, "Ember Camp", "{}");
    server.AddDen(user, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
  }

  std::ifstream shipped(fs::path(ASHVALE_CONTENT_DIR) / "config" / "abtest" / "shop-v2.json");
  nlohmann::json test = nlohmann::json::parse(shipped);
  bool divisor = false;
  for (const char* section : {"av_den_chest", "av_dens"})
    for (auto& [name, part] : test["variantData"][section].items()) {
      if (!part.is_object()) continue;
      if (part.contains("DragonPowerDivideFactor")) part["DragonPowerDivideFactor"] = 1e-30, divisor = true;
      if (part.contains("PremiumEggWeightMap")) part["PremiumEggWeightMap"] = {{"0", 1e10}, {"1", 2}, {"2", 1}};
      if (part.contains("DenChestContents") && part["DenChestContents"].is_array())
        for (auto& entry : part["DenChestContents"])
          if (entry.is_object() && entry.contains("RandomChainItemCount")) entry["RandomChainItemCount"] = 2147483647;
    }
  ASSERT_TRUE(divisor) << "the shipped test sets the den chest's points up";
  const fs::path hostileTest = m_dir / "shop-v2.json";
  std::ofstream(hostileTest) << test.dump(2);

  host_test::ShippedServices services(m_data, {}, {}, hostileTest);
  ASSERT_TRUE(services.Started()) << services.Output();
  host_test::StoreTermsAccepted(m_data);
  const fs::path logFile = m_dir / "den.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --data-dir '" + m_data.string() +
                              "' --content '" + ASHVALE_CONTENT_DIR + "' --level Level_Home --frames 450 --dt 0.1 " +
                              "--seed 5 --script '" + ASHVALE_CONTENT_DIR + "/Scripts/camp_den_chest.touch'" +
                              services.GameArguments() + " > '" + logFile.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string log = testing_support::ReadFileText(logFile);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << log;
  EXPECT_TRUE(services.Stop());

  EXPECT_NE(log.find("[DEN CHEST] The points of a dragon are outside the range of a 32-bit integer"), std::string::npos)
      << log;
  EXPECT_EQ(log.find("runtime error"), std::string::npos) << log;
  std::istringstream requests(testing_support::ReadFileText(m_data / "services" / "game-server-requests.log"));
  const std::string mark = "\"score\":\"";
  for (std::string line; std::getline(requests, line);) {
    if (line.find("POST /v2/tournament/") == std::string::npos) continue;
    const std::size_t at = line.find(mark);
    if (at == std::string::npos) continue;
    const long long score = std::atoll(line.c_str() + at + mark.size());
    EXPECT_GE(score, 0) << line;
    EXPECT_LE(score, std::numeric_limits<std::int32_t>::max()) << line;
  }
}

}  // namespace
