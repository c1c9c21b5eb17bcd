// Founding a den as a new player of the shipped game plays it, beside every service scripts/run
// starts (content/Scripts/camp_dens_create.touch): the hatched eggs unlock the dens, the castle asks
// for the camp's profile, whose proposed name is saved, and opens the dens; on the create form the
// player types a name and a description, edits the emblem and founds the den. The server gets the
// emblem shown on the form, the coins go once, and the welcome popup greets the founder; the next
// start shows the den's emblem on the HUD's dens tab. A name another den holds is refused with its
// error and the coins as they were.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "GameServerModule.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "economy/Currencies.h"
#include "features/dens/DensViewCreate.h"
#include "features/dens/emblem/DensEmblemDefinition.h"
#include "features/friends/ProfanityFilter.h"
#include "host/Host.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIDump.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using ashvale::Currencies;
using ashvale::CurrencyID;
using ashvale::DensViewCreate;

std::string ServerKeyOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("nakama").at("serverKey").get<std::string>();
}

// The price of a den in the content's settings.
Currencies::Amount DenPriceOfTheContent() {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json");
  return nlohmann::json::parse(in).at("dens").at("creationCoinCost").get<Currencies::Amount>();
}

// A content term's text in the language the game looks its terms up in.
std::string ContentText(const char* term) {
  std::ifstream in(fs::path(ASHVALE_CONTENT_DIR) / "Localization" / "terms.json");
  return nlohmann::json::parse(in).at("terms").at(term).at("zh-CN").get<std::string>();
}

// What one start shows: the form's emblem as it stood when the den was asked for, the coins then and
// at the end, and the screens seen.
struct Play {
  std::string shownCode;
  std::optional<Currencies::Amount> coinsAtCreate;
  Currencies::Amount coinsAtEnd = -1;
  std::string welcomeDump;
  std::string errorDump;
  std::string tabDump;
  std::string log;
  std::vector<std::string> errors;
};

class DensCreateHost : public ::testing::Test {
 protected:
  ~DensCreateHost() override {
    ashvale::ProfanityFilterConnection::Current().ResetConfiguration();
    fs::remove_all(m_dir);
  }

  static Play Run(const fs::path& data, const host_test::ShippedServices& services, int frames) {
    return Run(data, services.GameArguments(), services.ProfanityFilter(), frames);
  }

  // A start against the services the arguments name (as ShippedServices::GameArguments gives them).
  static Play Run(const fs::path& data, const std::string& arguments, const std::string& profanityFilter,
                  int frames) {
    ashvale::host::HostOptions options;
    options.frames = frames;
    options.dt = 0.1;
    options.seed = 5;
    options.dataDir = data;
    options.contentDir = ASHVALE_CONTENT_DIR;
    // A device in Simplified Chinese: the dens are of the camp's language, zh-CN.
    options.language = "ChineseSimplified";
    options.echoLog = false;
    options.level = "Level_Home";
    options.touchScript = fs::path(ASHVALE_CONTENT_DIR) / "Scripts" / "camp_dens_create.touch";
    host_test::PointAtServices(options, arguments);
    EXPECT_TRUE(ashvale::ProfanityFilterConnection::Current().SetServerUrl(profanityFilter, nullptr));
    testing_support::LogCapture log;
    Play play;
    std::string lastError;
    options.beforeFrame = [&](int) {
      std::this_thread::sleep_for(std::chrono::milliseconds(3));
      platform::Engine* engine = platform::Engine::Current();
      if (!engine) return;
      const std::string dump = platform::UIDump::Text(*engine);
      if (play.tabDump.empty() && dump.find(" MainTab ") != std::string::npos &&
          dump.find("Dens-Emblem(Clone)") != std::string::npos)
        play.tabDump = dump;
      if (play.welcomeDump.empty() && dump.find("Dens-Popup-OnCreate(Clone)") != std::string::npos)
        play.welcomeDump = dump;
      // Every error popup the play brings up, each as it first shows (the search panel's notice that no
      // den was found may come before the answer to the create button).
      const std::size_t error = dump.find("Dens-Popup-Error(Clone)");
      const std::string shownError = error == std::string::npos ? "" : dump.substr(error, 600);
      if (!shownError.empty() && shownError != lastError) play.errorDump += dump;
      lastError = shownError;
      // The emblem the form shows, up to the moment its create button gives way to the wait.
      if (const auto* form = engine->FindObjectOfType<DensViewCreate>(platform::IncludeInactive::No)) {
        const auto* item = form->_emblem.Get() ? form->_emblem.Get()->Emblem() : nullptr;
        if (form->CurrentButtonState() == DensViewCreate::ButtonState::Create && item) {
          play.shownCode = ashvale::DensEmblemDefinition::ConvertConfigToString(item->EmblemConfig());
          play.coinsAtCreate = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
        }
      }
      play.coinsAtEnd = Currencies::GetCurrencyAmount(CurrencyID::Emblems);
    };
    EXPECT_EQ(host_test::RunHostTermsAccepted(options), 0);
    for (const auto& entry : log.Entries()) play.log += entry.message + "\n";
    play.errors = log.Errors();
    return play;
  }

  // The server's record of the request to create a den; none when it was not asked.
  static std::optional<std::string> CreateRequest(const fs::path& data) {
    std::ifstream in(data / "services" / "game-server-requests.log");
    std::optional<std::string> found;
    for (std::string line; std::getline(in, line);)
      if (line.find("create_group") != std::string::npos) found = line;
    return found;
  }

  const fs::path m_dir = testing_support::UniqueTempPath("ashvale-dens-create");
};

TEST_F(DensCreateHost, ANewPlayerFoundsADenWithTheEmblemTheyEditedAndTheCoinsGoOnce) {
  const fs::path data = m_dir / "founder";
  fs::create_directories(data);
  {
    host_test::ShippedServices services(data);
    ASSERT_TRUE(services.Started()) << services.Output();
    const Play play = Run(data, services, 1100);
    const std::optional<std::string> request = CreateRequest(data);
    ASSERT_TRUE(request.has_value()) << play.log;
    const std::string& line = *request;
    ASSERT_FALSE(play.shownCode.empty());
    EXPECT_THAT(line, ::testing::HasSubstr("Embers"));
    EXPECT_THAT(line, ::testing::HasSubstr(play.shownCode)) << "the server gets the emblem the form showed";
    EXPECT_THAT(play.shownCode, ::testing::MatchesRegex("b0,[0-9]+;p2,[0-9]+;f[0-9]+,[0-9]+;s4,[0-9]+"))
        << "the pattern and the symbol the player picked";
    ASSERT_TRUE(play.coinsAtCreate.has_value());
    const Currencies::Amount price = DenPriceOfTheContent();
    ASSERT_GT(price, 0);
    EXPECT_EQ(play.coinsAtEnd, *play.coinsAtCreate - price) << "the den's price, once";
    EXPECT_THAT(play.log,
                ::testing::HasSubstr("wallet in Level_Home: Emblems " + std::to_string(*play.coinsAtCreate - price)));
    EXPECT_THAT(play.welcomeDump, ::testing::HasSubstr("<color=#ffdd15>Embers</color>")) << play.welcomeDump;
    EXPECT_THAT(play.errors, ::testing::IsEmpty());
  }
  // The next start, a process of its own as a player's next start is: the HUD's dens tab shows the
  // den's emblem.
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string command = "ASHVALE_DENS_CREATE_DATA='" + data.string() + "' ASHVALE_DENS_CREATE_SERVICES='" +
                              services.GameArguments() + "' ASHVALE_DENS_CREATE_FILTER='" + services.ProfanityFilter() +
                              "' '" + fs::read_symlink("/proc/self/exe").string() +
                              "' --gtest_also_run_disabled_tests --gtest_filter=DensCreateHost.DISABLED_TheFoundersNextStart* > '" +
                              (m_dir / "next.log").string() + "' 2>&1";
  const int status = std::system(command.c_str());
  const std::string next = testing_support::ReadFileText(m_dir / "next.log");
  EXPECT_EQ(status, 0) << next;
  EXPECT_THAT(next, ::testing::HasSubstr("[  PASSED  ] 1 test.")) << next;
}

// The founder's next start, run by the founding play in a process of its own (the data folder and the
// services' arguments in the environment): the HUD's dens tab shows the den's emblem.
TEST_F(DensCreateHost, DISABLED_TheFoundersNextStartShowsTheDensEmblemOnTheTab) {
  const char* data = std::getenv("ASHVALE_DENS_CREATE_DATA");
  const char* arguments = std::getenv("ASHVALE_DENS_CREATE_SERVICES");
  const char* filter = std::getenv("ASHVALE_DENS_CREATE_FILTER");
  ASSERT_NE(data, nullptr);
  ASSERT_NE(arguments, nullptr);
  ASSERT_NE(filter, nullptr);
  const Play next = Run(data, arguments, filter, 600);
  EXPECT_THAT(next.tabDump, ::testing::HasSubstr("Dens-Emblem(Clone)")) << next.log;
}

TEST_F(DensCreateHost, ANameAnotherDenHoldsIsRefusedAndTheCoinsStayAsTheyWere) {
  const fs::path data = m_dir / "latecomer";
  fs::create_directories(data / "services");
  fs::permissions(data / "services", fs::perms::owner_all, fs::perm_options::replace);
  {
    // Another player founded "Embers" before.
    loopback::GameServerModule server{
        loopback::GameServerModule::Options{ServerKeyOfTheContent(), data / "services" / "game-server.json", 7200}};
    const std::string other = server.AddDeviceAccount("5d0c9e1f7a3b4c2d8e6f0a1b2c3d4e5f");
    (void)server.AddDen(other, "Embers",
                        R"({"h":false,"dp":0,"pt":0,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Hi","blk":null})");
  }
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const Play play = Run(data, services, 1100);
  ASSERT_TRUE(CreateRequest(data).has_value()) << play.log;
  EXPECT_THAT(play.errorDump, ::testing::HasSubstr(ContentText("Script/Den_Error_Profile_NameNotUnique"))) << play.log;
  ASSERT_TRUE(play.coinsAtCreate.has_value());
  EXPECT_EQ(play.coinsAtEnd, *play.coinsAtCreate) << "the refused den costs nothing";
  EXPECT_TRUE(play.welcomeDump.empty());
}

}  // namespace
