#pragma once

#include <functional>
#include <string>

namespace platform {
class Engine;
}

namespace ashvale {

class UIPanelManager;

// The additive UI scene: one root object kept across scene loads that holds the shell, its layout
// list, the older toolkit's root with the UI camera, the three toolkit panel roots, the darkening
// overlay and the shell's transition screen, and a screen canvas with the seven engine-UI panel
// roots. Each state in which a screen shows has a layout of one frame template under the toolkit
// HUD root.
class UISceneBuilder {
 public:
  static constexpr const char* k_rootName = "UIPanelManager";
  static constexpr const char* k_toolkitRootName = "UI Root";
  static constexpr const char* k_canvasName = "UI Canvas";

  // Registers the UI scene and its layout templates with the engine; onBuilt, when set, adds the
  // scene components of the layers above the shell to the built root.
  static void Register(platform::Engine& engine, std::function<void(UIPanelManager&)> onBuilt = {});
  // Builds the scene's objects now (the scene's builder).
  static UIPanelManager* Build(platform::Engine& engine);
  // The template name of the state's layout frame.
  static std::string LayoutTemplateName(const char* stateName);
};

}  // namespace ashvale
