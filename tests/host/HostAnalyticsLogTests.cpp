#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/AnalyticsEventData.h"
#include "app/IUserService.h"
#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/CryptoExtensions.h"
#include "host/HostAnalytics.h"
#include "support/LogCapture.h"

namespace ashvale::host {
namespace {

constexpr const char* kUserId = "0123456789abcdef0123456789abcdef";

class FixedUser final : public AbstractService, public IUserService {
 public:
  void Awake() override {}
  void Start() override {}
  void Destroy() override {}
  std::string GetUserId() override { return kUserId; }
  bool IsFirstInstall() const override { return false; }
};

// The line as the log has always shown it: the identities replaced by their digests in the data,
// then the JSON library's compact form of it (bytes that are not UTF-8 replaced).
std::string ReferenceLine(const std::string& name, const AnalyticsEventData& data) {
  const std::string digest = CryptoExtensions::ToMD5(kUserId);
  nlohmann::ordered_json object = nlohmann::ordered_json::object();
  for (const auto& [key, value] : data) {
    if (!value) {
      object[key] = nullptr;
      continue;
    }
    std::string shown = *value;
    if (key == "linked_id" || (key == "BXID" && !value->empty())) {
      shown = CryptoExtensions::ToMD5(*value);
    } else {
      for (std::size_t at = shown.find(kUserId); at != std::string::npos; at = shown.find(kUserId, at + digest.size()))
        shown.replace(at, std::string(kUserId).size(), digest);
    }
    object[key] = shown;
  }
  return "Analytics: " + name + " " + object.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

class HostAnalyticsLogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<IUserService>(std::make_shared<FixedUser>());
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
  }
  void TearDown() override { ServiceLocator::Instance().Destroy(); }
};

// Each event's line is the one the log has always written, whatever its values hold; lines after
// a longer one (its room kept) hold nothing of it.
TEST_F(HostAnalyticsLogTest, EveryLineIsTheFormTheLogHasAlwaysWritten) {
  const std::string session = std::string(kUserId) + "_1517940221";
  const std::vector<std::pair<std::string, AnalyticsEventData>> events = {
      {"energy", {{"type", "refill"}, {"amount", "5"}, {"session_instance", session}, {"none", std::nullopt}}},
      {"short", {{"a", "b"}}},
      {"escapes", {{"text", "quote \" backslash \\ newline \n tab \t"}, {std::string("\x01key", 4), "\x1f\x7f"}}},
      {"unicode", {{"name", "caf\xC3\xA9 \xF0\x9F\x90\x89"}}},
      {"ids", {{"linked_id", "someone"}, {"BXID", "bx-1"}, {"other", std::string(kUserId) + "/" + kUserId + kUserId}}},
      {"empty_bxid", {{"BXID", ""}}},
      {"not_utf8", {{"bytes", "ok \xC3 \xFF end"}, {"session_instance", session}}},
      {"nothing", {}},
  };
  HostAnalyticsLog log;
  const testing_support::LogCapture capture;
  std::vector<std::string> expected;
  for (const auto& [name, data] : events) {
    log.TrackEvent(name, data);
    expected.push_back(ReferenceLine(name, data));
  }
  EXPECT_EQ(capture.Messages(platform::LogType::Log), expected);
  EXPECT_EQ(log.Total(), static_cast<int>(events.size()));
}

}  // namespace
}  // namespace ashvale::host
