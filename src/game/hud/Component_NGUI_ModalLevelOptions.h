#pragma once

#include <memory>

#include "game/GameRoot.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

// The level's exit options: back to the world map, back to the camp (not before a camp is
// unlocked) and reset the level (not in a playable event level or in the dragon house). The music
// is turned down to a quarter while it shows; leaving through the world or the camp does not bring
// it back (the next place starts its own), closing or resetting does.
class Component_NGUI_ModalLevelOptions final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalDialog_LevelOptions";
  static constexpr float k_musicFadeSeconds = 1.0f;
  static constexpr float k_musicFraction = 0.25f;
  static const platform::Color k_disabledLabelColour;

  GameRootLink Root;
  platform::Handle<platform::UIButton> ButtonWorld;
  platform::Handle<platform::UIButton> ButtonLoadHome;
  platform::Handle<platform::UIButton> ButtonReset;
  platform::Handle<platform::UIButton> ButtonClose;
  platform::Handle<platform::UISprite> ButtonLoadHomeArrowSprite;
  platform::Handle<platform::UILabel> ButtonLoadHomeLabel;
  platform::Handle<platform::UILabel> ButtonResetLabel;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Event_WorldButtonPressed();
  void Event_CampButtonPressed();
  void Event_ResetLevelButtonPressed();
  void Event_ResetLevelConfirmed();
  void Event_CloseBoxPressed();

  static void RegisterTemplate(platform::Engine& engine, const GameRootLink& root);

 private:
  bool InDragonHouse() const;
  bool _suppressMusicFadeIn = false;
};

}  // namespace ashvale
