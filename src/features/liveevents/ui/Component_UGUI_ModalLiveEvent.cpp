/*
 * Shows the current live event: its track of reward tiers, the selected reward, the time left and
 * the button to enter. Init lays out the track from the event's tiers, then SetProgress fills it
 * and selects the tier in progress through SetActiveReward; a click on a disc changes just the
 * selected reward's text and picture. One index serves for a tier, its reward id and its disc.
 * Update refreshes the timer at intervals and hides the dialog once the event is no longer live.
 * The template code at the end builds the widgets and wires the buttons.
 */
#include "features/liveevents/ui/Component_UGUI_ModalLiveEvent.h"

#include <algorithm>

#include "assets/PrefabDB.h"
#include "board/Tween.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_UGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/RewardDiscTemplates.h"
#include "game/AttributionEvents.h"
#include "game/hud/HudText.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

// The description label keeps the last colour it was given, so the lines without a rarity colour
// set this one to undo it.
const platform::Color Component_UGUI_ModalLiveEvent::Color_Default{0.121f, 0.215f, 0.457f, 1.0f};

namespace {

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

// Null for an empty or unknown name; callers then leave the reward text as it is.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, definition)) return nullptr;
  return definition;
}

}  // namespace

// A first measure of the track; Init takes it again, so the layout follows the track's size at the
// time it is filled.
void Component_UGUI_ModalLiveEvent::Awake() {
  if (platform::RectTransform* track = progressContainer.Get())
    _progressFullWidth = kLayout.FullWidth(track->rect().width);
}

void Component_UGUI_ModalLiveEvent::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const auto& event = QVEventManager::GetCurrentEvent();
  // The dialog is left unfilled here, and the next check in Update hides it, as there is no live
  // event.
  if (!event) {
    platform::EngineLog::LogWarning("[LiveEventDialog] There is no current event to show");
    return;
  }
  Init(*event);
}

// The order counts: the width and the tier segments give the divider distance, the discs are
// placed by that distance, and SetProgress needs both the distance and the discs. The old ids,
// dividers and discs are dropped on the way, so it can be called again.
void Component_UGUI_ModalLiveEvent::Init(const QVEventDefinition& event) {
  _rewardIds.clear();
  for (const auto& [name, count] : event.GetRewards()) _rewardIds.push_back(name);
  _tierSegments = event.GetRewardTierSegments();
  SetText(howToPlayLabel, event.EventPopupHowToPlayInfo());
  const std::string info = event.EventInfo();
  for (const auto& handle : EventInfoFloatingLabels) {
    if (platform::TextLabel* label = handle.Get()) {
      label->SetText(info);
      // A floating label without text is switched off, so that no empty bubble is left on screen.
      label->gameObject().SetActive(!info.empty());
    }
  }
  if (platform::RectTransform* track = progressContainer.Get())
    _progressFullWidth = kLayout.FullWidth(track->rect().width);
  InitProgressDividers();
  InitRewards(_rewardIds, true);
  SetText(titleLabel, TextFormat::Format(HudText("Script/Event_Title"), event.EventName()));
  SetText(entryRequirementLabel,
          TextFormat::Format(HudText("Script/Event_Popup_Requirements_Not_Met"), event.GetDragonPowerThreshold()));
  if (platform::Image* icon = resourceIcon.Get(); icon && event.EventAtlas() && event.GetEventResourceSprite())
    icon->SetSprite(event.GetEventResourceSprite());
  const std::int32_t maxLevel = event.GetMaxLevel();
  // Without known progress the fill, the label and the collected notice keep their earlier state.
  if (const auto progress = event.GetEventProgress(QVEventManager::GetCurrentEventCurrency())) {
    // The level can reach maxLevel, which is one past the last tier. With 5 tiers and level 5 the
    // index is held at 4, so the last reward stays selected while the notice takes the place of
    // the track.
    SetProgress(std::min(progress->level, maxLevel - 1), progress->progressInCurrentTier,
                progress->pointsInCurrentTier);
    SetActive(RewardsCollectedContainer, progress->level >= maxLevel);
    if (platform::RectTransform* track = progressContainer.Get())
      track->gameObject().SetActive(progress->level < maxLevel);
  }
  UpdateLabels();
  UpdateTimer();
}

// --- The track

void Component_UGUI_ModalLiveEvent::InitProgressDividers() {
  // Must run before InitRewards, which places the discs by this distance.
  _dividerDistance = kLayout.Segment(_progressFullWidth, static_cast<std::int32_t>(_tierSegments.size()));
  // The old dividers are destroyed at once, so old and new ones do not stand on the track
  // together.
  for (const auto& divider : progressDividers)
    if (platform::GameObject* d = divider.Get()) engine().DestroyImmediate(d);
  progressDividers.clear();
  platform::RectTransform* track = progressContainer.Get();
  if (!track) return;
  // One divider fewer than segments: 4 segments give dividers 0, 1 and 2. Written as i + 1 < size
  // because size - 1 would wrap around to a huge number for an empty list.
  for (std::size_t i = 0; i + 1 < _tierSegments.size(); ++i) {
    platform::GameObject* divider =
        engine().InstantiateTemplate(progressDividerPrefab, &track->gameObject().transform());
    if (!divider) return;
    if (auto* rect = divider->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({kLayout.DividerX(_dividerDistance, static_cast<std::int32_t>(i)), 0.0f});
    progressDividers.emplace_back(divider);
  }
}

// Without addCallbacks the discs are for display and clicks on them do nothing.
void Component_UGUI_ModalLiveEvent::InitRewards(const std::vector<std::string>& rewardIds, bool addCallbacks) {
  for (const auto& disc : rewardDiscs)
    if (Component_UGUI_LiveEvent_RewardDisc* d = disc.Get()) engine().DestroyImmediate(&d->gameObject());
  rewardDiscs.clear();
  platform::RectTransform* container = rewardsContainer.Get();
  if (!container) return;
  // Disc i at divider i, the last one a segment past the last divider.
  for (std::size_t i = 0; i < rewardIds.size(); ++i) {
    platform::GameObject* object = engine().InstantiateTemplate(rewardDiscPrefab, &container->gameObject().transform());
    auto* disc = object ? object->GetComponent<Component_UGUI_LiveEvent_RewardDisc>() : nullptr;
    // Stops at the first failure, so rewardDiscs can be shorter than the ids; SetActiveReward
    // checks the two lists separately for that reason.
    if (!disc) {
      platform::EngineLog::LogError("[LiveEventDialog] The reward disc template " + rewardDiscPrefab + " has no disc");
      return;
    }
    if (auto* rect = object->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({kLayout.DividerX(_dividerDistance, static_cast<std::int32_t>(i)), 0.0f});
    if (addCallbacks) {
      // The callback holds a handle instead of this, so a click that arrives after the dialog is
      // destroyed is ignored.
      platform::Handle<Component_UGUI_ModalLiveEvent> self(this);
      disc->clickCallback = [self](Component_UGUI_LiveEvent_RewardDisc* clicked) {
        if (Component_UGUI_ModalLiveEvent* dialog = self.Get()) dialog->OnClickReward(clicked);
      };
    }
    // Both looks are set explicitly, so the disc does not depend on how its template left them;
    // SetProgress sets the real ones.
    disc->ShowCompleted(false);
    disc->Highlight(false);
    disc->SetRewardIcon(rewardIds[i]);
    rewardDiscs.emplace_back(disc);
  }
}

// With 30 of 100 points in tier 2 the label reads "30/100" and the tier is open; at 100 of 100 it
// counts as completed. Both values are kept for UpdateLabels, which selects the tier again.
void Component_UGUI_ModalLiveEvent::SetProgress(std::int32_t tier, std::int32_t gained, std::int32_t span) {
  _currentTier = tier;
  _isCurrentTierCompleted = gained == span;
  SetText(progressLabel, std::to_string(gained) + "/" + std::to_string(span));
  if (platform::RectTransform* fill = progressFillImage.Get()) {
    const int width = kLayout.FillWidth(_dividerDistance, _progressFullWidth, tier, gained, span);
    // Just the width follows the progress; the height stays as the template set it.
    fill->SetSizeDelta({static_cast<float>(width), fill->sizeDelta().y});
  }
  SetActiveReward(_currentTier, _isCurrentTierCompleted);
}

// For tier 2 still open, discs 0 and 1 are ticked and disc 2 is highlighted; once it is completed,
// discs 0 to 2 are ticked and none is highlighted.
void Component_UGUI_ModalLiveEvent::SetActiveReward(std::int32_t tier, bool completed) {
  for (std::size_t i = 0; i < rewardDiscs.size(); ++i) {
    Component_UGUI_LiveEvent_RewardDisc* disc = rewardDiscs[i].Get();
    if (!disc) continue;
    const auto index = static_cast<std::int32_t>(i);
    disc->ShowCompleted(index < tier || (completed && index == tier));
    disc->Highlight(!completed && index == tier);
  }
  // Checked after the loop, so a tier outside the list still updates the discs and leaves the text
  // and the preview alone. The negative test comes first because the cast would turn -1 into a
  // huge index.
  if (tier < 0 || static_cast<std::size_t>(tier) >= _rewardIds.size()) return;
  const std::string& name = _rewardIds[static_cast<std::size_t>(tier)];
  if (const auto definition = DefinitionOf(name)) SetSelectedRewardText(*definition);
  ShowPreview(name);
}

// The old picture stays until the new sprite arrives, and for good if none does. The image is held
// by a handle, since the dialog can be gone by then.
void Component_UGUI_ModalLiveEvent::ShowPreview(const std::string& templateName) {
  if (!currentRewardImage.Get() || templateName.empty()) return;
  platform::Handle<platform::Image> image = currentRewardImage;
  PrefabDB::GetSpriteFromPrefabAsync(templateName, [image](SpritePtr sprite) {
    if (platform::Image* target = image.Get(); target && sprite) target->SetSprite(std::move(sprite));
  });
}

// Changes what is shown but not _currentTier, so the next SetActiveReward puts the tier in
// progress back.
void Component_UGUI_ModalLiveEvent::OnClickReward(Component_UGUI_LiveEvent_RewardDisc* disc) {
  if (!disc) return;
  if (const auto definition = DefinitionOf(disc->RewardId())) SetSelectedRewardText(*definition);
  ShowPreview(disc->RewardId());
  if (platform::Image* image = currentRewardImage.Get())
    Tween::PunchScale(image->gameObject(), "Punch Event Reward", 1.5f, 0.25f);
  platform::RectTransform* arrow = arrowWidget.Get();
  if (!arrow) return;
  // The arrow follows the disc in x and keeps its own height. World positions are used because the
  // template gives the arrow and the discs different parents.
  const platform::Vector3 at = arrow->gameObject().transform().position();
  arrow->gameObject().transform().SetPosition({disc->gameObject().transform().position().x, at.y, at.z});
}

// The first matching branch decides: a monster shows its power even if it has a rarity, and an egg
// or a storage object shows its description. The rarity is the fallback, and without one the line
// is emptied.
void Component_UGUI_ModalLiveEvent::SetSelectedRewardText(const MatchObjectDefinition& definition) {
  SetText(currentRewardNameLabel, definition.InfoPanelHeadlineText());
  platform::TextLabel* line = currentRewardDescLabel.Get();
  if (!line) return;
  if (definition.IsAMonsterDef()) {
    line->SetText(HudText("Script/DragonPower") + ": " + std::to_string(definition.DragonPower));
    line->SetColor(Color_Default);
  } else if (definition.IsEgg || definition.HasCategory(CategoryID::StoneStorage) ||
             definition.HasCategory(CategoryID::CoinStorage)) {
    line->SetText(definition.DescriptionShort_Base());
    line->SetColor(Color_Default);
  } else if (definition.Rarity) {
    line->SetText(HudText(definition.Rarity->m_locKey_Name));
    line->SetColor(definition.Rarity->TextColor);
  } else {
    line->SetText(std::string());
  }
}

// --- Labels, timer and buttons

void Component_UGUI_ModalLiveEvent::UpdateLabels() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const auto& services = QVEventManager::GetServices();
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  // Entering makes sense when events are unlocked and the player is not already in the event's
  // level. OnAffirmativeButtonClick repeats this test, so change both together, or the caption and
  // the action would disagree.
  const bool canEnter = QVEventManager::AreEventsUnlockedForPlayer() && (!event || level != event->GetLevelId());
  SetText(buttonLabel, HudText(canEnter ? "Script/Level_Play" : "Script/Button_Okay"));
  SetActive(entryRequirement, !QVEventManager::AreEventsUnlockedForPlayer());
  // Brings the tier in progress back after a click on another disc.
  SetActiveReward(_currentTier, _isCurrentTierCompleted);
}

// Outside the live state the label keeps its last text; Update is what closes the dialog then.
void Component_UGUI_ModalLiveEvent::UpdateTimer() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (!event || event->GetEventState() != QVEventDefinition::EventState::Live) return;
  SetText(timeLeftLabel, "<color=#7adacd>" + HudText("Script/EndsIn") + "</color> " +
                             QVEventDefinition::FormatTimeSpanWithUnits(event->GetTimeUntilEventEnds()));
}

// Does its work once more than checkSeconds have passed since the last check, so an ended event
// can stay on screen for about that long.
void Component_UGUI_ModalLiveEvent::Update() {
  const double now = engine().clock().time();
  if (now - _lastUpdateTime <= kLayout.checkSeconds) return;
  _lastUpdateTime = now;
  const auto& event = QVEventManager::GetCurrentEvent();
  if (event && event->GetEventState() == QVEventDefinition::EventState::Live) {
    UpdateTimer();
    return;
  }
  // Reached when the event is gone or not live; the check avoids hiding a dialog that is already
  // hidden.
  if (IsShowing()) Hide();
}

// The button closes the dialog in either case, and it goes on to the event just when the caption
// was Play.
void Component_UGUI_ModalLiveEvent::OnAffirmativeButtonClick() {
  const auto& event = QVEventManager::GetCurrentEvent();
  const auto& services = QVEventManager::GetServices();
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  const bool enter = QVEventManager::AreEventsUnlockedForPlayer() && (!event || level != event->GetLevelId());
  Hide();
  if (!enter) return;
  // A failed entry is logged and ends here, so the report below is sent for successful entries.
  if (!QVEventManager::EnterEvent()) {
    platform::EngineLog::LogWarning("[LiveEventDialog] The event level could not be entered");
    return;
  }
  // Fetched again after the entry, so the report names the event that is current at that point.
  if (const auto& entered = QVEventManager::GetCurrentEvent())
    AppsFlyerEvents::ReportEventEntered(entered->GetEventType(), QVEventManager::GetEventID(entered.get()));
}

void Component_UGUI_ModalLiveEvent::OnCancelButtonClick() {
  Hide();
  QVAnalyticsHelper::SendEventFunnelEvent(QVEventManager::GetCurrentEventName(), "confirm_cancel");
}

void Component_UGUI_ModalLiveEvent::OnInfoButtonClick() {
  QVEventManager::ShowEventInfoPopup(PopupAdditionMode::STACK);
}

// --- Templates

namespace {

using template_pieces::EngineChild;

// Shared by the track and the rewards container, so a disc and a divider with the same x line up.
constexpr float kTrackWidth = 626.0f;

platform::TextLabel* Text(platform::GameObject& parent, const char* name, float x, float y, float width = 600.0f) {
  return EngineChild(parent, name, x, y, width, 50.0f).AddComponent<platform::TextLabel>();
}

// The handler is a template argument, so each button gets its own bound listener at compile time.
// What comes back is the label and not the button, for the caller to set or keep the caption.
template <auto Handler>
platform::TextLabel* Button(platform::GameObject& parent, Component_UGUI_ModalLiveEvent* dialog, const char* name,
                            float x, float y) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 240.0f, 90.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(template_pieces::Bound<Handler>(dialog));
  return Text(child, "Label", 0.0f, 0.0f, 240.0f);
}

}  // namespace

// Registers the divider and the dialog under their names; this must happen before either is
// instantiated. The disc is referred to by name and has to be registered as well, or InitRewards
// finds none.
void RegisterUGUILiveEventTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(Component_UGUI_ModalLiveEvent::kDividerTemplate, [](platform::GameObject& go) {
    go.AddComponent<platform::RectTransform>()->SetSizeDelta({4.0f, 30.0f});
    go.AddComponent<platform::Image>();
  });
  engine.RegisterTemplate(Component_UGUI_ModalLiveEvent::kTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({720.0f, 900.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<Component_UGUI_ModalLiveEvent>();
    dialog->titleLabel = Text(root, "TitleLabel", 0.0f, 400.0f);
    dialog->timeLeftLabel = Text(root, "TimeLeftLabel", 0.0f, 350.0f);
    dialog->howToPlayLabel = Text(root, "HowToPlayLabel", 0.0f, 290.0f);
    dialog->EventInfoFloatingLabels.emplace_back(Text(root, "EventInfoLabel", 0.0f, 240.0f));
    dialog->resourceIcon =
        EngineChild(root, "ResourceIcon", -300.0f, 120.0f, 60.0f, 60.0f).AddComponent<platform::Image>();
    // The track: anchored from its left edge, so dividers and discs stand at their x along it.
    platform::GameObject& track = EngineChild(root, "Track", 0.0f, 120.0f, kTrackWidth, 40.0f);
    track.AddComponent<platform::Image>();
    dialog->progressContainer = track.GetComponent<platform::RectTransform>();
    // Starts with no width; SetProgress widens it and keeps the height of 30 given here.
    platform::GameObject& fill = EngineChild(track, "ProgressFill", 0.0f, 0.0f, 0.0f, 30.0f);
    fill.AddComponent<platform::Image>();
    dialog->progressFillImage = fill.GetComponent<platform::RectTransform>();
    dialog->progressLabel = Text(track, "ProgressLabel", 0.0f, -50.0f);
    // A sibling of the track at the same place, not its child: Init switches the track off when
    // all rewards are collected, and the discs have to stay visible.
    platform::GameObject& rewards = EngineChild(root, "Rewards", 0.0f, 120.0f, kTrackWidth, 100.0f);
    dialog->rewardsContainer = rewards.GetComponent<platform::RectTransform>();
    dialog->rewardDiscPrefab = RewardDiscTemplates::kDiscUGUI;
    // Stands above the track; OnClickReward moves it sideways, so this height is kept.
    platform::GameObject& arrow = EngineChild(root, "Arrow", 0.0f, 190.0f, 40.0f, 40.0f);
    arrow.AddComponent<platform::Image>();
    dialog->arrowWidget = arrow.GetComponent<platform::RectTransform>();
    platform::GameObject& collected = EngineChild(root, "RewardsCollectedContainer", 0.0f, 120.0f, 600.0f, 60.0f);
    Text(collected, "RewardsCollectedLabel", 0.0f, 0.0f)->SetText(HudText("Script/Event_AllRewardsCollected"));
    // Hidden until Init finds progress at the maximum level.
    collected.SetActive(false);
    dialog->RewardsCollectedContainer = &collected;
    dialog->currentRewardImage =
        EngineChild(root, "CurrentRewardImage", 0.0f, -60.0f, 140.0f, 140.0f).AddComponent<platform::Image>();
    dialog->currentRewardNameLabel = Text(root, "CurrentRewardNameLabel", 0.0f, -160.0f);
    dialog->currentRewardDescLabel = Text(root, "CurrentRewardDescLabel", 0.0f, -200.0f);
    platform::GameObject& requirement = EngineChild(root, "EntryRequirement", 0.0f, -260.0f, 600.0f, 50.0f);
    dialog->entryRequirementLabel = Text(requirement, "EntryRequirementLabel", 0.0f, 0.0f);
    // Hidden until UpdateLabels finds that events are still locked for the player.
    requirement.SetActive(false);
    dialog->entryRequirement = &requirement;
    // This label is kept because UpdateLabels changes its caption; the captions of the other two
    // buttons are fixed.
    dialog->buttonLabel =
        Button<&Component_UGUI_ModalLiveEvent::OnAffirmativeButtonClick>(root, dialog, "PlayButton", 0.0f, -360.0f);
    Button<&Component_UGUI_ModalLiveEvent::OnInfoButtonClick>(root, dialog, "InfoButton", -320.0f, 410.0f)
        ->SetText("i");
    Button<&Component_UGUI_ModalLiveEvent::OnCancelButtonClick>(root, dialog, "CloseButton", 320.0f, 410.0f)
        ->SetText("X");
  });
}

}  // namespace ashvale
