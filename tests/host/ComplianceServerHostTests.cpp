/*
 * Brings up the shipped services on a temporary data folder, runs the game executable against them
 * as a child process, then posts one signed request straight to the compliance server. Both halves
 * are judged by the same request log, so their order matters: it has to be empty after the game's
 * run and hold the direct request at the end.
 */
#include <gtest/gtest.h>
#include <httplib.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

#include "ComplianceModule.h"
#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// The shipped services run the compliance server with the game's own secret; the game starts as
// before beside it, on its fixed-answer compliance service, and sends it nothing.
TEST(ComplianceServerHost, TheShippedServicesRunTheComplianceServerAndTheGameStartsAsBefore) {
  const fs::path dir = testing_support::UniqueTempPath("ashvale-host-compliance");
  const fs::path data = dir / "data";
  fs::create_directories(data);
  host_test::ShippedServices services(data);
  ASSERT_TRUE(services.Started()) << services.Output();
  const std::string address = services.ComplianceServer();
  // With a start position of 0, rfind can match only at the front, so this is a prefix test.
  ASSERT_EQ(address.rfind("http://127.0.0.1:", 0), 0u) << services.Output();

  host_test::StoreTermsAccepted(data);
  const fs::path log = data / "run.log";
  const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                              "' --frames 200 --dt 0.1" + services.GameArguments() + " --data-dir '" +
                              data.string() + "' > '" + log.string() + "' 2>&1";
  // std::system gives a wait status, not an exit code; WEXITSTATUS means something only once
  // WIFEXITED holds.
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << testing_support::ReadFileText(log);
  const fs::path requests = data / "services" / "compliance-requests.log";
  // Has to come before the post below, which adds a line to this log.
  EXPECT_TRUE(testing_support::ReadFileText(requests).empty()) << testing_support::ReadFileText(requests);

  // A request signed with the shipped secret is answered, and the answer is signed with it too.
  const Json settings =
      Json::parse(testing_support::ReadFileText(fs::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json"));
  const std::string secret = settings["compliance"]["hashSecretCode"];
  Json body = {{"requestTimestamp", 1700000000}, {"appId", "ashvale"}, {"appVersion", "1.0.0"},
               {"userId", "player-1"},           {"platform", "android"}, {"sdkVersion", "4.3.0"},
               {"language", "en"}};
  // The signed text joins the body's values with hyphens in alphabetical order of their keys,
  // appId first and userId last, then the secret. Changing a value in the body means changing it
  // here too.
  body["header"] = loopback::ComplianceModule::Signature("ashvale-1.0.0-en-android-1700000000-4.3.0-player-1-" + secret);
  httplib::Client client(address);
  const auto answer = client.Post("/v2/legal/amended", body.dump(), "application/json");
  // A failed connection leaves no response to dereference, so the test stops here.
  ASSERT_TRUE(answer);
  ASSERT_EQ(answer->status, 200) << answer->body;
  const Json legal = Json::parse(answer->body);
  EXPECT_EQ(legal["header"], loopback::ComplianceModule::Signature(legal["version"].get<std::string>() + "-" + secret));
  EXPECT_NE(testing_support::ReadFileText(requests).find("compliance POST /legal/amended 200"), std::string::npos)
      << testing_support::ReadFileText(requests);
}

}  // namespace
