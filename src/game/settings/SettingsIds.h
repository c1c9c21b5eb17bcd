#pragma once

#include <functional>
#include <string>

namespace ashvale {

// The build and the player's ids as the settings screen shows them and its copier copies them.
// They are shown to the player and put on the clipboard only; none of them is ever logged.
struct SettingsIds {
  static constexpr const char* kNoId = "--";

  // "v{0} b{1} {2}_{3}": app version, build number, asset source letter, asset map version.
  static std::string VersionLine();
  // "Ashvale v{version}({build}) {source}_{asset map version}".
  static std::string CopiedVersionLine();
  // The in-house user id; empty without the user service.
  static std::string UserId();
  // The friends-service id of the player's own user, "--" without one.
  static std::string FriendsId();
  // Asks the id service for the parent company's id: the answer (the id, or "--" on failure or
  // without the service) may come at once or later.
  static void RequestBxid(std::function<void(const std::string&)> answer);
};

}  // namespace ashvale
