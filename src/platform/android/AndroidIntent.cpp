/*
 * Builds intents and keeps a process-wide record of the started ones, next to the single launch
 * intent. The setters change the intent in place and return it, so calls can be chained. The
 * record and the launch intent share one mutex, and reads hand out copies made under it.
 */
#include "platform/android/AndroidIntent.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Started {
  std::mutex mutex;
  std::vector<AndroidIntent> intents;
  AndroidIntent launch;
};

Started& StartedIntents() {
  static Started started;
  return started;
}

}  // namespace

AndroidIntent& AndroidIntent::setAction(std::string value) {
  action = std::move(value);
  return *this;
}

AndroidIntent& AndroidIntent::putExtra(const std::string& name, std::string value) {
  // A second value under the same name replaces the first.
  extras[name] = std::move(value);
  return *this;
}

AndroidIntent& AndroidIntent::setType(std::string value) {
  type = std::move(value);
  return *this;
}

std::string AndroidIntent::ExtrasText() const {
  if (extras.empty()) return {};
  std::string text = "Bundle[{";
  bool first = true;
  // The map is sorted by name, so the order of insertion is lost: putting b=2 and then a=1 prints
  // "Bundle[{a=1, b=2}]".
  for (const auto& [name, value] : extras) {
    if (!first) text += ", ";
    first = false;
    text += name + "=" + value;
  }
  return text + "}]";
}

std::string AndroidIntent::getCharSequenceExtra(const std::string& name) const {
  const auto found = extras.find(name);
  // An extra stored with an empty value reads the same as a missing one; only the extras map tells
  // them apart.
  return found == extras.end() ? std::string() : found->second;
}

AndroidIntent& AndroidIntent::removeExtra(const std::string& name) {
  extras.erase(name);
  return *this;
}

void AndroidActivity::startActivity(const AndroidIntent& intent) {
  std::lock_guard lock(StartedIntents().mutex);
  StartedIntents().intents.push_back(intent);
}

std::vector<AndroidIntent> AndroidActivity::StartedActivities() {
  std::lock_guard lock(StartedIntents().mutex);
  return StartedIntents().intents;
}

void AndroidActivity::ClearStartedActivities() {
  std::lock_guard lock(StartedIntents().mutex);
  // The launch intent stays as it is.
  StartedIntents().intents.clear();
}

AndroidIntent AndroidActivity::getIntent() {
  std::lock_guard lock(StartedIntents().mutex);
  // This is a copy: removing an extra from it leaves the stored intent unchanged until
  // SetLaunchIntent writes it back.
  return StartedIntents().launch;
}

void AndroidActivity::SetLaunchIntent(AndroidIntent intent) {
  std::lock_guard lock(StartedIntents().mutex);
  StartedIntents().launch = std::move(intent);
}

}  // namespace platform
