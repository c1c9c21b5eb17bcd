#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"
#include "ui/widgets/Component_UGUI_SnappyScrollView.h"

namespace platform {
class Engine;
}

namespace ashvale {

// Pages that snap horizontally, one title each; the current page's title is coloured. The pages
// widen with the screen past 16:9, and the titles stay clear until they share one font size.
class Component_UGUI_ModalHowToPlayPages final : public UGUI_ModalDialog {
 public:
  static constexpr float kDesignedAspect = 1.7777778f;
  static constexpr double kTitleDelaySeconds = 0.1;

  // A definition of the dialog's template; it adds nothing.
  class ModalDefinition final : public ModalDialogDefinition {
   public:
    explicit ModalDefinition(std::string prefabName) : ModalDialogDefinition(std::move(prefabName)) {}
  };

  static constexpr const char* kTreasureTowerPrefabName = "ModalTreasureTower_HowToPlayInfo";

  Component_UGUI_ModalHowToPlayPages() = default;

  // A template of that name with that many pages, each with its title.
  static void RegisterTemplate(platform::Engine& engine, const char* name, int pages);

  std::vector<platform::Handle<platform::TextLabel>> titleTexts;
  platform::Color titleCurrentColor{1.0f, 0.85f, 0.2f, 1.0f};
  platform::Color titleNormalColor{1.0f, 1.0f, 1.0f, 1.0f};
  platform::Handle<Component_UGUI_SnappyScrollView> snappyScrollView;
  platform::Handle<platform::GridLayoutGroup> gridLayoutGroup;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void BT_Okay() { Hide(); }
  void BT_TitleClicked(int index);
  void UpdateTitles(int selectedPageIndex);

 private:
  static platform::Routine ShowTitlesLater(Component_UGUI_ModalHowToPlayPages* self);
};

}  // namespace ashvale
