/*
 * Fills, animates and refreshes the main event's and the quick event's dialogs, and builds the
 * templates they are created from. InitFromDefinition looks up the event and hands it to Init,
 * which sets the texts and starts routines that add one reward renderer per tier. The beacon level
 * last seen is kept in the preferences: the main dialog compares it with the present level to
 * choose between a plain row and a level-up animation, then stores the new level. While a dialog
 * is enabled, a one-second loop updates the time left and closes the dialog once the event is
 * neither live nor counting down. The templates have to be registered before a dialog or a
 * renderer can be instantiated.
 */
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"

#include <algorithm>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using State = QVEventDefinition::EventState;

// Room for any time left ("Ends in" and two units) in the strings a refresh writes into.
constexpr std::size_t kTimeLeftCapacity = 128;

// Asks the locator first and gives null when the service is absent, so the callers below can fall
// back to a default or skip the write.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// Does nothing for an empty handle, so a template may leave out a part without the callers having
// to check.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

// The power source is an optional callback; without one the player counts as having 0 power.
std::int32_t CampDragonPower() {
  const auto& power = QVEventManager::GetServices().campDragonPower;
  return power ? power() : 0;
}

// Camp power over the threshold; a threshold of 0 asks for nothing and reads full.
float PowerFill(std::int32_t power, std::int32_t threshold) {
  // The casts come before the division: 30 of 120 gives 0.25, where integer division would give 0.
  // Power beyond the threshold is capped at 1.
  return threshold > 0 ? std::min(1.0f, static_cast<float>(power) / static_cast<float>(threshold)) : 1.0f;
}

// The event points of the current tier and the fill over a fixed count of tiers.
void ShowTierProgress(const QVEventDefinition& event, const QVEventProgress& progress, float divisor,
                      const platform::Handle<platform::TextLabel>& label, const platform::Handle<platform::Image>& fill) {
  // The level equals the tier count once the last tier is done, so the tier is clamped to the last
  // index. With 10 tiers and level 10, tier is 9, and a full inTier brings the sum to 10 rather
  // than 11.
  const std::int32_t tier = std::min(progress.level, std::max(0, event.GetMaxLevel() - 1));
  SetText(label, TextFormat::Format("{0}/{1}", progress.progressInCurrentTier, progress.pointsInCurrentTier));
  // Zero points in a tier would divide by zero, so the tier then counts as empty.
  const float inTier = progress.pointsInCurrentTier != 0 ? static_cast<float>(progress.progressInCurrentTier) /
                                                               static_cast<float>(progress.pointsInCurrentTier)
                                                         : 0.0f;
  // Whole tiers and the part of the current one are added before dividing: tier 3 with 20 of 50
  // points and a divisor of 10 gives (0.4 + 3) / 10 = 0.34.
  if (platform::Image* image = fill.Get()) image->SetFillAmount((inTier + static_cast<float>(tier)) / divisor);
}

// An event without progress yields a default-constructed QVEventProgress, so the callers need no
// check of their own.
QVEventProgress ProgressOf(const QVEventDefinition& event) {
  return event.GetEventProgress(QVEventManager::GetCurrentEventCurrency()).value_or(QVEventProgress{});
}

std::string InfoBody(const MatchObjectDefinition& definition) {
  std::string body;
  // The level line and the power line are added for monsters only; other objects get just their
  // short description.
  const bool dragon = definition.IsAMonsterDef();
  if (dragon && definition.HasVisibleLevel())
    body += TextFormat::Format(HudText("Script/ObjectLevelLabel_WithNumber"), definition.VisibleLevel) + "\n";
  body += definition.DescriptionShort_Base();
  if (dragon) body += "\n" + HudText("Script/DragonPower") + ": " + std::to_string(definition.DragonPower);
  return body;
}

}  // namespace

// The caller's default comes back when nothing was stored or there are no preferences. Init passes
// the present level as the default, so a first opening sees no difference and plays no level-up.
std::int32_t SeenBeaconLevel(std::int32_t defaultLevel) {
  const IPersistencyService* preferences = Preferences();
  return preferences ? preferences->GetInt(Modal_LiveEvent_Beacon::DB_CACHE_KEY, defaultLevel) : defaultLevel;
}

// Flushes at once, so the level-up is not played again if the app ends soon after the dialog was
// opened.
void SetSeenBeaconLevel(std::int32_t level) {
  if (IPersistencyService* preferences = Preferences())
    preferences->SetInt(Modal_LiveEvent_Beacon::DB_CACHE_KEY, level, PreferenceFlush::Now);
}

// Finds the reward shown for one tier. A tier below claimedBelow is read from the saved record, so
// a claimed reward stays as it was recorded whatever the offset. The others are worked out from
// the event's definition, with offset counted from the present beacon level: 0 for now, 1 for the
// next level, and seen - level for the level last seen, which is -2 for seen 1 and level 3.
std::pair<std::string, std::int32_t> EventTierReward(const QVEventDefinition& event, std::int32_t tier,
                                                     std::int32_t claimedBelow, const SaveData_Event* record,
                                                     std::int32_t offset) {
  // The size check covers a record with fewer entries than tiers claimed; such a tier falls
  // through to the definition.
  if (tier < claimedBelow && record && record->m_rewardMap &&
      tier < static_cast<std::int32_t>(record->m_rewardMap->size())) {
    const auto& entry = (*record->m_rewardMap)[static_cast<std::size_t>(tier)];
    return {entry.first.value_or(std::string()), entry.second};
  }
  // A tier the definition does not know gives an empty name and an amount of 0.
  const QVEventRewardTier* definition = event.GetRewardTierAtIndex(tier);
  if (!definition) return {};
  const auto rewards =
      QVEventBeaconRewards::GetFeatureRewards(*definition, QVEventDefinition::GetBeaconType(event.GetEventType()), offset);
  // A tier may have several rewards, but a renderer has room for one, so the first is taken.
  return rewards.empty() ? std::pair<std::string, std::int32_t>{} : rewards.front();
}

// --- The reward renderer

void Modal_LiveEvent_Beacon_Reward::SetData(const std::string& templateName, std::int32_t amount, bool claimed,
                                            bool next, bool locked) {
  // Keeps the values as well as drawing them, so the renderer's state can be read back later.
  m_templateName = templateName;
  m_amount = amount;
  m_claimed = claimed;
  m_next = next;
  m_locked = locked;
  // Cleared before the lookup so that a renderer filled a second time cannot keep the definition
  // of its earlier reward, which ShowInfoForItem would then show.
  m_definition.reset();
  Component_UGUI_DrawnObjectIcon* icon = rewardImage.Get();
  if (MatchObjectDefinition::Definitions.TryGetValue(templateName, m_definition) && m_definition) {
    if (icon) {
      (void)icon->CreateMaskedLayeredObject(templateName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove);
      // Locked rewards, those of the next beacon level's row, are drawn faded.
      icon->SetAlpha(locked ? 0.68f : 1.0f);
    }
  } else {
    // An unknown name is reported rather than fatal: the icon is emptied, while the markers and
    // the counter below are still set.
    m_definition.reset();
    if (icon) icon->Unload();
    ErrorReporting::RecordException("[Event popup] Missing Prefab", "supplied prefab name has no definition",
                                    ErrorKeys{{"missing_prefab", templateName}});
  }
  SetActive(claimedMarker, claimed);
  SetActive(nextMarker, next);
  // A single reward shows no counter; the number appears from 2 upwards.
  SetActive(counterContainer, amount > 1);
  SetText(counterText, std::to_string(amount));
}

// The three ways to leave differ only in the clip. The call returns at once, and the renderer
// destroys itself after the delay and the clip.
void Modal_LiveEvent_Beacon_Reward::Remove(float delay) { StartRoutine(PlayThenDestroy(delay, removeAnim)); }
void Modal_LiveEvent_Beacon_Reward::Disappear(float delay) { StartRoutine(PlayThenDestroy(delay, dissapearAnim)); }
void Modal_LiveEvent_Beacon_Reward::MoveUp(float delay) { StartRoutine(PlayThenDestroy(delay, moveUpAnim)); }

// The clip name is taken by value because the routine is suspended before using it and needs a
// copy of its own.
platform::Routine Modal_LiveEvent_Beacon_Reward::PlayThenDestroy(float delay, std::string clip) {
  co_await platform::WaitForSeconds{delay};
  // Set only after the delay, so it tells that the renderer has begun to leave, not that it was
  // asked to.
  m_leavingWith = clip;
  // Stays 0 when there is no player or no such clip; the object is then destroyed without waiting
  // for an animation.
  float length = 0.0f;
  if (platform::Animation* player = animation.Get()) {
    player->Play(clip);
    if (const platform::AnimationState* state = player->State(clip)) length = state->length;
  }
  co_await platform::WaitForSeconds{length};
  engine().Destroy(&gameObject());
}

void Modal_LiveEvent_Beacon_Reward::ShowInfoForItem() {
  UiAnalytics::SendUIEvent(Modal_LiveEvent_Beacon::kScreen, "rewards_info_expand");
  // The tap is counted even when the reward has no definition, but there is nothing to show for it
  // then.
  if (!m_definition) return;
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(m_definition->Name(), InfoBody(*m_definition),
                                                                           HudText("Script/Button_Okay"), true,
                                                                           m_definition, true, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

// --- The main event's dialog

bool Modal_LiveEvent_Beacon::CanEnterEvent(const QVEventDefinition& event) {
  const auto& services = QVEventManager::GetServices();
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  return QVEventManager::AreEventsUnlockedForPlayer() && level != event.GetLevelId() &&
         event.GetEventState() == State::Live;
}

void Modal_LiveEvent_Beacon::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // The base dialog is set up first; with no current event the dialog keeps the texts and states
  // of its template.
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (const auto& event = QVEventManager::GetCurrentEvent()) Init(*event);
}

// The order matters at both ends: m_unlocked is set before the beacon icons are drawn from it, and
// the seen level is read before the present one is stored over it at the end.
void Modal_LiveEvent_Beacon::Init(const QVEventDefinition& event) {
  m_unlocked = QVEventManager::AreEventsUnlockedForPlayer();
  SetText(titleLabel, TextFormat::Format(HudText("Script/Event_Title"), event.EventName()));
  SetText(buttonLabel, HudText(CanEnterEvent(event) ? "Script/Level_Play" : "Script/Button_Okay"));
  const QVEventProgress progress = ProgressOf(event);
  const FeatureBeaconType beacon = QVEventDefinition::GetBeaconType(event.GetEventType());
  const std::int32_t level = Screens().BeaconProgress(beacon).Level;
  const std::int32_t seen = SeenBeaconLevel(level);
  // The routine outlives this call, so it gets shared ownership of the event; shared_from_this
  // requires that the event is already held by a shared_ptr.
  StartRoutine(RenderRewardsAnim(event.shared_from_this(), progress.level, seen, level));
  // A locked player sees the power requirement in place of the next level's parts. This case comes
  // first, so a locked player at the top beacon level does not get the max level group.
  if (!m_unlocked) {
    SetActive(nextBeaconContainer, false);
    SetActive(nextBeaconLevelBanner, false);
    SetActive(nextLevelRewardsGroup, false);
    SetActive(entryRequirementGroup, true);
    const std::int32_t threshold = event.GetDragonPowerThreshold();
    const std::int32_t power = CampDragonPower();
    SetText(entryRequirementTitle, TextFormat::Format(HudText("Script/Beacon_Grinding_Event_Desc"), threshold));
    SetText(entryRequirementProgress, TextFormat::Format("{0}/{1}", power, threshold));
    if (platform::Image* fill = entryRequirementFillImage.Get()) fill->SetFillAmount(PowerFill(power, threshold));
  } else if (level >= Screens().BeaconLevelCount(beacon)) {
    SetActive(nextBeaconLevelBanner, false);
    SetActive(nextLevelRewardsGroup, false);
    SetActive(nextBeaconContainer, false);
    SetActive(maxLevelGroup, true);
  }
  ShowTierProgress(event, progress, 10.0f, progressLabel, progressFillImage);
  // Without an atlas or a sprite the icon keeps the look it has in the template.
  if (platform::Image* icon = resourceIcon.Get(); icon && event.EventAtlas() && event.GetEventResourceSprite())
    icon->SetSprite(event.GetEventResourceSprite());
  // Stored after seen was read; the running routine has its own copies of both numbers and is not
  // affected.
  SetSeenBeaconLevel(level);
  Screens().UpdateTeaserArrow(TutorialArrow.Get());
}

// Adds a renderer for tier i of n to a row and places it around the row's centre. Gives null when
// the container is gone or the template lacks the component, and callers have to skip the tier
// then.
Modal_LiveEvent_Beacon_Reward* Modal_LiveEvent_Beacon::MakeRenderer(platform::GameObject* container, std::int32_t i,
                                                                    std::int32_t n, float spacing) {
  if (!container) return nullptr;
  platform::GameObject* object = engine().InstantiateTemplate(rendererTemplate, &container->transform());
  auto* renderer = object ? object->GetComponent<Modal_LiveEvent_Beacon_Reward>() : nullptr;
  if (!renderer) {
    platform::EngineLog::LogError("[Event popup] The reward template " + rendererTemplate + " has no reward renderer");
    return nullptr;
  }
  // Half a step is added so that an even row is centred: with n = 4 and a spacing of 100 the
  // positions are -150, -50, 50 and 150.
  const float x = (static_cast<float>(i) + 0.5f - static_cast<float>(n / 2)) * spacing;
  if (auto* rect = object->GetComponent<platform::RectTransform>()) rect->SetAnchoredPosition({x, 0.0f});
  return renderer;
}

// Collects the renderers in child order and leaves out those already marked for destruction, which
// can still be among the children after their leaving clip has ended.
std::vector<Modal_LiveEvent_Beacon_Reward*> Modal_LiveEvent_Beacon::Row(
    const platform::Handle<platform::GameObject>& container) const {
  std::vector<Modal_LiveEvent_Beacon_Reward*> row;
  platform::GameObject* parent = container.Get();
  if (!parent) return row;
  for (platform::Transform* child : parent->transform().children())
    if (auto* renderer = child->gameObject().GetComponent<Modal_LiveEvent_Beacon_Reward>();
        renderer && !child->gameObject().IsDestroyPending())
      row.push_back(renderer);
  return row;
}

// Builds both reward rows tier by tier. If the seen level differs, a first pass shows the old
// rewards and the present ones below them, then animates the change; the second pass builds the
// lasting rows. With n = 4 and progress 2, tiers 0 and 1 of the old row stay as claimed, while 2
// and 3 are removed and built anew in the second pass.
platform::Routine Modal_LiveEvent_Beacon::RenderRewardsAnim(std::shared_ptr<const QVEventDefinition> event,
                                                            std::int32_t progress, std::int32_t seen,
                                                            std::int32_t level) {
  const std::int32_t n = event->GetMaxLevel();
  const SaveData_Event* record = QVEventManager::GetEventSaveData(event.get());
  // Started alongside, not awaited, and given the same delay, so the beacon changes at about the
  // time the first rewards begin to move.
  StartRoutine(RenderBeacons(seen, level, ANIM_START_DELAY));
  if (seen != level) {
    for (std::int32_t i = 0; i < n; ++i) {
      // The negative offset yields the rewards at the level last seen: seen 1 and level 2 give -1.
      const auto old = EventTierReward(*event, i, progress, record, seen - level);
      if (Modal_LiveEvent_Beacon_Reward* current = MakeRenderer(currentLevelRewardsContainer.Get(), i, n, kSpacing)) {
        current->SetData(old.first, old.second, i < progress, false, false);
        if (i >= progress) current->Remove(ANIM_START_DELAY);
      }
      // With claimedBelow 0 and no record this is always worked out from the definition, since the
      // lower row shows what the present level offers, not what was claimed.
      const auto now = EventTierReward(*event, i, 0, nullptr, 0);
      if (Modal_LiveEvent_Beacon_Reward* next = MakeRenderer(nextLevelRewardsContainer.Get(), i, n, kSpacing)) {
        next->SetData(now.first, now.second, false, false, true);
        // A claimed tier keeps its reward above, so the one below fades out; for an open tier the
        // lower reward moves up to replace the removed one.
        if (i < progress)
          next->Disappear(ANIM_START_DELAY);
        else
          next->MoveUp(ANIM_START_DELAY);
      }
      co_await platform::WaitForSeconds{kTierInterval};
    }
    // Lets the last tier's renderers finish before their places are filled again: they need the
    // start delay plus a clip, which the template makes 0.5 seconds long.
    co_await platform::WaitForSeconds{ANIM_START_DELAY + 1.5f};
  }
  for (std::int32_t j = 0; j < n; ++j) {
    // Claimed tiers were already built by the first pass and are still there, so they are skipped
    // after a level change to avoid a second renderer on top.
    if (j >= progress || seen == level) {
      const auto reward = EventTierReward(*event, j, progress, record, 0);
      if (Modal_LiveEvent_Beacon_Reward* current = MakeRenderer(currentLevelRewardsContainer.Get(), j, n, kSpacing))
        current->SetData(reward.first, reward.second, j < progress, j == progress, false);
    }
    // Offset 1 looks one beacon level ahead; this row is drawn as locked.
    const auto next = EventTierReward(*event, j, 0, nullptr, 1);
    if (Modal_LiveEvent_Beacon_Reward* renderer = MakeRenderer(nextLevelRewardsContainer.Get(), j, n, kSpacing))
      renderer->SetData(next.first, next.second, false, false, true);
    co_await platform::WaitForSeconds{kTierInterval};
  }
}

platform::Routine Modal_LiveEvent_Beacon::RenderBeacons(std::int32_t seen, std::int32_t level, float delay) {
  if (seen != level) {
    // Starts one below the present level, not at the seen one, so a rise of several levels is
    // shown as a single step.
    SetBeaconLevel(level - 1);
    co_await platform::WaitForSeconds{delay};
    if (platform::Animation* anim = nextLevelAnim.Get()) anim->Play();
    SetBeaconLevel(level);
  } else {
    SetBeaconLevel(level);
  }
}

// Levels count from 0 and are shown from 1. With five icons, level 2 shows the numbers 3 and 4 and
// the icons 2 and 3; from level 4 on both sides stay on icon 4, while the numbers go on rising.
void Modal_LiveEvent_Beacon::SetBeaconLevel(std::int32_t level) {
  const auto count = static_cast<std::int32_t>(currentBeaconLevelIcons.size());
  const std::int32_t current = count == 0 ? 0 : std::min(level, count - 1);
  const std::int32_t next = count == 0 ? 0 : std::min(level + 1, count - 1);
  SetText(currentBeaconLevelValue, std::to_string(level + 1));
  SetText(nextBeaconLevelValue, std::to_string(level + 2));
  for (std::int32_t i = 0; i < count; ++i) SetActive(currentBeaconLevelIcons[static_cast<std::size_t>(i)], i == current);
  // For a locked player no next icon is lit, in line with Init hiding the next beacon.
  for (std::size_t i = 0; i < nextBeaconLevelIcons.size(); ++i)
    SetActive(nextBeaconLevelIcons[i], m_unlocked && static_cast<std::int32_t>(i) == next);
}

void Modal_LiveEvent_Beacon::UpdatePopup() {
  const auto& event = QVEventManager::GetCurrentEvent();
  // A missing event counts as finished, so past the check below the event is certain to be there
  // and can be used without a test.
  const State state = event ? event->GetEventState() : State::Finished;
  if (state != State::Live && state != State::Countdown) {
    // This runs every second, so IsShowing keeps Hide from being called on a dialog that is
    // already closed.
    if (IsShowing()) Hide();
    return;
  }
  const bool countdown = state == State::Countdown;
  ShowTimeLeft(countdown, countdown ? event->GetTimeUntilEventStarts() : event->GetTimeUntilEventEnds());
}

// Writes the time into strings that are kept between refreshes, so that a normal refresh reuses
// their memory. The translated terms are loaded on the first call after OnEnable has cleared the
// span.
void Modal_LiveEvent_Beacon::ShowTimeLeft(bool countdown, TimeSpan left) {
  platform::TextLabel* label = timeLeftLabel.Get();
  if (!label) return;
  TimeLeftText& t = m_timeLeft;
  if (!t.span) {
    t.span.emplace();
    t.startsIn = HudText("Script/StartsIn");
    t.endsIn = HudText("Script/EndsIn");
    t.time.reserve(kTimeLeftCapacity);
    t.text.reserve(kTimeLeftCapacity);
  }
  if (!t.span->Write(left, t.time)) {
    // A time term whose format cannot be used: the plain formatting logs it and shows the numbers.
    label->SetText((countdown ? t.startsIn : t.endsIn) + " " + QVEventDefinition::FormatTimeSpan(left));
    // SetText has given the label another string, so the room reserved earlier can no longer be
    // counted on.
    t.labelSized = false;
    return;
  }
  t.text = countdown ? t.startsIn : t.endsIn;
  t.text += ' ';
  t.text += t.time;
  // An unchanged text leaves the label untouched; this is common when the shown units are coarser
  // than a second.
  if (label->text() == t.text) return;
  if (t.labelSized) {
    label->AssignText(t.text);
    return;
  }
  // The label's own string gets room for every later time left.
  std::string text;
  text.reserve(std::max(kTimeLeftCapacity, t.text.size()));
  // Assigned rather than constructed, so the string keeps the capacity reserved above; moving it
  // then hands that room to the label.
  text = t.text;
  label->SetText(std::move(text));
  t.labelSized = true;
}

void Modal_LiveEvent_Beacon::OnAffirmativeButtonClick() {
  UiAnalytics::SendUIEvent(kScreen, "Play");
  const auto& event = QVEventManager::GetCurrentEvent();
  // Decided before Hide, so that closing the dialog has no influence on the answer. When the event
  // cannot be entered, the button just closes the dialog, which fits its Okay label.
  const bool enter = event && CanEnterEvent(*event);
  Hide();
  if (enter && !QVEventManager::EnterEvent())
    platform::EngineLog::LogWarning("[Event popup] The event level could not be entered");
}

void Modal_LiveEvent_Beacon::OnCancelButtonClick() {
  UiAnalytics::SendUIEvent(kScreen, "Cancel");
  Hide();
  const auto& event = QVEventManager::GetCurrentEvent();
  QVAnalyticsHelper::SendEventFunnelEvent(event ? event->GetEventName() : std::string(), "confirm_cancel");
}

void Modal_LiveEvent_Beacon::OnBeaconsClick() {
  UiAnalytics::SendUIEvent(kScreen, "Beacon_Info");
  const auto& event = QVEventManager::GetCurrentEvent();
  // The click is counted before this check, so it is recorded even when no event is running.
  if (!event) return;
  if (const auto data = Screens().BeaconData(QVEventDefinition::GetBeaconType(event->GetEventType())))
    Screens().ShowBeaconUpgrade(FeatureBeaconType::GrindingEvent, *data, PopupAdditionMode::REPLACE);
}

void Modal_LiveEvent_Beacon::OnEnable() {
  // The terms are taken again at the next refresh (the language may have changed while hidden).
  m_timeLeft.span.reset();
  // Each enabling starts a new loop, which relies on OnDisable having ended the one before.
  StartRoutine(EverySecond());
}
// Also stops reward rows that are still being built, since those routines run on the dialog too.
void Modal_LiveEvent_Beacon::OnDisable() { StopAllRoutines(); }

// Waits before the first update, so the time left appears a second after the dialog is enabled.
// The loop has no end of its own; OnDisable stops it.
platform::Routine Modal_LiveEvent_Beacon::EverySecond() {
  while (true) {
    co_await platform::WaitForSeconds{1.0f};
    UpdatePopup();
  }
}

// --- The quick event's dialog

void Modal_LiveQuickEvent_Beacon::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  // Calls the base dialog directly and passes over the main event's version, which would fill the
  // dialog from the current event instead of the quick one.
  UGUI_ModalDialog::InitFromDefinition(definition);
  if (const auto& quick = QVEventManager::GetCurrentQuickEvent()) Init(*quick);
}

void Modal_LiveQuickEvent_Beacon::Init(const QVEventDefinition& event) {
  m_unlocked = QVEventManager::AreEventsUnlockedForPlayer();
  SetText(titleLabel, TextFormat::Format(HudText("Script/Event_Title"), event.EventName()));
  SetText(buttonLabel, HudText(CanEnterEvent(event) ? "Script/Level_Play" : "Script/Button_Okay"));
  const QVEventProgress progress = ProgressOf(event);
  // The quick event has one row and no level-up animation, so the seen level is not needed here.
  StartRoutine(RenderRow(event.shared_from_this(), currentLevelRewardsContainer.Get(), progress.level, kQuickSpacing));
  if (!m_unlocked) {
    SetActive(entryRequirementGroup, true);
    const std::int32_t threshold = event.GetDragonPowerThreshold();
    const std::int32_t power = CampDragonPower();
    SetText(entryRequirementTitle, TextFormat::Format(HudText("Script/Beacon_Grinding_Event_Desc"), threshold));
    SetText(entryRequirementProgress, TextFormat::Format("{0}/{1}", power, threshold));
    if (platform::Image* fill = entryRequirementFillImage.Get()) fill->SetFillAmount(PowerFill(power, threshold));
    SetActive(LargeModalBackground, true);
    SetActive(OkayButton, true);
    SetActive(PlayButton, false);
  }
  // Divides by 5 where the main event divides by 10: tier 2 with half its points gives 2.5 / 5 =
  // 0.5.
  ShowTierProgress(event, progress, 5.0f, progressLabel, progressFillImage);
  if (platform::Image* icon = resourceIcon.Get(); icon && event.EventAtlas() && event.GetEventResourceSprite())
    icon->SetSprite(event.GetEventResourceSprite());
  const auto& current = QVEventManager::GetCurrentEvent();
  const auto& main = QVEventManager::GetCurrentMainEvent();
  // While the current event is still counting down, the main event's rewards and power threshold
  // are shown as well, and the Okay piece replaces the Play piece.
  if (current && current->GetEventState() == State::Countdown && main) {
    SetText(DescLabel, TextFormat::Format(HudText("Script/QuickEvents_MainEvents_BannerTitle"),
                                          "<color=#ffdd15>" + std::to_string(main->GetDragonPowerThreshold()) +
                                              "</color>"));
    // Progress 0 means that no record is read: the tiers come from the definition, and the first
    // is marked as next.
    StartRoutine(RenderRow(main, mainLevelRewardsContainer.Get(), 0, kSpacing));
    SetActive(GrindingBeaconGroup, true);
    SetActive(LargeModalBackground, true);
    SetActive(OkayButton, true);
    SetActive(PlayButton, false);
  }
  // Uses the same key as the main dialog, so a level stored here counts as seen there too.
  SetSeenBeaconLevel(Screens().BeaconProgress(QVEventDefinition::GetBeaconType(event.GetEventType())).Level);
}

// Adds the tiers one at a time, with a pause after each. Owns a share of the event, because the
// dialog may move on to another while this is suspended.
platform::Routine Modal_LiveQuickEvent_Beacon::RenderRow(std::shared_ptr<const QVEventDefinition> event,
                                                         platform::GameObject* container, std::int32_t progress,
                                                         float spacing) {
  // A handle is kept instead of the raw pointer, because the container may be destroyed during a
  // pause; Get then gives null and MakeRenderer adds nothing.
  const platform::Handle<platform::GameObject> parent(container);
  const std::int32_t n = event->GetMaxLevel();
  // A record matters only for claimed tiers, so it is not looked up at progress 0.
  const SaveData_Event* record = progress > 0 ? QVEventManager::GetEventSaveData(event.get()) : nullptr;
  for (std::int32_t i = 0; i < n; ++i) {
    const auto reward = EventTierReward(*event, i, progress, record, 0);
    if (Modal_LiveEvent_Beacon_Reward* renderer = MakeRenderer(parent.Get(), i, n, spacing))
      renderer->SetData(reward.first, reward.second, i < progress, i == progress, false);
    co_await platform::WaitForSeconds{kTierInterval};
  }
}

void Modal_LiveQuickEvent_Beacon::OnCancelButtonClick() {
  UiAnalytics::SendUIEvent(kScreen, "Cancel");
  Hide();
  QVAnalyticsHelper::SendEventFunnelEvent(QVEventManager::GetCurrentEventName(), "confirm_cancel");
}

void Modal_LiveQuickEvent_Beacon::OnGetDragonsClick() {
  Hide();
  Screens().OpenEggShop();
}

// --- Templates

namespace {

using template_pieces::EngineChild;

platform::TextLabel* Text(platform::GameObject& parent, const char* name, float x, float y) {
  return EngineChild(parent, name, x, y, 500.0f, 50.0f).AddComponent<platform::TextLabel>();
}

// The starting state is part of the template: pieces that Init or SetData switch on are created
// inactive.
platform::GameObject& Piece(platform::GameObject& parent, const char* name, float x, float y, bool active) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 100.0f, 60.0f);
  child.AddComponent<platform::Image>();
  child.SetActive(active);
  return child;
}

// The dialog is 1000 units wide, inside the canvas's 1080 on every phone.
constexpr float kWidth = 1000.0f;
constexpr float kRowWidth = 950.0f;
// Used with both signs, so the current beacon stands on the left and the next one mirrors it on
// the right.
constexpr float kBeaconX = 380.0f;

// The handler is a template argument, so the method to call is fixed at compile time and only the
// dialog is passed at run time.
template <auto Handler, class D>
platform::GameObject& EngineButton(platform::GameObject& parent, D* dialog, const char* name, float x, float y,
                                   platform::Vector2 size = {260.0f, 90.0f}) {
  platform::GameObject& child = EngineChild(parent, name, x, y, size.x, size.y);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(template_pieces::Bound<Handler>(dialog));
  return child;
}

platform::Image* Fill(platform::GameObject& parent, const char* name, float x, float y) {
  auto* image = EngineChild(parent, name, x, y, 600.0f, 40.0f).AddComponent<platform::Image>();
  // Init drives these images through SetFillAmount, which goes with the Filled type.
  image->SetType(platform::Image::Type::Filled);
  return image;
}

// The parts both forms share.
void Common(platform::GameObject& root, Modal_LiveEvent_Beacon* dialog) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({kWidth, 1000.0f});
  root.AddComponent<platform::Image>();
  dialog->titleLabel = Text(root, "TitleLabel", 0.0f, 440.0f);
  dialog->timeLeftLabel = Text(root, "TimeLeftLabel", 0.0f, 380.0f);
  dialog->currentLevelRewardsContainer = &EngineChild(root, "CurrentLevelRewards", 0.0f, 150.0f, kRowWidth, 120.0f);
  dialog->progressFillImage = Fill(root, "ProgressFill", 0.0f, 60.0f);
  dialog->progressLabel = Text(root, "ProgressLabel", 0.0f, 60.0f);
  dialog->resourceIcon = EngineChild(root, "ResourceIcon", -340.0f, 60.0f, 60.0f, 60.0f).AddComponent<platform::Image>();
  platform::GameObject& requirement = EngineChild(root, "EntryRequirementGroup", 0.0f, -250.0f, 700.0f, 120.0f);
  dialog->entryRequirementTitle = Text(requirement, "EntryRequirementTitle", 0.0f, 30.0f);
  dialog->entryRequirementFillImage = Fill(requirement, "EntryRequirementFill", 0.0f, -30.0f);
  dialog->entryRequirementProgress = Text(requirement, "EntryRequirementProgress", 0.0f, -30.0f);
  // Hidden by default; Init shows it only while events are locked for the player.
  requirement.SetActive(false);
  dialog->entryRequirementGroup = &requirement;
  platform::GameObject& affirmative =
      EngineButton<&Modal_LiveEvent_Beacon::OnAffirmativeButtonClick>(root, dialog, "AffirmativeButton", 0.0f, -420.0f);
  dialog->buttonLabel = Text(affirmative, "Label", 0.0f, 0.0f);
  // Half of 1000 minus 60 puts the button at 440, just inside the dialog's right edge at 500.
  Text(EngineButton<&Modal_LiveEvent_Beacon::OnCancelButtonClick>(root, dialog, "CloseButton", kWidth * 0.5f - 60.0f,
                                                                  440.0f, {80.0f, 80.0f}),
       "Label", 0.0f, 0.0f)
      ->SetText("X");
}

}  // namespace

// Only stores the builders; each runs when its template is used. The renderer's template has to be
// registered too, or the rows of both dialogs stay empty.
void RegisterBeaconEventDialogTemplates(platform::Engine& engine, const EventScreens& screens) {
  engine.RegisterTemplate(Modal_LiveEvent_Beacon::kRendererTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({100.0f, 100.0f});
    auto* reward = root.AddComponent<Modal_LiveEvent_Beacon_Reward>();
    reward->rewardImage =
        EngineChild(root, "RewardImage", 0.0f, 0.0f, 90.0f, 90.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    reward->claimedMarker = &Piece(root, "ClaimedMarker", 30.0f, 30.0f, false);
    reward->nextMarker = &Piece(root, "NextMarker", 0.0f, -45.0f, false);
    platform::GameObject& counter = Piece(root, "CounterContainer", 30.0f, -30.0f, false);
    reward->counterText = Text(counter, "CounterText", 0.0f, 0.0f);
    reward->counterContainer = &counter;
    auto* animation = root.AddComponent<platform::Animation>();
    // The clips are registered under the names held in the renderer's own fields, the same ones
    // PlayThenDestroy is given, so changing a name there keeps both sides matched.
    for (const std::string* clip : {&reward->spawnAnim, &reward->removeAnim, &reward->moveUpAnim, &reward->dissapearAnim})
      animation->AddClip(*clip, 0.5f);
    reward->animation = animation;
    root.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&Modal_LiveEvent_Beacon_Reward::ShowInfoForItem>(reward));
  });
  // The screens are captured by copy because the builder runs after this function has returned.
  engine.RegisterTemplate(Modal_LiveEvent_Beacon::kTemplate, [screens](platform::GameObject& root) {
    auto* dialog = root.AddComponent<Modal_LiveEvent_Beacon>();
    dialog->m_screens = screens;
    Common(root, dialog);
    platform::GameObject& next = EngineChild(root, "NextLevelRewardsGroup", 0.0f, -80.0f, kRowWidth, 160.0f);
    dialog->nextLevelRewardsGroup = &next;
    dialog->nextLevelRewardsContainer = &EngineChild(next, "NextLevelRewards", 0.0f, 0.0f, kRowWidth, 120.0f);
    dialog->maxLevelGroup = &Piece(root, "MaxLevelGroup", 0.0f, -80.0f, false);
    platform::GameObject& beacon = EngineChild(root, "CurrentBeacon", -kBeaconX, 300.0f, 120.0f, 120.0f);
    dialog->currentBeaconLevelValue = Text(beacon, "CurrentBeaconLevelValue", 0.0f, -60.0f);
    platform::GameObject& nextBeacon = EngineChild(root, "NextBeaconContainer", kBeaconX, 300.0f, 120.0f, 120.0f);
    dialog->nextBeaconContainer = &nextBeacon;
    dialog->nextBeaconLevelBanner = &Piece(root, "NextBeaconLevelBanner", 0.0f, 0.0f, true);
    dialog->nextBeaconLevelValue = Text(nextBeacon, "NextBeaconLevelValue", 0.0f, -60.0f);
    // Both icon lists grow together and have to stay equally long, since SetBeaconLevel takes the
    // count for both from the current one.
    for (int i = 0; i < 5; ++i) {
      const std::string current = "CurrentBeaconIcon_" + std::to_string(i);
      const std::string upcoming = "NextBeaconIcon_" + std::to_string(i);
      dialog->currentBeaconLevelIcons.emplace_back(&Piece(beacon, current.c_str(), 0.0f, 0.0f, false));
      dialog->nextBeaconLevelIcons.emplace_back(&Piece(nextBeacon, upcoming.c_str(), 0.0f, 0.0f, false));
    }
    auto* levelUp = beacon.AddComponent<platform::Animation>();
    // RenderBeacons plays this when the level has changed; playing on its own would show a
    // level-up at every opening.
    levelUp->playAutomatically = false;
    dialog->nextLevelAnim = levelUp;
    EngineButton<&Modal_LiveEvent_Beacon::OnBeaconsClick>(root, dialog, "BeaconsButton", -kBeaconX, 200.0f);
  });
  engine.RegisterTemplate(Modal_LiveQuickEvent_Beacon::kQuickTemplate, [](platform::GameObject& root) {
    auto* dialog = root.AddComponent<Modal_LiveQuickEvent_Beacon>();
    Common(root, dialog);
    dialog->LargeModalBackground = &Piece(root, "LargeModalBackground", 0.0f, 0.0f, false);
    dialog->PlayButton = &Piece(root, "PlayButton", 0.0f, -330.0f, true);
    dialog->OkayButton = &Piece(root, "OkayButton", 0.0f, -330.0f, false);
    dialog->DescLabel = Text(root, "DescLabel", 0.0f, -20.0f);
    platform::GameObject& grinding = EngineChild(root, "GrindingBeaconGroup", 0.0f, -120.0f, kRowWidth, 160.0f);
    // Stays hidden unless Init finds the current event in its countdown and a main event to show.
    grinding.SetActive(false);
    dialog->GrindingBeaconGroup = &grinding;
    dialog->mainLevelRewardsContainer = &EngineChild(grinding, "MainLevelRewards", 0.0f, 0.0f, kRowWidth, 120.0f);
    EngineButton<&Modal_LiveQuickEvent_Beacon::OnGetDragonsClick>(root, dialog, "GetDragonsButton", 300.0f, -330.0f);
  });
}

}  // namespace ashvale
