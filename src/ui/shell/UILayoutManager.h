#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UIPanelType.h"

namespace ashvale {

// The marker on the root of every layout template.
class UILayoutRoot final : public platform::Component {
 public:
  UILayoutRoot() : platform::Component(platform::Ticks::None) {}
  std::unique_ptr<platform::Component> CloneComponent() const override { return std::make_unique<UILayoutRoot>(); }
};

// The templates of one UI state's layout, in display order, each with the panel root it goes under.
// A template is named by its engine template name; an empty name is no template.
class UILayoutConfig final : public platform::Component {
 public:
  struct LayoutItem {
    UIPanelType Anchor = UIPanelType::NGUI_HUD;
    std::string Prefab;
  };

  UILayoutConfig() : platform::Component(platform::Ticks::None) {}
  std::vector<LayoutItem> Items;
};

// The layouts of the UI states.
class UILayoutManager final : public platform::Component {
 public:
  struct Layout {
    UIPanelManager::State State = UIPanelManager::State::Uninitialized;
    platform::Handle<UILayoutConfig> Config;
  };

  UILayoutManager() : platform::Component(platform::Ticks::None) {}

  std::vector<Layout> Layouts;

  // The first layout of the state, or none.
  const Layout* TryGetLayout(UIPanelManager::State state) const {
    for (const Layout& layout : Layouts)
      if (layout.State == state) return &layout;
    return nullptr;
  }
};

}  // namespace ashvale
