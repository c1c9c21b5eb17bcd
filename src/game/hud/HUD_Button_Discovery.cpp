/*
 * Builds the discovery button, registers it with the shared spot and opens the discovery menu when
 * it is pressed. Build installs two sources, through which the spot manager asks whether the
 * button wants to show and which object to switch. The button never activates itself; it depends
 * on UpdateButtonVisibility for that. The static instance handle links these static queries to the
 * one built button.
 */
#include "game/hud/HUD_Button_Discovery.h"

#include "game/Level.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "game/hud/SharedSpotButton.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

bool HUD_Button_Discovery::InPlayableArea() const {
  const GameRoot* game = Root.Get();
  return game && game->CurrentLevel() && GameRoot::GameState() == GameStateID::InLevel &&
         InLevel_UIEventHandler::Exists();
}

HUD_Button_Discovery* HUD_Button_Discovery::Instance() {
  HUD_Button_Discovery* button = s_instance.Get();
  // Outside a playable level this yields none, while DiscoveryButtonObj still returns the object,
  // so the spot can hide the button there.
  return button && button->InPlayableArea() ? button : nullptr;
}

platform::GameObject* HUD_Button_Discovery::DiscoveryButtonObj() {
  HUD_Button_Discovery* button = s_instance.Get();
  return button ? &button->gameObject() : nullptr;
}

bool HUD_Button_Discovery::WantsToShow() {
  const HUD_Button_Discovery* button = Instance();
  if (!button) return false;
  // Root and the level need no null check: Instance has just tested both through InPlayableArea.
  const Level* level = button->Root.Get()->CurrentLevel();
  return level->State() == LevelStateID::Playing && !Menu_ItemsDiscovered::NewDiscoveryList.empty();
}

bool HUD_Button_Discovery::IsShowing() {
  const platform::GameObject* object = DiscoveryButtonObj();
  return object && object->activeSelf();
}

void HUD_Button_Discovery::OnDestroy() {
  if (s_instance.Get() == this) s_instance.Reset();
}

void HUD_Button_Discovery::Pressed() {
  UiAnalytics::SendUIEvent("HUD", "Discovery");
  const auto& list = Menu_ItemsDiscovered::NewDiscoveryList;
  if (list.empty()) {
    // The list may have been emptied while the button was still visible. Hiding it here also keeps
    // front() below from running on an empty list.
    gameObject().SetActive(false);
    return;
  }
  auto definition = DiscoveryMenuDefinition::Create(list.front(), DiscoveryMenuTypeID::Discovery);
  definition->SetExternalTapClose(false);
  PopupManager::Show(std::move(definition), PopupAdditionMode::STACK);
}

HUD_Button_Discovery* HUD_Button_Discovery::Build(platform::Engine& engine, platform::GameObject& hud,
                                                  const GameRootLink& root) {
  platform::GameObject* holder = engine.CreateGameObject(kObjectName, &hud.transform());
  auto* button = holder->AddComponent<HUD_Button_Discovery>();
  button->Root = root;
  // The object starts hidden, so it does not wake before the spot first asks for it.
  s_instance = button;
  // Below the dragon book's button.
  AddSharedSpotButton(*holder, kButtonName)
      .onClick()
      .AddListener(template_pieces::Bound<&HUD_Button_Discovery::Pressed>(button));
  // Hidden until the shared spot picks it.
  holder->SetActive(false);
  // Only the discovery members are filled, so the daily pass answers for itself once this set is
  // installed.
  HUDButtonSpotManager::Sources spot;
  spot.discoveryButtonWantsToShow = [] { return WantsToShow(); };
  spot.discoveryButtonObj = [] { return DiscoveryButtonObj(); };
  HUDButtonSpotManager::Install(std::move(spot));
  return button;
}

}  // namespace ashvale
