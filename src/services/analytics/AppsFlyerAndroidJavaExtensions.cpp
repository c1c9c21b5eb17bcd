/*
 * Finds Java classes by name and casts Java objects through them: Cast gets the class object from
 * ClassForName and lets that object do the cast.
 */
#include "services/analytics/AppsFlyerAndroidJavaExtensions.h"

namespace ashvale {

platform::JavaObjectPtr AppsFlyerAndroidJavaExtensions::ClassForName(const std::string& className) {
  platform::JavaClass javaClass("java.lang.Class");
  const platform::JavaValue found = javaClass.CallStatic("forName", {className});
  javaClass.Dispose();
  return found.AsObject();
}

platform::JavaObjectPtr AppsFlyerAndroidJavaExtensions::Cast(const platform::JavaObjectPtr& source,
                                                             const std::string& destinationClass) {
  platform::JavaObjectPtr classObject = ClassForName(destinationClass);
  const platform::JavaValue cast = platform::JavaBridge::Call(classObject, "cast", {source});
  // The class object serves this one call, so its reference is released before the result goes
  // back.
  classObject.reset();
  return cast.AsObject();
}

}  // namespace ashvale
