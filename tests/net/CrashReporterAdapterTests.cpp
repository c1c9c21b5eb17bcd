/*
 * Drives the static crash reporting adapter against a reporter instance that belongs to the test,
 * then reads back what the reporter holds. Apart from the refused empty key, each test starts the
 * reporter through Initialise and then looks at its configuration, user id, reports or
 * breadcrumbs. The user id also passes through the engine's preferences, from which Initialise
 * restores it. The sources of the user and partner ids are static callbacks, so the fixture clears
 * them after each test.
 */
#include <gtest/gtest.h>

#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "net/CrashReporterAdapter.h"
#include "platform/crashreporter/CrashReporter.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using platform::CrashReporter;
using testing_support::LogCapture;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class CrashReporterAdapterTest : public testing::Test {
 protected:
  platform::Engine engine;
  // The crash reporter of the test's own, not started.
  platform::CrashReporterInstance crashReporter;

  // The sources outlive a test because they are static. One of them captures a local string by
  // reference, which would dangle if a later test made a report with it.
  void TearDown() override {
    CrashReporterAdapter::SetUserIdSource(nullptr);
    CrashReporterAdapter::SetPartnerIdSource(nullptr);
  }
};

TEST_F(CrashReporterAdapterTest, InitialiseStartsAndConfiguresTheReporter) {
  CrashReporterAdapter::Initialise(kKey);

  // The checks of the configuration mean something only once the reporter runs, so a failed start
  // ends the test here.
  ASSERT_TRUE(CrashReporter::IsStarted());
  EXPECT_EQ(CrashReporter::ApiKey(), kKey);
  EXPECT_EQ(CrashReporter::StartAutoNotify(), platform::AutoNotify::On);
  const platform::CrashReporterConfiguration configuration = CrashReporter::Configuration();
  EXPECT_TRUE(configuration.autoNotify);
  EXPECT_TRUE(configuration.autoDetectAnrs);
  EXPECT_TRUE(configuration.autoTrackSessions);
  EXPECT_EQ(configuration.secondsPerUniqueLog, 5.0);
  EXPECT_EQ(configuration.notifyLevel, platform::LogType::Exception);
  EXPECT_EQ(configuration.releaseStage, "production");
  EXPECT_EQ(configuration.maximumBreadcrumbs, 25);
  // These three are compared with the adapter's own getters and not with literals, so the test
  // holds whatever values the getters give.
  EXPECT_EQ(configuration.scriptingBackend, CrashReporterAdapter::GetScriptingBackend());
  EXPECT_EQ(configuration.runtimeLevel, CrashReporterAdapter::GetRuntimeLevel());
  EXPECT_EQ(configuration.apiCompatibilityLevel, CrashReporterAdapter::GetApiCompatibilityLevel());
}

TEST_F(CrashReporterAdapterTest, TheLifecycleObjectSurvivesSceneLoads) {
  engine.RegisterScene("Scene__GameLoader", [](platform::Engine&) {});
  CrashReporterAdapter::Initialise(kKey);
  // An ordinary object serves as the control: once it is gone, the scene change has really
  // happened, and the lifecycle object is still there because it was kept.
  engine.CreateGameObject("splash");
  engine.LoadScene("Scene__GameLoader");
  engine.Advance(0.1);
  EXPECT_NE(engine.Find(CrashReporter::kLifecycleObjectName), nullptr);
  EXPECT_EQ(engine.Find("splash"), nullptr);
}

TEST_F(CrashReporterAdapterTest, AnEmptyKeyLeavesTheReporterUnstartedWithAnErrorLine) {
  LogCapture log;
  CrashReporterAdapter::Initialise("");
  EXPECT_FALSE(CrashReporter::IsStarted());
  EXPECT_EQ(log.Errors().size(), 1u);
  EXPECT_TRUE(log.Contains("[Crashlytics] "));
  // A report made after the refused start has to be dropped; the list stays empty.
  CrashReporterAdapter::NotifyPlainException("dropped", nullptr);
  EXPECT_TRUE(CrashReporter::Reports().empty());
}

TEST_F(CrashReporterAdapterTest, TheUserIdIsRestoredAssignedStoredAndCleared) {
  // The id must be in the preferences before Initialise, which is the call that reads it back into
  // the reporter.
  engine.preferences().SetString(CrashReporterAdapter::UserIdKey, "stored-user");
  CrashReporterAdapter::Initialise(kKey);
  EXPECT_EQ(CrashReporter::User(), "stored-user");

  {
    // The capture lives only in this block. Without a source the call logs one error and leaves
    // the restored id alone, so a failed lookup does not wipe a known user.
    LogCapture log;
    CrashReporterAdapter::AssignUserId();  // no user service yet
    EXPECT_EQ(log.Errors().size(), 1u);
    EXPECT_EQ(CrashReporter::User(), "stored-user");
  }

  CrashReporterAdapter::SetUserIdSource([] { return std::optional<std::string>("user-9"); });
  CrashReporterAdapter::AssignUserId();
  EXPECT_EQ(CrashReporter::User(), "user-9");
  EXPECT_EQ(engine.preferences().GetString(CrashReporterAdapter::UserIdKey), "user-9");

  CrashReporterAdapter::ClearUserIdCache();
  EXPECT_FALSE(engine.preferences().HasKey(CrashReporterAdapter::UserIdKey));
}

TEST_F(CrashReporterAdapterTest, ReportsCarryThePartnerIdReadWhenBuiltAndTheKeysSection) {
  CrashReporterAdapter::Initialise(kKey);
  CrashReporterAdapter::NotifyPlainException("before login", nullptr);
  std::string playerId = "player-1";
  // The lambda holds playerId by reference, so a later change of the string is visible to the next
  // report. The three reports carry "", "player-1" and "player-2", which shows that the id is
  // asked for per report and not stored once.
  CrashReporterAdapter::SetPartnerIdSource([&] { return playerId; });
  const ErrorKeys keys{{"sheet", "_Data_Globals"}};
  // The keys are passed by pointer and end up under "keys" in the metadata; the null pointer of
  // the first report leaves its metadata empty.
  CrashReporterAdapter::NotifyPlainException("Name -- message", &keys);
  playerId = "player-2";
  CrashReporterAdapter::NotifyException(std::length_error("too long"));

  const auto reports = CrashReporter::Reports();
  ASSERT_EQ(reports.size(), 3u);
  EXPECT_EQ(reports[0].userData.at(CrashReporterAdapter::PartnerIdEntry), "");
  EXPECT_TRUE(reports[0].metadata.empty());

  EXPECT_EQ(reports[1].errorClass, "Exception");
  EXPECT_EQ(reports[1].message, "Name -- message");
  EXPECT_EQ(reports[1].userData.at("yuvalo_id"), "player-1");
  EXPECT_EQ(reports[1].metadata.at("keys"), keys);
  EXPECT_EQ(reports[1].releaseStage, "production");

  // The class appears under its readable C++ name, and the message is the exception's what() text.
  EXPECT_EQ(reports[2].errorClass, "std::length_error");
  EXPECT_EQ(reports[2].message, "too long");
  EXPECT_EQ(reports[2].userData.at("yuvalo_id"), "player-2");
}

TEST_F(CrashReporterAdapterTest, OnlyTheNewest25BreadcrumbsGoWithAReport) {
  CrashReporterAdapter::Initialise(kKey);
  // Thirty steps against a limit of 25 push out steps 0 to 4. The rest stay in the order they were
  // left, from "step 5" at the front to "step 29" at the back.
  for (int i = 0; i < 30; ++i) CrashReporterAdapter::LeaveBreadcrumb("step " + std::to_string(i));
  CrashReporterAdapter::NotifyPlainException("after the steps", nullptr);
  const auto reports = CrashReporter::Reports();
  ASSERT_EQ(reports.size(), 1u);
  ASSERT_EQ(reports[0].breadcrumbs.size(), 25u);
  EXPECT_EQ(reports[0].breadcrumbs.front(), "step 5");
  EXPECT_EQ(reports[0].breadcrumbs.back(), "step 29");
}

}  // namespace
}  // namespace ashvale
