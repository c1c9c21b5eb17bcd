#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

namespace platform {

enum class NetworkReachability { NotReachable = 0, ReachableViaCarrierDataNetwork = 1, ReachableViaLocalAreaNetwork = 2 };

// Application and system information the engine reports; every value can be set (tests, host options).
struct ApplicationInfo {
  std::string version = "1.0.0";
  std::string identifier = "com.ashvale.game";
  std::string productName = "Ashvale";
  std::string companyName = "Ashvale";
  std::string platform = "Android";
  std::string engineVersion = "1.0";
  std::filesystem::path persistentDataPath;
  std::filesystem::path temporaryCachePath;
  bool isEditor = false;

  // The device's system language, a SystemLanguage name; on the host, its locale's (FillFromHost).
  std::string systemLanguage = "English";
  NetworkReachability internetReachability = NetworkReachability::ReachableViaLocalAreaNetwork;
  // The battery's charge from 0 to 1; -1 on a device that reports none (the host machine).
  float batteryLevel = -1.0f;

  std::string deviceModel = "Linux Host";
  std::string deviceName = "ashvale-host";
  // The install's own id (see DeviceIdStore), set by the host before anything signs in; none by
  // default, so a device without one is refused at sign-in rather than sharing an account.
  std::string deviceUniqueIdentifier;
  std::string operatingSystem = "Linux";
  std::string processorType = "x86_64";
  int processorCount = 1;
  int processorFrequencyMHz = 0;
  int systemMemorySizeMB = 0;
  std::string graphicsDeviceName = "headless";
  int graphicsMemorySizeMB = 0;

  int screenWidth = 1080;
  int screenHeight = 1920;
  float screenDpi = 440.0f;
  // The part of the screen clear of notches, rounded corners and system bars (pixels, origin lower
  // left); none: the whole screen.
  std::optional<Rect> safeArea;
  int targetFrameRate = 60;

  // The safe area as the device reports it: the one set, else the whole screen (at least a pixel).
  Rect SafeArea() const;
};

// Fills the values the host machine can tell (processors, memory, host name, and the system
// language of its messages locale).
void FillFromHost(ApplicationInfo& info);

// The locale of the messages, as POSIX orders the variables: the first of LC_ALL, LC_MESSAGES and
// LANG that is set and not empty; empty when none is. HostMessagesLocale reads them from the
// environment.
std::string MessagesLocaleOf(const char* lcAll, const char* lcMessages, const char* lang);
std::string HostMessagesLocale();

// The system language (a SystemLanguage name) of a locale name "language[_territory][.codeset]
// [@modifier]" (a '-' also parts language and territory; letter case ignored): zh_CN and zh_SG are
// "ChineseSimplified", zh_TW, zh_HK and zh_MO "ChineseTraditional", other Chinese "Chinese",
// de_AT.UTF-8 "German". C, POSIX, an empty name and a language the engine does not name are
// "English".
std::string SystemLanguageOfLocale(std::string_view locale);

}  // namespace platform
