#pragma once

#include "game/GameRoot.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "ui/HUD_ContainerItem.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The camp's way into the timed shop until the shop window hosts it as its Vavu tab: a HUD button,
// shown in the home camp, that opens the Vavu panel with the slot rows; the panel's close button
// hides it again.
class HUD_Button_TimedShop final : public HUD_ContainerItem {
 public:
  static constexpr const char* kContainerName = "TimedShopContainer";

  GameRootLink Root;
  platform::Handle<platform::GameObject> Button;
  platform::Handle<platform::GameObject> Panel;
  platform::Handle<platform::GameObject> Grid;

  void OnLevelLoaded() override;
  void OnClick_Open();
  void OnClick_Close();

  // The button and its (hidden) panel under the HUD, and the row templates.
  static void Build(platform::Engine& engine, platform::GameObject& hud, const GameRootLink& root);
};

}  // namespace ashvale
