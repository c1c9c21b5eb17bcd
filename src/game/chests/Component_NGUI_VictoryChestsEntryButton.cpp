/*
 * Keeps the HUD button in step with the chest slots by two routes: UpdatedChests calls
 * UpdateStatus when a slot changes, and Update calls it again on each tick before it drives the
 * countdown. UpdateStatus switches sprites and labels from the inventory, while the bar and timer
 * text are set only in Update. Awake stores the button's object in a static handle, which the
 * static methods resolve, so before Awake they find no button. ShowChestHUD decides visibility and
 * whether a press may open the room.
 */
#include "game/chests/Component_NGUI_VictoryChestsEntryButton.h"

#include <memory>
#include <string>

#include "game/chests/Component_UGUI_ModalVictoryChestRoom.h"
#include "game/chests/VictoryChestManager.h"
#include "platform/engine/Engine.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

// A handle that resolves to nothing is skipped, so callers need not check which widgets exist.
void Show(const platform::Handle<platform::GameObject>& widget, bool on) {
  if (platform::GameObject* object = widget.Get()) object->SetActive(on);
}

void ShowLabel(const platform::Handle<platform::TextLabel>& label, bool on) {
  if (platform::TextLabel* widget = label.Get()) widget->gameObject().SetActive(on);
}

}  // namespace

Component_NGUI_VictoryChestsEntryButton::Component_NGUI_VictoryChestsEntryButton(Widgets widgets)
    : platform::Component(platform::Ticks::Update), m_widgets(std::move(widgets)) {}

void Component_NGUI_VictoryChestsEntryButton::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kTemplateName, [&engine](platform::GameObject& root) {
    const auto object = [&engine, &root](const std::string& name) {
      return platform::Handle<platform::GameObject>(engine.CreateGameObject(name, &root.transform()));
    };
    const auto label = [&engine, &root](const char* name) {
      return platform::Handle<platform::TextLabel>(
          engine.CreateGameObject(name, &root.transform())->AddComponent<platform::TextLabel>());
    };
    Widgets w;
    // The loop index is also the slot index: UpdateStatus uses the same position for the sprites
    // and the inventory, so this order must match the slots.
    for (std::size_t i = 0; i < 3; ++i) {
      w.m_victoryChestsReady[i] = object("ChestReady_" + std::to_string(i));
      w.m_victoryChestsIdleLocked[i] = object("ChestIdleLocked_" + std::to_string(i));
      w.m_victoryChests_Unlocking[i] = object("ChestUnlocking_" + std::to_string(i));
    }
    w.slider = platform::Handle<platform::ProgressBar>(object("slider").Get()->AddComponent<platform::ProgressBar>());
    w.labelTimer = label("labelTimer");
    w.labelNew = label("labelNew");
    w.labelReady = label("labelReady");
    root.AddComponent<Component_NGUI_VictoryChestsEntryButton>(std::move(w));
  });
}

Component_NGUI_VictoryChestsEntryButton* Component_NGUI_VictoryChestsEntryButton::Button() {
  platform::GameObject* object = s_buttonObject.Get();
  return object ? object->GetComponent<Component_NGUI_VictoryChestsEntryButton>() : nullptr;
}

void Component_NGUI_VictoryChestsEntryButton::Awake() {
  s_buttonObject = platform::Handle<platform::GameObject>(&gameObject());
}

// Switches the object off again without subscribing when the feature is off or unlockedRewardsYet
// is missing or returns false. The subscription lasts only while the button is enabled, so
// UpdateStatus runs at once to catch changes made before that.
void Component_NGUI_VictoryChestsEntryButton::OnEnable() {
  const VictoryChestServices& services = VictoryChestManager::Services();
  if (!VictoryChestManager::FeatureIsActive() || !services.unlockedRewardsYet || !services.unlockedRewardsYet()) {
    gameObject().SetActive(false);
    return;
  }
  Subscribe();
  UpdateStatus();
}

void Component_NGUI_VictoryChestsEntryButton::OnDisable() {
  Unsubscribe();
}

void Component_NGUI_VictoryChestsEntryButton::Subscribe() {
  // The flag keeps repeated calls from adding the handler twice.
  if (m_subscribed) return;
  VictoryChestManager::UpdatedChests().Add(
      EventHandlerList<>::Handler::Bind<&Component_NGUI_VictoryChestsEntryButton::UpdateStatus>(this));
  m_subscribed = true;
}

void Component_NGUI_VictoryChestsEntryButton::Unsubscribe() {
  if (!m_subscribed) return;
  VictoryChestManager::UpdatedChests().Remove(
      EventHandlerList<>::Handler::Bind<&Component_NGUI_VictoryChestsEntryButton::UpdateStatus>(this));
  m_subscribed = false;
}

void Component_NGUI_VictoryChestsEntryButton::UpdateStatus() {
  if (!VictoryChestManager::FeatureIsActive()) {
    gameObject().SetActive(false);
    return;
  }
  bool anyUnlocking = false, anyReady = false, anyLocked = false;
  for (std::size_t i = 0; i < VictoryChestManager::Inventory().size(); ++i) {
    const VictoryChestState state = VictoryChestManager::Inventory()[i].GetState();
    anyUnlocking = anyUnlocking || state == VictoryChestState::Unlocking;
    anyReady = anyReady || state == VictoryChestState::Ready;
    anyLocked = anyLocked || state == VictoryChestState::Locked;
    Show(m_widgets.m_victoryChestsReady[i], state == VictoryChestState::Ready);
    Show(m_widgets.m_victoryChests_Unlocking[i], state == VictoryChestState::Unlocking);
    Show(m_widgets.m_victoryChestsIdleLocked[i], state == VictoryChestState::Locked);
  }
  // A running unlock hides both labels, and a ready chest outranks a locked one. With slots Ready,
  // Locked, Locked only the ready label shows; with Unlocking, Ready, Locked neither does.
  if (!anyUnlocking && anyReady) {
    ShowLabel(m_widgets.labelNew, false);
    ShowLabel(m_widgets.labelReady, true);
    return;
  }
  ShowLabel(m_widgets.labelNew, !anyUnlocking && anyLocked);
  ShowLabel(m_widgets.labelReady, false);
}

void Component_NGUI_VictoryChestsEntryButton::Update() {
  UpdateStatus();
  // UpdateStatus may just have switched the object off, and then the timer part is skipped.
  if (!gameObject().activeSelf()) return;
  platform::ProgressBar* bar = m_widgets.slider.Get();
  platform::TextLabel* timer = m_widgets.labelTimer.Get();
  if (const std::optional<std::int32_t> unlocking = VictoryChestManager::GetChestCurrentlyUnlocking()) {
    const VictoryChestVO& chest = VictoryChestManager::Inventory()[static_cast<std::size_t>(*unlocking)];
    if (bar) {
      bar->gameObject().SetActive(true);
      // The small offset keeps the bar from looking quite empty: a percentage of 0 gives 0.01, and
      // 0.25 gives 0.26.
      bar->SetValue(static_cast<float>(chest.GetRemainingTimePercentage()) + k_TimerSliderPrefillValue);
    }
    if (timer) timer->SetText(chest.GetFormattedTimeRemaining());
    wasJustUnlocking = true;
    return;
  }
  if (bar) {
    bar->gameObject().SetActive(false);
    bar->SetValue(0.0f);
  }
  if (timer) timer->SetText({});
  // Set on each tick with a running unlock and cleared here, so the sound plays once, on the first
  // tick that finds no unlock running.
  if (wasJustUnlocking) {
    wasJustUnlocking = false;
    VictoryChestManager::Services().PlaySound(SoundClipId::SFX_VictoryChest_TimerHitsZero);
  }
}

platform::Transform* Component_NGUI_VictoryChestsEntryButton::GetChestTransform() {
  platform::GameObject* object = s_buttonObject.Get();
  return object ? &object->transform() : nullptr;
}

// The press flag changes only when the button is shown; the hidden paths leave its earlier value
// in place. Called with true, the button appears even in an away level, but Event_Pressed then
// opens nothing.
void Component_NGUI_VictoryChestsEntryButton::ShowChestHUD(bool shouldShowInLevel) {
  platform::GameObject* object = s_buttonObject.Get();
  if (!object) return;
  if (!VictoryChestManager::FeatureIsActive() ||
      (!shouldShowInLevel && VictoryChestManager::Services().InAwayLevel())) {
    object->SetActive(false);
    return;
  }
  object->SetActive(true);
  isButtonActive = !shouldShowInLevel;
}

// The press is reported even when isButtonActive is false; only opening the room depends on the
// flag.
void Component_NGUI_VictoryChestsEntryButton::Event_Pressed() {
  const VictoryChestServices& services = VictoryChestManager::Services();
  if (services.sendUIEvent) services.sendUIEvent("VictoryChest", {});
  if (!isButtonActive) return;
  PopupManager::Show(std::make_shared<ModalDialogDefinition>(Component_UGUI_ModalVictoryChestRoom::kTemplateName),
                     PopupAdditionMode::STACK);
}

}  // namespace ashvale
