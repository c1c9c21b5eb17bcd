#include <gtest/gtest.h>

#include <set>
#include <string>

#include "game/OutsideEndpoints.h"

namespace ashvale {
namespace {

struct UrlCase {
  const char* url;
  bool taken;
};

// The rule as a request reads the address: https to anywhere, plain http to this machine alone, and
// never a user part (which would hide the host a request goes to, or carry a secret).
const UrlCase kSecureOrLoopbackCases[] = {
    {"https://ab.example.invalid/v2", true},
    {"https://203.0.113.7:8443", true},
    {"http://127.0.0.1:8080/v2", true},
    {"http://localhost:7390", true},
    {"http://[::1]:7350/", true},
    {"http://ab.example.invalid/v2", false},
    {"http://127.0.0.1.evil.invalid/", false},
    {"http://localhost.example/", false},
    {"http://localhost:1@elsewhere.invalid/", false},
    {"https://user:secret@ab.example.invalid/", false},
    {"ftp://127.0.0.1/", false},
    {"file:///etc/passwd", false},
    {"127.0.0.1:8080", false},
    {"https://", false},
};

// Every row, given each address alone: a taken one is what the endpoint then reads, a refused one
// stops the read with one error naming the row's option, the endpoint and its rule, and never the
// address itself.
TEST(OutsideEndpoints, EachRowTakesOrRefusesAnAddressByItsRuleAndTheErrorNamesTheEndpointAndTheRule) {
  for (const OutsideEndpoint& row : kOutsideEndpoints) {
    SCOPED_TRACE(std::string(row.option));
    ASSERT_EQ(row.rule, EndpointRule::SecureOrLoopback) << "a new rule needs its own cases here";
    for (const UrlCase& test : kSecureOrLoopbackCases) {
      SCOPED_TRACE(test.url);
      const OutsideEndpointsResult read = OutsideEndpoints::Read({{row.id, test.url}});
      ASSERT_EQ(read.endpoints.has_value(), test.taken) << read.error;
      if (test.taken) {
        EXPECT_TRUE(read.error.empty());
        EXPECT_EQ(read.endpoints->Url(row.id), test.url);
        for (const OutsideEndpoint& other : kOutsideEndpoints)
          if (other.id != row.id) EXPECT_EQ(read.endpoints->Url(other.id), "") << other.option;
        continue;
      }
      EXPECT_EQ(read.error, "the " + std::string(row.option) + " URL cannot be used: the " + std::string(row.name) +
                                "'s address is " + std::string(EndpointRuleText(row.rule)));
      EXPECT_EQ(read.error.find(test.url), std::string::npos) << "the refused address is not repeated";
    }
  }
}

// A start given every address reads them all, each for its own endpoint; one refused among them
// refuses the whole start, naming that one.
TEST(OutsideEndpoints, OneRefusedAddressAmongGoodOnesRefusesTheStartAndNamesItsEndpoint) {
  OutsideEndpointUrls given;
  for (const OutsideEndpoint& row : kOutsideEndpoints)
    given[row.id] = "http://127.0.0.1:" + std::to_string(7000 + static_cast<int>(row.id));
  const OutsideEndpointsResult all = OutsideEndpoints::Read(given);
  ASSERT_TRUE(all.endpoints) << all.error;
  for (const OutsideEndpoint& row : kOutsideEndpoints) EXPECT_EQ(all.endpoints->Url(row.id), given[row.id]);

  given[OutsideEndpointId::ReportServer] = "http://reports.example.invalid";
  const OutsideEndpointsResult refused = OutsideEndpoints::Read(given);
  EXPECT_FALSE(refused.endpoints);
  EXPECT_NE(refused.error.find("--report-server"), std::string::npos) << refused.error;
  EXPECT_NE(refused.error.find("report service"), std::string::npos) << refused.error;
}

// None given (or given empty): every endpoint reads its settings; each row has its own option, the
// one the host takes it by.
TEST(OutsideEndpoints, NoAddressGivenLeavesEveryEndpointToItsSettingsAndEachRowHasItsOwnOption) {
  OutsideEndpointUrls empty;
  for (const OutsideEndpoint& row : kOutsideEndpoints) empty[row.id] = "";
  for (const OutsideEndpointUrls& given : {OutsideEndpointUrls{}, empty}) {
    const OutsideEndpointsResult read = OutsideEndpoints::Read(given);
    ASSERT_TRUE(read.endpoints) << read.error;
    for (const OutsideEndpoint& row : kOutsideEndpoints) EXPECT_EQ(read.endpoints->Url(row.id), "") << row.option;
  }
  std::set<std::string> options;
  for (const OutsideEndpoint& row : kOutsideEndpoints) {
    EXPECT_EQ(OutsideEndpointRow(row.id).option, row.option);
    EXPECT_TRUE(options.insert(std::string(row.option)).second) << row.option << " names two endpoints";
  }
}

}  // namespace
}  // namespace ashvale
