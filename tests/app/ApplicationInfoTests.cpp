#include <gtest/gtest.h>

#include <any>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "app/ApplicationInfo.h"
#include "app/Context.h"
#include "app/DefaultApplicationInfo.h"
#include "app/DeviceInfo.h"
#include "core/QVException.h"
#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using platform::AndroidBridge;
using platform::AndroidBridgeSettings;
using platform::AndroidCall;
using platform::AndroidLocale;

constexpr const char* kMissingAppIdMessage =
    "[60400002] Missing ApplicationId in context. Must be added using context name CoreConsts.Context.Name and "
    "key CoreConsts.Context.KeyAppId.";

class ApplicationInfoTest : public testing::Test {
 protected:
  void SetUp() override {
    Context::Destroy();
    m_engine.application().version = "2.14.0";
    m_engine.application().identifier = "com.ashvale.test";
    m_engine.application().deviceModel = "Pixel Test";
  }
  void TearDown() override {
    Context::Destroy();
  }

  void Configure(const std::function<void(AndroidBridgeSettings&)>& edit) {
    auto settings = m_device.Settings();
    edit(settings);
    m_device.Configure(settings);
  }
  static void PutAppId(std::any value) {
    Context::GetInstance().CreateContext("ctx/common", ForceOverride::No);
    ASSERT_TRUE(Context::GetInstance().PutData("ctx/common", "appid", std::move(value), IfExists::Update));
  }

  platform::AndroidDevice m_device;  // the device the test's calls reach
  // The application info the test's reads create, kept for the test only.
  testing_support::OwnSlot<ApplicationInfo::Kept> appInfo;
  platform::Engine m_engine;
};

TEST_F(ApplicationInfoTest, AnswersFromTheEngineTheBridgeAndTheCommonContext) {
  Configure([](AndroidBridgeSettings& s) {
    s.versionCode = 417;
    s.defaultLocale = AndroidLocale{"de", "AT"};
  });
  PutAppId(std::string("ashvale-app"));

  EXPECT_EQ(ApplicationInfo::Version(), "2.14.0");
  EXPECT_EQ(ApplicationInfo::BuildNumber(), 417);
  EXPECT_EQ(ApplicationInfo::BundleIdentifier(), "com.ashvale.test");
  EXPECT_EQ(ApplicationInfo::Environment(), Environment::Production);
  EXPECT_EQ(ApplicationInfo::RunMode(), Mode::Production);
  EXPECT_EQ(ApplicationInfo::ApplicationId(), "ashvale-app");
  EXPECT_EQ(ApplicationInfo::CurrentLocale(), "de_AT");
  ApplicationInfo::ApplicationIconBadgeNumber(5);
  EXPECT_EQ(ApplicationInfo::ApplicationIconBadgeNumber(), 0);

  EXPECT_EQ(DeviceInfo::Model(), "Pixel Test");
  EXPECT_EQ(DeviceInfo::Platform(), Platform::Android);
  EXPECT_EQ(DeviceInfo::PlatformForRestRequests(), Platform::Android);
  EXPECT_FALSE(DeviceInfo::IsPhoneX());
}

TEST_F(ApplicationInfoTest, BuildNumberAndLocaleAreFixedAtCreationOtherAnswersAreLive) {
  Configure([](AndroidBridgeSettings& s) {
    s.versionCode = 10;
    s.defaultLocale = AndroidLocale{"fr", "FR"};
  });
  IApplicationInfo& first = ApplicationInfo::GetPlatformApplicationInfo();
  Configure([](AndroidBridgeSettings& s) {
    s.versionCode = 11;
    s.defaultLocale = AndroidLocale{"it", "IT"};
  });
  m_engine.application().version = "2.15.0";
  PutAppId(std::string("first"));
  EXPECT_EQ(ApplicationInfo::ApplicationId(), "first");
  PutAppId(std::string("second"));

  EXPECT_EQ(&ApplicationInfo::GetPlatformApplicationInfo(), &first);
  EXPECT_EQ(ApplicationInfo::BuildNumber(), 10);
  EXPECT_EQ(ApplicationInfo::CurrentLocale(), "fr_FR");
  EXPECT_EQ(ApplicationInfo::Version(), "2.15.0");
  EXPECT_EQ(ApplicationInfo::ApplicationId(), "second");
}

TEST_F(ApplicationInfoTest, LocaleIsLanguageUnderscoreCountryOrTheDefault) {
  struct Case {
    std::optional<AndroidLocale> locale;
    const char* expected;
  };
  const std::vector<Case> cases = {
      {AndroidLocale{"en", ""}, "en_"},
      {AndroidLocale{"pt", "BR"}, "pt_BR"},
      {AndroidLocale{"", ""}, "_"},
      {std::nullopt, "en_US"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expected);
    const testing_support::OwnSlot<ApplicationInfo::Kept> caseInfo;  // read anew for the case
    Configure([&](AndroidBridgeSettings& s) { s.defaultLocale = c.locale; });
    EXPECT_EQ(ApplicationInfo::CurrentLocale(), c.expected);
  }
}

TEST_F(ApplicationInfoTest, PackageInfoFailureRaisesGenericErrorAndTheNextReadRetries) {
  Configure([](AndroidBridgeSettings& s) {
    s.versionCode = 88;
    s.failingCalls = {AndroidCall::PackageInfo};
  });
  // Every read goes through the creation, so even one that needs no package info fails.
  for (int attempt = 0; attempt < 2; ++attempt) {
    SCOPED_TRACE(attempt);
    try {
      (void)ApplicationInfo::Version();
      FAIL() << "expected a QVException";
    } catch (const QVException& error) {
      EXPECT_EQ(error.ErrorCode(), 60400001);
      EXPECT_STREQ(error.what(), "[60400001] unable to obtain package info");
      EXPECT_TRUE(error.RootException());
    }
  }
  Configure([](AndroidBridgeSettings& s) { s.failingCalls.clear(); });
  EXPECT_EQ(ApplicationInfo::BuildNumber(), 88);
  EXPECT_EQ(ApplicationInfo::Version(), "2.14.0");
}

TEST_F(ApplicationInfoTest, LocaleFailurePropagatesAsItIsAndTheNextReadRetries) {
  Configure([](AndroidBridgeSettings& s) {
    s.defaultLocale = AndroidLocale{"nl", "BE"};
    s.failingCalls = {AndroidCall::DefaultLocale};
  });
  EXPECT_THROW((void)ApplicationInfo::BuildNumber(), platform::AndroidJavaException);
  Configure([](AndroidBridgeSettings& s) { s.failingCalls.clear(); });
  EXPECT_EQ(ApplicationInfo::CurrentLocale(), "nl_BE");
}

TEST_F(ApplicationInfoTest, MissingAppIdRaisesParametersNotSetInContext) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  const std::vector<Case> cases = {
      {"no context", [] {}},
      {"context without the key", [] { Context::GetInstance().CreateContext("ctx/common", ForceOverride::No); }},
      {"key of another type", [] { PutAppId(1234); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Context::Destroy();
    c.arrange();
    try {
      (void)ApplicationInfo::ApplicationId();
      FAIL() << "expected a QVException";
    } catch (const QVException& error) {
      EXPECT_EQ(error.ErrorCode(), 60400002);
      EXPECT_STREQ(error.what(), kMissingAppIdMessage);
    }
  }
  // The failure does not spoil the kept application info.
  PutAppId(std::string("late"));
  EXPECT_EQ(ApplicationInfo::ApplicationId(), "late");
}

TEST(DefaultApplicationInfoTest, FixedAnswersAndEmptyEngineTextsWithoutAnEngine) {
  ASSERT_EQ(platform::Engine::Current(), nullptr);
  DefaultApplicationInfo info;
  EXPECT_EQ(info.Version(), "");
  EXPECT_EQ(info.BundleIdentifier(), "");
  EXPECT_EQ(info.BuildNumber(), -1);
  EXPECT_EQ(info.CurrentLocale(), "en_US");
  EXPECT_EQ(info.Environment(), Environment::Production);
  EXPECT_EQ(info.RunMode(), Mode::Production);
  EXPECT_EQ(DeviceInfo::Model(), "");
}

}  // namespace
}  // namespace ashvale
