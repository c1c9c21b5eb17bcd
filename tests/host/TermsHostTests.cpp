// The China terms as a player meets them in the shipped game: a fresh data folder, the shipped
// content and every loopback service scripts/run starts. The first scene shows the terms before
// anything of the game starts; the session taps OK, as a player who accepts; a player who declines
// them from the settings quits, and the next start asks again.

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>

#include "ShippedServices.h"
#include "app/QVApp.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "net/Logger.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

class TermsHost : public ::testing::Test {
 protected:
  TermsHost() {
    fs::create_directories(m_data);
    // The boot's progress lines mark when the services start: shown for this run.
    ashvale::Logger::Factory::Create<ashvale::QVApp>().SetLevel(ashvale::LogLevel::Debug);
  }
  ~TermsHost() override {
    ashvale::Logger::Factory::Create<ashvale::QVApp>().SetLevel(ashvale::LogLevel::Warn);
    fs::remove_all(m_dir);
  }

  // One start against the services as scripts/run passes them; the run's log.
  std::string Start(int frames, bool autoPlay, const std::string& script = {}, const std::string& chinaLogin = {}) {
    testing_support::LogCapture log;
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = m_data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    options.echoLog = false;
    options.autoPlay = autoPlay && script.empty();
    options.chinaLogin = chinaLogin;
    if (!script.empty()) options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / script;
    std::map<std::string, std::string> services;
    std::istringstream words(m_services.GameArguments());
    for (std::string flag, value; words >> flag >> value;) services[flag] = value;
    options.gameServer = services.at("--game-server");
    options.abTestServer = services.at("--ab-test-server");
    options.eventServer = services.at("--event-server");
    options.timeEndpoint = services.at("--time-endpoint");
    options.kvStoreServer = services.at("--kv-store-server");
    options.chinaBackend = services.at("--china-backend");
    EXPECT_EQ(ashvale::host::RunHost(options), 0);
    std::string text;
    for (const auto& entry : log.Entries()) text += entry.message + "\n";
    return text;
  }

  std::string Preferences() const { return testing_support::ReadFileText(m_data / "preferences.json"); }
  // The game server's request log (a line per request, its function named).
  std::string GameServerRequests() const {
    return testing_support::ReadFileText(m_data / "services" / "game-server-requests.log");
  }
  // The ids of the saved rows of the data folder, as the save tool lists them.
  std::string SavedRows() const {
    const fs::path db = m_data / "files" / "av_db.db";
    if (!fs::exists(db)) return {};
    const fs::path out = m_dir / "rows.txt";
    const std::string command = std::string("'") + ASHVALE_SAVE_EXECUTABLE + "' --db '" + db.string() + "' rows > '" +
                                out.string() + "' 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0) << testing_support::ReadFileText(out);
    return testing_support::ReadFileText(out);
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-terms-host");
  const fs::path m_data = m_dir / "data";
  host_test::ShippedServices m_services{m_data};
};

constexpr const char* kLogin = "cn-player-40417";
constexpr const char* kTermsShown = "AppLoader: showing ModalChineseTOS after ";
constexpr const char* kFirstServicesLine = "Loading Tier 1 core services...";

// A fresh folder: the terms come before any service; the auto-play taps OK and the game loads; the
// acceptance is kept, so the next start goes straight on.
TEST_F(TermsHost, AFreshFolderShowsTheTermsBeforeAnyServiceAndTheAcceptedGameLoads) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string log = Start(300, true);
  const std::size_t shown = log.find(kTermsShown);
  ASSERT_NE(shown, std::string::npos) << log;
  const std::size_t tapped = log.find("Session: tapped OK on the terms dialog");
  ASSERT_NE(tapped, std::string::npos) << log;
  const std::size_t services = log.find(kFirstServicesLine);
  ASSERT_NE(services, std::string::npos) << log;
  EXPECT_LT(shown, tapped);
  EXPECT_LT(tapped, services) << "nothing of the game starts before the terms are accepted";
  EXPECT_EQ(log.find("Services:"), log.find("Services:", tapped)) << "no services line before the accept";
  EXPECT_NE(log.find("ChinaTOS: the player accepted the terms"), std::string::npos);
  EXPECT_NE(Preferences().find("\"AVCN_AcceptedTOS\""), std::string::npos) << Preferences();

  const std::string next = Start(150, false);
  EXPECT_EQ(next.find(kTermsShown), std::string::npos) << "accepted once, not asked again";
  EXPECT_NE(next.find("GameLoader: state Services (1)"), std::string::npos) << next;
}

// Accepted at the start, then declined from the settings' terms row: the run ends with the
// acceptance gone, and the next start shows the terms again before anything starts. (One start of
// the game per process plays it through: the starts after it end at the first scene.)
TEST_F(TermsHost, DecliningFromTheSettingsEndsTheRunAndTheNextStartAsksAgain) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string declined = Start(3000, false, "settings_terms_decline.touch");
  EXPECT_NE(declined.find("ChinaTOS: the player accepted the terms"), std::string::npos) << declined;
  EXPECT_NE(declined.find("ChinaTOS: the player declined the terms; quitting"), std::string::npos) << declined;
  EXPECT_NE(declined.find("ChinaTOS: loading Scene__Terminate"), std::string::npos) << declined;
  EXPECT_EQ(Preferences().find("\"AVCN_AcceptedTOS\""), std::string::npos) << Preferences();

  const std::string next = Start(150, false);
  const std::size_t shown = next.find(kTermsShown);
  ASSERT_NE(shown, std::string::npos) << next;
  EXPECT_LT(shown, next.find("GameLoader: state Services (1)"));
}

}  // namespace

namespace {

// Deleting the account from the settings' terms row, as a player whose China login cloud save links
// on the loopback game server in the same start: the two confirmations (the second after 2 s), then
// the player's collection cleared on the game server first, after its uploads, then the local save
// and the preferences; "Sorry"'s OK quits, and the next start is a new install's, asking for the
// terms again. The quit waits for the cloud save's hard delete, which nobody else awaits.
TEST_F(TermsHost, DeletingTheAccountClearsTheCloudCollectionThenTheLocalDataAndTheNextStartAsksAgain) {
  ASSERT_TRUE(m_services.Started()) << m_services.Output();
  const std::string deleted = Start(1200, false, "settings_terms_delete.touch", kLogin);
  const std::size_t attempt = deleted.find("Attempting to delete cloud data...");
  ASSERT_NE(attempt, std::string::npos) << deleted;
  const std::size_t local = deleted.find("Deleting all local data...", attempt);
  ASSERT_NE(local, std::string::npos) << deleted;
  EXPECT_EQ(deleted.find("Cloud data deletion failed!"), std::string::npos) << deleted;
  EXPECT_NE(deleted.find("ChinaTOS: loading Scene__Terminate", local), std::string::npos) << "Sorry's OK quits";
  // The collection was uploaded, then cleared.
  const std::string requests = GameServerRequests();
  const std::size_t written = requests.find("ST_WriteCollection");
  ASSERT_NE(written, std::string::npos) << requests;
  EXPECT_NE(requests.find("ST_DelCollection", written), std::string::npos) << requests;
  // Nothing of the player is left on the device: no acceptance, no identity, no saved progress.
  EXPECT_EQ(Preferences().find("\"AVCN_AcceptedTOS\""), std::string::npos) << Preferences();
  EXPECT_EQ(Preferences().find("userService_UserId"), std::string::npos) << Preferences();
  EXPECT_EQ(SavedRows().find("_playerData\t"), std::string::npos) << SavedRows();

  const std::string next = Start(150, false);
  const std::size_t shown = next.find(kTermsShown);
  ASSERT_NE(shown, std::string::npos) << next;
  EXPECT_LT(shown, next.find("GameLoader: state Services (1)"));
}

}  // namespace
