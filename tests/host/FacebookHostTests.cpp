// The Facebook sign-in in runs of the shipped game beside the loopback services. Its SDK cannot run
// here, so a start-up whose game services register the service (the test seam) talks to a scripted
// SDK that already holds the player's login: once the SDK's init completes, the login is taken up and
// the account service links it with the in-house account as a global identity of kind "facebook",
// once. A default run registers no such service.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "InProcessShippedGame.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "app/IFacebookService.h"
#include "app/IQVAccountService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "features/friends/ProfanityFilter.h"
#include "game/GameServices.h"
#include "host/Host.h"
#include "services/analytics/sdk/SdkSettings.h"
#include "support/FileText.h"
#include "support/LogCapture.h"
#include "support/ScriptedFacebookSdk.h"
#include "support/TempDir.h"

namespace {

class FacebookHost : public host_test::InProcessShippedGame {
 protected:
  FacebookHost() : InProcessShippedGame("ashvale-host-facebook") {}
  ~FacebookHost() override { ashvale::GameServices::SetFacebookSdkForTests(nullptr); }

  // The account module's request lines whose path is this one.
  std::vector<std::string> AccountRequests(const std::string& path) const {
    std::vector<std::string> lines;
    std::istringstream in(testing_support::ReadFileText(m_data / "services" / "accounts-requests.log"));
    for (std::string line; std::getline(in, line);)
      if (line.find(" POST " + path + " ") != std::string::npos) lines.push_back(line);
    return lines;
  }

  std::string Preferences() const { return testing_support::ReadFileText(m_data / "preferences.json"); }

};

constexpr const char* kAccessToken = "fb-access-token-of-the-player";

TEST_F(FacebookHost, AHeldLoginIsLinkedWithTheAccountOnceAsFacebook) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  auto sdk = std::make_shared<ashvale::testing_fb::ScriptedFacebookSdk>();
  sdk->HoldStandardLogin(kAccessToken, "fb-user-7", {"public_profile"});
  ashvale::GameServices::SetFacebookSdkForTests(sdk);

  testing_support::LogCapture log;
  bool registeredAtReady = false;
  bool initAsked = false;
  ashvale::host::HostOptions options = Options(services, 300);
  options.beforeFrame = [&](int) {
    if (!ashvale::QVServices::isReady()) return;
    ashvale::ServiceLocator& locator = ashvale::ServiceLocator::Instance();
    if (!initAsked) {
      registeredAtReady = locator.HasService<ashvale::IFacebookService>();
      initAsked = !sdk->inits.empty();
    }
    // The SDK becomes ready once the install has its in-house account, and answers the profile the
    // login then asks for.
    if (!sdk->initialized && !sdk->inits.empty() && locator.HasService<ashvale::IQVAccountService>() &&
        !locator.GetService<ashvale::IQVAccountService>().GetQVAccountToken().empty())
      sdk->CompleteInit();
    if (sdk->graphs.size() == 1 && sdk->graphs[0].handler) {
      sdk->Answer(0, R"({"id":"fb-user-7","name":"Rowan"})");
      sdk->graphs[0].handler = nullptr;
    }
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);

  EXPECT_TRUE(registeredAtReady);
  EXPECT_TRUE(initAsked) << "the game services initialise the service once they are ready";
  ASSERT_TRUE(sdk->initialized);
  const std::vector<std::string> links = AccountRequests("/link/global");
  ASSERT_EQ(links.size(), 1u) << testing_support::ReadFileText(m_data / "services" / "accounts-requests.log");
  EXPECT_NE(links[0].find("accounts POST /link/global 200 "), std::string::npos) << links[0];
  EXPECT_NE(links[0].find(" globalAuthType=facebook"), std::string::npos) << links[0];
  // The install is bound to the login and the profile was loaded with the held token.
  EXPECT_NE(Preferences().find("\"facebookBound\""), std::string::npos);
  ASSERT_EQ(sdk->graphs.size(), 1u);
  EXPECT_EQ(sdk->graphs[0].path, "/me");
  // No log or request line carries the player's token.
  EXPECT_EQ(testing_support::ReadFileText(m_data / "services" / "accounts-requests.log").find(kAccessToken),
            std::string::npos);
  EXPECT_EQ(testing_support::ReadFileText(m_data / "services" / "services.out").find(kAccessToken), std::string::npos);
  EXPECT_EQ(Preferences().find(kAccessToken), std::string::npos);
  EXPECT_FALSE(log.Contains(kAccessToken));
}

TEST_F(FacebookHost, ADefaultRunRegistersNoFacebookService) {
  host_test::ShippedServices services(m_data);
  ASSERT_TRUE(services.Started()) << services.Output();
  int readyFrames = 0;
  bool registered = false;
  ashvale::host::HostOptions options = Options(services, 200);
  options.beforeFrame = [&](int) {
    if (!ashvale::QVServices::isReady()) return;
    ++readyFrames;
    registered = registered || ashvale::ServiceLocator::Instance().HasService<ashvale::IFacebookService>();
  };
  ASSERT_EQ(host_test::RunHostTermsAccepted(options), 0);
  EXPECT_GT(readyFrames, 50);
  EXPECT_FALSE(registered);
  EXPECT_TRUE(AccountRequests("/link/global").empty());
  EXPECT_EQ(Preferences().find("\"facebookBound\""), std::string::npos);
}

}  // namespace
