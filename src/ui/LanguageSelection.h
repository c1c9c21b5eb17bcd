#pragma once

#include <memory>

#include "platform/engine/Object.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
class UIPopupList;
}  // namespace platform

namespace ashvale {

// The older toolkit's language dialog: a drop-down list on its own object that lists the languages
// the older toolkit knows and switches the older toolkit's text language to the one picked. It does
// not touch the game's language.
class LanguageSelection final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "LanguageSelection";

  LanguageSelection() = default;

  // The dialog with its drop-down list.
  static void RegisterTemplates(platform::Engine& engine);

  // The base set-up; then, with a list and known languages, the list holds every known language
  // in order with the older toolkit's current one selected.
  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;

  platform::UIPopupList* List() const { return m_list.Get(); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  void OnListChanged();

  platform::Handle<platform::UIPopupList> m_list;
};

}  // namespace ashvale
