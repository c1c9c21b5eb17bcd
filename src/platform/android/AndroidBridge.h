#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

// A Java exception as it reaches native code through the bridge: the Java class name and its
// message; what() reads "<class>: <message>".
class AndroidJavaException : public std::runtime_error {
 public:
  AndroidJavaException(std::string javaClass, const std::string& message)
      : std::runtime_error(javaClass + ": " + message), m_javaClass(std::move(javaClass)) {}
  const std::string& JavaClass() const { return m_javaClass; }

 private:
  std::string m_javaClass;
};

// The bridged calls that a test can make fail (each then throws an AndroidJavaException).
enum class AndroidCall {
  FilesDir,
  AndroidId,
  PackageInfo,
  DefaultLocale,
  BuildField,
  MemoryInfo,
  ProcessMemoryInfo,
  CpuInfo,
};

// java.util.Locale: language and country codes (either may be empty).
struct AndroidLocale {
  std::string language;
  std::string country;
};

// The fields of android.content.pm.PackageInfo the app reads.
struct AndroidPackageInfo {
  std::string packageName;
  std::string versionName;
  int versionCode = 0;
};

// android.app.ActivityManager.MemoryInfo, in bytes.
struct AndroidMemoryInfo {
  std::int64_t availMem = 0;
  std::int64_t totalMem = 0;
  std::int64_t threshold = 0;
  bool lowMemory = false;
};

// What the Android side answers. The defaults describe a plausible Linux host; a value left unset
// is taken from the host (engine paths, the machine's memory, the process's /proc entries).
struct AndroidBridgeSettings {
  // The application's internal files directory; empty: "files" under the current engine's
  // persistent data folder.
  std::filesystem::path filesDir;
  std::string androidId = "6a73686f73743031";
  std::string packageName = "com.ashvale.game";
  std::string versionName = "1.0.0";
  int versionCode = 1;
  // None: Locale.getDefault() answers null.
  std::optional<AndroidLocale> defaultLocale = AndroidLocale{"en", "US"};
  // The static string fields of android.os.Build by field name; a name not listed cannot be read.
  std::map<std::string, std::string, std::less<>> buildFields = {
      {"FINGERPRINT", "ashvale/linux_host/linux:13/TQ3A.230805.001/1:user/release-keys"},
      {"MODEL", "Linux Host"},
      {"MANUFACTURER", "Ashvale"},
      {"BRAND", "ashvale"},
      {"DEVICE", "linux_host"},
      {"BOARD", "linux"},
      {"HOST", "ashvale-build"},
      {"PRODUCT", "linux_host"},
      {"HARDWARE", "linux"},
  };
  // android.os.Build$VERSION.SDK_INT.
  int sdkInt = 33;
  // None: the machine's physical and free memory, a 256 MiB threshold.
  std::optional<AndroidMemoryInfo> memoryInfo;
  // The own process's "summary.total-pss" memory stat (kilobytes, as text); none: the Pss figure
  // of /proc/self/smaps_rollup (absent when that cannot be read).
  std::optional<std::string> totalPssKb;
  // The file read as "/proc/cpuinfo".
  std::filesystem::path cpuInfoPath = "/proc/cpuinfo";
  std::set<AndroidCall> failingCalls;
};

// A text file opened through java.io.FileReader wrapped in a java.io.BufferedReader.
class AndroidFileReader {
 public:
  // Throws java.io.FileNotFoundException when the file cannot be opened.
  explicit AndroidFileReader(const std::filesystem::path& path);

  // The next line without its line end; none at the end of the file. Throws java.io.IOException
  // on a read failure or after Close.
  std::optional<std::string> ReadLine();
  void Close();

 private:
  std::filesystem::path m_path;
  std::ifstream m_stream;
  bool m_closed = false;
};

// A device the bridge answers as: while one lives, the bridge's calls read its settings; the device
// made before it answers again after it, and without any the default settings answer. Made and let
// go in the reverse order of their making; its settings may be read from any thread.
class AndroidDevice {
 public:
  explicit AndroidDevice(AndroidBridgeSettings settings = {});
  ~AndroidDevice();
  AndroidDevice(const AndroidDevice&) = delete;
  AndroidDevice& operator=(const AndroidDevice&) = delete;

  AndroidBridgeSettings Settings() const;
  void Configure(AndroidBridgeSettings settings);

 private:
  friend class AndroidBridge;
  AndroidBridgeSettings m_settings;
  AndroidDevice* m_previous;
};

// Stand-in of the Android services the app reaches through the Java bridge. Every call reads the
// settings of the device in use under a lock.
class AndroidBridge {
 public:
  static AndroidBridgeSettings Settings();

  // Context.getFilesDir().getAbsolutePath().
  static std::filesystem::path GetFilesDir();
  // Settings.Secure.ANDROID_ID.
  static std::string GetAndroidId();
  // PackageManager.getPackageInfo(getPackageName(), 0) of the current activity's application context.
  static AndroidPackageInfo GetPackageInfo();
  // Locale.getDefault(); none when it answers null.
  static std::optional<AndroidLocale> GetDefaultLocale();
  // A static string field of android.os.Build; java.lang.NoSuchFieldError for an unknown name.
  static std::string GetBuildField(std::string_view fieldName);
  static int GetSdkInt();
  // ActivityManager.getMemoryInfo.
  static AndroidMemoryInfo GetMemoryInfo();
  // android.os.Process.myPid().
  static int MyPid();
  // Debug.MemoryInfo.getMemoryStat(statName) of getProcessMemoryInfo({pid}); none for another
  // process or a stat this stand-in does not know.
  static std::optional<std::string> GetProcessMemoryStat(int pid, std::string_view statName);
  // Opens "/proc/cpuinfo" (the configured path).
  static AndroidFileReader OpenCpuInfo();
};

}  // namespace platform
