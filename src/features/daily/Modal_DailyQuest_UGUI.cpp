/*
 * Builds the daily quest dialog's object tree as a template and fills an opened dialog from the
 * quest manager. RegisterTemplate stores handles to the widgets it creates, and InitFromDefinition
 * later writes texts, icons and visibility through them. Manager, object definitions, localisation
 * and time format come from the Services of the current context, so those have to be installed
 * before a dialog is filled. The give and collect buttons pass the tap on to the manager and then
 * hide the dialog; nothing is refilled while it stays open.
 */
#include "features/daily/Modal_DailyQuest_UGUI.h"

#include <cmath>
#include <limits>
#include <utility>

#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "features/daily/DailyQuestManager.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/ui/RectTransform.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The set of the game context in use, else the process one.
Modal_DailyQuest_UGUI::Services& Store() {
  return ContextSlot<Modal_DailyQuest_UGUI::Services>::Current();
}

// A handle that yields no label is skipped, so a dialog lacking some widgets can still be filled.
void SetText(const platform::Handle<platform::TextLabel>& label, const std::string& text) {
  if (platform::TextLabel* target = label.Get()) target->SetText(text);
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

// A negative visible level gives an empty text, which clears the label; a level text of "3"
// becomes "(3)".
std::string LevelText(const MatchObjectDefinition& definition) {
  return definition.VisibleLevel >= 0 ? "(" + definition.GetVisibleLevelText() + ")" : std::string();
}

}  // namespace

// Replaces the whole set: a function left empty in the new services does not keep its earlier
// value.
void Modal_DailyQuest_UGUI::InstallServices(Services services) { Store() = std::move(services); }

// Asked afresh on each call and not cached; null when no manager service is installed or the
// service itself returns null.
DailyQuestManager* Modal_DailyQuest_UGUI::Manager() const { return Store().manager ? Store().manager() : nullptr; }

std::string Modal_DailyQuest_UGUI::Text(const std::string& term) const {
  return Store().localise ? Store().localise(term) : ScriptLocalization::Get(term);
}

void Modal_DailyQuest_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  DailyQuestManager* manager = Manager();
  // An empty id or an absent lookup gives null, so both cases end in the same missing-definition
  // check below.
  const auto find = [](const std::string& id) -> std::shared_ptr<MatchObjectDefinition> {
    return Store().findDefinition && !id.empty() ? Store().findDefinition(id) : nullptr;
  };
  const std::shared_ptr<MatchObjectDefinition> requested = manager ? find(manager->GetRequestedItemId()) : nullptr;
  const std::shared_ptr<MatchObjectDefinition> reward = manager ? find(manager->GetRewardItemId()) : nullptr;
  // Without a manager both definitions are null, so this test covers that case too, and the
  // manager can be dereferenced from here on. Returning here leaves the widgets as the template
  // set them and skips OnQuestPopupOpen.
  if (!requested || !reward) {
    ErrorReporting::RecordException("VavuItemException", "Vavu's trying to show an object with no data");
    return;
  }
  SetText(_questTextLabel, Text(manager->GetQuestText()));
  SetText(_requestedItemNameLabel, requested->Name());
  SetText(_requestedItemLevelLabel, LevelText(*requested));
  SetText(_requestedItemCountLabel, "x" + std::to_string(manager->GetRequestItemCount()));
  SetProgressLabel();
  if (platform::Image* bar = _requestedItemProgressBarImage.Get()) {
    const std::int32_t needed = manager->GetRequestItemCount();
    // The casts come before the division, as integer division would give 0 until the quest is
    // full: 3 of 12 fills 0.25 of the bar. A needed count of 0 gives an empty bar and no division
    // by zero.
    bar->SetFillAmount(needed > 0 ? static_cast<float>(manager->GetCollectedItemCount()) / static_cast<float>(needed) : 0.0f);
  }
  // Shown only while the manager counts at least one requested item available in the camp.
  SetActive(_giveNowButton, manager->GetCountOfRequestedItemAvailableInCamp() >= 1);
  SetText(_rewardItemNameLabel, reward->Name());
  SetText(_rewardItemLevelLabel, LevelText(*reward));
  SetText(_rewardItemCountLabel, "x" + std::to_string(manager->GetRewardItemCount()));
  SetText(_bonusChanceLabel, std::to_string(manager->GetBonusChance()) + "%");
  SetText(_vavuHelpCountLabel,
          TextFormat::Format(Text("Script/Daily_Quest _Giver_UI_YourHelp"), {std::to_string(manager->GetNumOfHelp())}));
  // The remaining time and the collect button occupy the same place in the template, so one flag
  // drives both and exactly one of them is visible.
  const bool collect = manager->ShouldShowCompleteQuestButton();
  SetActive(_timeRemainingContainer, !collect);
  SetActive(_collectRewardButton, collect);
  const std::int64_t remaining = manager->GetTimeRemaining();
  // Negative times, the smallest 64-bit value included, are shown as 0: -5 becomes 0, while 90
  // stays 90.
  const std::int64_t shown = remaining == std::numeric_limits<std::int64_t>::min() || remaining < 0 ? 0 : remaining;
  // Without a time formatter the plain number of seconds is inserted, such as "90".
  SetText(_timeRemainingLabel, TextFormat::Format(Text("Script/Daily_Quest _Giver_UI_TimeLeft"),
                                                  {Store().formatTime ? Store().formatTime(shown) : std::to_string(shown)}));
  if (Component_UGUI_DrawnObjectIcon* icon = _requestedItemIcon.Get())
    (void)icon->CreateLayeredObject(requested->PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Kill);
  if (Component_UGUI_DrawnObjectIcon* icon = _rewardItemIcon.Get())
    (void)icon->CreateLayeredObject(reward->PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Kill);
  if (DragonAttributeViewSet* attributes = _requestItemDragonAttributes.Get())
    attributes->TryRenderMatchObjectDragonAttributes(*requested);
  if (DragonAttributeViewSet* attributes = _rewardItemDragonAttributes.Get())
    attributes->TryRenderMatchObjectDragonAttributes(*reward);
  // Called last, once the dialog is filled: whatever the manager changes in this call does not
  // appear in the texts set above.
  manager->OnQuestPopupOpen();
}

// Shows the completed text in place of the count once the quest is done, otherwise a count such as
// "3/12". It looks up the manager itself because it is public and can be called apart from
// InitFromDefinition.
void Modal_DailyQuest_UGUI::SetProgressLabel() {
  const DailyQuestManager* manager = Manager();
  if (!manager) return;
  SetText(_requestedItemProgressLabel, manager->IsCompleted() ? Text("Script/Daily_Quest_Complete")
                                                              : std::to_string(manager->GetCollectedItemCount()) + "/" +
                                                                    std::to_string(manager->GetRequestItemCount()));
}

// Hides even when there is no manager, so the button still closes the dialog. The changed counts
// show at the next opening.
void Modal_DailyQuest_UGUI::OnGiveNow() {
  if (DailyQuestManager* manager = Manager()) manager->CollectAvailableItemsFromCamp();
  Hide();
}

// Does not check that the quest is complete; it relies on the button being active only when
// ShouldShowCompleteQuestButton says so.
void Modal_DailyQuest_UGUI::OnCollectReward() {
  if (DailyQuestManager* manager = Manager()) manager->CompleteQuest();
  Hide();
}

void Modal_DailyQuest_UGUI::RegisterTemplate(platform::Engine& engine) {
  using template_pieces::EngineButton;
  using template_pieces::EngineChild;
  using template_pieces::EngineLabel;
  // A template name can be registered already, in which case the existing builder is kept.
  if (engine.HasTemplate(k_templateName)) return;
  engine.RegisterTemplate(k_templateName, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1400.0f});
    auto* dialog = root.AddComponent<Modal_DailyQuest_UGUI>();
    dialog->_questTextLabel = EngineLabel(root, "_questTextLabel", 0.0f, 560.0f);
    // The requested and reward columns are each 450 wide with centres 500 apart, which leaves a
    // gap of 50 between them.
    platform::GameObject& asked = EngineChild(root, "Requested", -250.0f, 200.0f, 450.0f, 600.0f);
    dialog->_requestedItemNameLabel = EngineLabel(asked, "_requestedItemNameLabel", 0.0f, 250.0f);
    dialog->_requestedItemLevelLabel = EngineLabel(asked, "_requestedItemLevelLabel", 0.0f, 200.0f);
    dialog->_requestedItemIcon =
        EngineChild(asked, "_requestedItemIcon", 0.0f, 50.0f, 200.0f, 200.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    dialog->_requestedItemCountLabel = EngineLabel(asked, "_requestedItemCountLabel", 120.0f, -60.0f);
    dialog->_requestItemDragonAttributes =
        DragonAttributeViewSet::AddTo(EngineChild(asked, "_requestItemDragonAttributes", -100.0f, -60.0f, 160.0f, 48.0f),
                                      AttributeBadgeToolkit::EngineUI);
    auto* bar = EngineChild(asked, "_requestedItemProgressBarImage", 0.0f, -130.0f, 360.0f, 40.0f).AddComponent<platform::Image>();
    // The filled type is what lets the fill amount set in InitFromDefinition decide how much of
    // the bar is drawn.
    bar->SetType(platform::Image::Type::Filled);
    dialog->_requestedItemProgressBarImage = bar;
    // Has the same position as the bar, so the count reads on top of it.
    dialog->_requestedItemProgressLabel = EngineLabel(asked, "_requestedItemProgressLabel", 0.0f, -130.0f);
    dialog->_giveNowButton = &EngineButton(asked, "_giveNowButton", 0.0f, -240.0f, 300.0f, 110.0f,
                                           template_pieces::Bound<&Modal_DailyQuest_UGUI::OnGiveNow>(dialog));
    (void)EngineLabel(*dialog->_giveNowButton.Get(), "Label", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Script/Daily_Quest_Give"));
    platform::GameObject& paid = EngineChild(root, "Reward", 250.0f, 200.0f, 450.0f, 600.0f);
    dialog->_rewardItemNameLabel = EngineLabel(paid, "_rewardItemNameLabel", 0.0f, 250.0f);
    dialog->_rewardItemLevelLabel = EngineLabel(paid, "_rewardItemLevelLabel", 0.0f, 200.0f);
    dialog->_rewardItemIcon =
        EngineChild(paid, "_rewardItemIcon", 0.0f, 50.0f, 200.0f, 200.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    dialog->_rewardItemCountLabel = EngineLabel(paid, "_rewardItemCountLabel", 120.0f, -60.0f);
    dialog->_rewardItemDragonAttributes =
        DragonAttributeViewSet::AddTo(EngineChild(paid, "_rewardItemDragonAttributes", -100.0f, -60.0f, 160.0f, 48.0f),
                                      AttributeBadgeToolkit::EngineUI);
    dialog->_bonusChanceLabel = EngineLabel(paid, "_bonusChanceLabel", 0.0f, -130.0f);
    dialog->_vavuHelpCountLabel = EngineLabel(root, "_vavuHelpCountLabel", 0.0f, -250.0f);
    // The label is a child of this container, so switching the container off hides the time text
    // with it.
    platform::GameObject& time = EngineChild(root, "_timeRemainingContainer", 0.0f, -400.0f, 700.0f, 80.0f);
    dialog->_timeRemainingContainer = &time;
    dialog->_timeRemainingLabel = EngineLabel(time, "_timeRemainingLabel", 0.0f, 0.0f);
    dialog->_collectRewardButton = &EngineButton(root, "_collectRewardButton", 0.0f, -400.0f, 360.0f, 120.0f,
                                                 template_pieces::Bound<&Modal_DailyQuest_UGUI::OnCollectReward>(dialog));
    (void)EngineLabel(*dialog->_collectRewardButton.Get(), "Label", 0.0f, 0.0f)
        ->SetText(ScriptLocalization::Get("Script/Daily_Quest_Collect"));
    // Starts hidden, so a dialog whose filling stops early offers no reward to collect;
    // InitFromDefinition switches it on when the quest allows it.
    dialog->_collectRewardButton.Get()->SetActive(false);
    (void)EngineButton(root, "CloseBox", 450.0f, 650.0f, 90.0f, 90.0f, [dialog] { dialog->Hide(); });
  });
}

}  // namespace ashvale
