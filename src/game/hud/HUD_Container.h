#pragma once

#include <string>
#include <vector>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UIPanelType.h"

namespace ashvale {

// The place of one HUD template: it instantiates the template under itself when the device's aspect
// class and the UI shell's state allow it - when it starts, when a level is loaded or only when
// asked - and can stretch the instance's first widget over the layout it sits in. An aspect class
// the template was not made for switches the container off for good; a UI state it does not support
// leaves it as it is until the next try. The instance is made once and reused. The fields are read
// when the container starts (its first frame), so the scene sets them right after adding it.
class HUD_Container final : public platform::Component {
 public:
  enum class LoadMethod { OnSceneLoad = 0, OnLevelLoad = 1, Custom = 2 };
  using Events = SystemEventManager<SystemEventType>;

  HUD_Container() : platform::Component(platform::Ticks::None) {}

  // Set in the scene. An empty template name: nothing happens.
  std::string _hudTemplate;
  LoadMethod _loadMethod = LoadMethod::OnSceneLoad;
  bool _applyNguiAnchor = false;
  // Empty: all.
  std::vector<AspectRatio> _supportedAspectRatios;
  std::vector<UIPanelManager::State> _supportedStates;

  bool IsCustomLoadMethod() const { return _loadMethod == LoadMethod::Custom; }
  bool IsAspectRatioSupported(AspectRatio aspect) const;
  bool IsStateSupported(UIPanelManager::State state) const;

  // Instantiates or re-activates the instance, with the checks of a load.
  void Show() { LoadContainerItem(); }
  // Deactivates the instance, if any.
  void Hide();
  // Destroys the instance; the next Show makes a new one.
  void UnloadContainerItem();
  platform::GameObject* Item() const { return _hudItem.Get(); }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void LoadContainerItem();
  void HandleLevelLoaded(Events::SystemEvent event);
  void AnchorToLayout(platform::GameObject& item);

  platform::Handle<platform::GameObject> _hudItem;
  bool m_listening = false;
};

}  // namespace ashvale
