#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class Component_UGUI_ModalLanguageSelector;
class Modal_LanguageSelector;

// One language of the engine-UI chooser: its native name, its highlight while selected, and its
// button, which selects it in the dialog.
class LanguageSelectorItem_UGUI final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "LanguageSelectorItem_UGUI";

  LanguageSelectorItem_UGUI() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> LabelLanguageName;
  platform::Handle<platform::GameObject> _selectionHighlight;
  std::string LanguageCode;

  // Shows the name; the code is the table's code of the name.
  void SetInfo(const std::string& languageName);
  void Event_Tapped();
  void CacheDialog();
  void ShowSelectionHighlight();
  void HideSelectionHighlight();
  std::string LabelText() const;

 private:
  platform::Handle<Component_UGUI_ModalLanguageSelector> _languageSelectorDialog;
};

// The older toolkit's language item.
class LanguageSelectorItem final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "LanguageSelectorItem";
  // A row's height in the toolkit's units.
  static constexpr float kRowHeight = 40.0f;

  LanguageSelectorItem() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> label_languageName;
  platform::Handle<platform::GameObject> m_selectionHighlight;
  std::string LanguageCode;

  void SetInfo(const std::string& languageName);
  void Event_Tapped();
  void CacheDialog();
  void ShowSelectionHighlight();
  void HideSelectionHighlight();
  std::string LabelText() const;

 private:
  platform::Handle<Modal_LanguageSelector> m_languageSelectorDialog;
};

// The engine-UI language chooser: lists the languages, selects the current one, changes the
// selection by taps and applies it only on Save; Cancel applies nothing.
class Component_UGUI_ModalLanguageSelector final : public UGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalLanguageChooser_UGUI";
  static constexpr const char* kScreenName = "LanguageSelector";

  Component_UGUI_ModalLanguageSelector() = default;

  // The dialog with its item grid and its Save and Cancel buttons, and the item.
  static void RegisterTemplates(platform::Engine& engine);

  platform::Handle<platform::GameObject> _grid;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void AddLanguageSelections();
  void SetCurrentLanguage();
  void HighlightCurrentLanguage();
  void Event_LanguageSelected(LanguageSelectorItem_UGUI* languageItem);
  void Event_SaveAndExit();
  void Event_CancelCloseBox();

  const std::vector<platform::Handle<LanguageSelectorItem_UGUI>>& GridChildren() const { return _gridChildren; }
  LanguageSelectorItem_UGUI* CurrentSelection() const { return _currentSelection.Get(); }

 private:
  std::vector<platform::Handle<LanguageSelectorItem_UGUI>> _gridChildren;
  platform::Handle<LanguageSelectorItem_UGUI> _currentSelection;
};

// The older toolkit's language chooser, with the same behaviour; its scroll view goes back to the
// top in the frame after the items were added.
class Modal_LanguageSelector final : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPrefabName = "ModalLanguageChooser";

  Modal_LanguageSelector() : NGUI_ModalDialog(platform::Ticks::Update) {}

  static void RegisterTemplates(platform::Engine& engine);

  platform::Handle<platform::GameObject> m_grid;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void AddLanguageSelections();
  void SetCurrentLanguage();
  void HighlightCurrentLanguage();
  void Event_LanguageSelected(LanguageSelectorItem* languageItem);
  void Event_SaveAndExit();
  void Event_CancelCloseBox();

  const std::vector<platform::Handle<LanguageSelectorItem>>& GridChildren() const { return m_gridChildren; }
  LanguageSelectorItem* CurrentSelection() const { return m_currentSelection.Get(); }

 protected:
  void Update() override;

 private:
  std::vector<platform::Handle<LanguageSelectorItem>> m_gridChildren;
  platform::Handle<LanguageSelectorItem> m_currentSelection;
  bool m_needsReposition = false;
};

}  // namespace ashvale
