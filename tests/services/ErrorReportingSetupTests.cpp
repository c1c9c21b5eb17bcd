/*
 * Runs the start-up path that joins settings, crash reporter and error reporting, then checks what
 * a recorded error produces at each end. The fixture's Start performs that path on the settings
 * file of the content directory, optionally with a cached settings text put in first; the tests
 * then call ErrorReporting and read back the log, the crash reports and the analytics events. The
 * recorder is static, so the fixture empties it before and after each test. One further test calls
 * the analytics helper directly, without any start-up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/AshvaleAppConfig.h"
#include "app/SettingsFile.h"
#include "core/ErrorReporting.h"
#include "platform/crashreporter/CrashReporter.h"
#include "platform/engine/Engine.h"
#include "services/ErrorReportingSetup.h"
#include "services/QVAnalyticsHelper.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using platform::CrashReporter;
using testing_support::LogCapture;

const std::filesystem::path kSettingsPath = std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json";

// The start-up of the first scene: settings, crash reporter, error reporting.
class ErrorReportingSetupTest : public testing::Test {
 protected:
  // Declared first so that it is destroyed last, after the members that follow it.
  platform::Engine engine;
  // Takes away the backend the setup installs.
  testing_support::OwnErrorBackend errorBackend;
  // The crash reporter of the test's own, not started.
  platform::CrashReporterInstance crashReporter;

  void SetUp() override {
    AnalyticsRecorder::Clear();
  }
  void TearDown() override {
    // The id sources are static and would outlive the test that set them, so both go back to null
    // here.
    CrashReporterAdapter::SetPartnerIdSource(nullptr);
    CrashReporterAdapter::SetUserIdSource(nullptr);
    AnalyticsRecorder::Clear();
  }

  // Returns void because the ASSERT macros need that. The crash reporter is initialised before the
  // backend that passes errors on to it is installed.
  void Start(const std::optional<std::string>& cachedSettings = std::nullopt) {
    // The cache must be in the preferences before InitApplicationSettings runs, since that call is
    // what takes it up.
    if (cachedSettings) engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey, *cachedSettings);
    AshvaleAppConfig::InitApplicationSettings();
    const SettingsResult settings = SettingsFile::Load(kSettingsPath);
    ASSERT_TRUE(settings.Ok());
    ASSERT_TRUE(InitialiseCrashReporter(settings.Value()));
    InstallErrorReportingBackend();
  }
};

TEST_F(ErrorReportingSetupTest, TheCrashReporterStartsWithTheKeyOfTheBuildSettings) {
  Start();
  // Loads the same file again, so the expected key follows the settings instead of being repeated
  // here as a literal.
  const SettingsResult settings = SettingsFile::Load(kSettingsPath);
  ASSERT_TRUE(settings.Ok());
  EXPECT_TRUE(CrashReporter::IsStarted());
  EXPECT_EQ(CrashReporter::ApiKey(), settings.Value().GetString(kCrashReporterApiKeySetting));
}

TEST_F(ErrorReportingSetupTest, AMissingApiKeyIsReportedAndLeavesTheReporterUnstarted) {
  LogCapture log;
  // Calls the initialiser directly because Start asserts that it succeeds. The section is there
  // but its key is not, and the one logged error has to name the full path of the missing setting.
  EXPECT_FALSE(InitialiseCrashReporter(SettingsFile::Parse(R"({"crashReporter":{}})", "test").Value()));
  EXPECT_FALSE(CrashReporter::IsStarted());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("/crashReporter/apiKey"), std::string::npos);
}

TEST_F(ErrorReportingSetupTest, WithTheGateOpenANamedErrorReachesTheCrashReporterAndAnalytics) {
  Start();
  LogCapture log;
  const ErrorKeys keys{{"level", "Level_12"}, {"cell", "3,4"}};
  // One call is followed to three places: the log gets the bare message, the crash report gets
  // name and message joined by " -- " plus the keys, and analytics gets name and message without
  // the keys.
  ErrorReporting::RecordException("LevelLoadError", "missing layer", keys);

  EXPECT_EQ(log.Errors(), std::vector<std::string>{"missing layer"});
  const auto reports = CrashReporter::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].errorClass, "Exception");
  EXPECT_EQ(reports[0].message, "LevelLoadError -- missing layer");
  EXPECT_EQ(reports[0].metadata.at("keys"), keys);
  EXPECT_EQ(reports[0].userData.at("yuvalo_id"), "") << "no authentication service yet";

  const auto events = AnalyticsRecorder::Events();
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].name, "game_error");
  EXPECT_EQ(events[0].data,
            (std::map<std::string, std::string>{{"name", "LevelLoadError"}, {"message", "missing layer"}}));
}

TEST_F(ErrorReportingSetupTest, WithCustomReportingSwitchedOffOnlyTheErrorLogLineIsWritten) {
  // The cached text switches the gate off. Only the named call carries a message of its own, so
  // the log holds that line and neither "unseen".
  Start(R"({"CrashlyticsConfig":{"EnableCustomReporting":false}})");
  LogCapture log;
  ErrorReporting::RecordException("LevelLoadError", "missing layer", ErrorKeys{{"level", "Level_12"}});
  ErrorReporting::RecordException(std::runtime_error("unseen"));
  ErrorReporting::RecordException(std::runtime_error("unseen"), false);

  EXPECT_EQ(log.Errors(), std::vector<std::string>{"missing layer"});
  EXPECT_TRUE(CrashReporter::Reports().empty());
  EXPECT_TRUE(AnalyticsRecorder::Events().empty());
}

TEST_F(ErrorReportingSetupTest, ExceptionsKeepTheirOwnClassOnlyInTheOneArgumentForm) {
  Start();
  // The two forms differ in both outputs. The first keeps std::out_of_range as the report's class
  // and sends the event name "exception"; the second reports the class "Exception" and moves the
  // type into the event name, "std::out_of_range: slot 9".
  ErrorReporting::RecordException(std::out_of_range("slot 9"));
  ErrorReporting::RecordException(std::out_of_range("slot 9"), "while merging");
  const auto reports = CrashReporter::Reports();
  ASSERT_EQ(reports.size(), 2u);
  EXPECT_EQ(reports[0].errorClass, "std::out_of_range");
  EXPECT_EQ(reports[1].errorClass, "Exception");
  EXPECT_EQ(reports[1].message, "slot 9");
  const auto events = AnalyticsRecorder::Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].data.at("name"), "exception");
  EXPECT_EQ(events[1].data.at("name"), "std::out_of_range: slot 9");
}

TEST_F(ErrorReportingSetupTest, ThePartnerIdAndBreadcrumbsGoWithEveryReport) {
  Start();
  // Installs the backend a second time, now with an id source. The single report expected below
  // also shows that a repeated installation does not double the reports.
  InstallErrorReportingBackend([] { return std::string("player-77"); });
  ErrorReporting::LeaveBreadcrumb("opened map");
  ErrorReporting::RecordException("Name", "message");
  const auto reports = CrashReporter::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].userData.at("yuvalo_id"), "player-77");
  EXPECT_EQ(reports[0].breadcrumbs, std::vector<std::string>{"opened map"});
}

TEST_F(ErrorReportingSetupTest, ACorruptSettingsCacheIsReportedOnceWhenTheServicesAreUp) {
  // The broken text is removed from the preferences during start-up, but nothing is reported until
  // ReportAppInitExceptionIfExists is called.
  Start("{truncated");
  EXPECT_FALSE(engine.preferences().HasKey(AshvaleAppConfig::SettingsCacheDbKey));
  EXPECT_TRUE(CrashReporter::Reports().empty());

  AshvaleAppConfig::ReportAppInitExceptionIfExists();
  // The second call must add nothing: the stored exception is given out once.
  AshvaleAppConfig::ReportAppInitExceptionIfExists();
  const auto reports = CrashReporter::Reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].errorClass, "ashvale::JsonValueError");
  ASSERT_EQ(AnalyticsRecorder::Events().size(), 1u);
  EXPECT_EQ(AnalyticsRecorder::Events()[0].data.at("name"), "exception");
}

TEST(QVAnalyticsHelperTest, ErrorEventsCarryTheTagWhenGivenAndKeysReplaceTheirNames) {
  AnalyticsRecorder::Clear();
  // The key "message" collides with the event's own field, so "from keys" replaces "m2", while
  // "screen" has no counterpart and is added.
  const ErrorKeys keys{{"message", "from keys"}, {"screen", "shop"}};
  QVAnalyticsHelper::SendErrorEvent("A", "m1");
  QVAnalyticsHelper::SendErrorEvent("B", "m2", "FriendService", &keys);

  const auto events = AnalyticsRecorder::Events();
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].data, (std::map<std::string, std::string>{{"name", "A"}, {"message", "m1"}}));
  EXPECT_EQ(events[1].data,
            (std::map<std::string, std::string>{
                {"name", "B"}, {"message", "from keys"}, {"tag", "FriendService"}, {"screen", "shop"}}));
  AnalyticsRecorder::Clear();
}

}  // namespace
}  // namespace ashvale
