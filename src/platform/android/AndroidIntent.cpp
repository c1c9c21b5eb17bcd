#include "platform/android/AndroidIntent.h"

#include <mutex>
#include <utility>

namespace platform {
namespace {

struct Started {
  std::mutex mutex;
  std::vector<AndroidIntent> intents;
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
  extras[name] = std::move(value);
  return *this;
}

AndroidIntent& AndroidIntent::setType(std::string value) {
  type = std::move(value);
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
  StartedIntents().intents.clear();
}

}  // namespace platform
