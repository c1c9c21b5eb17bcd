#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/AndroidBuildAPI.h"
#include "app/AndroidDeviceInfo.h"
#include "core/ErrorReporting.h"
#include "platform/android/AndroidBridge.h"
#include "support/LogCapture.h"
#include "support/OwnErrorBackend.h"

namespace ashvale {
namespace {

using platform::AndroidBridge;

// A real handset's values; each case changes only what it names.
AndroidDeviceInfo Handset() {
  AndroidDeviceInfo info;
  info.Fingerprint = "samsung/beyond1lteeea/beyond1:12/SP1A.210812.016/G973FXXUGHWC1:user/release-keys";
  info.Model = "SM-G973F";
  info.Manufacturer = "samsung";
  info.Brand = "samsung";
  info.Device = "beyond1";
  info.Board = "exynos9820";
  info.Host = "SWDK8216";
  info.Product = "beyond1lteeea";
  info.Hardware = "exynos9820";
  return info;
}

AndroidDeviceInfo GooglePhoneImage() {
  AndroidDeviceInfo info;
  info.Fingerprint = "google/sdk_gphone_x86/generic_x86_arm:11/RSR1.201013.001/6903271:user/release-keys";
  info.Model = "sdk_gphone_x86";
  info.Manufacturer = "Google";
  info.Brand = "google";
  info.Device = "generic_x86_arm";
  info.Board = "goldfish_x86";
  info.Host = "abfarm-00851";
  info.Product = "sdk_gphone_x86";
  info.Hardware = "qcom";
  return info;
}

struct EmulatorCase {
  const char* name;
  AndroidDeviceInfo info;
  bool facebook;
  bool google;
};

AndroidDeviceInfo With(AndroidDeviceInfo info, std::string AndroidDeviceInfo::*field, std::string value) {
  info.*field = std::move(value);
  return info;
}

TEST(AndroidDeviceInfoTest, EmulatorTests) {
  using I = AndroidDeviceInfo;
  AndroidDeviceInfo genericPair = Handset();
  genericPair.Brand = "generic_x86";
  genericPair.Device = "generic_x86_64";
  const std::vector<EmulatorCase> cases = {
      {"handset", Handset(), false, false},
      {"Google phone image", GooglePhoneImage(), true, true},
      {"phone image from another maker", With(GooglePhoneImage(), &I::Manufacturer, "google"), false, true},
      {"phone image with a debug fingerprint",
       With(GooglePhoneImage(), &I::Fingerprint, "google/sdk_gphone_x86/generic:11/R/1:userdebug/dev-keys"), false,
       true},
      {"brand and device generic", genericPair, true, true},
      {"only the brand generic", With(Handset(), &I::Brand, "generic"), false, false},
      {"product sdk_gphone64_arm64", With(Handset(), &I::Product, "sdk_gphone64_arm64"), false, true},
      {"product google_sdk", With(Handset(), &I::Product, "google_sdk"), true, true},
      {"product vbox86p", With(Handset(), &I::Product, "vbox86p"), false, true},
      {"fingerprint generic", With(Handset(), &I::Fingerprint, "generic/sdk/generic:4.4/KK/1:eng/test-keys"), true,
       true},
      {"fingerprint unknown", With(Handset(), &I::Fingerprint, "unknown/vbox86p/vbox86p:8.0/OPR6/1:user/release-keys"),
       true, true},
      {"model Android SDK built for x86", With(Handset(), &I::Model, "Android SDK built for x86_64"), true, true},
      {"model Emulator", With(Handset(), &I::Model, "MuMu Emulator"), true, true},
      {"model emulator in lower case", With(Handset(), &I::Model, "mumu emulator"), false, false},
      {"hardware ranchu", With(Handset(), &I::Hardware, "ranchu"), false, true},
      {"hardware goldfish", With(Handset(), &I::Hardware, "goldfish"), false, true},
      {"manufacturer Genymotion", With(Handset(), &I::Manufacturer, "Genymotion"), true, true},
      {"host Build2", With(Handset(), &I::Host, "Build2"), true, false},
      {"reference board", With(Handset(), &I::Board, "QC_Reference_Phone"), true, false},
      {"reference board by Xiaomi in any case",
       With(With(Handset(), &I::Board, "QC_Reference_Phone"), &I::Manufacturer, "XIAOMI"), false, false},
  };
  for (const EmulatorCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.info.IsEmulatorFacebook(), c.facebook);
    EXPECT_EQ(c.info.IsEmulatorGoogle(), c.google);
  }
}

class AndroidBuildTest : public testing::Test {
 protected:
  void SetUp() override {
    ErrorReportingBackend backend;
    backend.isReportingEnabled = [] { return true; };
    backend.notifyCrashReporter = [this](const std::string& message, const ErrorKeys*) {
      m_crashReports.push_back(message);
    };
    errorBackend.emplace(std::move(backend));
  }

  // The device the test's calls reach.
  platform::AndroidDevice m_device;
  std::vector<std::string> m_crashReports;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(AndroidBuildTest, GetInfoReadsEachBuildField) {
  auto settings = m_device.Settings();
  settings.buildFields = {{"FINGERPRINT", "f"}, {"MODEL", "m"},   {"MANUFACTURER", "ma"},
                          {"BRAND", "br"},      {"DEVICE", "d"},  {"BOARD", "bo"},
                          {"HOST", "h"},        {"PRODUCT", "p"}, {"HARDWARE", "ha"}};
  m_device.Configure(settings);
  const AndroidDeviceInfo info = AndroidDeviceInfo::GetInfo();
  EXPECT_EQ(info.Fingerprint, "f");
  EXPECT_EQ(info.Model, "m");
  EXPECT_EQ(info.Manufacturer, "ma");
  EXPECT_EQ(info.Brand, "br");
  EXPECT_EQ(info.Device, "d");
  EXPECT_EQ(info.Board, "bo");
  EXPECT_EQ(info.Host, "h");
  EXPECT_EQ(info.Product, "p");
  EXPECT_EQ(info.Hardware, "ha");
  EXPECT_TRUE(m_crashReports.empty());
}

TEST_F(AndroidBuildTest, DefaultLinuxHostIsNoEmulator) {
  const AndroidDeviceInfo info = AndroidDeviceInfo::GetInfo();
  EXPECT_FALSE(info.IsEmulatorFacebook());
  EXPECT_FALSE(info.IsEmulatorGoogle());
}

TEST_F(AndroidBuildTest, UnreadableFieldReadsErrorIsReportedAndLeavesTheOthers) {
  auto settings = m_device.Settings();
  settings.buildFields.erase("HARDWARE");
  settings.buildFields["MODEL"] = "SM-A525F";
  m_device.Configure(settings);
  testing_support::LogCapture log;

  const AndroidDeviceInfo info = AndroidDeviceInfo::GetInfo();
  EXPECT_EQ(info.Hardware, "error");
  EXPECT_EQ(info.Model, "SM-A525F");
  EXPECT_EQ(info.Board, settings.buildFields["BOARD"]);
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("java.lang.NoSuchFieldError: no static field HARDWARE"), std::string::npos);
  ASSERT_EQ(m_crashReports.size(), 1u);
  EXPECT_NE(m_crashReports[0].find("AndroidJavaException -- java.lang.NoSuchFieldError"), std::string::npos);
}

}  // namespace
}  // namespace ashvale
