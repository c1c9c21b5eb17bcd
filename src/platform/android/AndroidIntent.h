#pragma once

#include <map>
#include <string>
#include <vector>

namespace platform {

// android.content.Intent as the app builds one: an action, text extras and a MIME type. Headless,
// starting one records it instead of opening anything.
struct AndroidIntent {
  static constexpr const char* ACTION_SEND = "android.intent.action.SEND";
  static constexpr const char* EXTRA_TEXT = "android.intent.extra.TEXT";

  std::string action;
  std::map<std::string, std::string> extras;
  std::string type;

  AndroidIntent& setAction(std::string value);
  AndroidIntent& putExtra(const std::string& name, std::string value);
  AndroidIntent& setType(std::string value);
  // The extras' text form as a bundle prints it ("Bundle[{name=value, ...}]"); empty without extras.
  std::string ExtrasText() const;
  // A text extra; empty when the intent has none of that name.
  std::string getCharSequenceExtra(const std::string& name) const;
  AndroidIntent& removeExtra(const std::string& name);
};

// The current activity of the engine's player. Main thread only.
class AndroidActivity {
 public:
  static void startActivity(const AndroidIntent& intent);
  // The intents started so far, in order.
  static std::vector<AndroidIntent> StartedActivities();
  static void ClearStartedActivities();
  // The intent the app was started with (the launcher's, without extras, unless one was set: a
  // notification's tap puts its tag there).
  static AndroidIntent getIntent();
  static void SetLaunchIntent(AndroidIntent intent);
};

}  // namespace platform
