#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/hooks/UIGameHooks.h"

namespace platform {
class GameObject;
}

namespace ashvale {

class Component_NGUI_UITransition;

// Whether a tap on the touched object leaves a dialog open: a tap inside the dialog's own object,
// on another dialog's root or on one of that root's direct children. A tap on nothing, on the
// darkening overlay, on the HUD or deeper inside another dialog closes it.
bool TapKeepsDialogOpen(const platform::GameObject& dialogObject, const platform::GameObject* touched);

// Closes an engine-UI dialog on a tap outside it by deactivating its object. The frame after each
// enable is skipped, so the tap that opened the dialog does not close it.
class Component_UGUI_CloseWithExternalTap final : public platform::Component {
 public:
  Component_UGUI_CloseWithExternalTap() : platform::Component(platform::Ticks::Update) {}

  // Run before the dialog closes, when set.
  std::function<void()> Event_ToCallWhenHideIsActivated;
  // The game's hooks the taps are read through: the maker's, else those the popup queue handed the
  // dialog on this object when it brought it up, else the set of the popup queue in use from the
  // first frame it has one.
  std::shared_ptr<const UIGameHooks> GameHooks;

 protected:
  void OnEnable() override { _justCreated = true; }
  void Update() override;

 private:
  bool _justCreated = true;
};

// Closes an older-toolkit dialog on a tap outside it through its fade (or, without one, by
// deactivating its object). The frame after each enable is skipped.
class Component_NGUI_CloseWithExternalTap final : public platform::Component {
 public:
  Component_NGUI_CloseWithExternalTap() : platform::Component(platform::Ticks::Update) {}

  std::function<void()> Event_ToCallWhenHideIsActivated;
  // As the engine-UI closer's.
  std::shared_ptr<const UIGameHooks> GameHooks;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  bool _justCreated = true;
  platform::Handle<Component_NGUI_UITransition> m_uiTransition;
};

}  // namespace ashvale
