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

constexpr int kDepth = 60;
constexpr int kTrackWidth = 626;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, int depth = kDepth + 2) {
  auto* label = ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  label->SetDimensions(560, 40);
  return label;
}

// A button calling the handler; its object and caption.
template <auto Handler, class D>
platform::GameObject& Button(platform::GameObject& parent, D* dialog, const char* name, float x, float y,
                             platform::UILabel** caption = nullptr) {
  platform::GameObject& child = ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDepth + 1);
  sprite->SetDimensions(220, 90);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(Bound<Handler>(dialog));
  platform::UILabel* label = Label(child, "Label", 0.0f, 0.0f, kDepth + 3);
  if (caption) *caption = label;
  return child;
}

void Frame(platform::GameObject& go) {
  go.AddComponent<platform::UIPanel>()->SetDepth(kDepth);
  auto* background = go.AddComponent<platform::UISprite>();
  background->SetDepth(kDepth);
  background->SetDimensions(720, 900);
}

// The live event dialog's track: the track rectangle with its fill, the rewards' row and the arrow.
void Track(platform::GameObject& go, Component_NGUI_ModalLiveEvent& dialog, const char* discTemplate) {
  dialog.titleLabel = Label(go, "TitleLabel", 0.0f, 400.0f);
  platform::GameObject& resource = ToolkitChild(go, "ResourceIcon", -300.0f, 120.0f);
  dialog.resourceIcon = resource.AddComponent<platform::UISprite>();
  platform::GameObject& track = ToolkitChild(go, "Track", 0.0f, 120.0f);
  auto* trackWidget = track.AddComponent<platform::UISprite>();
  trackWidget->SetDepth(kDepth + 1);
  trackWidget->SetDimensions(kTrackWidth, 40);
  dialog.progressContainer = trackWidget;
  auto* fill = ToolkitChild(track, "ProgressFill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
  fill->SetDepth(kDepth + 2);
  fill->SetDimensions(2, 30);
  dialog.progressFillImage = fill;
  dialog.progressLabel = Label(track, "ProgressLabel", 0.0f, -50.0f);
  platform::GameObject& rewards = ToolkitChild(go, "Rewards", 0.0f, 120.0f);
  rewards.AddComponent<platform::UIWidget>()->SetDimensions(kTrackWidth, 100);
  dialog.rewardsContainer = &rewards;
  platform::GameObject& arrow = ToolkitChild(go, "Arrow", 0.0f, 190.0f);
  arrow.AddComponent<platform::UISprite>()->SetDepth(kDepth + 7);
  arrow.SetActive(false);
  dialog.arrowWidget = &arrow;
  dialog.rewardDiscPrefab = discTemplate;
}

void BuildDoubler(platform::GameObject& go) {
  Frame(go);
  auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent_DoubleItems>();
  Track(go, *dialog, RewardDiscTemplates::kSlotDisc);
  dialog->Description = Label(go, "Description", 0.0f, 300.0f);
  platform::GameObject& cta = ToolkitChild(go, "CTAText", 0.0f, -200.0f);
  dialog->CTATextLabel = Label(cta, "Label", 0.0f, 0.0f);
  dialog->CTAText = &cta;
  platform::GameObject& respin = ToolkitChild(go, "RespinText", 0.0f, -200.0f);
  Label(respin, "Label", 0.0f, 0.0f);
  respin.SetActive(false);
  dialog->RespinText = &respin;
  platform::GameObject& spin =
      Button<&Component_NGUI_ModalLiveEvent_DoubleItems::OnPurchaseClicked>(go, dialog, "SpinButton", 0.0f, -320.0f);
  dialog->PurchaseButtonTransform = &spin;
  dialog->ButtonDescription = Label(spin, "Price", 0.0f, -30.0f, kDepth + 4);
  dialog->LeftButtonPosition = &ToolkitChild(go, "LeftButtonPosition", -130.0f, -320.0f);
  platform::GameObject& collect = Button<&Component_NGUI_ModalLiveEvent_DoubleItems::OnCollectClicked>(
      go, dialog, "CollectButton", 130.0f, -320.0f);
  collect.SetActive(false);
  dialog->CollectButton = &collect;
  Button<&Component_NGUI_ModalLiveEvent_DoubleItems::OnCloseClicked>(go, dialog, "CancelButton", 320.0f, 410.0f);
}

void BuildUpsell(platform::GameObject& go) {
  Frame(go);
  auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent_Upsell>();
  Track(go, *dialog, RewardDiscTemplates::kDisc);
  auto* preview = ToolkitChild(dialog->progressContainer.Get()->gameObject(), "ProgressFillPreview", 0.0f, 0.0f)
                      .AddComponent<platform::UISprite>();
  preview->SetDepth(kDepth + 1);
  preview->SetDimensions(2, 30);
  dialog->ProgressFillPreviewImage = preview;
  dialog->EventOverItemDescription = Label(go, "EventOverItemDescription", 0.0f, -150.0f);
  platform::GameObject& buy =
      Button<&Component_NGUI_ModalLiveEvent_Upsell::OnPurchaseClicked>(go, dialog, "PurchaseButton", 0.0f, -320.0f);
  dialog->ButtonDescription = Label(buy, "Price", 0.0f, -30.0f, kDepth + 4);
  Button<&Component_NGUI_ModalLiveEvent_Upsell::OnCloseClicked>(go, dialog, "CancelButton", 320.0f, 410.0f);
  dialog->eventName = "Harvest";
}

void BuildEndOfCompetition(platform::GameObject& go) {
  Frame(go);
  auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent_EndOfCompetition>();
  dialog->_textEventName = Label(go, "EventName", 0.0f, 400.0f);
  dialog->_imageTeaser = ToolkitChild(go, "Teaser", 0.0f, 150.0f).AddComponent<platform::UITexture>();
  dialog->_textBigSubtitle = Label(go, "BigSubtitle", 0.0f, -100.0f);
  dialog->_textSmallSubtitle = Label(go, "SmallSubtitle", 0.0f, -160.0f);
  Button<&Component_NGUI_ModalLiveEvent_EndOfCompetition::OnCloseClicked>(go, dialog, "OkayButton", 0.0f, -320.0f);
}

}  // namespace

void RegisterEndOfEventDialogTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(Component_NGUI_ModalLiveEvent_DoubleItems::kTemplate, BuildDoubler);
  engine.RegisterTemplate(Component_NGUI_ModalLiveEvent_Upsell::kTemplate, BuildUpsell);
  engine.RegisterTemplate(Component_NGUI_ModalLiveEvent_EndOfCompetition::kTemplate, BuildEndOfCompetition);
}

}  // namespace ashvale
