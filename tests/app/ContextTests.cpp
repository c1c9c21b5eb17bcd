/*
 * Checks the shared context store along its three ways in: direct calls on the singleton, the
 * chained builder, and the initializer that fills contexts from a JSON settings file. The
 * initializer tests write or pick a settings file, run Initialize, then read typed values back and
 * look through the captured log. Because the store outlives a single test, the fixture destroys it
 * before and after each one, and tests that run Initialize twice also destroy it in between. Log
 * captures are created before the call they watch.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <any>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "app/Context.h"
#include "app/ContextBuilder.h"
#include "app/ContextInitializer.h"
#include "app/SettingsFile.h"
#include "core/QVException.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using testing_support::LogCapture;

// ASHVALE_CONTENT_DIR has to be defined by the build. Tests using this path read the settings file
// itself, so editing that file can change their outcome.
const std::filesystem::path kSettingsPath = std::filesystem::path(ASHVALE_CONTENT_DIR) / "config" / "settings.json";

// Without the Destroy calls, a key left by one test would survive into the next, where a Keep
// write would silently retain the old value.
class ContextTest : public testing::Test {
 protected:
  void SetUp() override { Context::Destroy(); }
  void TearDown() override { Context::Destroy(); }
  // Fetches the instance on every call instead of caching it, so the helper still works after a
  // test calls Destroy() halfway through.
  Context& context() { return Context::GetInstance(); }
};

TEST_F(ContextTest, PutsKeepOrUpdateAndRefuseMissingContextsAndEmptyNames) {
  // Writing does not create a context: the put is refused until CreateContext has run.
  EXPECT_FALSE(context().PutData("ctx/none", "k", 1, IfExists::Keep));
  context().CreateContext("ctx/a", ForceOverride::No);
  EXPECT_TRUE(context().PutData("ctx/a", "k", 1, IfExists::Keep));
  // True means the context and key were accepted, not that the value was written: with Keep the
  // stored 1 survives the 2, and only the Update below replaces it with 3.
  EXPECT_TRUE(context().PutData("ctx/a", "k", 2, IfExists::Keep));
  EXPECT_EQ(*context().GetDataAs<int>("ctx/a", "k"), 1);
  EXPECT_TRUE(context().PutData("ctx/a", "k", 3, IfExists::Update));
  EXPECT_EQ(std::any_cast<int>(context().GetData("ctx/a", "k")), 3);
  EXPECT_FALSE(context().PutData("ctx/a", "", 4, IfExists::Update));
  EXPECT_FALSE(context().PutData("", "k", 4, IfExists::Update));

  // Failed reads come back as an empty std::any instead of an exception, whether the context name,
  // the key or the context itself is at fault.
  EXPECT_FALSE(context().GetData("", "k").has_value());
  EXPECT_FALSE(context().GetData("ctx/a", "").has_value());
  EXPECT_FALSE(context().GetData("ctx/missing", "k").has_value());
  EXPECT_FALSE(context().HasContext("ctx/missing"));
  EXPECT_FALSE(context().HasContext(""));
  // The key exists but holds an int, so asking for another type yields a null pointer. Callers
  // must therefore test the pointer before using it.
  EXPECT_EQ(context().GetDataAs<std::string>("ctx/a", "k"), nullptr);

  context().RemoveData("ctx/a", "k");
  EXPECT_FALSE(context().ContainsData("ctx/a", "k"));
}

TEST_F(ContextTest, CreatingKeepsAnExistingContextUnlessForced) {
  context().CreateContext("ctx/a", ForceOverride::No);
  (void)context().PutData("ctx/a", "k", 1, IfExists::Keep);
  context().CreateContext("ctx/a", ForceOverride::No);
  EXPECT_TRUE(context().ContainsData("ctx/a", "k"));
  // Forcing replaces the context with an empty one: the name remains known while its key is gone.
  context().CreateContext("ctx/a", ForceOverride::Yes);
  EXPECT_TRUE(context().HasContext("ctx/a"));
  EXPECT_FALSE(context().ContainsData("ctx/a", "k"));

  // A plain EXPECT_THROW could not inspect the code and text, hence the try block. FAIL() covers
  // the case where nothing is thrown.
  try {
    context().CreateContext("", ForceOverride::No);
    FAIL() << "expected 60400007";
  } catch (const QVException& e) {
    EXPECT_EQ(e.ErrorCode(), 60400007);
    EXPECT_STREQ(
        e.what(),
        "[60400007] Cannot validate parameters passed. Details: contextKey is null or empty [source:ashvale.Context]");
  }
  EXPECT_THROW(ContextBuilder::Create().BeginContext(""), QVException);

  Context::Destroy();
  EXPECT_FALSE(Context::GetInstance().HasContext("ctx/a"));
}

TEST_F(ContextTest, TwoWritersFillOneContextThroughTheBuilder) {
  // The first writer wins in the builder: "shared_s" stays "first" although the second chain
  // writes "second", and reopening the context adds "appid" without clearing what was there.
  ContextBuilder::Create().BeginContext("ctx/common").PutData("shared_s", std::string("first")).EndContext();
  ContextBuilder::Create()
      .BeginContext("ctx/common")
      .PutData("appid", std::string("ashvale"))
      .PutData("shared_s", std::string("second"))
      .EndContext()
      .BeginContext("ctx/other")
      .PutData("gone", 1)
      .RemoveData("gone");
  EXPECT_EQ(*context().GetDataAs<std::string>("ctx/common", "shared_s"), "first");
  EXPECT_EQ(*context().GetDataAs<std::string>("ctx/common", "appid"), "ashvale");
  EXPECT_TRUE(context().HasContext("ctx/other"));
  EXPECT_FALSE(context().ContainsData("ctx/other", "gone"));
}

// The length is compared first, so the characters are only examined when the size already matches.
bool IsShape(const std::string& value, std::size_t length, const std::function<bool(char)>& allowed) {
  return value.size() == length && std::all_of(value.begin(), value.end(), allowed);
}
// The cast matters because isdigit is undefined for negative values, which a plain char may hold.
// Upper-case hex is refused: '9' and 'f' pass, 'F' and 'g' do not.
bool LowerHex(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || (c >= 'a' && c <= 'f');
}
bool LowerAlnum(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) || std::islower(static_cast<unsigned char>(c));
}
bool Alnum(char c) {
  return std::isalnum(static_cast<unsigned char>(c)) != 0;
}
bool Digit(char c) {
  return std::isdigit(static_cast<unsigned char>(c)) != 0;
}

TEST_F(ContextTest, TheStartUpTableTakesItsSecretsFromTheSettingsFileAndLogsNone) {
  // Loaded separately from the initializer so the expected values come from the file and need not
  // be written here. The assertion stops the test early because Value() is used further down.
  const SettingsResult settings = SettingsFile::Load(kSettingsPath);
  ASSERT_TRUE(settings.Ok()) << settings.Error().message;

  // Secrets of the settings file, to be found in the contexts and in no log line.
  struct Secret {
    const char* context;
    const char* key;
    // Slash-separated path through the nested JSON objects: "/common/sharedSecret" is the member
    // "sharedSecret" of the object "common".
    const char* pointer;
    std::size_t length;
    bool (*allowed)(char);
  };
  // Length and character set describe the value held in the settings file, so a replacement value
  // of another shape needs its row changed too.
  const std::vector<Secret> secrets = {
      {"Crashlytics", "ApiKey", "/crashReporter/apiKey", 32, LowerHex},
      {"ctx/common", "shared_s", "/common/sharedSecret", 61, Alnum},
      {"AnalyticsService", "AdjustAppToken", "/attribution/adjustAppToken", 12, LowerAlnum},
      {"AnalyticsService", "AppsFlyerDevKey", "/attribution/appsFlyerDevKey", 22, Alnum},
      {"AnalyticsService", "AdjustRevenueEventToken", "/attribution/adjustRevenueEventToken", 6, LowerAlnum},
      {"GDPRClientService", "HashSecretCode", "/compliance/hashSecretCode", 32, Alnum},
      {"ctx/crmservice", "brellixappid", "/crm/brellixAppId", 7, Digit},
      {"ctx/brellixvireqservice", "shared_secret", "/brellixViReq/sharedSecret", 32, LowerHex},
      {"ctx/brellixvireqservice", "seed", "/brellixViReq/seed", 32, LowerHex},
  };

  LogCapture capture;
  ContextInitializer::Providers providers;
  // The long long type is part of the check: std::any matches exact types, and the value is read
  // back below as long long.
  providers.userReportCooldown = [] { return std::any(static_cast<long long>(3600)); };
  ASSERT_TRUE(ContextInitializer::Initialize(kSettingsPath, providers));
  // With a complete settings file the initializer logs nothing at all.
  EXPECT_TRUE(capture.Entries().empty());

  for (const auto& secret : secrets) {
    // Names the row in failure output, since the assertions in this loop are shared by all rows.
    SCOPED_TRACE(std::string(secret.context) + " " + secret.key);
    const std::string* value = context().GetDataAs<std::string>(secret.context, secret.key);
    ASSERT_NE(value, nullptr);
    EXPECT_EQ(*value, settings.Value().GetString(secret.pointer).value());
    EXPECT_TRUE(IsShape(*value, secret.length, secret.allowed));
  }
  const auto* tokens = context().GetDataAs<StringMap>("AnalyticsService", "AdjustCustomEventTokenMap");
  ASSERT_NE(tokens, nullptr);
  ASSERT_EQ(tokens->Count(), 19);
  std::vector<std::string> names;
  for (const auto& [name, token] : *tokens) {
    names.push_back(name);
    EXPECT_TRUE(IsShape(token, 6, LowerAlnum)) << name;
  }
  // Compares order as well as content: iterating the map must give the names in the same sequence
  // as AdjustEventNames().
  EXPECT_EQ(names, ContextInitializer::AdjustEventNames());
  EXPECT_THAT(*context().GetDataAs<std::string>("ctx/assetbundleservice", "endpointurl"),
              testing::StartsWith("https://"));

  // The fixed entries.
  EXPECT_EQ(*context().GetDataAs<bool>("NMBRCoreComplianceService", "disable-compliance-appleatt"), false);
  EXPECT_EQ(
      *context().GetDataAs<IOS14SKANManagedByProvider>("ctx/core-attribution", "core-attribution/ios14skanmanagedby"),
      IOS14SKANManagedByProvider::ADJUST);
  EXPECT_EQ(*context().GetDataAs<int>("ctx/core-attribution", "skan-attr-window-time-limit"), 86400);
  // The key is present but its value is empty, so ContainsData and GetData disagree here. GetData
  // alone cannot tell such an entry from an absent one.
  EXPECT_TRUE(context().ContainsData("ctx/core-attribution", "skan-custom-event-map"));
  EXPECT_FALSE(context().GetData("ctx/core-attribution", "skan-custom-event-map").has_value());
  const auto* revoke = context().GetDataAs<UtcDateMap>("AnalyticsService", "RevokeEventPersistence");
  ASSERT_NE(revoke, nullptr);
  // count() is in ticks of the time point's own duration, so a different unit would change this
  // number for the same instant.
  EXPECT_EQ((*revoke)["Attribution"].time_since_epoch().count(), 1617235200);
  EXPECT_EQ(*context().GetDataAs<std::string>("AnalyticsService", "ApplicationId"), "ashvalecna");
  EXPECT_EQ(*context().GetDataAs<BufferType>("AnalyticsService", "BufferType"),
            BufferType::AsyncThreadOptimized_WithTULMA4275Fix);
  EXPECT_TRUE(context().ContainsData("AnalyticsService", "AppsFlyerAppId"));
  EXPECT_EQ(*context().GetDataAs<std::string>("AnalyticsService", "AdjustAttributionEventToken"), "...");
  const auto* appsFlyer = context().GetDataAs<StringMap>("AnalyticsService", "AppsFlyerCustomEventTokenMap");
  ASSERT_NE(appsFlyer, nullptr);
  EXPECT_EQ(appsFlyer->Count(), 63);
  // The name maps to itself, unlike the Adjust map above, whose tokens come from the settings
  // file.
  EXPECT_EQ((*appsFlyer)["season_beacon_10_completed"], "season_beacon_10_completed");
  EXPECT_EQ(context().GetDataAs<StringFunctionMap>("AnalyticsService", "PayloadExtras")->Count(), 0);
  EXPECT_EQ(*context().GetDataAs<TestImplPolicy>("ctx/abservice", "testimplementationpolicy"), TestImplPolicy::Weak);
  EXPECT_EQ(*context().GetDataAs<float>("ctx/abservice", "abservicetimeoutvalue"), 10.0f);
  EXPECT_EQ(*context().GetDataAs<float>("GDPRClientService", "RollbackTimeScaleValue"), 1.0f);
  EXPECT_EQ(*context().GetDataAs<std::string>("ctx/gamebackend", "gameBackendAdapter"), "Gamesparks");
  EXPECT_EQ(*context().GetDataAs<bool>("SocialNetworkService", "SetupXcodeProject"), true);
  EXPECT_EQ(*context().GetDataAs<long long>("ctx/pictovellservice", "userreporttimelimits_seconds"), 3600);
  EXPECT_EQ(*context().GetDataAs<bool>("avsettingsctx", "sttg/rewardedenabled"), true);

  // The empty-log check above does not end the test, so if something was logged this loop still
  // shows whether a line carries a secret.
  for (const auto& entry : capture.Entries())
    for (const auto& secret : secrets)
      EXPECT_EQ(entry.message.find(settings.Value().GetString(secret.pointer).value()), std::string::npos);
}

// Initialize treats existing values in two ways: the switch set to false is overwritten with true,
// while "shared_s" keeps the earlier text. It must also leave an existing context in place, or
// that text would be lost.
TEST_F(ContextTest, TheSettingsSwitchesAreUpdatedAndOtherValuesKept) {
  ContextBuilder::Create()
      .BeginContext("avsettingsctx")
      .PutData("sttg/rewardedenabled", false)
      .EndContext()
      .BeginContext("ctx/common")
      .PutData("shared_s", std::string("written earlier"));
  ASSERT_TRUE(ContextInitializer::Initialize(kSettingsPath));
  EXPECT_EQ(*context().GetDataAs<bool>("avsettingsctx", "sttg/rewardedenabled"), true);
  EXPECT_EQ(*context().GetDataAs<std::string>("ctx/common", "shared_s"), "written earlier");
}

// Owns a settings file for the length of a scope: written on construction, removed on destruction.
class TempFile {
 public:
  // The object's address goes into the name, so two instances alive at once in this process get
  // different files.
  explicit TempFile(const std::string& text)
      : m_path(std::filesystem::temp_directory_path() /
               ("ashvale_settings_" + std::to_string(reinterpret_cast<std::uintptr_t>(this)) + ".json")) {
    // The stream is a temporary, destroyed at the end of this statement, so the text is flushed
    // and closed before anyone opens the path.
    std::ofstream(m_path) << text;
  }
  ~TempFile() { std::filesystem::remove(m_path); }
  const std::filesystem::path& Path() const { return m_path; }

 private:
  std::filesystem::path m_path;
};

TEST_F(ContextTest, TheDensSettingsReachTheSettingsContextAndABadNumberIsReportedAndLeftOut) {
  {
    TempFile file(R"({"dens": {"featureEnabled": true, "unlockDragonPowerThreshold": 10, "creationCoinCost": 250}})");
    ASSERT_TRUE(ContextInitializer::Initialize(file.Path()));
    EXPECT_EQ(*context().GetDataAs<bool>("avsettingsctx", "den_feature_enabled"), true);
    EXPECT_EQ(*context().GetDataAs<int>("avsettingsctx", "den_unlock_dragon_power_threshold"), 10);
    EXPECT_EQ(*context().GetDataAs<int>("avsettingsctx", "den_creation_coin_cost"), 250);
  }
  // Clears the 10 and 250 stored by the first block; otherwise the ContainsData checks below would
  // find them.
  Context::Destroy();
  {
    // Two kinds of bad number: "ten" is text, and 1e12 has no fraction but exceeds the 2147483647
    // a 32-bit int can hold. Both give the same message, and Initialize still succeeds.
    TempFile file(R"({"dens": {"unlockDragonPowerThreshold": "ten", "creationCoinCost": 1e12}})");
    LogCapture capture;
    ASSERT_TRUE(ContextInitializer::Initialize(file.Path()));
    EXPECT_FALSE(context().ContainsData("avsettingsctx", "den_unlock_dragon_power_threshold"));
    EXPECT_FALSE(context().ContainsData("avsettingsctx", "den_creation_coin_cost"));
    EXPECT_TRUE(capture.Contains("Setting \"/dens/unlockDragonPowerThreshold\" is not a whole number"));
    EXPECT_TRUE(capture.Contains("Setting \"/dens/creationCoinCost\" is not a whole number"));
  }
}

TEST_F(ContextTest, MissingOrBrokenSettingsAreReportedWithoutTheirValues) {
  {
    TempFile file(R"({"crashReporter": {"apiKey": "0123456789abcdef0123456789abcdef"},
                      "attribution": {"adjustCustomEventTokens": {"event_day_7": "tok777"}}})");
    LogCapture capture;
    // Absent settings do not make Initialize fail; each gap is logged and its key stays unset.
    ASSERT_TRUE(ContextInitializer::Initialize(file.Path()));
    EXPECT_EQ(*context().GetDataAs<std::string>("Crashlytics", "ApiKey"), "0123456789abcdef0123456789abcdef");
    EXPECT_FALSE(context().ContainsData("ctx/common", "shared_s"));
    EXPECT_TRUE(
        capture.Contains("Setting \"/common/sharedSecret\" is missing, empty or not a text; \"ctx/common\" key "
                         "\"shared_s\" stays unset"));
    EXPECT_TRUE(capture.Contains("Setting \"/attribution/adjustCustomEventTokens/event_day_30\" is missing"));
    // The map is stored even when incomplete, holding just the one token the file supplies.
    EXPECT_EQ(context().GetDataAs<StringMap>("AnalyticsService", "AdjustCustomEventTokenMap")->Count(), 1);
    // The key is this sequence twice over, so the search also catches a message that quotes only
    // half of it.
    EXPECT_FALSE(capture.Contains("0123456789abcdef"));
    EXPECT_FALSE(capture.Contains("tok777"));
  }
  // Needed because the "ApiKey" stored above would otherwise still be present when the broken file
  // is checked.
  Context::Destroy();
  {
    // Both closing braces are absent, so parsing fails although the key is readable in the text.
    // The error must not quote it.
    TempFile file(R"({"crashReporter": {"apiKey": "0123456789abcdef0123456789abcdef" )");
    LogCapture capture;
    EXPECT_FALSE(ContextInitializer::Initialize(file.Path()));
    // One error for the whole file, with no further error per setting. The assertion also guards
    // the index on the next line.
    ASSERT_EQ(capture.Errors().size(), 1u);
    EXPECT_THAT(capture.Errors()[0], testing::HasSubstr("is not valid JSON"));
    EXPECT_FALSE(capture.Contains("0123456789abcdef"));
    // The fixed entries are written all the same.
    EXPECT_EQ(*context().GetDataAs<std::string>("AnalyticsService", "ApplicationId"), "ashvalecna");
    EXPECT_FALSE(context().ContainsData("Crashlytics", "ApiKey"));
  }
  const SettingsResult missing = SettingsFile::Load("/nonexistent/settings.json");
  ASSERT_FALSE(missing.Ok());
  EXPECT_EQ(missing.Error().code, SettingsErrorCode::FileNotFound);
  // Well-formed JSON is not enough: the top level has to be an object, so an array gets its own
  // error code.
  const SettingsResult array = SettingsFile::Parse("[1, 2]", "inline");
  ASSERT_FALSE(array.Ok());
  EXPECT_EQ(array.Error().code, SettingsErrorCode::NotAnObject);
}

}  // namespace
}  // namespace ashvale
