/*
 * Shows the state of a running daily pass by filling number placeholders in label texts and
 * choosing one of two closing lines. RegisterTemplate builds the widgets and stores their handles
 * in the dialog; InitFromDefinition later resolves the pass from the definition and hands it to
 * SetInfo. The texts with their placeholders are kept apart from the labels, because filling a
 * label overwrites them. Without a running pass the labels stay as the template made them.
 */
#include "features/daily/ui/Component_UGUI_ModalCollectDailyGems.h"

#include <string>

#include "core/ContextSlot.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineChild;

constexpr const char* kBurstParticles = "ParticleRoot_GemPurchase";

// Replaces each occurrence from left to right and goes on after the inserted text, so a
// replacement that contains the token is not expanded again. The token must not be empty: an empty
// one matches at every position and the loop would not end.
std::string ReplaceAll(std::string text, const std::string& from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// A handle whose object is gone, or was never set, is skipped.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

}  // namespace

Component_UGUI_ModalCollectDailyGemsDefinition::Component_UGUI_ModalCollectDailyGemsDefinition(
    DailyPassManager::Handle pass)
    : ModalDialogDefinition(Component_UGUI_ModalCollectDailyGems::kTemplateName), Pass(std::move(pass)) {}

// Draws the gem at three quarters of its size, without shadows, on its own sorting layer. A dialog
// without the icon widget goes without the drawing.
void Component_UGUI_ModalCollectDailyGems::Start() {
  Component_UGUI_DrawnObjectIcon* icon = _giantGemIcon.Get();
  if (!icon) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.removeShadows = true;
  options.sortingLayer = "Screen UI";
  options.sortingOrder = 1;
  options.scale = [](const MatchObjectDefinition&) { return 0.75f; };
  icon->CreateLayeredObject("Premium_1_Root", options);
}

void Component_UGUI_ModalCollectDailyGems::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto* collect = dynamic_cast<const Component_UGUI_ModalCollectDailyGemsDefinition*>(definition.get());
  // A definition of another type, or a handle that resolves to no manager, leads to a null pass,
  // which SetInfo ignores.
  const DailyPassManager* pass = collect ? DailyPassManager::Of(collect->Pass) : nullptr;
  SetInfo(pass ? pass->Running() : nullptr);
  if (platform::GameObject* burst = _burstParticles.Get()) {
    // The burst is decoration: an engine that has not registered its template still shows the
    // dialog. The new object is parented to the burst placeholder.
    if (burst->engine().HasTemplate(kBurstParticles)) (void)burst->engine().InstantiateTemplate(kBurstParticles, &burst->transform());
  }
}

void Component_UGUI_ModalCollectDailyGems::SetInfo(const DailyPass* pass) {
  if (pass == nullptr) return;
  if (platform::TextLabel* plus = _labelPlusGems.Get()) {
    // The first fill overwrites the label's placeholder, so its text is kept before that. The copy
    // is shared by the dialogs of one game context, so a later dialog fills the first one's text
    // and not its own label's.
    std::string& cached = ContextSlot<PlusGemsText>::Current().text;
    if (cached.empty()) cached = plus->text();
    plus->SetText(ReplaceAll(cached, "{0}", std::to_string(pass->GemsPerDay)));
  }
  if (platform::TextLabel* body = _bodyText.Get()) {
    // Kept for this dialog alone, for the same reason: a second SetInfo must start from the
    // placeholders and not from the old numbers. With 3 days collected, 1 missed and 26 left, {0},
    // {1} and {2} become 3, 1 and 26.
    if (m_bodyTemplate.empty()) m_bodyTemplate = body->text();
    std::string text = ReplaceAll(m_bodyTemplate, "{0}", std::to_string(pass->DaysCollected));
    text = ReplaceAll(std::move(text), "{1}", std::to_string(pass->DaysMissed()));
    body->SetText(ReplaceAll(std::move(text), "{2}", std::to_string(pass->DaysLeftToCollect)));
  }
  // The two tests are opposites for a whole number of days: 0 left shows the completion line, 1
  // left shows the line about tomorrow.
  SetShown(_labelCollectionComplete, pass->DaysLeftToCollect < 1);
  SetShown(_labelComeBackTomorrow, pass->DaysLeftToCollect > 0);
}

void Component_UGUI_ModalCollectDailyGems::Event_OkayClicked() {
  UiAnalytics::SendUIEvent("CollectDaily", "Okay");
  Hide();
}

void Component_UGUI_ModalCollectDailyGems::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({700.0f, 800.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalCollectDailyGems>();
    EngineChild(root, "Title", 0.0f, 330.0f, 600.0f, 60.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Script/Dialog_DailyGems_Collect_Title"));
    dialog->_giantGemIcon =
        EngineChild(root, "GiantGemIcon", 0.0f, 160.0f, 260.0f, 260.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    dialog->_burstParticles = &EngineChild(root, "BurstParticles", 0.0f, 160.0f, 260.0f, 260.0f);
    auto* plus = EngineChild(root, "LabelPlusGems", 0.0f, 10.0f, 400.0f, 60.0f).AddComponent<platform::TextLabel>();
    // This text must keep its {0}, since SetInfo takes it as the pattern for the gems a day.
    plus->SetText(ScriptLocalization::Get("Script/Dialog_DailyGems_PlusGems"));
    dialog->_labelPlusGems = plus;
    auto* body = EngineChild(root, "BodyText", 0.0f, -90.0f, 600.0f, 120.0f).AddComponent<platform::TextLabel>();
    body->SetText(ScriptLocalization::Get("Script/Dialog_DailyGems_Collect_Body"));
    dialog->_bodyText = body;
    platform::GameObject& tomorrow = EngineChild(root, "LabelComeBackTomorrow", 0.0f, -200.0f, 600.0f, 50.0f);
    tomorrow.AddComponent<platform::TextLabel>()->SetText(ScriptLocalization::Get("Script/Dialog_DailyGems_ComeBackTomorrow"));
    // Both closing lines share one position and start hidden, so they cannot overlap and neither
    // shows until SetInfo has a pass to judge by.
    tomorrow.SetActive(false);
    dialog->_labelComeBackTomorrow = &tomorrow;
    platform::GameObject& complete = EngineChild(root, "LabelCollectionComplete", 0.0f, -200.0f, 600.0f, 50.0f);
    complete.AddComponent<platform::TextLabel>()->SetText(ScriptLocalization::Get("Script/Dialog_DailyGems_Complete"));
    complete.SetActive(false);
    dialog->_labelCollectionComplete = &complete;
    platform::GameObject& okay = EngineChild(root, "OkayButton", 0.0f, -310.0f, 240.0f, 100.0f);
    okay.AddComponent<platform::Image>();
    okay.AddComponent<platform::Button>()->onClick().AddListener(
        Bound<&Component_UGUI_ModalCollectDailyGems::Event_OkayClicked>(dialog));
    EngineChild(okay, "Label", 0.0f, 0.0f, 220.0f, 60.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Script/Button_Okay"));
  });
}

}  // namespace ashvale
