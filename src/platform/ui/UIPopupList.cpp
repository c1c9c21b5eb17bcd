/*
 * Stores a drop-down's value and tells its listeners, and sends the static localisation calls to
 * one instance. The language getters and setters go through Current, so Use switches them all
 * together.
 */
#include "platform/ui/UIPopupList.h"

#include <utility>

namespace platform {

void UIPopupList::SetValue(std::string_view value) {
  if (value == m_value) return;
  m_value = std::string(value);
  // Invoked after the value is stored, so a listener reads the new one, and setting that same
  // value again from there ends at the check above.
  m_onChange.Invoke();
}

void UIPopupList::Pick(int index) {
  if (index < 0 || index >= static_cast<int>(m_items.size())) return;
  // A copy: a listener may clear the entries.
  const std::string picked = m_items[static_cast<std::size_t>(index)];
  SetValue(picked);
}

std::unique_ptr<Component> UIPopupList::CloneComponent() const {
  auto copy = std::make_unique<UIPopupList>();
  copy->m_items = m_items;
  copy->m_value = m_value;
  return copy;
}

ToolkitLocalization& ToolkitLocalization::Current() {
  if (s_inUse) return *s_inUse;
  // Never deleted, so it stays usable for static destructors at exit.
  static auto* process = new ToolkitLocalization();
  return *process;
}

ToolkitLocalization* ToolkitLocalization::Use(ToolkitLocalization* instance) {
  ToolkitLocalization* before = s_inUse;
  s_inUse = instance;
  return before;
}

const std::vector<std::string>& ToolkitLocalization::KnownLanguages() { return Current().m_known; }

void ToolkitLocalization::SetKnownLanguages(std::vector<std::string> languages) {
  Current().m_known = std::move(languages);
}

const std::string& ToolkitLocalization::Language() { return Current().m_current; }

void ToolkitLocalization::SetLanguage(std::string_view language) { Current().m_current = std::string(language); }

}  // namespace platform
