#pragma once

#include <functional>
#include <string>

#include "backend/dens/DensEmblemConfig.h"
#include "features/dens/emblem/DensEmblemItem.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// Where a den's emblem is shown: it makes the emblem item from its template on first need (or the
// no-emblem item when the player has no den), under its emblem parent or itself, and keeps it until
// DestroyEmblem. In the emblem editor's lists it also shows a selected look and reports its index
// when tapped.
class DensEmblemContainer final : public platform::Component {
 public:
  DensEmblemContainer() : platform::Component(platform::Ticks::None) {}

  std::string _emblemTemplate;
  std::string _noEmblemTemplate;
  platform::Handle<platform::GameObject> _emblemParent;
  platform::Handle<platform::GameObject> _parentSelected;
  platform::Handle<platform::GameObject> _parentNotSelected;

  DensEmblemItem* Emblem() const { return _emblemInstance.Get(); }

  // Draws the emblem on the shown item, made from the emblem template when none is shown (an item
  // made by SetNoEmblem is drawn on as it is).
  void SetEmblem(const DensEmblemConfig& config);
  // Only while no item is shown and a no-emblem template is set: shows the no-emblem item.
  void SetNoEmblem();
  void ShowHighlight(bool show);
  void PlaySheen();
  void SetSelected(bool selected);
  void SetSelectionCallback(int index, std::function<void(int)> callback);
  // The tap: the stored callback with the stored index.
  void Event_Select();
  void DestroyEmblem();
  // A screen's look of the player's den: its emblem, or the no-emblem item without a den. The item
  // shown before is replaced, so a screen can switch between the two.
  void ShowMyDenEmblem();

 private:
  DensEmblemItem* Make(const std::string& templateName);

  int _selectionIndex = 0;
  std::function<void(int)> _onSelectCallback;
  platform::Handle<DensEmblemItem> _emblemInstance;
};

}  // namespace ashvale
