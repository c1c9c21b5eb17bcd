#pragma once

#include <cstddef>
#include <functional>
#include <map>

namespace ashvale {

// The world map's level-loot button as the rest of the game sees it: the number of rewards waiting
// in the camp, and who hears when it changes. The button's own screen comes with the HUD.
class Component_NGUI_LevelLootWorldButton {
 public:
  using Listener = std::function<void(int count)>;

  static int CurrentLevelRewardCount() { return s_count; }
  // Sets the count and tells every listener.
  static void SetCurrentLevelRewardCount(int count) {
    s_count = count;
    const auto listeners = s_listeners;  // a listener may remove itself
    for (const auto& [id, listener] : listeners)
      if (listener) listener(count);
  }
  // The id removes the listener again.
  static std::size_t AddCountChangedListener(Listener listener) {
    s_listeners.emplace(++s_nextId, std::move(listener));
    return s_nextId;
  }
  static void RemoveCountChangedListener(std::size_t id) { s_listeners.erase(id); }
  // The count back to 0 and no listeners (tests).
  static void Reset() {
    s_count = 0;
    s_listeners.clear();
  }

 private:
  static inline int s_count = 0;
  static inline std::size_t s_nextId = 0;
  static inline std::map<std::size_t, Listener> s_listeners;
};

}  // namespace ashvale
