/*
 * Fills and runs the live event dialog: a progress track with reward discs, a preview of one
 * reward, the time left and a play button. Init copies the event's rewards and tier sizes, then
 * builds dividers, discs and progress in that order, because discs are placed from the dividers
 * and the progress marks the discs. The last tier and its completion are kept so that the labels
 * can be refreshed later. While the dialog is enabled, a routine renews the time left about once a
 * second, or hides the dialog when the event is no longer live.
 */
#include "features/liveevents/ui/Component_NGUI_ModalLiveEvent.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "board/BoardSceneUtils.h"
#include "board/Tween.h"
#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/Component_NGUI_LiveEvent_RewardDisc.h"
#include "features/liveevents/ui/RewardDiscTemplates.h"
#include "game/AttributionEvents.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIToolkit.h"
#include "services/QVAnalyticsHelper.h"

namespace ashvale {

const platform::Color Component_NGUI_ModalLiveEvent::Color_Default{0.121f, 0.215f, 0.457f, 1.0f};

namespace {

// Bytes kept for the time-left text (two localised units and their numbers).
constexpr std::size_t kTimeLeftCapacity = 128;

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  // Empty and unknown names both come back as null, so callers need a single test before they
  // touch the preview.
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, definition)) return nullptr;
  return definition;
}

// The world x of a point of the track at local x (the track is not rotated).
float TrackWorldX(const platform::Transform& track, float localX) {
  // The local x is scaled by the track's accumulated scale: a track at world x 2 with scale 0.5
  // puts local 10 at 2 + 10 * 0.5 = 7. Rotating the track would break this sum.
  return track.position().x + localX * track.lossyScale().x;
}

}  // namespace

// --- Set-up

void Component_NGUI_ModalLiveEvent::Awake() {
  // The usable length is the track's width less its margin; dividers, discs and fill are all
  // measured from it.
  if (platform::UIWidget* track = progressContainer.Get()) progressFullWidth = track->width() - kTrackMargin;
}

void Component_NGUI_ModalLiveEvent::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  const auto& event = QVEventManager::GetCurrentEvent();
  // Without an event the widgets keep what the template gave them, and the first refresh, about a
  // second later, hides the dialog.
  if (!event) {
    platform::EngineLog::LogWarning("[LiveEventDialog] There is no current event to show");
    return;
  }
  Init(*event);
}

void Component_NGUI_ModalLiveEvent::Init(const QVEventDefinition& event) {
  _rewards = event.GetRewards();
  _tierSegments = event.GetRewardTierSegments();
  SetText(howToPlayLabel, event.EventPopupHowToPlayInfo());
  const std::string info = event.EventInfo();
  for (const auto& handle : EventInfoFloatingLabels) {
    if (platform::UILabel* label = handle.Get()) {
      label->SetText(info);
      label->gameObject().SetActive(!info.empty());
    }
  }
  // Measured before the dividers are made, since InitProgressDividers turns this width into
  // dividerDistance, on which the discs and the fill depend.
  if (platform::UIWidget* track = progressContainer.Get()) progressFullWidth = track->width() - kTrackMargin;
  InitProgressDividers(_tierSegments, true);
  InitRewards(_rewards, true);
  SetText(titleLabel, TextFormat::Format(HudText("Script/Event_Title"), event.EventName()));
  SetText(entryRequirementLabel,
          TextFormat::Format(HudText("Script/Event_Popup_Requirements_Not_Met"), event.GetDragonPowerThreshold()));
  if (platform::UISprite* icon = resourceIcon.Get(); icon && event.EventAtlas() && event.GetEventAtlasName()) {
    icon->SetAtlas(*event.GetEventAtlasName());
    icon->SetSpriteName(event.GetEventResourceIconSpriteName());
    icon->SetDimensions(128, 128);
  }
  const std::int32_t maxLevel = event.GetMaxLevel();
  if (const auto progress = event.GetEventProgress(QVEventManager::GetCurrentEventCurrency())) {
    // At the top level the tier is held on the last one: with a maxLevel of 5, level 5 becomes
    // tier 4, so arrow and preview stay on the final reward. The unclamped level then decides
    // between showing the track and showing the collected message.
    SetProgress(std::min(progress->level, maxLevel - 1), progress->progressInCurrentTier,
                progress->pointsInCurrentTier);
    SetActive(RewardsCollectedContainer, progress->level >= maxLevel);
    if (platform::UIWidget* track = progressContainer.Get()) track->gameObject().SetActive(progress->level < maxLevel);
  }
  // Has to follow SetProgress, because it marks the discs again from the tier stored there.
  UpdateLabels();
  UpdateTimer(&event);
}

// --- The track

void Component_NGUI_ModalLiveEvent::InitProgressDividers(const std::vector<std::int32_t>& segments, bool showDividers) {
  // Init passes _tierSegments itself here; assigning a vector to itself leaves it unchanged.
  _tierSegments = segments;
  // Tiers get equal lengths whatever their point sizes: a width of 240 with 4 segments gives 60
  // each. An empty list gives 0 instead of dividing by zero.
  dividerDistance = segments.empty() ? 0.0f : static_cast<float>(progressFullWidth) / static_cast<float>(segments.size());
  for (const auto& divider : progressDividers) platform::UIToolkit::Destroy(divider.Get());
  progressDividers.clear();
  platform::UIWidget* track = progressContainer.Get();
  if (!track) return;
  // There is one divider fewer than segments, as the track's ends need none: 4 segments over 240
  // give dividers at -60, 0 and 60. Testing i + 1 < size, not i < size - 1, keeps an empty list
  // from wrapping the unsigned size.
  for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
    platform::GameObject* divider = platform::UIToolkit::AddChild(track->gameObject(), progressDividerPrefab);
    if (!divider) return;
    divider->transform().SetLocalScale(platform::Vector3::One());
    divider->transform().SetLocalPosition(
        {-static_cast<float>(progressFullWidth) / 2.0f + dividerDistance * static_cast<float>(i + 1), 0.0f, 0.0f});
    divider->SetActive(showDividers);
    progressDividers.emplace_back(divider);
  }
}

void Component_NGUI_ModalLiveEvent::InitRewards(const RewardList& rewards, bool addCallbacks) {
  _rewards = rewards;
  // A repeated call replaces the old discs, and it is their whole objects that are destroyed, not
  // just the disc components.
  for (const auto& disc : rewardDiscs)
    if (Component_NGUI_LiveEvent_RewardDisc* d = disc.Get()) platform::UIToolkit::Destroy(&d->gameObject());
  rewardDiscs.clear();
  platform::GameObject* container = rewardsContainer.Get();
  platform::UIWidget* track = progressContainer.Get();
  if (!container) return;
  // Divider i's world x; with fewer than two dividers the spacing comes from the track itself.
  const auto dividerX = [this](std::size_t i) { return progressDividers[i].Get()->transform().position().x; };
  // Discs hang under rewardsContainer and dividers under the track, so an x is carried from one to
  // the other through world space.
  const bool dividersSpaced = progressDividers.size() >= 2 && progressDividers[0].Get() && progressDividers[1].Get();
  const float spacing = dividersSpaced ? dividerX(1) - dividerX(0) : 0.0f;
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    platform::GameObject* object = platform::UIToolkit::AddChild(*container, rewardDiscPrefab);
    auto* disc = object ? object->GetComponent<Component_NGUI_LiveEvent_RewardDisc>() : nullptr;
    if (!disc) {
      platform::EngineLog::LogError("[LiveEventDialog] The reward disc template " + rewardDiscPrefab + " has no disc");
      return;
    }
    object->transform().SetLocalScale(platform::Vector3::One());
    float x = 0.0f;
    if (dividersSpaced) {
      // A disc stands at the end of its tier, where divider i is. With world dividers at -60, 0
      // and 60, discs 0 to 2 take those places and disc 3 goes one spacing further, to 60 + 60 =
      // 120, the track's right end.
      x = i < progressDividers.size() ? dividerX(i) : dividerX(progressDividers.size() - 1) + spacing;
    } else if (i < progressDividers.size() && progressDividers[i].Get()) {
      x = dividerX(i);
    } else if (track) {
      // Here the place is worked out from the track's width. With 2 segments over 240, disc 1 has
      // slot 1 and local x -120 + 120 * 2 = 120, the right end. The clamp keeps surplus rewards at
      // that end instead of beyond it.
      const std::size_t slot = std::min(i, _tierSegments.empty() ? i : _tierSegments.size() - 1);
      x = TrackWorldX(track->transform(), -static_cast<float>(progressFullWidth) / 2.0f +
                                              dividerDistance * static_cast<float>(slot + 1));
    }
    object->transform().SetPosition({x, 0.0f, 0.0f});
    // The world x set above is kept as the local x it produced, while y and z are cleared so that
    // the disc sits on the container's own line.
    object->transform().SetLocalPosition({object->transform().localPosition().x, 0.0f, 0.0f});
    if (addCallbacks) {
      // The callback holds a handle and resolves it at click time, so a click that finds the
      // dialog gone is ignored.
      platform::Handle<Component_NGUI_ModalLiveEvent> self(this);
      disc->clickCallback = [self](Component_NGUI_LiveEvent_RewardDisc* clicked) {
        if (Component_NGUI_ModalLiveEvent* dialog = self.Get()) dialog->OnClickReward(clicked);
      };
    }
    // The index ties the disc to its entry in _rewards, which OnClickReward looks up by this
    // number.
    disc->tier = static_cast<std::int32_t>(i);
    disc->ShowUncompleted();
    disc->RemoveHighlight();
    disc->SetRewardIcon(rewards[i].first, rewards[i].second);
    rewardDiscs.emplace_back(disc);
  }
}

int Component_NGUI_ModalLiveEvent::FillWidth(float distance, int fullWidth, std::int32_t tier, std::int32_t gained,
                                             std::int32_t span) {
  // Whole tiers plus the share of the current one: a distance of 60, tier 2 and 5 of 10 points
  // give 120 + 30 = 150. A span of 0 counts as no share, which avoids the division, and the result
  // is capped at the full width.
  const double fraction = span != 0 ? static_cast<double>(gained) / static_cast<double>(span) : 0.0;
  const double width = std::floor(static_cast<double>(distance) * tier + fraction * static_cast<double>(distance));
  return static_cast<int>(std::min(width, static_cast<double>(fullWidth)));
}

void Component_NGUI_ModalLiveEvent::SetProgress(std::int32_t tier, std::int32_t gained, std::int32_t span) {
  currentTier = tier;
  isCurrentTierCompleted = gained == span;
  SetText(progressLabel, std::to_string(gained) + "/" + std::to_string(span));
  const int width = FillWidth(dividerDistance, progressFullWidth, tier, gained, span);
  if (platform::UISprite* fill = progressFillImage.Get()) {
    fill->SetWidth(width);
    // The sprite is placed by its centre, so shifting it by half its width holds the left edge
    // still: width 150 on a track of 240 gives -120 + 75 = -45, covering -120 to 30.
    fill->transform().SetLocalPosition(
        {-static_cast<float>(progressFullWidth) / 2.0f + static_cast<float>(width) / 2.0f, 0.0f, 0.0f});
  }
  SetActiveReward(currentTier, isCurrentTierCompleted);
}

void Component_NGUI_ModalLiveEvent::SetActiveReward(std::int32_t tier, bool completed) {
  if (rewardDiscs.empty()) return;
  for (std::size_t i = 0; i < rewardDiscs.size(); ++i) {
    Component_NGUI_LiveEvent_RewardDisc* disc = rewardDiscs[i].Get();
    if (!disc) continue;
    const auto index = static_cast<std::int32_t>(i);
    // With tier 2 uncompleted, discs 0 and 1 are ticked and disc 2 is highlighted; once it is
    // completed, disc 2 is ticked as well and no disc is highlighted.
    if (index < tier || (completed && index == tier))
      disc->ShowCompleted();
    else
      disc->ShowUncompleted();
    if (!completed && index == tier)
      disc->Highlight();
    else
      disc->RemoveHighlight();
  }
  // A tier without a disc hides the arrow and leaves the preview untouched. The reward list is
  // checked too, because it is indexed with the same tier below.
  const bool inRange = tier >= 0 && static_cast<std::size_t>(tier) < rewardDiscs.size();
  SetActive(arrowWidget, inRange);
  if (!inRange || static_cast<std::size_t>(tier) >= _rewards.size()) return;
  const std::string& name = _rewards[static_cast<std::size_t>(tier)].first;
  const auto definition = DefinitionOf(name);
  if (!definition) {
    // An unknown reward hides the picture; ShowRewardIcon turns it on again for the next known
    // one.
    if (Component_NGUI_DrawnObjectIcon* image = currentRewardImage.Get()) image->gameObject().SetActive(false);
    return;
  }
  SetSelectedRewardText(*definition);
  ShowRewardIcon(name);
  if (Component_NGUI_LiveEvent_RewardDisc* disc = rewardDiscs[static_cast<std::size_t>(tier)].Get())
    MoveArrowTo(disc->transform().position().x);
}

void Component_NGUI_ModalLiveEvent::ShowRewardIcon(const std::string& templateName) {
  Component_NGUI_DrawnObjectIcon* image = currentRewardImage.Get();
  if (!image) return;
  image->gameObject().SetActive(true);
  image->SetEnabled(true);
  // An unchanged name reuses the drawn object, so the repeated calls from SetActiveReward do not
  // draw it again. The activation above comes before this test because an unknown reward may have
  // hidden the picture in the meantime.
  if (image->PrefabNameOfDrawnObject() == templateName) return;
  if (DrawnObject* icon = image->DrawObject(templateName, false, Component_NGUI_LiveEvent_RewardDisc::IconOptions()))
    BoardSceneUtils::RemoveShadows(*icon);
}

void Component_NGUI_ModalLiveEvent::MoveArrowTo(float worldX) {
  platform::GameObject* arrow = arrowWidget.Get();
  if (!arrow) return;
  // Just the x changes, and in world space, since the arrow and the discs have different parents.
  const platform::Vector3 at = arrow->transform().position();
  arrow->transform().SetPosition({worldX, at.y, at.z});
}

void Component_NGUI_ModalLiveEvent::OnClickReward(Component_NGUI_LiveEvent_RewardDisc* disc) {
  // A click previews a reward without touching currentTier, so the next UpdateLabels takes the
  // preview and the arrow back to the current tier.
  if (!disc || disc->tier < 0 || static_cast<std::size_t>(disc->tier) >= _rewards.size()) return;
  const std::string& name = _rewards[static_cast<std::size_t>(disc->tier)].first;
  const auto definition = DefinitionOf(name);
  if (!definition) return;
  SetSelectedRewardText(*definition);
  ShowRewardIcon(name);
  // The punch acts on the drawn object and sits outside ShowRewardIcon, so clicking the reward
  // already shown still gives a response.
  if (Component_NGUI_DrawnObjectIcon* image = currentRewardImage.Get())
    if (DrawnObject* icon = image->DrawnObj()) Tween::PunchScale(icon, "Punch Event Reward", 1.5f, 0.25f);
  MoveArrowTo(disc->transform().position().x);
}

void Component_NGUI_ModalLiveEvent::SetSelectedRewardText(const MatchObjectDefinition& definition) {
  SetText(currentRewardNameLabel, definition.InfoPanelHeadlineText());
  platform::UILabel* line = currentRewardDescLabel.Get();
  if (!line) return;
  // The cases are tried in order, so a monster that also has a rarity shows its power. The first
  // two set the default colours again because the rarity case may have left its own on the same
  // label; the last one clears the text and leaves the colours alone.
  if (definition.IsAMonsterDef()) {
    line->SetText(HudText("Script/DragonPower") + ": " + std::to_string(definition.DragonPower));
    line->SetColor(Color_Default);
    line->SetEffectColor(platform::Color::White());
  } else if (definition.IsEgg || definition.HasCategory(CategoryID::StoneStorage) ||
             definition.HasCategory(CategoryID::CoinStorage)) {
    line->SetText(definition.DescriptionShort_Base());
    line->SetColor(Color_Default);
    line->SetEffectColor(platform::Color::White());
  } else if (definition.Rarity) {
    line->SetText(HudText(definition.Rarity->m_locKey_Name));
    line->SetColor(definition.Rarity->TextColor);
    line->SetEffectColor(definition.Rarity->TextShadowColor);
  } else {
    line->SetText(std::string());
  }
}

std::int32_t Component_NGUI_ModalLiveEvent::GetTotalResourceUntilTier(std::int32_t tier) const {
  std::int32_t total = 0;
  // Adds up the tiers before the given one: with segments 10, 20 and 30, tier 2 gives 30, tier 5
  // stops at the list's end with 60, and zero or a negative tier gives 0.
  for (std::int32_t i = 0; i < tier && static_cast<std::size_t>(i) < _tierSegments.size(); ++i)
    total += _tierSegments[static_cast<std::size_t>(i)];
  return total;
}

// --- Labels, timer and buttons

bool Component_NGUI_ModalLiveEvent::CanEnterEvent() {
  if (!QVEventManager::AreEventsUnlockedForPlayer()) return false;
  const auto& event = QVEventManager::GetCurrentEvent();
  const auto& services = QVEventManager::GetServices();
  // Having no current level compares unequal to the event's level id, so a player outside any
  // level may enter. One already in the event level may not, and the button then reads Okay and
  // merely closes the dialog.
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  return !event || level != event->GetLevelId();
}

void Component_NGUI_ModalLiveEvent::UpdateLabels() {
  SetText(buttonLabel, HudText(CanEnterEvent() ? "Script/Level_Play" : "Script/Button_Okay"));
  SetActive(entryRequirement, !QVEventManager::AreEventsUnlockedForPlayer());
  SetActiveReward(currentTier, isCurrentTierCompleted);
}

void Component_NGUI_ModalLiveEvent::UpdateTimer(const QVEventDefinition* event) {
  // An event that is not live leaves the label as it is; closing the dialog in that case is up to
  // UpdatePopup.
  if (!event || event->GetEventState() != QVEventDefinition::EventState::Live) return;
  platform::UILabel* label = timeLeftLabel.Get();
  if (!label) return;
  // Once a second: the text is written into kept strings, so the refresh needs no new memory.
  const bool first = !m_timeWriter;
  if (first) {
    m_timeWriter.emplace();
    m_timeLeft.reserve(kTimeLeftCapacity);
  }
  if (!m_timeWriter->Write(event->GetTimeUntilEventEnds(), m_timeLeft)) return;
  if (first) {
    // The label's own text gets room for every later time left.
    std::string text;
    // The room is reserved before the copy, so that assigning a shorter text keeps the larger
    // buffer, which is then moved into the call.
    text.reserve(kTimeLeftCapacity);
    text = m_timeLeft;
    label->SetText(std::move(text));
  } else if (label->text() != m_timeLeft) {
    label->AssignText(m_timeLeft);
  }
}

void Component_NGUI_ModalLiveEvent::UpdatePopup() {
  const auto& event = QVEventManager::GetCurrentEvent();
  if (event && event->GetEventState() == QVEventDefinition::EventState::Live) {
    UpdateTimer(event.get());
    return;
  }
  // Reached when there is no event or its state is not Live. The IsShowing test keeps later
  // refreshes from calling Hide again on a dialog that is no longer showing.
  if (IsShowing()) Hide();
}

void Component_NGUI_ModalLiveEvent::OnAffirmativeButtonClick() {
  // Decided before Hide, so the answer is the one that held when the button was pressed, whatever
  // hiding changes.
  const bool enter = CanEnterEvent();
  Hide();
  if (!enter) return;
  if (!QVEventManager::EnterEvent()) {
    platform::EngineLog::LogWarning("[LiveEventDialog] The event level could not be entered");
    return;
  }
  // Reported after EnterEvent has succeeded, so a refused entry is not counted; the event is
  // fetched anew and may be null.
  if (const auto& event = QVEventManager::GetCurrentEvent())
    AppsFlyerEvents::ReportEventEntered(event->GetEventType(), QVEventManager::GetEventID(event.get()));
}

void Component_NGUI_ModalLiveEvent::OnCancelButtonClick() {
  Hide();
  QVAnalyticsHelper::SendEventFunnelEvent(QVEventManager::GetCurrentEventName(), "confirm_cancel");
}

// --- Once a second

void Component_NGUI_ModalLiveEvent::OnEnable() { StartRoutine(RefreshEverySecond()); }

// Ends the endless loop of RefreshEverySecond; otherwise enabling the dialog again would start a
// second loop beside the first.
void Component_NGUI_ModalLiveEvent::OnDisable() { StopAllRoutines(); }

platform::Routine Component_NGUI_ModalLiveEvent::RefreshEverySecond() {
  while (true) {
    // The wait comes first because Init has already written the time left when the dialog opened.
    co_await platform::WaitForSeconds{1.0f};
    UpdatePopup();
  }
}

// --- Templates

namespace {

// The base of the stacking order: the window is at 60, track and buttons at 61, fill, dividers and
// plain labels at 62, button labels at 63 and the arrow at 67.
constexpr int kDialogDepth = 60;
// Laid out in the older toolkit's units: the screen shows 720 of them on its height and at least 350
// on its width, so the dialog keeps inside 330 x 560 around the screen's centre.
constexpr int kWindowWidth = 330;
constexpr int kWindowHeight = 560;
constexpr int kTrackWidth = 260;
constexpr float kTrackY = 110.0f;
constexpr int kButtonWidth = 140;
constexpr int kButtonHeight = 44;
constexpr int kCloseSize = 40;
// The centre of the close button, leaving 10 units to the window's edge: 165 - 10 - 20 = 135
// across and, below, 280 - 10 - 20 = 250 up.
constexpr float kCloseX = kWindowWidth * 0.5f - 10.0f - kCloseSize * 0.5f;
constexpr float kCloseY = kWindowHeight * 0.5f - 10.0f - kCloseSize * 0.5f;

platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y, int depth = kDialogDepth + 2) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(depth);
  label->SetDimensions(kWindowWidth - 30, 20);
  return label;
}

platform::GameObject& Look(platform::GameObject& parent, const char* name, bool active, int depth) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, 0.0f, 0.0f);
  child.AddComponent<platform::UISprite>()->SetDepth(depth);
  child.SetActive(active);
  return child;
}

// The handler is a template argument because Bound takes it as one. The label is returned so that
// the caller can keep it, as for the play button whose text UpdateLabels renews, or set it once,
// as for the close button.
template <auto Handler>
platform::UILabel* Button(platform::GameObject& parent, Component_NGUI_ModalLiveEvent* dialog, const char* name,
                          float x, float y, int width = kButtonWidth, int height = kButtonHeight) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  child.AddComponent<platform::UIButton>()->onClick().AddListener(template_pieces::Bound<Handler>(dialog));
  platform::UILabel* label = Label(child, "Label", 0.0f, 0.0f, kDialogDepth + 3);
  // Keeps the text inside the sprite: a button of 140 x 44 gets a label of 130 x 32.
  label->SetDimensions(width - 10, height - 12);
  return label;
}

}  // namespace

void Component_NGUI_ModalLiveEvent::RegisterTemplates(platform::Engine& engine) {
  // Discs and dividers are templates of their own, because the dialog adds them at run time in
  // numbers that depend on the event.
  RewardDiscTemplates::Register(engine);
  engine.RegisterTemplate(kDividerTemplate, [](platform::GameObject& go) {
    auto* sprite = go.AddComponent<platform::UISprite>();
    sprite->SetDepth(kDialogDepth + 2);
    sprite->SetDimensions(4, 30);
  });
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& go) {
    go.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
    auto* dialog = go.AddComponent<Component_NGUI_ModalLiveEvent>();
    auto* background = go.AddComponent<platform::UISprite>();
    background->SetDepth(kDialogDepth);
    background->SetDimensions(kWindowWidth, kWindowHeight);
    dialog->titleLabel = Label(go, "TitleLabel", 0.0f, 248.0f);
    dialog->timeLeftLabel = Label(go, "TimeLeftLabel", 0.0f, 224.0f);
    dialog->howToPlayLabel = Label(go, "HowToPlayLabel", 0.0f, 196.0f);
    dialog->EventInfoFloatingLabels.emplace_back(Label(go, "EventInfoLabel", 0.0f, 172.0f));
    platform::GameObject& resource =
        template_pieces::ToolkitChild(go, "ResourceIcon", -kTrackWidth * 0.5f - 16.0f, kTrackY);
    dialog->resourceIcon = resource.AddComponent<platform::UISprite>();
    dialog->resourceIcon.Get()->SetDepth(kDialogDepth + 2);
    dialog->resourceIcon.Get()->SetDimensions(24, 24);
    // The track: its fill grows from the left edge; dividers, discs and the arrow sit along it.
    platform::GameObject& track = template_pieces::ToolkitChild(go, "Track", 0.0f, kTrackY);
    auto* trackWidget = track.AddComponent<platform::UISprite>();
    trackWidget->SetDepth(kDialogDepth + 1);
    trackWidget->SetDimensions(kTrackWidth, 16);
    dialog->progressContainer = trackWidget;
    // The same sum as in Awake and Init, so a change to one belongs in all three.
    dialog->progressFullWidth = kTrackWidth - kTrackMargin;
    auto* fill = template_pieces::ToolkitChild(track, "ProgressFill", 0.0f, 0.0f).AddComponent<platform::UISprite>();
    fill->SetDepth(kDialogDepth + 2);
    fill->SetDimensions(2, 12);
    dialog->progressFillImage = fill;
    dialog->progressLabel = Label(track, "ProgressLabel", 0.0f, -30.0f);
    platform::GameObject& rewards = template_pieces::ToolkitChild(go, "Rewards", 0.0f, kTrackY);
    rewards.AddComponent<platform::UIWidget>()->SetDimensions(kTrackWidth, 40);
    dialog->rewardsContainer = &rewards;
    dialog->arrowWidget = &Look(go, "Arrow", false, kDialogDepth + 7);
    // The height is fixed here, 30 units above the track's centre; MoveArrowTo later changes just
    // the x.
    dialog->arrowWidget.Get()->transform().SetLocalPosition({0.0f, kTrackY + 30.0f, 0.0f});
    dialog->arrowWidget.Get()->GetComponent<platform::UISprite>()->SetDimensions(16, 16);
    platform::GameObject& collected = template_pieces::ToolkitChild(go, "RewardsCollectedContainer", 0.0f, kTrackY);
    Label(collected, "RewardsCollectedLabel", 0.0f, 0.0f)->SetText(HudText("Script/Event_AllRewardsCollected"));
    collected.SetActive(false);
    dialog->RewardsCollectedContainer = &collected;
    // The previewed reward.
    dialog->currentRewardImage = Component_NGUI_DrawnObjectIcon::AddWithFrame(
        template_pieces::ToolkitChild(go, "CurrentRewardImage", 0.0f, -5.0f), 70.0f, kDialogDepth + 3);
    dialog->currentRewardNameLabel = Label(go, "CurrentRewardNameLabel", 0.0f, -60.0f);
    dialog->currentRewardDescLabel = Label(go, "CurrentRewardDescLabel", 0.0f, -84.0f);
    platform::GameObject& requirement = template_pieces::ToolkitChild(go, "EntryRequirement", 0.0f, -120.0f);
    dialog->entryRequirementLabel = Label(requirement, "EntryRequirementLabel", 0.0f, 0.0f);
    // Starts hidden; UpdateLabels shows it while events are still locked for the player.
    requirement.SetActive(false);
    dialog->entryRequirement = &requirement;
    dialog->buttonLabel =
        Button<&Component_NGUI_ModalLiveEvent::OnAffirmativeButtonClick>(go, dialog, "PlayButton", 0.0f, -210.0f);
    Button<&Component_NGUI_ModalLiveEvent::OnCancelButtonClick>(go, dialog, "CloseButton", kCloseX, kCloseY, kCloseSize,
                                                                kCloseSize)
        ->SetText("X");
  });
}

}  // namespace ashvale
