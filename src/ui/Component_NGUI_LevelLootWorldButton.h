#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <cstddef>
#include <functional>
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// The world map's button that counts the rewards brought home from the last won level and opens the
// level loot dialog. The count lives across scenes; -1 means no count (an empty label), and a button
// made while the count is below 1 hides itself.
class Component_NGUI_LevelLootWorldButton final : public platform::Component {
 public:
  using Listener = std::function<void(int count)>;
  static constexpr const char* k_levelLootDialog = "ModalLevelLoot";

  Component_NGUI_LevelLootWorldButton() : platform::Component(platform::Ticks::None) {}

  static constexpr const char* k_punchTweenId = "PunchRewardChestIconCount";
  static constexpr float k_punchSeconds = 1.5f;
  static constexpr float k_punchGrowth = 0.5f;

  platform::Handle<platform::UILabel> m_labelCount;
  // The punch of the shown button (the tween id, seconds and growth above). Unset: no punch.
  static inline std::function<void(platform::GameObject& button)> punch;

  // Equips the HUD's object as the button: a toolkit button at the screen's upper right with its
  // count label; it hides itself when there is no count.
  static Component_NGUI_LevelLootWorldButton* Build(platform::GameObject& hudRoot);

  static Component_NGUI_LevelLootWorldButton* Instance() { return s_instance.Get(); }
  static int CurrentLevelRewardCount() { return s_count; }
  // Sets the count and tells every listener.
  static void SetCurrentLevelRewardCount(int count) {
    s_count = count;
    const auto listeners = s_listeners;  // a listener may remove itself
    for (const auto& [id, listener] : listeners)
      if (listener) listener(count);
  }
  static void ClearLevelLootCount() { SetCurrentLevelRewardCount(0); }
  // The count on the button's label, which shows with a punch.
  static void ShowIfHidden();
  // The label's text of a count: empty for none.
  static std::string CountText(int count) { return count < 0 ? std::string() : std::to_string(count); }
  // The id removes the listener again.
  static std::size_t AddCountChangedListener(Listener listener) {
    s_listeners.emplace(++s_nextId, std::move(listener));
    return s_nextId;
  }
  static void RemoveCountChangedListener(std::size_t id) { s_listeners.erase(id); }
  // No count and no listeners (tests).
  static void Reset() {
    s_count = -1;
    s_listeners.clear();
  }

  // The UI event, then the level loot dialog, stacked.
  void Event_Pressed();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static inline int s_count = -1;
  static inline std::size_t s_nextId = 0;
  static inline std::map<std::size_t, Listener> s_listeners;
  static inline platform::Handle<Component_NGUI_LevelLootWorldButton> s_instance;
  std::size_t m_listenerId = 0;
};

}  // namespace ashvale
