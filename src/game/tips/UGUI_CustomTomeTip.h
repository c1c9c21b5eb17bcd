#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/tips/table/TomeTip.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Routine.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace ashvale {

class Component_RegisterObject;
class Component_UGUI_DrawnObjectIcon;

// The text box of a custom tip (its template's root component).
class Tutorial_Textbox final : public platform::Component {
 public:
  Tutorial_Textbox() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::TextLabel> TextLabel;
  platform::Handle<platform::Button> ContinueButton;
  platform::Handle<platform::GameObject> NextArrow;
  platform::Handle<platform::GameObject> DoneCheckmark;
  platform::Handle<platform::GameObject> SpeechTip;
  platform::Handle<platform::GameObject> TooltipArrow;
};

// Where a custom tip puts its speaker, text box, bubble tail and arrow on one page; (0, 0) keeps a
// position where the drawing says so.
struct CustomTomeTipPosition {
  struct SpeechTipPlacement {
    bool IsActive = false;
    platform::Vector2 Position;
  };
  struct TooltipArrowPlacement {
    bool IsActive = false;
    platform::Vector2 Position;
    std::string HUDIconPivotName;
  };
  platform::Vector2 Dragon;
  platform::Vector2 Textbox;
  SpeechTipPlacement SpeechTip;
  TooltipArrowPlacement TooltipArrow;
};

// The per-page anchors of a custom tip, a JSON text asset of the built-in resources:
// {"MovePositions": [{"Dragon": [x, y], "Textbox": [x, y], "SpeechTip": {"IsActive": b, "Position": [x, y]},
//   "TooltipArrow": {"IsActive": b, "Position": [x, y], "HUDIconPivotName": "id"}}, ...]}.
struct UGUI_CustomTomeTip_MovePositions {
  std::vector<CustomTomeTipPosition> MovePositions;

  // None (and an error naming the asset) for a text that does not read.
  static std::optional<UGUI_CustomTomeTip_MovePositions> Load(const platform::Resources& resources,
                                                              std::string_view name);
};

// The engine-UI tip whose speaker and text box stand at per-page anchors; between pages the speaker
// glides to its next anchor while the text box is hidden, and a page can point at a registered HUD
// object, which is told when the page starts and ends pointing at it.
class UGUI_CustomTomeTip final : public UGUI_UpgradedModalDialog {
 public:
  static constexpr const char* kFallbackSpeaker = "Tutorial_Zudu_UGUI";

  float _speakerScale = 1.0f;
  float _speakerLerpDuration = 2.0f;
  // The anchors (their objects' transforms are moved).
  platform::Handle<platform::GameObject> SpeakerPosition;
  std::string _textBoxPrefab;
  platform::Handle<platform::GameObject> TextBoxPosition;
  platform::Handle<Tutorial_Textbox> TutorialTextBox;

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void Refresh();
  void Tapped();

  const std::shared_ptr<TomeTip>& CurrentTip() const { return _currentTomeTip; }
  platform::GameObject* TextBoxInstance() const { return _textBoxInstance.Get(); }
  Component_RegisterObject* CurrentPointedObject() const { return _currentPointedObject.Get(); }

 protected:
  void OnDisable() override { StopAllRoutines(); }

 private:
  platform::Routine LerpToTarget(platform::Vector3 start, CustomTomeTipPosition target, float duration,
                                 std::optional<platform::Vector3> anchor);
  void StartPointing();
  platform::GameObject* SpeakerAnchor() const;
  platform::GameObject* TextBoxAnchor() const;

  std::shared_ptr<TomeTip> _currentTomeTip;
  std::optional<UGUI_CustomTomeTip_MovePositions> _movePositions;
  platform::Handle<platform::GameObject> _textBoxInstance;
  platform::Handle<Component_RegisterObject> _currentPointedObject;
  bool m_finished = false;
};

}  // namespace ashvale
