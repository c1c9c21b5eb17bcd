#pragma once

#include <utility>

#include "core/SystemEventType.h"
#include "game/PlayedBoard.h"
#include "net/SystemEventManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/HUD_ContainerItem.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DrawnObject;

// The HUD item that opens the dragon book: a button shown in the home camp once the camp's dragon
// power is at least 5, with a badge counting the kinds of dragons and eggs the book could merge now.
// A tap opens the newer or the older book screen, as the experiment says at that tap. The badge is
// recounted at level load, when a dragon is created or sold and when a dragon mission changes.
class HUD_Button_DragonBook final : public HUD_ContainerItem {
 public:
  static constexpr const char* kTemplateName = "HUD_Button_DragonBook";
  static constexpr int k_minDragonPower = 5;

  struct Widgets {
    platform::Handle<platform::GameObject> Obj_DragonBookButton;
    platform::Handle<platform::GameObject> DragonBook_Pip;
    platform::Handle<platform::TextLabel> Label_DragonBook_PipCount;
  };

  // Counting the dragon power and the merges of the board given.
  HUD_Button_DragonBook(Widgets widgets, PlayedBoard board)
      : m_widgets(std::move(widgets)), m_board(std::move(board)) {}

  // Registers the button's template and those of the two book screens it opens, all over the board
  // given.
  static void RegisterTemplates(platform::Engine& engine, PlayedBoard board);
  // The HUD's button, or none.
  static HUD_Button_DragonBook* Button();

  void Subscribe() override;
  void Unsubscribe() override;
  void OnLevelLoaded() override;

  bool ShouldDragonBookButtonBeVisible() const;
  void ForceUpdatePIPCount();
  void TryUpdateDragonBookPIP(const DrawnObject* object);
  void OnClick_DragonBookButton();

  const Widgets& widgets() const { return m_widgets; }

 protected:
  void Awake() override;

 private:
  using Events = SystemEventManager<SystemEventType>;
  void OnDragonCreated(Events::SystemEvent event);
  void OnDragonSold(Events::SystemEvent event);
  void OnDragonMissionStateUpdated(Events::SystemEvent event);

  Widgets m_widgets;
  PlayedBoard m_board;
  static inline platform::Handle<HUD_Button_DragonBook> s_button;
};

}  // namespace ashvale
