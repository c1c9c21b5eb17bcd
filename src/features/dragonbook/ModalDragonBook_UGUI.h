#pragma once

#include <map>
#include <memory>
#include <string>

#include "core/Rarity.h"
#include "features/dragonbook/DragonBookController_UGUI.h"
#include "game/PlayedBoard.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/scroll/QVScrollView.h"

namespace platform {
class Engine;
}

namespace ashvale {

class ModalDragonBook_UGUIData;

// The newer dragon book screen: a scrolling row of breed tabs, the strip in the active breed's
// rarity, a scrolling list of the active breed's cards and two statistics lines. It draws only from
// its controller's view data and redraws on the data's events. The dialog is kept after it closes;
// its controller is made at the first showing and lives as long as the screen's object.
class ModalDragonBook_UGUI final : public UGUI_ModalDialog {
 public:
  static constexpr const char* PREFAB_NAME = DragonBookController_UGUI::k_screenPrefab;

  struct Widgets {
    platform::Handle<platform::SpriteRenderer> stripSprite;
    platform::Handle<QVScrollView> tabQVScrollView, itemQVScrollView;
    platform::Handle<platform::TextLabel> discoveriesLabel, dragonPowerLabel;
  };

  // The book over the objects of the board given.
  ModalDragonBook_UGUI(Widgets widgets, PlayedBoard board);
  ~ModalDragonBook_UGUI() override;
  // Registers the dialog's template (its books over the board given) and its two element templates.
  static void RegisterTemplate(platform::Engine& engine, PlayedBoard board);
  // Kept after closing, not closed by a tap outside it.
  static std::shared_ptr<ModalDialogDefinition> GetDialogDefinition();

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The view data to draw (from the controller at its making).
  void SetData(ModalDragonBook_UGUIData* data);
  void RefreshStats();
  void OnActiveTabChanged();
  void RefreshTabs();
  void RefreshItems();
  // The close button.
  void OnClose();

  DragonBookController_UGUI* Controller() const { return _controller.get(); }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void AddListeners();
  void RemoveListeners();

  Widgets m_widgets;
  PlayedBoard m_board;
  std::map<RarityID, std::string> stripSpriteRarity;
  std::unique_ptr<DragonBookController_UGUI> _controller;
  ModalDragonBook_UGUIData* _modalDragonBookUGUIData = nullptr;
};

}  // namespace ashvale
