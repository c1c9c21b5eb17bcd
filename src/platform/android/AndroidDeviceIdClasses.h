#pragma once

namespace platform {

// The Java side of the device ids, as the app's Android part gives them: the player class's current
// activity (with its content resolver), the maker's utility class ("GetAndroidID") and the secure
// settings ("getString" of "android_id"). Both ids are the Android id of the bridge's settings, and
// a call fails as the bridge's Android id call is set to fail.
class AndroidDeviceIdClasses {
 public:
  static constexpr const char* kPlayerClass = "com.ashvale.engine.AndroidPlayer";
  static constexpr const char* kCurrentActivityField = "currentActivity";
  static constexpr const char* kUtilitiesClass = "com.quorvane.utilitylibrary.Utilities";
  static constexpr const char* kSecureSettingsClass = "android.provider.Settings$Secure";

  // Registers the classes with the Java bridge unless they are there already. On a device they are
  // part of the app; the stand-in puts them in when they are first needed.
  static void EnsureRegistered();
};

}  // namespace platform
