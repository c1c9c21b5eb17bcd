#pragma once

#include <memory>
#include <string>
#include <utility>

#include "features/daily/DailyPassManager.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_UGUI_DrawnObjectIcon;

// The collect dialog's definition: the daily pass whose running pass it shows (none: nothing).
class Component_UGUI_ModalCollectDailyGemsDefinition final : public ModalDialogDefinition {
 public:
  explicit Component_UGUI_ModalCollectDailyGemsDefinition(DailyPassManager::Handle pass);

  DailyPassManager::Handle Pass;
};

// The daily gems' collect dialog: the days collected, missed and left, the gems a day, and whether to
// come back tomorrow or the pass is complete. It shows after a purchase and on the HUD button, also
// when nothing was paid.
class Component_UGUI_ModalCollectDailyGems final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kTemplateName = "ModalDailyPassCollect_UGUI";

  platform::Handle<platform::TextLabel> _bodyText;
  platform::Handle<platform::TextLabel> _labelPlusGems;
  platform::Handle<platform::GameObject> _labelComeBackTomorrow;
  platform::Handle<platform::GameObject> _labelCollectionComplete;
  platform::Handle<Component_UGUI_DrawnObjectIcon> _giantGemIcon;
  platform::Handle<platform::GameObject> _burstParticles;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  // The texts of the pass (nothing without one).
  void SetInfo(const DailyPass* pass);
  void Event_OkayClicked();

  static void RegisterTemplate(platform::Engine& engine);
  // The plus-gems label's template text, taken from the first dialog's label: one per game context
  // (ContextSlot).
  struct PlusGemsText {
    std::string text;
  };

 protected:
  void Start() override;

 private:
  // The template texts, with their placeholders, taken from the labels the first time.
  std::string m_bodyTemplate;
};

}  // namespace ashvale
