/*
 * Fills and builds two dialogs that ask about a missed streak, one answered with gems and one by
 * watching. In both, InitFromDefinition keeps the typed definition, and the button handlers later
 * take their callbacks from it. The gem dialog also renders at once from the streak manager, so
 * its texts are a snapshot taken when it opens. A button runs its callback first and then hides
 * the dialog; the gem dialog reports the choice last. RegisterTemplate has to run before a dialog
 * can be made by its template name.
 */
#include "features/daily/ui/Component_UGUI_ModalDailyStreakLost.h"

#include <string>

#include "board/data/MatchObjectDefinition.h"
#include "features/daily/DailyStreakManager.h"
#include "features/daily/ui/DailyStreakRewardViews.h"
#include "features/daily/ui/DailyStreakUI.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

using template_pieces::Bound;
using template_pieces::EngineButton;
using template_pieces::EngineChild;

// Does nothing when the label's handle is empty, so a layout that lacks a label can still be
// rendered.
void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(text);
}

}  // namespace

void Component_UGUI_ModalDailyStreakLost::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // A definition of another type gives null here. The buttons test for that, and then merely close
  // the dialog.
  _modalDef = std::dynamic_pointer_cast<ModalDefinition>(definition);
  UGUI_ModalDialog::InitFromDefinition(definition);
  Render();
}

void Component_UGUI_ModalDailyStreakLost::Render() {
  DailyStreakManager* manager = DailyStreakUI::Manager();
  // Without a manager the labels keep whatever text they had.
  if (!manager) return;
  if (DailyStreakProgressView* view = ProgressView.Get()) view->Render();
  const auto day = manager->GetActiveDay();
  if (day) {
    // The icon needs a reward definition, but the count below is written for any active day, even
    // one without a definition.
    if (Component_UGUI_DrawnObjectIcon* icon = RewardImage.Get(); icon && day->RewardDefinition)
      icon->CreateLayeredObject(day->RewardDefinition->PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                Component_UGUI_DrawnObjectIcon::Tweens::Keep);
    SetText(RewardCount, "x" + std::to_string(day->RewardAmount));
  }
  SetText(HeaderText, DailyStreakUI::Text("Dialogs/DailyStreak_Lost_Header", {std::to_string(manager->GetGlobalStreak())}));
  // The milestone's last day is its big reward.
  const DailyStreakManager::DailyStreakMilestone* milestone = day ? day->Milestone : nullptr;
  // No active day, no milestone or an empty day list all end in null, which gives an amount of 0
  // and an empty name instead of reading back() of an empty vector.
  const auto big = milestone && !milestone->Days.empty() ? milestone->Days.back() : nullptr;
  const std::int32_t amount = big ? big->RewardAmount : 0;
  std::string name;
  if (big && big->RewardDefinition) name = amount == 1 ? big->RewardDefinition->Name() : big->RewardDefinition->NamePlural();
  const std::int32_t daysLeft = manager->GetDaysLeftInMilestone(day.get());
  // The text shows one day less than the manager counts: a count of 5 reads as 4 in the plural
  // text, and a count of 2 reads as 1 in the singular one. A count of 1 goes to the plural text as
  // 0.
  SetText(Description, daysLeft == 2 ? DailyStreakUI::Text("Dialogs/DailyStreak_Lost_Info_Singular", {"1", std::to_string(amount), name})
                                     : DailyStreakUI::Text("Dialogs/DailyStreak_Lost_Info_Plural",
                                                           {std::to_string(daysLeft - 1), std::to_string(amount), name}));
  SetText(BtnGemCost, std::to_string(manager->GetGemCostForDay()));
}

void Component_UGUI_ModalDailyStreakLost::BTN_LoseIt() {
  // Both tests matter: the definition may be null after the cast, and calling an empty
  // std::function throws. The callback runs while the dialog is still open.
  if (_modalDef && _modalDef->onLoseItCB) _modalDef->onLoseItCB();
  Hide();
  UiAnalytics::SendUIEvent("DailyStreakLost", "LoseIt");
}

void Component_UGUI_ModalDailyStreakLost::BTN_Keep() {
  if (_modalDef && _modalDef->onKeepItCB) _modalDef->onKeepItCB();
  Hide();
  UiAnalytics::SendUIEvent("DailyStreakLost", "KeepIt");
}

void Component_UGUI_ModalDailyStreakLost::RegisterTemplate(platform::Engine& engine) {
  // A second registration is skipped, so the first builder stays in place.
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalDailyStreakLost>();
    dialog->HeaderText = EngineChild(root, "Header", 0.0f, 380.0f, 700.0f, 70.0f).AddComponent<platform::TextLabel>();
    dialog->RewardImage = EngineChild(root, "RewardImage", 0.0f, 170.0f, 220.0f, 220.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    dialog->RewardCount = EngineChild(root, "RewardCount", 90.0f, 80.0f, 120.0f, 50.0f).AddComponent<platform::TextLabel>();
    dialog->Description = EngineChild(root, "Description", 0.0f, -60.0f, 700.0f, 160.0f).AddComponent<platform::TextLabel>();
    platform::GameObject& lose =
        EngineButton(root, "LoseItButton", -180.0f, -330.0f, 300.0f, 110.0f, Bound<&Component_UGUI_ModalDailyStreakLost::BTN_LoseIt>(dialog));
    EngineChild(lose, "Label", 0.0f, 0.0f, 280.0f, 70.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Dialogs/DailyStreak_Lost_LoseIt"));
    // This button carries two stacked labels, the caption 25 above its centre and the price 25
    // below it. The caption is fixed here, while Render writes the price.
    platform::GameObject& keep =
        EngineButton(root, "KeepButton", 180.0f, -330.0f, 300.0f, 110.0f, Bound<&Component_UGUI_ModalDailyStreakLost::BTN_Keep>(dialog));
    EngineChild(keep, "Label", 0.0f, 25.0f, 280.0f, 50.0f)
        .AddComponent<platform::TextLabel>()
        ->SetText(ScriptLocalization::Get("Dialogs/DailyStreak_Lost_KeepIt"));
    dialog->BtnGemCost = EngineChild(keep, "GemCost", 0.0f, -25.0f, 200.0f, 50.0f).AddComponent<platform::TextLabel>();
  });
}

// --- Keeping by watching

void Component_UGUI_ModalDailyStreakW2E::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  _modalDef = std::dynamic_pointer_cast<ModalDefinition>(definition);
  UGUI_ModalDialog::InitFromDefinition(definition);
}

void Component_UGUI_ModalDailyStreakW2E::BTN_LoseIt() {
  // Same order as in the gem dialog, callback before Hide, but no analytics event is sent.
  if (_modalDef && _modalDef->onLoseItCB) _modalDef->onLoseItCB();
  Hide();
}

void Component_UGUI_ModalDailyStreakW2E::BTN_WatchToKeep() {
  if (_modalDef && _modalDef->onWatchCB) _modalDef->onWatchCB();
  Hide();
}

void Component_UGUI_ModalDailyStreakW2E::RegisterTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(kTemplateName)) return;
  engine.RegisterTemplate(kTemplateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 700.0f});
    auto* dialog = root.AddComponent<Component_UGUI_ModalDailyStreakW2E>();
    EngineButton(root, "LoseItButton", -180.0f, -250.0f, 300.0f, 110.0f, Bound<&Component_UGUI_ModalDailyStreakW2E::BTN_LoseIt>(dialog));
    EngineButton(root, "WatchButton", 180.0f, -250.0f, 300.0f, 110.0f,
                 Bound<&Component_UGUI_ModalDailyStreakW2E::BTN_WatchToKeep>(dialog));
  });
}

}  // namespace ashvale
