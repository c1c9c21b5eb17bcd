/*
 * Reads help desk and issue tracker accounts out of a settings document, first from the content
 * directory's settings.json, then from inline JSON. The tracker account also depends on the
 * process environment, which outlives a test, so variables are cleared around the reads.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "app/SettingsFile.h"
#include "app/SupportSettings.h"

namespace ashvale {
namespace {

// An empty text passes too, so the caller checks the length separately.
bool IsLowerHex(const std::string& text) {
  for (const char c : text) {
    if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
  }
  return true;
}

TEST(SupportSettingsTest, TheBuiltInSettingsNameTheHelpDeskAndTheTrackerButNoAccount) {
  ::unsetenv(IssueReporterSettings::kBaseUrlVariable);
  ::unsetenv(IssueReporterSettings::kUsernameVariable);
  ::unsetenv(IssueReporterSettings::kPasswordVariable);
  const SettingsResult loaded = SettingsFile::Load(std::string(ASHVALE_CONTENT_DIR) + "/config/settings.json");
  ASSERT_TRUE(loaded.Ok());
  const HelpDeskSettings helpDesk = SupportSettings::HelpDesk(loaded.Value());
  EXPECT_TRUE(helpDesk.IsComplete());
  EXPECT_EQ(helpDesk.apiKey.size(), 32u);
  EXPECT_TRUE(IsLowerHex(helpDesk.apiKey));

  const IssueReporterSettings tracker = SupportSettings::IssueTracker(loaded.Value());
  // rfind from position 0 can match only at the start, so this is a prefix test.
  EXPECT_EQ(tracker.baseUrl.rfind("https://", 0), 0u);
  EXPECT_FALSE(tracker.HasCredentials());
}

TEST(SupportSettingsTest, TheEnvironmentSuppliesTheTrackerAccount) {
  const SettingsResult parsed = SettingsFile::Parse(
      R"({"issueTracker":{"baseUrl":"https://tracker.example.invalid/","username":"file-user","password":""}})",
      "test");
  ASSERT_TRUE(parsed.Ok());
  ::setenv(IssueReporterSettings::kPasswordVariable, "from-env", 1);
  // The account is read while the variable is set; clearing it right after keeps it from later
  // tests.
  const IssueReporterSettings tracker = SupportSettings::IssueTracker(parsed.Value());
  ::unsetenv(IssueReporterSettings::kPasswordVariable);
  EXPECT_EQ(tracker.baseUrl, "https://tracker.example.invalid");
  EXPECT_EQ(tracker.username, "file-user");
  EXPECT_EQ(tracker.password, "from-env");
  EXPECT_FALSE(SupportSettings::HelpDesk(parsed.Value()).IsComplete());
}

}  // namespace
}  // namespace ashvale
