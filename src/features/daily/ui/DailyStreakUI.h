#pragma once

#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>

namespace ashvale {

class DailyStreakManager;

// What the streak's screens and plinth share: the game's streak manager (installed by the
// feature; none before) and the translated texts with their numbered placeholders filled.
class DailyStreakUI {
 public:
  // Where the screens find the manager: one per game context (ContextSlot); a test owns its own.
  struct ManagerSource {
    std::function<DailyStreakManager*()> manager;
  };
  // The source of the game context in use answers through this.
  static void InstallManager(std::function<DailyStreakManager*()> manager);
  static DailyStreakManager* Manager();
  // The term's translation with "{0}", "{1}", ... replaced by the values in order.
  static std::string Text(std::string_view term, std::initializer_list<std::string> values = {});
  // The text with "{0}", "{1}", ... replaced by the values in order.
  static std::string Fill(std::string text, std::initializer_list<std::string> values);
};

}  // namespace ashvale
