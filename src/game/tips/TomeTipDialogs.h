#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/tips/table/TomeTip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"
#include "ui/dialogs/NGUI_ModalDialog.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class Component_UGUI_DrawnObjectIcon;

// What every tip dialog does with its tip: takes it from a tip definition, confirms pages, and
// finishes the tip once when it hides on completion. The back key completes the tip at once, so a
// tip closed by the back key counts as read, as one closed by its last page does.
class TomeTipShowing {
 public:
  // The tip of a tip definition; none for any other definition.
  static std::shared_ptr<TomeTip> TipOf(const std::shared_ptr<ModalDialogDefinition>& definition);
  // Equips the object's back-key closer to complete the tip before it hides the dialog.
  static void CompleteOnBackKey(platform::GameObject& object, std::shared_ptr<TomeTip> tip);
  // After the dialog has hidden: a completed tip finishes once per showing.
  void AfterHide();

  std::shared_ptr<TomeTip> _currentTomeTip;
  bool m_finished = false;
};

// The standard tip in the older toolkit: speaker and focal object icons, header, page count, body
// (wide, or narrow beside a focal object), arrows and check mark; punched on each page.
class NGUI_TomeTip : public NGUI_ModalDialog {
 public:
  static constexpr const char* kPunchName = "Punch TomeTip";

  platform::Handle<Component_NGUI_DrawnObjectIcon> DrawnSpeaker;
  platform::Handle<Component_NGUI_DrawnObjectIcon> DrawnFocalObject;
  platform::Handle<platform::UILabel> LabelFocusObject;
  platform::Handle<platform::GameObject> TextWideContainer;
  platform::Handle<platform::UILabel> TextWideLabel;
  platform::Handle<platform::GameObject> TextNarrowContainer;
  platform::Handle<platform::UILabel> TextNarrowLabel;
  platform::Handle<platform::UILabel> HeaderLabel;
  platform::Handle<platform::GameObject> PageCountContainer;
  platform::Handle<platform::UILabel> PageCountLabel;
  platform::Handle<platform::GameObject> NextArrow;
  platform::Handle<platform::GameObject> DoneCheckmark;
  platform::Handle<platform::GameObject> PrevArrow;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Refresh();
  void Tapped();
  void PreviousTapped();
  const std::shared_ptr<TomeTip>& CurrentTip() const { return m_showing._currentTomeTip; }

 protected:
  void OnDisable() override { StopAllRoutines(); }

 private:
  TomeTipShowing m_showing;
};

// The standard tip in the engine UI; its icons are scaled by FudgeFactor.
class UGUI_TomeTip : public UGUI_UpgradedModalDialog {
 public:
  platform::Handle<Component_UGUI_DrawnObjectIcon> DrawnSpeaker;
  platform::Handle<Component_UGUI_DrawnObjectIcon> DrawnFocalObject;
  float FudgeFactor = 0.75f;
  platform::Handle<platform::TextLabel> LabelFocusObject;
  platform::Handle<platform::GameObject> TextWideContainer;
  platform::Handle<platform::TextLabel> TextWideLabel;
  platform::Handle<platform::GameObject> TextNarrowContainer;
  platform::Handle<platform::TextLabel> TextNarrowLabel;
  platform::Handle<platform::TextLabel> HeaderLabel;
  platform::Handle<platform::GameObject> PageCountContainer;
  platform::Handle<platform::TextLabel> PageCountLabel;
  platform::Handle<platform::GameObject> NextArrow;
  platform::Handle<platform::GameObject> DoneCheckmark;
  platform::Handle<platform::GameObject> PrevArrow;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Refresh();
  void Tapped();
  void PreviousTapped();
  const std::shared_ptr<TomeTip>& CurrentTip() const { return m_showing._currentTomeTip; }

 protected:
  void OnDisable() override { StopAllRoutines(); }

 private:
  TomeTipShowing m_showing;
};

// The engine-UI tip on the dens screens' own tip root.
class UGUI_TomeTip_Dens final : public UGUI_TomeTip {
 public:
  UGUI_TomeTip_Dens() { FudgeFactor = 0.75f; }
  UIPanelType PanelType() const override { return UIPanelType::UGUI_Tometip_DensUI; }
};

// One character of a narrative template.
struct CharacterControls {
  std::string Name;
  platform::Handle<platform::GameObject> Background;
  platform::Handle<platform::GameObject> CharacterBackground;
  platform::Handle<platform::GameObject> CharacterBase;
  platform::Handle<platform::GameObject> Message;
  platform::Handle<platform::GameObject> NextArrow;
  platform::Handle<platform::GameObject> PrevArrow;
};

// A conversation: each page's speaker cell is "character:trigger"; the first character to speak
// takes side 0, the next side 1, and so on for the showing.
class NGUI_Narrative final : public NGUI_ModalDialog {
 public:
  std::vector<CharacterControls> Characters;
  std::vector<platform::Handle<platform::GameObject>> Sides;
  platform::Handle<platform::GameObject> DoneCheckmark;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Refresh();
  void Tapped();
  void PreviousTapped();
  const std::vector<std::string>& CharNames() const { return _charNames; }

 private:
  TomeTipShowing m_showing;
  std::vector<std::string> _charNames;
};

}  // namespace ashvale
