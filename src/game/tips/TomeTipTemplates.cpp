/*
 * Builds the object trees behind the tip dialogs and registers them with the engine under fixed
 * names. A builder adds the dialog component to the root, creates the children and stores them in
 * the component's handles, which the dialogs later switch and fill. The component has to exist
 * before its buttons are made, because their listeners are bound to it. In the standard tips and
 * the narrative, the page-wide continue button is made before the back arrow that lies over it.
 */
#include "game/tips/TomeTipTemplates.h"

#include <functional>
#include <string>
#include <utility>

#include "game/tips/TomeTipDialogs.h"
#include "game/tips/UGUI_CustomTomeTip.h"
#include "game/tips/table/TomeTipManager.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SerialEvent.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;
using template_pieces::ToolkitChild;

// Depths stack up from here: the panel at 60, button sprites at 61, labels at 62, icons at 63.
constexpr int kTipDepth = 60;
constexpr float kIconSize = 180.0f;

// --- The older toolkit
//
// Laid out in the toolkit's units: the screen shows 720 of them on its height and at least 350 on
// its width (the narrowest phone), so the page keeps inside 320 x 300 around the screen's centre.
namespace toolkit {
constexpr int kPageWidth = 320;
constexpr int kPageHeight = 300;
// Has the same name as the engine UI's icon size above, so builders that open this namespace must
// write toolkit::kIconSize; the bare name would be ambiguous there.
constexpr float kIconSize = 80.0f;
constexpr float kTopY = 125.0f;     // the header and the page count
constexpr float kPictureY = 55.0f;  // the speaker and the focal object
constexpr float kSpeakerX = -110.0f;
constexpr float kFocalX = 110.0f;
constexpr float kTextY = -45.0f;
// With 44-unit arrows the outer edges lie at 130 + 22 = 152 and -125 - 22 = -147, inside the
// page's half sizes of 160 and 150.
constexpr float kArrowX = 130.0f;  // the arrows' centres from the middle, in the lower corners
constexpr float kArrowY = -125.0f;
constexpr int kArrowSize = 44;
}  // namespace toolkit

// The default size suits the header: centred at -20 it spans -140 to 100, which leaves 5 units
// before the page count begins at 105.
platform::UILabel* ToolkitLabel(platform::GameObject& parent, const char* name, float x, float y, int width = 240,
                                int height = 30) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  // One above the button sprites, so that the page-wide button does not cover the words.
  label->SetDepth(kTipDepth + 2);
  label->SetDimensions(width, height);
  return label;
}

void ToolkitButton(platform::GameObject& child, int width, int height, platform::SerialEvent<>::Listener onClick) {
  // The sprite and its size come before the collider, which is made for the widget on this object.
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kTipDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(onClick);
}

// The whole page takes the confirming tap; the back arrow, made after it, lies above it.
void ToolkitPage(platform::GameObject& root, platform::SerialEvent<>::Listener onTap) {
  ToolkitButton(ToolkitChild(root, TomeTipTemplates::kContinue, 0.0f, 0.0f), toolkit::kPageWidth, toolkit::kPageHeight,
                std::move(onTap));
}

// Sits in the lower left corner, mirroring the next arrow. The object is returned because the
// caller needs its handle to hide the arrow on page 1.
platform::GameObject& ToolkitPreviousArrow(platform::GameObject& parent, platform::SerialEvent<>::Listener onTap) {
  platform::GameObject& previous =
      ToolkitChild(parent, TomeTipTemplates::kPrevArrow, -toolkit::kArrowX, toolkit::kArrowY);
  ToolkitButton(previous, toolkit::kArrowSize, toolkit::kArrowSize, std::move(onTap));
  return previous;
}

void BuildToolkitTip(platform::GameObject& root) {
  using namespace toolkit;
  root.AddComponent<platform::UIPanel>()->SetDepth(kTipDepth);
  // Created before any button, since the bound listeners hold this pointer.
  auto* dialog = root.AddComponent<NGUI_TomeTip>();
  ToolkitPage(root, Bound<&NGUI_TomeTip::Tapped>(dialog));
  dialog->DrawnSpeaker = Component_NGUI_DrawnObjectIcon::AddWithFrame(
      ToolkitChild(root, "Speaker", kSpeakerX, kPictureY), toolkit::kIconSize, kTipDepth + 3);
  dialog->DrawnFocalObject = Component_NGUI_DrawnObjectIcon::AddWithFrame(
      ToolkitChild(root, "FocalObject", kFocalX, kPictureY), toolkit::kIconSize, kTipDepth + 3);
  // The name goes just under the picture: the icon's lower edge is at 55 - 40 = 15 and the label's
  // top at 0 + 12 = 12.
  dialog->LabelFocusObject = ToolkitLabel(root, "FocalName", kFocalX, kPictureY - 55.0f, 120, 24);
  platform::GameObject& wide = ToolkitChild(root, "TextWide", 0.0f, kTextY);
  dialog->TextWideContainer = &wide;
  // The text spans 145 units to either side and reaches down to -45 - 50 = -95, clear of the
  // arrows, whose tops are at -125 + 22 = -103.
  dialog->TextWideLabel = ToolkitLabel(wide, "Label", 0.0f, 0.0f, 290, 100);
  platform::GameObject& narrow = ToolkitChild(root, "TextNarrow", -20.0f, kTextY);
  dialog->TextNarrowContainer = &narrow;
  // Narrower by 50 and shifted left by 20, it ends at x = 100 to make room for the focal object's
  // side.
  dialog->TextNarrowLabel = ToolkitLabel(narrow, "Label", 0.0f, 0.0f, 240, 100);
  dialog->HeaderLabel = ToolkitLabel(root, "Header", -20.0f, kTopY);
  platform::GameObject& count = ToolkitChild(root, "PageCount", kArrowX, kTopY);
  dialog->PageCountContainer = &count;
  dialog->PageCountLabel = ToolkitLabel(count, "Label", 0.0f, 0.0f, 50, 24);
  // The next arrow and the check mark share one place because Refresh shows one or the other.
  // Neither has a button, so a tap there lands on the page's continue button.
  dialog->NextArrow = &ToolkitChild(root, "NextArrow", kArrowX, kArrowY);
  dialog->DoneCheckmark = &ToolkitChild(root, "DoneCheckmark", kArrowX, kArrowY);
  dialog->PrevArrow = &ToolkitPreviousArrow(root, Bound<&NGUI_TomeTip::PreviousTapped>(dialog));
}

void BuildNarrative(platform::GameObject& root) {
  using namespace toolkit;
  root.AddComponent<platform::UIPanel>()->SetDepth(kTipDepth);
  auto* dialog = root.AddComponent<NGUI_Narrative>();
  ToolkitPage(root, Bound<&NGUI_Narrative::Tapped>(dialog));
  // The index matches the order in which speakers first appear: the first one gets the left side
  // at -110, the second the right side at 110. A third speaker would have no side.
  for (int side = 0; side < 2; ++side)
    dialog->Sides.emplace_back(
        &ToolkitChild(root, side == 0 ? "Side0" : "Side1", side == 0 ? kSpeakerX : kFocalX, kPictureY));
  // These names must equal the part before the colon in a page's speaker cell, or no character is
  // shown for that page.
  for (const char* name : {"Zudu", "Vavu"}) {
    // Placed at the centre, so the offsets of its children read the same as offsets from the page
    // itself.
    platform::GameObject& character = ToolkitChild(root, name, 0.0f, 0.0f);
    CharacterControls controls;
    controls.Name = name;
    controls.Background = &ToolkitChild(character, "Background", 0.0f, 0.0f);
    controls.CharacterBackground = &ToolkitChild(character, "CharacterBackground", 0.0f, kPictureY);
    controls.CharacterBase = &ToolkitChild(character, "CharacterBase", 0.0f, kPictureY);
    platform::GameObject& message = ToolkitChild(character, "Message", 0.0f, kTextY);
    // The label's pointer is not kept: the narrative finds it by searching the message's children,
    // so a message should hold a single label.
    ToolkitLabel(message, "Label", 0.0f, 0.0f, 290, 100);
    controls.Message = &message;
    controls.NextArrow = &ToolkitChild(character, "NextArrow", kArrowX, kArrowY);
    // Both characters' back arrows call the same method; Refresh shows the arrow of the one who is
    // speaking.
    controls.PrevArrow = &ToolkitPreviousArrow(character, Bound<&NGUI_Narrative::PreviousTapped>(dialog));
    dialog->Characters.push_back(std::move(controls));
  }
  dialog->DoneCheckmark = &ToolkitChild(root, "DoneCheckmark", kArrowX, kArrowY);
}

// --- The engine UI

// A tip's text: drawn over the tip's continue button and not a target of its own, so a tap on the
// words reaches the button beneath them.
platform::TextLabel* EngineLabel(platform::GameObject& parent, const char* name, float x, float y) {
  auto* label = EngineChild(parent, name, x, y, 500.0f, 80.0f).AddComponent<platform::TextLabel>();
  label->SetRaycastTarget(false);
  return label;
}

platform::Button* EngineButton(platform::GameObject& child, platform::SerialEvent<>::Listener onClick) {
  // The image gives the button a graphic for pointer rays to hit; without one a tap would pass
  // through it.
  child.AddComponent<platform::Image>();
  auto* button = child.AddComponent<platform::Button>();
  // An empty listener is allowed, for a button whose owner attaches its handler later.
  if (onClick) button->onClick().AddListener(onClick);
  return button;
}

// D must derive from UGUI_TomeTip. The layout is the same for the standard and the dens tip; only
// the component's type differs, and with it the panel type it reports.
template <class D>
void BuildEngineTip(platform::GameObject& root) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 460.0f});
  auto* dialog = root.AddComponent<D>();
  // The listeners name methods of the base class, so they are bound to a base pointer whatever D
  // is.
  auto* base = static_cast<UGUI_TomeTip*>(dialog);
  EngineButton(EngineChild(root, TomeTipTemplates::kContinue, 0.0f, 0.0f, 700.0f, 460.0f),
               Bound<&UGUI_TomeTip::Tapped>(base));
  // Here the icon size is 180, so the speaker's left edge is at -260 - 90 = -350, flush with the
  // edge of the 700-wide page.
  dialog->DrawnSpeaker =
      EngineChild(root, "Speaker", -260.0f, 0.0f, kIconSize, kIconSize).AddComponent<Component_UGUI_DrawnObjectIcon>();
  dialog->DrawnFocalObject = EngineChild(root, "FocalObject", 200.0f, 40.0f, kIconSize, kIconSize)
                                 .AddComponent<Component_UGUI_DrawnObjectIcon>();
  dialog->LabelFocusObject = EngineLabel(root, "FocalName", 200.0f, -80.0f);
  platform::GameObject& wide = EngineChild(root, "TextWide", 40.0f, 0.0f, 500.0f, 200.0f);
  dialog->TextWideContainer = &wide;
  dialog->TextWideLabel = EngineLabel(wide, "Label", 0.0f, 0.0f);
  platform::GameObject& narrow = EngineChild(root, "TextNarrow", -20.0f, 0.0f, 300.0f, 200.0f);
  dialog->TextNarrowContainer = &narrow;
  dialog->TextNarrowLabel = EngineLabel(narrow, "Label", 0.0f, 0.0f);
  dialog->HeaderLabel = EngineLabel(root, "Header", 0.0f, 180.0f);
  platform::GameObject& count = EngineChild(root, "PageCount", 280.0f, 180.0f, 80.0f, 40.0f);
  dialog->PageCountContainer = &count;
  dialog->PageCountLabel = EngineLabel(count, "Label", 0.0f, 0.0f);
  dialog->NextArrow = &EngineChild(root, "NextArrow", 300.0f, -180.0f, 60.0f, 60.0f);
  dialog->DoneCheckmark = &EngineChild(root, "DoneCheckmark", 300.0f, -180.0f, 60.0f, 60.0f);
  // Made after the continue button so that it lies on top and takes its own taps. At 80 units it
  // is larger than the 60-unit marks and still ends at -340, inside the page.
  platform::GameObject& previous = EngineChild(root, TomeTipTemplates::kPrevArrow, -300.0f, -180.0f, 80.0f, 80.0f);
  EngineButton(previous, Bound<&UGUI_TomeTip::PreviousTapped>(base));
  dialog->PrevArrow = &previous;
}

void BuildTextBox(platform::GameObject& root) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({500.0f, 200.0f});
  auto* box = root.AddComponent<Tutorial_Textbox>();
  box->TextLabel = EngineLabel(root, "Text", 0.0f, 20.0f);
  // No listener yet: the custom tip adds its own Tapped once the box has been instantiated.
  box->ContinueButton = EngineButton(EngineChild(root, TomeTipTemplates::kContinue, 0.0f, 0.0f, 500.0f, 200.0f), {});
  box->NextArrow = &EngineChild(root, "NextArrow", 220.0f, -80.0f, 40.0f, 40.0f);
  box->DoneCheckmark = &EngineChild(root, "DoneCheckmark", 220.0f, -80.0f, 40.0f, 40.0f);
  box->SpeechTip = &EngineChild(root, "SpeechTip", -240.0f, 0.0f, 40.0f, 40.0f);
  // Starts above the box, whose upper edge is at 100. The custom tip moves it later, and a zero y
  // in its positions keeps the height the arrow already has.
  box->TooltipArrow = &EngineChild(root, "TooltipArrow", 0.0f, 120.0f, 40.0f, 40.0f);
}

void BuildCustomTip(platform::GameObject& root) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({1280.0f, 720.0f});
  auto* dialog = root.AddComponent<UGUI_CustomTomeTip>();
  platform::GameObject& speaker = EngineChild(root, "SpeakerPosition", -400.0f, -200.0f, kIconSize, kIconSize);
  // The icon draws speakers that are board objects; for other speakers a template is copied under
  // this same object.
  speaker.AddComponent<Component_UGUI_DrawnObjectIcon>();
  dialog->SpeakerPosition = &speaker;
  dialog->TextBoxPosition = &EngineChild(root, "TextBoxPosition", 0.0f, -200.0f, 500.0f, 200.0f);
  // Held by name and instantiated when the tip opens, so the text box must be registered under
  // this name by then. The tip's root has no button of its own; its taps come from that box.
  dialog->_textBoxPrefab = TomeTipTemplates::kTextBox;
}

void RegisterOnce(platform::Engine& engine, const char* name, std::function<void(platform::GameObject&)> build) {
  // The check makes Register repeatable and lets a template registered earlier under the same name
  // win.
  if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, std::move(build));
}

}  // namespace

void TomeTipTemplates::Register(platform::Engine& engine) {
  RegisterOnce(engine, TomeTipManager::k_defaultPrefab, BuildToolkitTip);
  RegisterOnce(engine, kNarrative, BuildNarrative);
  RegisterOnce(engine, TomeTipManager::k_defaultPrefabUgui, BuildEngineTip<UGUI_TomeTip>);
  // A type of its own on the same layout, so that the dens' tip can report a different panel.
  RegisterOnce(engine, kDens, BuildEngineTip<UGUI_TomeTip_Dens>);
  RegisterOnce(engine, TomeTipManager::k_customPrefab, BuildCustomTip);
  RegisterOnce(engine, kTextBox, BuildTextBox);
  // The custom tips' fallback speaker: a plain picture of the guide.
  RegisterOnce(engine, UGUI_CustomTomeTip::kFallbackSpeaker, [](platform::GameObject& root) {
    // The same 180-unit square as the speaker anchor under which it is copied.
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({kIconSize, kIconSize});
    root.AddComponent<platform::Image>();
  });
}

}  // namespace ashvale
