/*
 * Looks up the streak manager through the current context's source and fills numbered placeholders
 * in texts. InstallManager must run in a context before Manager can return anything but null
 * there.
 */
#include "features/daily/ui/DailyStreakUI.h"

#include <utility>

#include "core/ContextSlot.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

std::function<DailyStreakManager*()>& Source() { return ContextSlot<DailyStreakUI::ManagerSource>::Current().manager; }

}  // namespace

void DailyStreakUI::InstallManager(std::function<DailyStreakManager*()> manager) { Source() = std::move(manager); }

DailyStreakManager* DailyStreakUI::Manager() { return Source() ? Source()() : nullptr; }

std::string DailyStreakUI::Fill(std::string text, std::initializer_list<std::string> values) {
  int index = 0;
  for (const std::string& value : values) {
    const std::string key = "{" + std::to_string(index++) + "}";
    // The search resumes behind the inserted value, so a value holding its own key can't loop.
    // Later values do reach into earlier ones: "{0}" with "{1}" and "b" gives "b".
    for (std::size_t at = text.find(key); at != std::string::npos; at = text.find(key, at + value.size()))
      text.replace(at, key.size(), value);
  }
  return text;
}

std::string DailyStreakUI::Text(std::string_view term, std::initializer_list<std::string> values) {
  return Fill(ScriptLocalization::Get(term), values);
}

}  // namespace ashvale
