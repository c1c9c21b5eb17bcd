#pragma once

#include <string>

#include "platform/android/JavaBridge.h"

namespace ashvale {

// Class lookup and casts on the Java side, for the attribution SDK's Android start-up code.
class AppsFlyerAndroidJavaExtensions {
 public:
  // The Java class object of that name ("java.lang.Class" "forName").
  static platform::JavaObjectPtr ClassForName(const std::string& className);
  // The object cast to the class of that name through the class object's "cast".
  static platform::JavaObjectPtr Cast(const platform::JavaObjectPtr& source, const std::string& destinationClass);
};

}  // namespace ashvale
