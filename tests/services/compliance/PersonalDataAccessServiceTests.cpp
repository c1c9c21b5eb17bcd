#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ComplianceFixture.h"
#include "app/DataAccessLinks.h"
#include "support/LogCapture.h"

namespace ashvale::compliance_test {
namespace {

using testing_support::LogCapture;

// A provider of a fixed value; it may refuse the read, and may need initialising (reported when
// the test says so).
class FixedProvider final : public IPersonalDataAccessProvider {
 public:
  FixedProvider(std::string key, std::string value, AccessAuthorizationResult access = {true, {}},
                bool hasInitializer = false)
      : m_key(std::move(key)), m_value(std::move(value)), m_access(std::move(access)), m_hasInitializer(hasInitializer) {}
  std::string Key() const override { return m_key; }
  bool HasInitializer() const override { return m_hasInitializer; }
  void Initialize(const PersonalDataInitializeCallback& callback) override { pending = callback; }
  std::optional<std::string> Data() override {
    ++reads;
    return m_value;
  }
  AccessAuthorizationResult IsAccessAuthorized() const override { return m_access; }

  PersonalDataInitializeCallback pending;
  int reads = 0;

 private:
  std::string m_key;
  std::string m_value;
  AccessAuthorizationResult m_access;
  bool m_hasInitializer;
};

class PersonalDataAccessTest : public ComplianceTest {
 protected:
  // The service on its own, registered as the core service registers it.
  NMBRPersonalDataAccessService& Start() {
    data = std::make_shared<NMBRPersonalDataAccessService>();
    data->AddOnServiceInitialized([this] { ++dataReady; });
    ServiceBatch batch;
    batch.Add<INMBRPersonalDataAccessService>(data);
    ServiceLocator::Instance().LoadServices(batch);
    return *data;
  }
  std::shared_ptr<NMBRPersonalDataAccessService> data;
  int dataReady = 0;
};

TEST_F(PersonalDataAccessTest, AnEmptyOrUnknownKeyReadsAsNoneAndTheFirstProviderUnderAKeyStays) {
  WriteContext();
  Start();
  EXPECT_EQ(data->GetData(""), std::nullopt);
  EXPECT_EQ(data->GetData("no-such-id"), std::nullopt);
  EXPECT_EQ(data->GetDataAccessProvider(""), nullptr);
  EXPECT_FALSE(data->HasDataAccessProvider(""));

  const std::shared_ptr<IPersonalDataAccessProvider> first = data->GetDataAccessProvider(DataAccessLinks::DeviceIdKey);
  ASSERT_NE(first, nullptr);
  data->AddDataAccessProvider(std::make_shared<FixedProvider>(DataAccessLinks::DeviceIdKey, "second"));
  EXPECT_EQ(data->GetDataAccessProvider(DataAccessLinks::DeviceIdKey), first);
  EXPECT_EQ(data->GetData(DataAccessLinks::DeviceIdKey), platform::AndroidBridge::Settings().androidId);

  data->RemoveDataAccessProvider(DataAccessLinks::DeviceIdKey);
  EXPECT_FALSE(data->HasDataAccessProvider(DataAccessLinks::DeviceIdKey));
  EXPECT_EQ(data->DataLinks().DeviceId(), std::nullopt);
}

// Without a registered service the data links have nothing to read.
TEST_F(PersonalDataAccessTest, TheDataLinksReadNothingWithoutARegisteredService) {
  const DataAccessLinks links;
  EXPECT_EQ(links.DeviceId(), std::nullopt);
  EXPECT_EQ(links.PlatformAdvertisingId(), std::nullopt);
  EXPECT_EQ(links.PlatformVendorId(), std::nullopt);
}

// A provider whose rule refuses the read is never read: the caller gets the default id, and the
// log names the rule.
TEST_F(PersonalDataAccessTest, ARefusedReadGivesTheDefaultIdAndNamesTheRefusingRule) {
  WriteContext();
  Start();
  auto refused = std::make_shared<FixedProvider>("player-tag", "secret-tag", AccessAuthorizationResult(false, "GDPR"));
  data->AddDataAccessProvider(refused);
  LogCapture log;
  EXPECT_EQ(data->GetData("player-tag"), std::optional<std::string>(DataAccessLinks::DefaultId));
  EXPECT_EQ(refused->reads, 0);
  EXPECT_TRUE(log.Contains("Access to Personal Data 'player-tag' is not authorized by 'GDPR' compliance implementation."));
  EXPECT_FALSE(log.Contains("secret-tag"));

  // The same through the named accessors.
  data->RemoveDataAccessProvider(DataAccessLinks::PlatformVendorIdKey);
  data->AddDataAccessProvider(std::make_shared<FixedProvider>(DataAccessLinks::PlatformVendorIdKey, "vendor",
                                                              AccessAuthorizationResult(false, "CCPA")));
  EXPECT_EQ(data->DataLinks().PlatformVendorId(), std::optional<std::string>(data->DataLinks().DefaultPlatformVendorId));
}

// The App Set ID switch: missing reads as wanted, which this platform cannot give (a warning, and
// the secure-settings id); present and off, no warning.
TEST_F(PersonalDataAccessTest, TheAppSetIdSwitchFallsBackToTheSecureSettingsId) {
  struct Case {
    const char* name;
    std::optional<bool> useAppSetId;
    bool warned;
  };
  const Case cases[] = {{"missing", std::nullopt, true}, {"true", true, true}, {"false", false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServiceLocator::Instance().Destroy();
    if (c.useAppSetId)
      WriteContext({{NMBRPersonalDataAccessService::UseAppSetIDForVendorIDKey, *c.useAppSetId}});
    else
      WriteContext();
    LogCapture log;
    Start();
    EXPECT_EQ(log.Contains("Cannot use App Set ID for this platform. Because it is not Play Store platform."), c.warned);
    EXPECT_EQ(data->GetData(DataAccessLinks::PlatformVendorIdKey), platform::AndroidBridge::Settings().androidId);
    EXPECT_EQ(dataReady, 1);
    dataReady = 0;
  }
}

// Without the context the Fatal line is written, and the providers and the signal still come.
TEST_F(PersonalDataAccessTest, WithoutTheContextTheServiceLogsFatalAndIsStillReady) {
  LogCapture log;
  Start();
  EXPECT_TRUE(
      log.Contains("The context 'NMBRCoreComplianceService' is not defined. NMBRCoreCompliance will not be initialized."));
  EXPECT_FALSE(log.Contains("Cannot use App Set ID"));
  EXPECT_EQ(dataReady, 1);
  EXPECT_TRUE(data->HasDataAccessProvider(DataAccessLinks::DeviceIdKey));
  EXPECT_TRUE(data->HasDataAccessProvider(DataAccessLinks::PlatformAdvertisingIdKey));
  EXPECT_TRUE(data->HasDataAccessProvider(DataAccessLinks::PlatformVendorIdKey));
}

// A provider added later with an initialiser is queued, not initialised by the service.
TEST_F(PersonalDataAccessTest, AProviderAddedAfterTheStartIsQueuedButNotInitialised) {
  WriteContext();
  Start();
  auto late = std::make_shared<FixedProvider>("late-id", "x", AccessAuthorizationResult(true, {}), true);
  LogCapture log;
  data->AddDataAccessProvider(late);
  EXPECT_TRUE(log.Contains("Adding DataAccessProvider to queue to initialize it: late-id"));
  EXPECT_FALSE(static_cast<bool>(late->pending));
  EXPECT_EQ(dataReady, 1);
}

// A provider that needs initialising holds the signal back until it reports; a failure counts as
// done, and a second report changes nothing.
TEST_F(PersonalDataAccessTest, AProviderThatNeedsInitialisingHoldsTheSignalUntilItReports) {
  WriteContext();
  data = std::make_shared<NMBRPersonalDataAccessService>();
  data->AddOnServiceInitialized([this] { ++dataReady; });
  auto slow = std::make_shared<FixedProvider>("slow-id", "x", AccessAuthorizationResult(true, {}), true);
  data->AddDataAccessProvider(slow);
  LogCapture log;
  ServiceBatch batch;
  batch.Add<INMBRPersonalDataAccessService>(data);
  ServiceLocator::Instance().LoadServices(batch);
  EXPECT_TRUE(log.Contains("Initializing DataAccessProvider: slow-id"));
  ASSERT_TRUE(static_cast<bool>(slow->pending));
  EXPECT_EQ(dataReady, 0);

  slow->pending(false, "no answer");
  EXPECT_TRUE(log.Contains("Initialization of DataAccessProvider completed slow-id, with status: Failure no answer"));
  EXPECT_EQ(dataReady, 1);
  slow->pending(true, "");
  EXPECT_EQ(dataReady, 1);
}

}  // namespace
}  // namespace ashvale::compliance_test
