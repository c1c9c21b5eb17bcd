#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "features/dragonbook/DragonBookScreen.h"
#include "game/PlayedBoard.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class DragonBookController;
class DragonBookItemView;
class DragonBookTabView;

// The older dragon book screen: a row of breed tabs, the strip in the active breed's rarity, the
// cards of the active breed and two statistics lines. Its controller decides what is shown; the
// screen makes the tab and card views and keeps which tab is active. The dialog is kept after it
// closes; its controller is made at the first showing and lives as long as the screen's object.
class DragonBookView final : public NGUI_ModalDialog, public DragonBookScreen {
 public:
  static constexpr const char* kTemplateName = DragonBookScreen::kTemplateName;

  struct Widgets {
    platform::Handle<platform::GameObject> tabContainer, contentContainer;
    platform::Handle<platform::SpriteRenderer> stripSprite;
    platform::Handle<platform::TextLabel> titleLabel, discoveriesLabel, dragonPowerLabel;
  };

  // The book over the objects of the board given.
  DragonBookView(Widgets widgets, PlayedBoard board);
  ~DragonBookView() override;
  // Registers the dialog's template (its books over the board given) and those of its tab and card
  // views.
  static void RegisterTemplate(platform::Engine& engine, PlayedBoard board);
  // Kept after closing, not closed by a tap outside it.
  static std::shared_ptr<ModalDialogDefinition> GetDialogDefinition();

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  // New tab views, one per breed, replacing those made before.
  std::vector<DragonBookTabView*> InstantiateTabs(std::size_t count) override;
  // New cards (the old ones are not touched: see RefreshItems).
  std::vector<DragonBookItemView*> InstantiateItems(std::size_t count);
  void ClearItems();
  std::vector<DragonBookItemView*> RefreshItems(std::size_t count) override;
  void SetStats(std::int32_t dragonPower, std::int32_t discovered) override;
  // Makes the tab active when it is a discovered tab that is not active yet; the active tab after.
  DragonBookTabView* SwitchTab(DragonBookTabView& tab) override;
  // The active tab is the view now showing that breed (the views are paired with the book's tabs
  // again after a sort); none when no view shows it.
  void KeepActiveBreed(const std::string& breedId) override;
  void SetStrip(const std::string& sprite) override;
  // The close button.
  void OnClose() { Hide(); }

  DragonBookTabView* GetTab(const std::string& breedId) const;
  DragonBookTabView* GetTab(std::size_t index) const;
  std::vector<DragonBookTabView*> GetTabs() const override;
  DragonBookTabView* GetActiveTab() const override { return activeTab.Get(); }
  platform::GameObject& ScreenObject() const override { return gameObject(); }
  std::vector<DragonBookItemView*> GetItems() const override;
  DragonBookItemView* GetItem(std::uint64_t guid) const;
  DragonBookController* Controller() const { return _controller.get(); }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void OnDestroy() override;

 private:
  Widgets m_widgets;
  PlayedBoard m_board;
  std::vector<platform::Handle<DragonBookTabView>> tabs;
  std::vector<platform::Handle<DragonBookItemView>> items;
  platform::Handle<DragonBookTabView> activeTab;
  std::unique_ptr<DragonBookController> _controller;
};

}  // namespace ashvale
