#pragma once

#include <functional>
#include <memory>
#include <string>

#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class ArcadiaEntryModalDefinition;
class Component_ArcadiaCallToActionTooltip;
class DragonPowerProgressBar;
class StateAnimation;

// The realm's entry dialog. Locked it shows the camp's dragon power against the unlock threshold
// and a way to the egg shop; unlocked, an enter button that waits for the realm's bundles:
// "Loading" while they come, "Loaded" once both are there, "Failed" when the batch ends without them
// or 15 s of real time pass first (a later end of the batch still changes the state).
class Modal_ArcadiaEntry final : public UGUI_ModalDialog {
 public:
  using Bus = SystemEventManager<SystemEventType>;
  struct Services {
    std::function<Bus*()> eventBus;
    std::function<bool()> bundlesReady;
    // Starts the bundle batch (the realm's bundle manager).
    std::function<void()> loadBundles;
    std::function<void(const std::string& levelId)> loadLevel;
    std::function<void()> openEggShop;
  };
  // One set per game context (ContextSlot); a test owns its own. Empty members take the game's: the
  // root's queue, ArcadiaUtils, the bundle manager, the root's level load, the shop's egg tab.
  static const Services& GetServices();

  static constexpr float ASSET_BUNDLE_TIMEOUT = 15.0f;
  static constexpr const char* k_stateLoading = "Loading";
  static constexpr const char* k_stateLoaded = "Loaded";
  static constexpr const char* k_stateFailed = "Failed";

  platform::Handle<platform::GameObject> _unlockStateUIRoot;
  platform::Handle<platform::GameObject> _lockStateUIRoot;
  platform::Handle<DragonPowerProgressBar> _unlockProgressBar;
  platform::Handle<Component_ArcadiaCallToActionTooltip> _callToActionTooltip;
  platform::Handle<StateAnimation> _enterButtonStateAnimation;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Show() override;
  void Hide() override;
  void InitEnterButtonState();
  void OnAssetBundleDownloadEnd(Bus::SystemEvent event);
  void OnEnterArcadiaClick();
  void OnGetDragonsClick();

  // The enter button's state last entered; empty before the first showing.
  const std::string& EnterButtonState() const { return m_enterState; }
  const std::shared_ptr<const ArcadiaEntryModalDefinition>& EntryDefinition() const { return _arcadiaEntryModalDefinition; }

 protected:
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void SetEnterState(const char* state);
  void StopTimeout();
  void Unsubscribe();
  platform::Routine Timeout();

  std::shared_ptr<const ArcadiaEntryModalDefinition> _arcadiaEntryModalDefinition;
  platform::RoutineHandle m_timeout;
  std::string m_enterState;
  Bus* m_subscribedBus = nullptr;
};

// "Modal_ArcadiaEntry": the unlocked root (the enter button's three states, the button itself
// under "Loaded") and the locked root (the dragon-power bar and the egg shop's button).
void RegisterArcadiaEntryTemplate(platform::Engine& engine);

}  // namespace ashvale
