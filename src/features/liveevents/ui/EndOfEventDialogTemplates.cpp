/*
 * Builds the widget trees of three dialogs in code and registers a builder for each under its
 * template name. A builder adds the frame, then the dialog component, then the child widgets, and
 * stores the pieces the dialog works with later in the component's fields. The doubler and the
 * upsell share Track, which fills the fields of their common base class; the end of competition
 * dialog has no track. Button handlers are bound to the dialog while it is built, so the component
 * must exist before its buttons.
 */
#include "features/liveevents/ui/EndOfEventDialogTemplates.h"

#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_DoubleItems.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_EndOfCompetition.h"
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent_Upsell.h"
#include "features/liveevents/ui/RewardDiscTemplates.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIToolkit.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::ToolkitChild;

// Base of the dialog's layers: the background sits at 60, the track and button sprites at 61, the
// fill and plain labels at 62, button captions at 63, prices at 64 and the arrow at 67. Keep that
// order when adding a widget, or it may end up behind its neighbour.
constexpr int kDepth = 60;
// Laid out in the older toolkit's units: the screen shows 720 of them on its height and at least 350
// on its width, so each dialog keeps inside 330 x 560 around the screen's centre, its track and
// close button where the live event's own dialog has them.
constexpr int kWindowWidth = 330;
constexpr int kWindowHeight = 560;
constexpr int kTrackWidth = 260;
constexpr float kTrackY = 110.0f;
constexpr float kButtonY = -210.0f;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 44;
constexpr int kCloseSize = 40;
// Half the window, less a margin of 10 and half the box: 165 - 10 - 20 = 135 across, and 280 - 10
// - 20 = 250 up on the next line.
constexpr float kCloseX = kWindowWidth * 0.5f - 10.0f - kCloseSize * 0.5f;
constexpr float kCloseY = kWindowHeight * 0.5f - 10.0f - kCloseSize * 0.5f;

// The size of 300 x 20 is only a default; Button replaces it to fit the caption inside its sprite.
platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, int depth = kDepth + 2) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  label->SetDimensions(kWindowWidth - 30, 20);
  return label;
}

// A button calling the handler; its object and caption.
template <auto Handler, class D>
platform::GameObject& Button(platform::GameObject& parent, D* dialog, const char* name, float x, float y,
                             platform::UILabel** caption = nullptr, int width = kButtonWidth,
                             int height = kButtonHeight) {
  // The handler is a template argument, so each button gets its own listener and only the dialog
  // pointer is passed at run time. That pointer is kept in the listener, so the dialog has to live
  // as long as its button can be clicked.
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(width, height);
  // The collider call is given only the child object, so the sprite is added and sized before it.
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(Bound<Handler>(dialog));
  platform::UILabel* label = Label(child, "Label", 0.0f, 0.0f, kDepth + 3);
  // Leaves a border inside the sprite: 130 x 32 for the default button, 30 x 28 for the close box.
  label->SetDimensions(width - 10, height - 12);
  if (caption) *caption = label;
  return child;
}

// The close box in the upper right corner.
template <auto Handler, class D>
platform::GameObject& CloseBox(platform::GameObject& parent, D* dialog, const char* name) {
  return Button<Handler>(parent, dialog, name, kCloseX, kCloseY, nullptr, kCloseSize, kCloseSize);
}

// Gives the dialog a panel of its own, with the background on the same object as the panel, so the
// pieces added afterwards are children of both.
void Frame(platform::GameObject& go) {
  go.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
  auto* background = go.AddComponent<platform::UISprite>();
  background->SetDepth(kDepth);
  background->SetDimensions(kWindowWidth, kWindowHeight);
}

// The live event dialog's track: the track rectangle with its fill, the rewards' row and the arrow.
void Track(platform::GameObject& go, Component_NGUI_ModalLiveEvent& dialog, const char* discTemplate) {
  dialog.titleLabel = Label(go, "TitleLabel", 0.0f, 248.0f);
  // Centred at -130 - 16 = -146 and 24 wide, the icon ends at -134, 4 units short of the track and
  // still inside the window's edge at -165.
  platform::GameObject& resource = ToolkitChild(go, "ResourceIcon", -kTrackWidth * 0.5f - 16.0f, kTrackY);
  dialog.resourceIcon = resource.AddComponent<platform::UISprite>();
  dialog.resourceIcon.Get()->SetDimensions(24, 24);
  platform::GameObject& track = ToolkitChild(go, "Track", 0.0f, kTrackY);
  auto* trackWidget = track.AddComponent<platform::UISprite>();
  trackWidget->SetDepth(kDepth + 1);
  trackWidget->SetDimensions(kTrackWidth, 16);
  dialog.progressContainer = trackWidget;
  // A child of the track, so its position is relative to it. The width of 2 is only a starting
  // value.
  auto* fill = ToolkitChild(track, "ProgressFill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
  fill->SetDepth(kDepth + 2);
  fill->SetDimensions(2, 12);
  dialog.progressFillImage = fill;
  dialog.progressLabel = Label(track, "ProgressLabel", 0.0f, -30.0f);
  // A sibling of the track at the same height and width, not its child, so moving one does not
  // move the other.
  platform::GameObject& rewards = ToolkitChild(go, "Rewards", 0.0f, kTrackY);
  rewards.AddComponent<platform::UIWidget>()->SetDimensions(kTrackWidth, 40);
  dialog.rewardsContainer = &rewards;
  platform::GameObject& arrow = ToolkitChild(go, "Arrow", 0.0f, kTrackY + 30.0f);
  auto* arrowSprite = arrow.AddComponent<platform::UISprite>();
  arrowSprite->SetDepth(kDepth + 7);
  arrowSprite->SetDimensions(16, 16);
  // Starts hidden; the dialog gets the object itself so that it can switch it on.
  arrow.SetActive(false);
  dialog.arrowWidget = &arrow;
  // Only the template's name is stored; no disc is made here. The doubler passes a different disc
  // from the upsell.
  dialog.rewardDiscPrefab = discTemplate;
}

void BuildDoubler(platform::GameObject& go) {
  Frame(go);
  auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent_DoubleItems>();
  Track(go, *dialog, RewardDiscTemplates::kSlotDisc);
  dialog->Description = Label(go, "Description", 0.0f, 200.0f);
  platform::GameObject& cta = ToolkitChild(go, "CTAText", 0.0f, -100.0f);
  dialog->CTATextLabel = Label(cta, "Label", 0.0f, 0.0f);
  dialog->CTAText = &cta;
  // Takes the same place as CTAText, so only one of the two should be active at a time; this one
  // starts hidden.
  platform::GameObject& respin = ToolkitChild(go, "RespinText", 0.0f, -100.0f);
  Label(respin, "Label", 0.0f, 0.0f);
  respin.SetActive(false);
  dialog->RespinText = &respin;
  platform::GameObject& spin =
      Button<&Component_NGUI_ModalLiveEvent_DoubleItems::OnPurchaseClicked>(go, dialog, "SpinButton", 0.0f, kButtonY);
  dialog->PurchaseButtonTransform = &spin;
  // A child of the spin button, so the price follows when the button moves left. At 32 below the
  // centre it begins where the button's lower edge, 22 below, ends.
  dialog->ButtonDescription = Label(spin, "Price", 0.0f, -32.0f, kDepth + 4);
  // The spin moves here when the collect button shows beside it.
  dialog->LeftButtonPosition = &ToolkitChild(go, "LeftButtonPosition", -78.0f, kButtonY);
  // At 78 and -78 the two 140 wide buttons leave a gap of 16 between them and end at 148, inside
  // the window's 165.
  platform::GameObject& collect = Button<&Component_NGUI_ModalLiveEvent_DoubleItems::OnCollectClicked>(
      go, dialog, "CollectButton", 78.0f, kButtonY);
  collect.SetActive(false);
  dialog->CollectButton = &collect;
  CloseBox<&Component_NGUI_ModalLiveEvent_DoubleItems::OnCloseClicked>(go, dialog, "CancelButton");
}

void BuildUpsell(platform::GameObject& go) {
  Frame(go);
  auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent_Upsell>();
  Track(go, *dialog, RewardDiscTemplates::kDisc);
  // Reads the container that Track has just set, so Track must run first.
  auto* preview = ToolkitChild(dialog->progressContainer.Get()->gameObject(), "ProgressFillPreview", 0.0f, 0.0f)
                      .AddComponent<platform::UISprite>();
  // One layer under the fill, which therefore stays on top; at 30 high against the fill's 12, the
  // preview still shows above and below it.
  preview->SetDepth(kDepth + 1);
  preview->SetDimensions(2, 30);
  dialog->ProgressFillPreviewImage = preview;
  dialog->EventOverItemDescription = Label(go, "EventOverItemDescription", 0.0f, -60.0f);
  platform::GameObject& buy =
      Button<&Component_NGUI_ModalLiveEvent_Upsell::OnPurchaseClicked>(go, dialog, "PurchaseButton", 0.0f, kButtonY);
  dialog->ButtonDescription = Label(buy, "Price", 0.0f, -32.0f, kDepth + 4);
  CloseBox<&Component_NGUI_ModalLiveEvent_Upsell::OnCloseClicked>(go, dialog, "CancelButton");
  dialog->eventName = "Harvest";
}

void BuildEndOfCompetition(platform::GameObject& go) {
  Frame(go);
  auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent_EndOfCompetition>();
  dialog->_textEventName = Label(go, "EventName", 0.0f, 248.0f);
  auto* teaser = ToolkitChild(go, "Teaser", 0.0f, 90.0f).AddComponent<platform::UITexture>();
  teaser->SetDimensions(280, 180);
  dialog->_imageTeaser = teaser;
  dialog->_textBigSubtitle = Label(go, "BigSubtitle", 0.0f, -40.0f);
  dialog->_textSmallSubtitle = Label(go, "SmallSubtitle", 0.0f, -66.0f);
  // The only button of this dialog: it runs the close handler, and there is no close box in the
  // corner.
  Button<&Component_NGUI_ModalLiveEvent_EndOfCompetition::OnCloseClicked>(go, dialog, "OkayButton", 0.0f, kButtonY);
}

}  // namespace

// Hands over the builders without running them. They are local to this source, so a new dialog
// here also needs its line below.
void RegisterEndOfEventDialogTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(Component_NGUI_ModalLiveEvent_DoubleItems::kTemplate, BuildDoubler);
  engine.RegisterTemplate(Component_NGUI_ModalLiveEvent_Upsell::kTemplate, BuildUpsell);
  engine.RegisterTemplate(Component_NGUI_ModalLiveEvent_EndOfCompetition::kTemplate, BuildEndOfCompetition);
}

}  // namespace ashvale
