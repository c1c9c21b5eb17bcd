#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/android/AndroidBridge.h"
#include "platform/engine/Engine.h"

namespace platform {
namespace {

class AndroidBridgeTest : public testing::Test {
 protected:
  void SetUp() override {
    m_dir = std::filesystem::temp_directory_path() / ("ashvale_bridge_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_dir);
  }
  void TearDown() override { std::filesystem::remove_all(m_dir); }

  // The device the test's calls reach, with the default settings until a test configures it.
  AndroidDevice m_device;
  std::filesystem::path m_dir;
};

TEST_F(AndroidBridgeTest, EveryFailingCallThrowsAJavaException) {
  struct Case {
    AndroidCall call;
    std::function<void()> run;
  };
  const std::vector<Case> cases = {
      {AndroidCall::FilesDir, [] { (void)AndroidBridge::GetFilesDir(); }},
      {AndroidCall::AndroidId, [] { (void)AndroidBridge::GetAndroidId(); }},
      {AndroidCall::PackageInfo, [] { (void)AndroidBridge::GetPackageInfo(); }},
      {AndroidCall::DefaultLocale, [] { (void)AndroidBridge::GetDefaultLocale(); }},
      {AndroidCall::BuildField, [] { (void)AndroidBridge::GetBuildField("MODEL"); }},
      {AndroidCall::MemoryInfo, [] { (void)AndroidBridge::GetMemoryInfo(); }},
      {AndroidCall::ProcessMemoryInfo,
       [] { (void)AndroidBridge::GetProcessMemoryStat(AndroidBridge::MyPid(), "summary.total-pss"); }},
      {AndroidCall::CpuInfo, [] { (void)AndroidBridge::OpenCpuInfo(); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.call));
    AndroidBridgeSettings settings;
    settings.filesDir = m_dir;
    m_device.Configure(settings);
    EXPECT_NO_THROW(c.run());
    settings.failingCalls = {c.call};
    m_device.Configure(settings);
    EXPECT_THROW(c.run(), AndroidJavaException);
  }
}

TEST_F(AndroidBridgeTest, AnswersTheConfiguredValues) {
  AndroidBridgeSettings settings;
  settings.androidId = "9774d56d682e549c";
  settings.packageName = "com.ashvale.beta";
  settings.versionName = "3.1.0";
  settings.versionCode = 310;
  settings.defaultLocale = AndroidLocale{"ja", "JP"};
  settings.buildFields["MODEL"] = "SM-S911B";
  settings.sdkInt = 23;
  settings.memoryInfo = AndroidMemoryInfo{1000, 4000, 300, false};
  settings.totalPssKb = "20480";
  m_device.Configure(settings);

  EXPECT_EQ(AndroidBridge::GetAndroidId(), "9774d56d682e549c");
  const AndroidPackageInfo package = AndroidBridge::GetPackageInfo();
  EXPECT_EQ(package.packageName, "com.ashvale.beta");
  EXPECT_EQ(package.versionName, "3.1.0");
  EXPECT_EQ(package.versionCode, 310);
  EXPECT_EQ(AndroidBridge::GetDefaultLocale()->language, "ja");
  EXPECT_EQ(AndroidBridge::GetBuildField("MODEL"), "SM-S911B");
  EXPECT_EQ(AndroidBridge::GetSdkInt(), 23);
  EXPECT_EQ(AndroidBridge::GetMemoryInfo().totalMem, 4000);
  EXPECT_EQ(AndroidBridge::GetProcessMemoryStat(AndroidBridge::MyPid(), "summary.total-pss"), "20480");
  EXPECT_EQ(AndroidBridge::GetProcessMemoryStat(AndroidBridge::MyPid() + 1, "summary.total-pss"), std::nullopt);
  EXPECT_EQ(AndroidBridge::GetProcessMemoryStat(AndroidBridge::MyPid(), "summary.java-heap"), std::nullopt);

  try {
    (void)AndroidBridge::GetBuildField("SERIAL");
    FAIL() << "expected a Java exception";
  } catch (const AndroidJavaException& error) {
    EXPECT_EQ(error.JavaClass(), "java.lang.NoSuchFieldError");
  }
}

TEST_F(AndroidBridgeTest, HostDefaultsForMemoryAndPss) {
  const AndroidMemoryInfo memory = AndroidBridge::GetMemoryInfo();
  EXPECT_GT(memory.totalMem, 0);
  EXPECT_LE(memory.availMem, memory.totalMem);
  EXPECT_EQ(memory.lowMemory, memory.availMem <= memory.threshold);
  if (!std::filesystem::exists("/proc/self/smaps_rollup")) GTEST_SKIP() << "no smaps_rollup";
  const auto pss = AndroidBridge::GetProcessMemoryStat(AndroidBridge::MyPid(), "summary.total-pss");
  ASSERT_TRUE(pss.has_value());
  EXPECT_GT(std::stoll(*pss), 0);
}

TEST_F(AndroidBridgeTest, FilesDirIsConfiguredOrUnderTheEnginesDataFolder) {
  EXPECT_THROW((void)AndroidBridge::GetFilesDir(), AndroidJavaException);  // no engine, nothing configured
  {
    EngineOptions options;
    options.dataDir = m_dir;
    Engine engine(options);
    EXPECT_EQ(AndroidBridge::GetFilesDir(), std::filesystem::absolute(m_dir / "files"));
    AndroidBridgeSettings settings;
    settings.filesDir = m_dir / "internal";
    m_device.Configure(settings);
    EXPECT_EQ(AndroidBridge::GetFilesDir(), std::filesystem::absolute(m_dir / "internal"));
  }
}

TEST_F(AndroidBridgeTest, CpuInfoReaderReadsTheConfiguredFileLineByLine) {
  const auto path = m_dir / "cpuinfo";
  std::ofstream(path) << "processor\t: 0\r\nHardware\t: Kirin980\nlast";
  AndroidBridgeSettings settings;
  settings.cpuInfoPath = path;
  m_device.Configure(settings);

  AndroidFileReader reader = AndroidBridge::OpenCpuInfo();
  std::vector<std::string> lines;
  while (auto line = reader.ReadLine()) lines.push_back(*line);
  EXPECT_EQ(lines, (std::vector<std::string>{"processor\t: 0", "Hardware\t: Kirin980", "last"}));
  reader.Close();
  EXPECT_THROW((void)reader.ReadLine(), AndroidJavaException);

  settings.cpuInfoPath = m_dir / "missing";
  m_device.Configure(settings);
  try {
    (void)AndroidBridge::OpenCpuInfo();
    FAIL() << "expected a Java exception";
  } catch (const AndroidJavaException& error) {
    EXPECT_EQ(error.JavaClass(), "java.io.FileNotFoundException");
  }
}

TEST_F(AndroidBridgeTest, DefaultCpuInfoIsTheHostsFile) {
  if (!std::filesystem::exists("/proc/cpuinfo")) GTEST_SKIP() << "no /proc/cpuinfo";
  AndroidFileReader reader = AndroidBridge::OpenCpuInfo();
  EXPECT_TRUE(reader.ReadLine().has_value());
  reader.Close();
}

// The devices nest: the latest made answers, a change to one not in use shows once it is again,
// and without any the default settings answer.
TEST(AndroidDeviceTest, TheLatestDeviceAnswersAndTheOneBeforeAnswersAgainAfterIt) {
  const auto withId = [](const std::string& id) {
    AndroidBridgeSettings settings;
    settings.androidId = id;
    return settings;
  };
  EXPECT_EQ(AndroidBridge::GetAndroidId(), AndroidBridgeSettings{}.androidId);
  {
    AndroidDevice outer(withId("outer"));
    EXPECT_EQ(AndroidBridge::GetAndroidId(), "outer");
    {
      AndroidBridgeSettings failing = withId("inner");
      failing.failingCalls = {AndroidCall::AndroidId};
      AndroidDevice inner(failing);
      EXPECT_THROW((void)AndroidBridge::GetAndroidId(), AndroidJavaException);
      outer.Configure(withId("outer again"));
      EXPECT_EQ(AndroidBridge::Settings().androidId, "inner");
      EXPECT_EQ(inner.Settings().androidId, "inner");
    }
    EXPECT_EQ(AndroidBridge::GetAndroidId(), "outer again");
  }
  EXPECT_EQ(AndroidBridge::GetAndroidId(), AndroidBridgeSettings{}.androidId);
}

}  // namespace
}  // namespace platform
