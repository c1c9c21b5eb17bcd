#pragma once

// A HUD file: part of the HUD and level panels, not of the dialogs, tips and widgets of src/ui. It is
// kept here beside the UI layer it builds on; the parts of the HUD that need the game are in
// src/game/hud.

#include <cstddef>
#include <functional>
#include <map>
#include <string>
#include <utility>

#include "core/ContextSlot.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

// The count of rewards brought home from the last won level and who listens to it: one per game
// context (ContextSlot), living across scenes; a fresh one has no count (-1) and no listeners.
struct LevelLootCount {
  using Listener = std::function<void(int count)>;

  int count = -1;
  std::size_t nextId = 0;
  std::map<std::size_t, Listener> listeners;
};

// The world map's button that counts the rewards brought home from the last won level and opens the
// level loot dialog: the LevelLootCount in use; -1 means no count (an empty label), and a button
// made while the count is below 1 hides itself.
class Component_NGUI_LevelLootWorldButton final : public platform::Component {
 public:
  using Listener = LevelLootCount::Listener;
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
  static int CurrentLevelRewardCount() { return Count().count; }
  // Sets the count and tells every listener.
  static void SetCurrentLevelRewardCount(int count) {
    Count().count = count;
    const auto listeners = Count().listeners;  // a listener may remove itself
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
    LevelLootCount& counted = Count();
    counted.listeners.emplace(++counted.nextId, std::move(listener));
    return counted.nextId;
  }
  static void RemoveCountChangedListener(std::size_t id) { Count().listeners.erase(id); }

  // The UI event, then the level loot dialog, stacked.
  void Event_Pressed();

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  static LevelLootCount& Count() { return ContextSlot<LevelLootCount>::Current(); }
  static inline platform::Handle<Component_NGUI_LevelLootWorldButton> s_instance;
  std::size_t m_listenerId = 0;
};

}  // namespace ashvale
