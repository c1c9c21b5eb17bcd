#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/SerialEvent.h"

namespace platform {

// The older toolkit's drop-down list: its entries in order and the current value. A change of the
// value, by the game or by a pick of an entry, calls onChange once; setting the value it already
// has calls nothing.
class UIPopupList final : public Component {
 public:
  UIPopupList() : Component(Ticks::None) {}

  const std::vector<std::string>& items() const { return m_items; }
  // Removes every entry; the value stays.
  void Clear() { m_items.clear(); }
  void AddItem(std::string text) { m_items.push_back(std::move(text)); }

  const std::string& value() const { return m_value; }
  void SetValue(std::string_view value);
  // A pick of the entry at that index, as a tap on the opened list makes; an index outside the
  // entries picks nothing.
  void Pick(int index);

  SerialEvent<>& onChange() { return m_onChange; }

  std::unique_ptr<Component> CloneComponent() const override;

 private:
  std::vector<std::string> m_items;
  std::string m_value;
  SerialEvent<> m_onChange;
};

// The older toolkit's own text localisation: the languages of its own text tables and the one in
// use. It knows no language until its tables are handed over. The state is an instance: the static
// calls reach the one in use (Use), else the one kept for the process. Main thread only.
class ToolkitLocalization {
 public:
  ToolkitLocalization() = default;
  ToolkitLocalization(const ToolkitLocalization&) = delete;
  ToolkitLocalization& operator=(const ToolkitLocalization&) = delete;

  // Makes the instance the one the calls reach (none: the process one again); answers the one before.
  static ToolkitLocalization* Use(ToolkitLocalization* instance);

  static const std::vector<std::string>& KnownLanguages();
  static void SetKnownLanguages(std::vector<std::string> languages);
  static const std::string& Language();
  static void SetLanguage(std::string_view language);

 private:
  static ToolkitLocalization& Current();

  std::vector<std::string> m_known;
  std::string m_current;
  static inline ToolkitLocalization* s_inUse = nullptr;
};

}  // namespace platform
