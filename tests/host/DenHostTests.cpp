// A start of the shipped game against every service scripts/run starts, whose game server holds a
// den the player leads (left by an earlier run): once signed in, the den service loads the den,
// the live events hear of it, and the event screens count the player as in a den.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>

#include "TermsAccepted.h"
#include "GameServerModule.h"
#include "InstallDeviceId.h"
#include "ShippedServices.h"
#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/beacons/BeaconsLoadModule.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "host/Host.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::QVNakamaGroupService;
using ashvale::RpcResponseCode;

constexpr const char* kDevice = "7b2e5c90d4a8413f9e6d1c0a5b3f8e27";

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The game server's state as an earlier run of the services left it: this install's account,
// leading a den of its own. Written before the services start, which read it.
struct EarlierRun {
  explicit EarlierRun(const fs::path& data) {
    fs::create_directories(data / "services");
    fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
    host_test::StoreDeviceId(data, kDevice);
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    userId = server.AddDeviceAccount(kDevice);
    denId = server.AddDen(userId, "Ember Watch", R"({"h":false,"dp":0,"pt":0,"em":"","mo":"Welcome","blk":null})");
  }
  std::string userId;
  std::string denId;
};

class DenHost : public ::testing::Test {
 protected:
  ~DenHost() override { fs::remove_all(m_dir); }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-den-host");
  const fs::path m_data = m_dir / "data";
  EarlierRun m_earlier{m_data};
  host_test::ShippedServices m_services{m_data};
};

TEST_F(DenHost, TheStartLoadsThePlayersDenAndTheEventScreensCountThePlayerInIt) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  std::vector<std::string> loaded;
  QVNakamaGroupService::Current().Event_LoadedService.Add(QVNakamaGroupService::GroupEvent::Handler(
      [&loaded](RpcResponseCode code, std::shared_ptr<const QVNakamaGroupService::Group> den) {
        loaded.push_back(std::string(ashvale::RpcResponseCodeName(code)) + " " + (den ? den->Id : "none"));
      }));
  bool inDen = false;

  ashvale::host::HostOptions options;
  options.frames = 1200;
  options.dt = 0.1;
  options.seed = 5;
  options.dataDir = m_data;
  options.contentDir = ASHVALE_CONTENT_DIR;
  options.echoLog = false;
  std::map<std::string, std::string> services;
  std::istringstream words(m_services.GameArguments());
  for (std::string flag, value; words >> flag >> value;) services[flag] = value;
  options.gameServer = services.at("--game-server");
  options.abTestServer = services.at("--ab-test-server");
  options.eventServer = services.at("--event-server");
  options.timeEndpoint = services.at("--time-endpoint");
  options.kvStoreServer = services.at("--kv-store-server");
  // Real time for the server's answers: each frame waits a little, and once the den is in the
  // screens' view the rest of the frames pass at once.
  // The event screens' answers as the host makes them.
  const ashvale::EventScreens screens =
      ashvale::EventScreenServices::Make(ashvale::BeaconsLoadModule::EventScreenAnswers());
  options.beforeFrame = [&](int) {
    if (!inDen) {
      inDen = screens->InDen();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
  };
  EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);

  // The sign-in and the dens UI both ask the den service: the first load reads the server, and a
  // later ask answers with the loaded den.
  EXPECT_THAT(loaded, ::testing::Not(::testing::IsEmpty()));
  EXPECT_THAT(loaded, ::testing::Each("Success " + m_earlier.denId));
  EXPECT_TRUE(inDen);
  ASSERT_NE(QVNakamaGroupService::MyGroup(), nullptr);
  EXPECT_EQ(QVNakamaGroupService::MyGroup()->Name, "Ember Watch");
  ASSERT_TRUE(QVNakamaGroupService::MyMember().has_value());
  EXPECT_EQ(QVNakamaGroupService::MyMember()->Role, ashvale::QVNakamaGroupApi::Member::Rights::SuperAdmin);

  // The server's request log shows the load: one page of the player's groups, then its members.
  const std::string requests = testing_support::ReadFileText(m_data / "services" / "game-server-requests.log");
  EXPECT_NE(requests.find("/v2/user/" + m_earlier.userId + "/group"), std::string::npos) << requests;
  EXPECT_NE(requests.find("/v2/group/" + m_earlier.denId + "/user"), std::string::npos) << requests;
}

}  // namespace
