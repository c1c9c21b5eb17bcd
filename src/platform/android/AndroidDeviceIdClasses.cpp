/*
 * Registers the Java classes through which the app reaches its device ids. EnsureRegistered can be
 * called repeatedly: it checks each class on its own and keeps one that is already there. The
 * registered methods ask AndroidBridge for the id when they are called, not at registration, so
 * later changes to the device's settings show up.
 */
#include "platform/android/AndroidDeviceIdClasses.h"

#include <memory>
#include <mutex>
#include <string>

#include "platform/android/AndroidBridge.h"
#include "platform/android/JavaBridge.h"

namespace platform {
namespace {

JavaObjectPtr NewActivity() {
  auto resolver = std::make_shared<JavaTableObject>("android.content.ContentResolver");
  auto activity = std::make_shared<JavaTableObject>("android.app.Activity");
  // The resolver is given no methods: "getString" below only requires its first argument to be
  // non-null.
  activity->Returns("getContentResolver", JavaValue(JavaObjectPtr(resolver)));
  return activity;
}

void RequireArgument(const JavaArgs& args, std::size_t index, const char* method) {
  // A missing argument counts as null. The size test must come first, as it keeps the index in
  // range.
  if (args.size() <= index || args[index].IsNull())
    throw AndroidJavaException("java.lang.NullPointerException", std::string(method) + ": null argument");
}

}  // namespace

void AndroidDeviceIdClasses::EnsureRegistered() {
  static std::mutex mutex;
  // Makes the check and the registration one step, so two callers of this function cannot both
  // register a class.
  std::lock_guard lock(mutex);
  if (!JavaBridge::HasClass(kPlayerClass)) {
    JavaClassDefinition player;
    player.staticFields[kCurrentActivityField] = JavaValue(NewActivity());
    JavaBridge::RegisterClass(kPlayerClass, std::move(player));
  }
  if (!JavaBridge::HasClass(kUtilitiesClass)) {
    JavaClassDefinition utilities;
    utilities.staticMethods["GetAndroidID"] = [](const JavaArgs& args) -> JavaValue {
      RequireArgument(args, 0, "GetAndroidID");
      return JavaValue(AndroidBridge::GetAndroidId());
    };
    JavaBridge::RegisterClass(kUtilitiesClass, std::move(utilities));
  }
  if (!JavaBridge::HasClass(kSecureSettingsClass)) {
    JavaClassDefinition secure;
    secure.staticMethods["getString"] = [](const JavaArgs& args) -> JavaValue {
      RequireArgument(args, 0, "getString");
      // A missing name becomes nullopt, which differs from "android_id" and therefore also yields
      // null.
      const std::optional<std::string> name = args.size() > 1 ? args[1].AsString() : std::nullopt;
      // A setting this stand-in does not hold reads as null, as an unset one does.
      if (name != "android_id") return JavaValue();
      return JavaValue(AndroidBridge::GetAndroidId());
    };
    JavaBridge::RegisterClass(kSecureSettingsClass, std::move(secure));
  }
}

}  // namespace platform
