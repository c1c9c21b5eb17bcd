#pragma once

#include <functional>
#include <optional>
#include <utility>

#include "features/dens/emblem/DensEmblemContainer.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"

namespace ashvale {

// The dens tab on the HUD: shows the player's den emblem, an icon for having no den, a ban icon or,
// while the dens are open, a close icon; its tap opens and closes the dens UI. One at a time, kept in
// Instance; the static operations act on it and do nothing without one.
class DensHUDButton final : public platform::Component {
 public:
  DensHUDButton() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> _mainTabParent;
  platform::Handle<platform::GameObject> _mainTabEmblem;
  // The emblem drawn on _mainTabEmblem.
  platform::Handle<DensEmblemContainer> _mainTabEmblemContainer;
  platform::Handle<platform::GameObject> _mainTabNoEmblem;
  platform::Handle<platform::GameObject> _mainTabCloseIcon;
  platform::Handle<platform::GameObject> _mainTabBannedIcon;

  // The dens UI the tab belongs to: whether its root content shows and its root is open (none
  // without a dens UI), and its toggle. The dens UI sets it when it wakes.
  struct Owner {
    std::function<std::optional<bool>()> rootOpenWhileShown;
    std::function<void()> togglePanel;
  };
  static void SetOwner(Owner owner) { s_owner = std::move(owner); }

  static DensHUDButton* Instance() { return s_instance.Get(); }
  static void Show();
  static void Hide();
  static void Refresh(bool isRootOpen);
  void RefreshMainTabEmblem(bool isRootOpen);
  // The tab's tap.
  void OnClick_TogglePanel();

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static inline platform::Handle<DensHUDButton> s_instance;
  static inline Owner s_owner;
};

}  // namespace ashvale
