#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>

#include "ShippedServices.h"
#include "TermsAccepted.h"
#include "game/OutsideEndpoints.h"
#include "support/FileText.h"
#include "support/TempDir.h"

namespace {

// The arguments scripts/run passes (with the parent company and compliance servers too), with the
// option's address replaced by `url`.
std::string ArgumentsWith(const host_test::ShippedServices& services, const std::string& option,
                          const std::string& url) {
  std::istringstream words(services.GameArguments() + " --parent-company-server " + services.ParentCompany() +
                           " --compliance-server " + services.ComplianceServer());
  std::string arguments;
  bool replaced = false;
  for (std::string word; words >> word;) {
    arguments += " " + word;
    if (word == option && words >> word) {
      arguments += " '" + url + "'";
      replaced = true;
    }
  }
  return replaced ? arguments : arguments + " " + option + " '" + url + "'";
}

// A start pointed at the shipped services with one endpoint's address refused by its rule (plain
// http off this machine, or a user part in the address): the program exits 1 with one error naming
// that option, the endpoint and the rule, repeats no part of the address, and writes no save.
TEST(OutsideEndpointsHost, ARefusedAddressForAnyEndpointStopsTheStartWithOneErrorNamingIt) {
  const std::filesystem::path dir = testing_support::UniqueTempPath("ashvale-outside-endpoints");
  const std::filesystem::path data = dir / "data";
  std::filesystem::create_directories(data);
  {
    host_test::ShippedServices services(data);
    ASSERT_TRUE(services.Started()) << services.Output();
    host_test::StoreTermsAccepted(data);
    int row = 0;
    for (const ashvale::OutsideEndpoint& endpoint : ashvale::kOutsideEndpoints) {
      // Every other row is given a user part in place of a plain-http host elsewhere.
      const std::string url =
          ++row % 2 ? "http://outside.example.invalid:8080/" : "https://player:hunter2@outside.example.invalid/";
      SCOPED_TRACE(std::string(endpoint.option) + " " + url);
      const std::filesystem::path log = dir / "refused.log";
      const std::string command = std::string("'") + ASHVALE_EXECUTABLE + "' --content '" + ASHVALE_CONTENT_DIR +
                                  "' --frames 50 --dt 0.1" +
                                  ArgumentsWith(services, std::string(endpoint.option), url) + " --data-dir '" +
                                  data.string() + "' > '" + log.string() + "' 2>&1";
      const int status = std::system(command.c_str());
      const std::string text = testing_support::ReadFileText(log);
      ASSERT_TRUE(WIFEXITED(status)) << text;
      EXPECT_EQ(WEXITSTATUS(status), 1) << text;
      const std::string error = "Host: the " + std::string(endpoint.option) + " URL cannot be used: the " +
                                std::string(endpoint.name) + "'s address is " +
                                std::string(ashvale::EndpointRuleText(endpoint.rule));
      EXPECT_NE(text.find(error), std::string::npos) << text;
      EXPECT_EQ(text.find("[Error]"), text.rfind("[Error]")) << "one error: " << text;
      EXPECT_EQ(text.find("outside.example"), std::string::npos) << text;
      EXPECT_EQ(text.find("hunter2"), std::string::npos) << text;
      EXPECT_FALSE(std::filesystem::exists(data / "files" / "av_db.db")) << "the refused start saved nothing";
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
