/*
 * Answers the app's calls for Android services from a settings object, and from the Linux host
 * where a value is left unset. Living AndroidDevice objects form a stack linked through
 * m_previous, with its top in the shared state. A call that needs settings copies those of the top
 * device under the lock and then works on the copy without it. Calls that can be made to fail
 * check for that first, before they compute anything.
 */
#include "platform/android/AndroidBridge.h"

#include <unistd.h>

#include <cctype>
#include <mutex>

#include "platform/engine/Engine.h"

namespace platform {
namespace {

constexpr std::int64_t kDefaultThreshold = 256LL * 1024 * 1024;

// The device in use (none: the default settings), and the lock over it and its settings.
struct BridgeState {
  // Not recursive: code that holds it must not call a Settings function, which would lock it
  // again.
  std::mutex mutex;
  AndroidDevice* device = nullptr;
};

BridgeState& State() {
  // Never deleted, so a device or thread still running while statics are destroyed finds a valid
  // mutex.
  static auto* state = new BridgeState();
  return *state;
}

void ThrowIfFailing(const AndroidBridgeSettings& settings, AndroidCall call, const char* javaClass,
                    const char* message) {
  if (settings.failingCalls.count(call) != 0) throw AndroidJavaException(javaClass, message);
}

AndroidMemoryInfo HostMemoryInfo() {
  AndroidMemoryInfo info;
  const long pageSize = ::sysconf(_SC_PAGE_SIZE);
  const long pages = ::sysconf(_SC_PHYS_PAGES);
  const long freePages = ::sysconf(_SC_AVPHYS_PAGES);
  // sysconf gives -1 for a figure it cannot tell, and the field then stays 0. The cast comes
  // before the product so that it is computed in 64 bits: 2097152 pages of 4096 bytes are 8 GiB,
  // too much for a 32-bit long.
  if (pageSize > 0 && pages > 0) info.totalMem = static_cast<std::int64_t>(pages) * pageSize;
  if (pageSize > 0 && freePages > 0) info.availMem = static_cast<std::int64_t>(freePages) * pageSize;
  info.threshold = kDefaultThreshold;
  // Free memory equal to the threshold already counts as low, and so does an unknown figure, which
  // stays 0.
  info.lowMemory = info.availMem <= info.threshold;
  return info;
}

// The kilobyte figure of the "Pss:" line of /proc/self/smaps_rollup.
std::optional<std::string> HostTotalPssKb() {
  std::ifstream file("/proc/self/smaps_rollup");
  std::string line;
  while (std::getline(file, line)) {
    // A prefix test: rfind from position 0 can match only at the line's start. The colon keeps out
    // longer names such as "Pss_Anon:".
    if (line.rfind("Pss:", 0) != 0) continue;
    std::string digits;
    // Skips the padding, collects the first run of digits and stops after it: "Pss:   1234 kB"
    // gives "1234".
    for (const char c : line.substr(4)) {
      if (std::isdigit(static_cast<unsigned char>(c))) {
        digits += c;
      } else if (!digits.empty()) {
        break;
      }
    }
    if (!digits.empty()) return digits;
    return std::nullopt;
  }
  return std::nullopt;
}

}  // namespace

AndroidFileReader::AndroidFileReader(const std::filesystem::path& path) : m_path(path), m_stream(path) {
  if (!m_stream.is_open()) {
    throw AndroidJavaException("java.io.FileNotFoundException", m_path.string() + " (No such file or directory)");
  }
}

// An empty line comes back as an empty string, so loops must test the optional and not the text. A
// file with CRLF line ends reads the same as one with LF.
std::optional<std::string> AndroidFileReader::ReadLine() {
  if (m_closed) throw AndroidJavaException("java.io.IOException", "Stream closed");
  std::string line;
  if (std::getline(m_stream, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return line;
  }
  // The end of the file also makes getline fail, but only a real read error sets the bad bit.
  if (m_stream.bad()) throw AndroidJavaException("java.io.IOException", "read failed: " + m_path.string());
  return std::nullopt;
}

void AndroidFileReader::Close() {
  m_closed = true;
  m_stream.close();
}

AndroidDevice::AndroidDevice(AndroidBridgeSettings settings) : m_settings(std::move(settings)) {
  std::lock_guard lock(State().mutex);
  m_previous = State().device;
  State().device = this;
}

AndroidDevice::~AndroidDevice() {
  std::lock_guard lock(State().mutex);
  // m_previous is a plain pointer that owns nothing. Destroying devices in reverse order ensures
  // that the one put back here is still alive.
  if (State().device == this) State().device = m_previous;
}

AndroidBridgeSettings AndroidDevice::Settings() const {
  std::lock_guard lock(State().mutex);
  return m_settings;
}

void AndroidDevice::Configure(AndroidBridgeSettings settings) {
  std::lock_guard lock(State().mutex);
  m_settings = std::move(settings);
}

// Returns a copy, so a Configure or a device change on another thread cannot alter a call halfway.
// Two calls in a row may still see different settings.
AndroidBridgeSettings AndroidBridge::Settings() {
  std::lock_guard lock(State().mutex);
  return State().device ? State().device->m_settings : AndroidBridgeSettings{};
}

std::filesystem::path AndroidBridge::GetFilesDir() {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::FilesDir, "java.lang.NullPointerException", "getFilesDir failed");
  // The configured folder wins over the engine's. Without one, a persistent data path of /data/app
  // gives /data/app/files, and a missing engine or empty path throws.
  if (!settings.filesDir.empty()) return std::filesystem::absolute(settings.filesDir);
  Engine* engine = Engine::Current();
  if (engine == nullptr || engine->application().persistentDataPath.empty()) {
    throw AndroidJavaException("java.lang.NullPointerException", "no application context");
  }
  return std::filesystem::absolute(engine->application().persistentDataPath / "files");
}

std::string AndroidBridge::GetAndroidId() {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::AndroidId, "java.lang.SecurityException", "ANDROID_ID not readable");
  return settings.androidId;
}

AndroidPackageInfo AndroidBridge::GetPackageInfo() {
  const auto settings = Settings();
  // The pointer refers to the local settings copy, which outlives the call; the exception stores
  // its own copy of the text.
  ThrowIfFailing(settings, AndroidCall::PackageInfo, "android.content.pm.PackageManager$NameNotFoundException",
                 settings.packageName.c_str());
  return AndroidPackageInfo{settings.packageName, settings.versionName, settings.versionCode};
}

std::optional<AndroidLocale> AndroidBridge::GetDefaultLocale() {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::DefaultLocale, "java.lang.RuntimeException", "Locale.getDefault failed");
  return settings.defaultLocale;
}

std::string AndroidBridge::GetBuildField(std::string_view fieldName) {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::BuildField, "java.lang.RuntimeException", "android.os.Build not readable");
  // Names are case-sensitive: "MODEL" is found, while "model" ends in the exception below.
  const auto found = settings.buildFields.find(fieldName);
  if (found == settings.buildFields.end()) {
    throw AndroidJavaException("java.lang.NoSuchFieldError",
                               "no static field " + std::string(fieldName) + " in class Landroid/os/Build;");
  }
  return found->second;
}

int AndroidBridge::GetSdkInt() {
  return Settings().sdkInt;
}

AndroidMemoryInfo AndroidBridge::GetMemoryInfo() {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::MemoryInfo, "java.lang.RuntimeException", "getMemoryInfo failed");
  return settings.memoryInfo ? *settings.memoryInfo : HostMemoryInfo();
}

int AndroidBridge::MyPid() {
  return static_cast<int>(::getpid());
}

std::optional<std::string> AndroidBridge::GetProcessMemoryStat(int pid, std::string_view statName) {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::ProcessMemoryInfo, "java.lang.RuntimeException", "getProcessMemoryInfo failed");
  // Tested after the failure setting, so a call set to fail throws even for another process or an
  // unknown stat.
  if (pid != MyPid() || statName != "summary.total-pss") return std::nullopt;
  return settings.totalPssKb ? settings.totalPssKb : HostTotalPssKb();
}

AndroidFileReader AndroidBridge::OpenCpuInfo() {
  const auto settings = Settings();
  ThrowIfFailing(settings, AndroidCall::CpuInfo, "java.io.FileNotFoundException", "/proc/cpuinfo (Permission denied)");
  // The constructor throws the same Java class when the configured path cannot be opened, so
  // callers handle both failures alike.
  return AndroidFileReader(settings.cpuInfoPath);
}

}  // namespace platform
