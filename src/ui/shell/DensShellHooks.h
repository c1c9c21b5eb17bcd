#pragma once

#include <functional>
#include <utility>

namespace platform {
class Transform;
}

namespace ashvale {

// What the UI shell and the game ask of the dens screens, which sit above them; each is empty until
// the dens screens install theirs: make the dens UI when there is none, refresh the HUD's dens tab,
// the dens UI's tip container (none without a dens UI), whether the dens UI is open, and the reload
// after a cloud save replaced the game's state.
class DensShellHooks {
 public:
  struct Hooks {
    std::function<void()> createDensUI;
    std::function<void()> refreshDensTab;
    std::function<platform::Transform*()> densTipRoot;
    std::function<bool()> densUIVisible;
    std::function<void()> reloadFromSave;
  };
  static void Set(Hooks hooks) { s_hooks = std::move(hooks); }

  static void CreateDensUI() {
    if (s_hooks.createDensUI) s_hooks.createDensUI();
  }
  static void RefreshDensTab() {
    if (s_hooks.refreshDensTab) s_hooks.refreshDensTab();
  }
  static platform::Transform* DensTipRoot() { return s_hooks.densTipRoot ? s_hooks.densTipRoot() : nullptr; }
  // The dens UI is open: the game leaves the back key to it.
  static bool IsDensUIVisible() { return s_hooks.densUIVisible && s_hooks.densUIVisible(); }
  static void ReloadFromSave() {
    if (s_hooks.reloadFromSave) s_hooks.reloadFromSave();
  }

 private:
  static inline Hooks s_hooks;
};

}  // namespace ashvale
