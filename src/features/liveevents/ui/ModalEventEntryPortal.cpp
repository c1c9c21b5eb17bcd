/*
 * Fills and runs a dialog that shows a beacon's level, the current or last saved grinding event
 * and its rewards by tier, and builds the engine templates for it. Init works once from top to
 * bottom: it settles which event counts, stores the flags and levels later steps read, then fills
 * header, footer, points bar and reward rows. SetRewardSlots creates a row's slots and
 * SetRewardData fills them; both share mRewardContainers, which holds one row at a time, so their
 * order matters. The arrow buttons refill the row left there, and a routine renews the timer while
 * the dialog is enabled.
 */
#include "features/liveevents/ui/ModalEventEntryPortal.h"

#include <algorithm>
#include <stdexcept>

#include "board/data/MatchObjectDefinition.h"
#include "core/ErrorReporting.h"
#include "core/TextFormat.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "features/liveevents/ui/Modal_EventEntry.h"
#include "features/liveevents/ui/Modal_LiveEvent_Beacon.h"
#include "game/AttributionEvents.h"
#include "game/Game.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "net/UiAnalytics.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/SortingGroup.h"
#include "ui/widgets/ProgressBar.h"
#include "platform/ui/LayoutGroup.h"
#include "platform/ui/RectTransform.h"
#include "ui/widgets/tooltips/TooltipManager.h"

namespace ashvale {
namespace {

using State = QVEventDefinition::EventState;

// A handle that yields null is skipped here and in SetText, so the callers need no check of their
// own for a piece that is not set.
void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* o = object.Get()) o->SetActive(active);
}

void SetText(const platform::Handle<platform::TextLabel>& label, std::string text) {
  if (platform::TextLabel* l = label.Get()) l->SetText(std::move(text));
}

// A service that is not set counts as 0. For the dragon power this means that Init treats the
// player as having none.
std::int32_t Call(const std::function<std::int32_t()>& f) { return f ? f() : 0; }

// Null for an empty name as well as for one the table does not hold; callers have to test the
// result.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (name.empty() || !MatchObjectDefinition::Definitions.TryGetValue(name, definition)) return nullptr;
  return definition;
}

std::string LevelLabel(std::int32_t level) {
  return TextFormat::Format(HudText("Script/ObjectLevelLabel_WithNumber"), level);
}

// The older toolkit's colour markup as rich-text tags.
std::string RichText(std::string text) {
  // The search goes on behind the inserted text, so a replacement is never scanned again, even if
  // it contained the searched text.
  const auto replace = [&text](const std::string& from, const std::string& to) {
    for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
      text.replace(at, from.size(), to);
  };
  // The closing mark has to go first: once every "[" is replaced, "[-]" would have become
  // "<color=#-]" and no longer be found. In this order "[FF0000]Hot[-]" ends as
  // "<color=#FF0000>Hot</color>". Other square brackets in the text are turned into tags too.
  replace("[-]", "</color>");
  replace("[", "<color=#");
  replace("]", ">");
  return text;
}

// Position on the whole bar from 0 to 1, each tier taking an equal share whatever its points. With
// 5 tiers, level 2 and 30 of 60 points this is (0.5 + 2) / 5 = 0.5.
float TierPosition(const QVEventProgress& progress, std::int32_t tiers) {
  if (tiers <= 0) return 0.0f;
  // A level past the last tier counts as the last one, so that 60 of 60 points there give (1 + 4)
  // / 5 = 1 with 5 tiers and not more than a full bar.
  const std::int32_t tier = std::min(progress.level, tiers - 1);
  const float inTier = progress.pointsInCurrentTier != 0 ? static_cast<float>(progress.progressInCurrentTier) /
                                                               static_cast<float>(progress.pointsInCurrentTier)
                                                         : 0.0f;
  return (inTier + static_cast<float>(tier)) / static_cast<float>(tiers);
}

}  // namespace

// --- Slot

void ModalEventEntryPortalReward::SetData(std::int32_t amount, bool claimed, bool upgradeMarker, std::int32_t level,
                                          std::int32_t index, bool nextLevel, bool nextReward, float alpha, bool locked,
                                          std::function<void()> action) {
  // Must run before the slot's pictures are set: SetImage reads the next-level, locked and alpha
  // values stored here. A single item shows no counter, although its text is written all the same.
  SetActive(ClaimedMarker, claimed);
  SetActive(UpgradeMarker, upgradeMarker);
  SetActive(CounterContainer, amount > 1);
  SetText(CounterText, "x" + std::to_string(amount));
  if (platform::GameObject* marker = UpgradeMarker.Get()) {
    if (auto* button = marker->GetComponent<platform::Button>()) {
      // The arrows fill the same slots again and again. Without the removal each refill would add
      // another listener and one click would run the action several times.
      button->onClick().RemoveAllListeners();
      if (action) button->onClick().AddListener([action] { action(); });
    }
  }
  mRewardAmount = amount;
  mLevel = level;
  mRewardIndex = index;
  mIsNextLevel = nextLevel;
  mIsLocked = locked;
  mNextLevelAlphaValue = alpha;
  m_claimed = claimed;
  m_nextReward = nextReward;
  // Nothing is reset: a refilled slot keeps the lights and materials set before.
  if (claimed) {
    // Claimed goes before next: a claimed slot takes its border and gets neither light, even if
    // nextReward is also given.
    if (platform::Image* frame = Frame.Get()) frame->SetSprite(ClaimedBorder);
  } else if (nextReward && !locked) {
    // In the preview row the next reward is marked by its light alone; the current row changes the
    // border as well.
    if (nextLevel) {
      SetActive(PreviewLight, true);
    } else {
      if (platform::Image* frame = Frame.Get()) frame->SetSprite(NextBorder);
      SetActive(CurrentLight, true);
    }
  }
  if (locked) {
    // This reaches the pictures the slot has now. SetImage sets the material once more after it
    // has drawn a new one.
    for (const auto* image : {&RewardImageTop, &RewardImageBottom})
      if (Component_UGUI_DrawnObjectIcon* icon = image->Get()) icon->SetMaterial(GrayscaleMaterial);
  }
}

// Top or bottom is told by the address of the handle, so callers must pass the member
// RewardImageTop or RewardImageBottom itself. A copy of the top handle would be taken for the
// bottom one.
void ModalEventEntryPortalReward::SetImage(const platform::Handle<Component_UGUI_DrawnObjectIcon>& image,
                                           const std::string& templateName) {
  (&image == &RewardImageTop ? m_topTemplate : m_bottomTemplate) = templateName;
  const auto definition = DefinitionOf(templateName);
  if (&image == &RewardImageTop) mDefinition = definition;
  Component_UGUI_DrawnObjectIcon* icon = image.Get();
  // With an unknown template name the icon is left as it was, and the alpha, mask and material
  // below are not touched.
  if (!definition || !icon) return;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.sortingLayer = "Screen UI";
  options.particleSystems = Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove;
  if (!icon->CreateLayeredObject(templateName, options)) return;
  // Done after CreateLayeredObject, so that sorting groups which came with the new picture are
  // reached too. Both pictures get the alpha, because both can be in view during a glide.
  if (mIsNextLevel) {
    SetMask(22);
    for (const auto* each : {&RewardImageTop, &RewardImageBottom})
      if (Component_UGUI_DrawnObjectIcon* other = each->Get()) other->SetAlpha(mNextLevelAlphaValue);
  }
  if (mIsLocked) {
    for (const auto* each : {&RewardImageTop, &RewardImageBottom})
      if (Component_UGUI_DrawnObjectIcon* other = each->Get()) other->SetMaterial(GrayscaleMaterial);
  }
}

// Reaches the sorting groups that exist below the slot at the time of the call; groups created
// later need another call.
void ModalEventEntryPortalReward::SetMask(int order) {
  for (platform::SortingGroup* group : gameObject().GetComponentsInChildren<platform::SortingGroup>())
    group->SetSortingOrder(order);
}

// The top picture is in view at scroll position 1 and the bottom one at 0. Up therefore puts the
// old reward at the bottom and glides from 0 to 1, Down puts it on top and glides from 1 to 0. Set
// replaces the top picture alone, without moving the view, and ignores the old template and the
// duration.
void ModalEventEntryPortalReward::AnimateImageTransition(const std::string& newTemplate, const std::string& oldTemplate,
                                                         UpdateImageType type, float duration) {
  // A glide still under way from an earlier click has to end first, or two routines would pull the
  // same view towards different targets.
  StopAllRoutines();
  switch (type) {
    case UpdateImageType::Set:
      SetImage(RewardImageTop, newTemplate);
      return;
    case UpdateImageType::Up:
      SetImage(RewardImageBottom, oldTemplate);
      SetImage(RewardImageTop, newTemplate);
      if (platform::ScrollRect* view = ScrollView.Get()) view->SetVerticalNormalizedPosition(0.0f);
      if (gameObject().activeInHierarchy()) StartRoutine(Glide(1.0f, duration));
      return;
    case UpdateImageType::Down:
      SetImage(RewardImageTop, oldTemplate);
      SetImage(RewardImageBottom, newTemplate);
      if (platform::ScrollRect* view = ScrollView.Get()) view->SetVerticalNormalizedPosition(1.0f);
      if (gameObject().activeInHierarchy()) StartRoutine(Glide(0.0f, duration));
      return;
  }
}

platform::Routine ModalEventEntryPortalReward::Glide(float target, float duration) {
  // Each frame a fraction elapsed / duration of the remaining way; a drag of the player stops it.
  float elapsed = 0.0f;
  // The handle is asked again after every wait, so the routine ends by itself once the view is
  // gone.
  while (platform::ScrollRect* view = ScrollView.Get()) {
    if (view->dragging()) co_return;
    elapsed += engine().clock().deltaTime();
    // A duration of 0 or less jumps to the target in the first step and avoids the division.
    const float fraction = duration > 0.0f ? std::min(1.0f, elapsed / duration) : 1.0f;
    const float now = view->verticalNormalizedPosition();
    view->SetVerticalNormalizedPosition(now + (target - now) * fraction);
    if (fraction >= 1.0f) co_return;
    co_await platform::NextFrame{};
  }
}

void ModalEventEntryPortalReward::SetArcadiaBadgeActive(bool active) { SetActive(mArcadiaBadge, active); }

void ModalEventEntryPortalReward::ShowInfoForItem() {
  // Sent before the definition is tested, so a tap on a slot that has nothing to show is counted
  // as well.
  UiAnalytics::SendUIEvent(ModalEventEntryPortal::kScreen, "rewards_info_expand");
  if (!mDefinition) return;
  const MatchObjectDefinition& definition = *mDefinition;
  std::string body;
  // The level line and the power line are added for dragons; other objects show their short
  // description alone.
  const bool dragon = definition.IsAMonsterDef();
  if (dragon && definition.HasVisibleLevel()) body += LevelLabel(definition.VisibleLevel) + "\n";
  body += definition.DescriptionShort_Base();
  if (dragon) body += "\n" + HudText("Script/DragonPower") + ": " + std::to_string(definition.DragonPower);
  // Runs over the finished text, so markup in any of the joined parts is converted.
  body = RichText(std::move(body));
  const std::string rarity = definition.Rarity ? HudText(definition.Rarity->m_locKey_Name) : std::string();
  // The callback below captures these locals by reference, so it can be used only while this
  // method is still running.
  const std::int32_t amount = mRewardAmount;
  const bool showLevel = mIsNextLevel;
  const std::int32_t level = mLevel;
  const std::int32_t index = mRewardIndex;
  (void)TooltipManager::ShowFeatureTooltip<ModalEventEntryPortalRewardPopup>(
      ModalEventEntryPortalRewardPopup::kTemplate, [&](ModalEventEntryPortalRewardPopup& popup) {
        popup.Show(definition.Name(), definition.PrefabName, rarity, body, amount, showLevel, level, index);
      });
}

// --- Tooltip

void ModalEventEntryPortalRewardPopup::Show(const std::string& name, const std::string& templateName,
                                            const std::string& rarity, const std::string& description,
                                            std::int32_t amount, bool showLevel, std::int32_t level,
                                            std::int32_t index) {
  SetText(NameLabel, name);
  SetText(RarityLabel, rarity);
  SetText(DescriptionLabel, description);
  // The level text is written in any case; whether the player sees it depends on showLevel, which
  // ShowInfoForItem sets for slots of the preview row.
  SetText(LevelLabel, TextFormat::Format(HudText("Dialogs/Beacon_Upgrade_Preview"), level));
  SetText(AmountLabel, "x" + std::to_string(amount));
  SetActive(ContainerAmount, amount > 1);
  SetActive(ContainerRequiredLevel, showLevel);
  if (Component_UGUI_DrawnObjectIcon* icon = RewardImage.Get())
    (void)icon->CreateLayeredObject(templateName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  const auto& event = QVEventManager::GetCurrentEvent();
  // With neither a current grinding event nor a saved one the badge keeps the state it had. The
  // template starts it hidden.
  if ((event && event->GetEventType() == QVEventType::Grinding) || QVEventManager::GetLastGrindingEventSaveData())
    SetActive(arcadiaRewardBadge, Screens().HasArcadiaRewardForIndex(index));
  // Comes last, after all labels and containers have been filled.
  UGUITooltip::Show(platform::Vector3{0.0f, 0.0f, 0.0f}, platform::Vector2{0.0f, 0.0f}, RectTransformPresets::MiddleCenter);
}

void ModalEventEntryPortalRewardPopup::OnCloseClicked() {
  UiAnalytics::SendUIEvent("Events", "Close");
  Hide();
}

// --- Portal

const std::vector<ModalEventEntryPortal::RewardEntry>& ModalEventEntryPortal::SampleRewards(bool previewRow) {
  // Rows for a dialog that has neither a loaded event nor a saved one. The lists are built at the
  // first call and live on until the program ends, so the returned reference stays valid.
  static const std::vector<RewardEntry> current = {
      {"Dragon_Zeus_0", 1},   {"Green_Tree_2", 1},         {"Dragon_Zeus_0", 1},         {"Dragon_Anubis_0", 1},
      {"Dragon_Zeus_0", 1},   {"Elder_Tree_4", 1},         {"Dragon_Zeus_0", 1},         {"Greek_Camp_Reward_1", 1},
      {"Dragon_Anubis_2_Root", 1}, {"Dragon_Anubis_2_Root", 2}};
  static const std::vector<RewardEntry> preview = {
      {"Dragon_Zeus_0", 1},   {"Green_Tree_3", 1},         {"Dragon_Zeus_0", 1},         {"Dragon_Anubis_0", 1},
      {"Dragon_Zeus_0", 1},   {"Elder_Tree_5", 1},         {"Dragon_Zeus_0", 1},         {"Greek_Camp_Reward_1", 1},
      {"Dragon_Anubis_3_Root", 1}, {"Dragon_Anubis_3_Root", 1}};
  return previewRow ? preview : current;
}

// The base class takes the definition first; the dialog is then filled from whatever event the
// manager holds at this moment.
void ModalEventEntryPortal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  Init(QVEventManager::GetCurrentEvent());
}

// Missing beacon data and a missing level table both count as 0 levels. Init then takes the
// branches of a beacon at its highest level, which do not read the table.
std::int32_t ModalEventEntryPortal::BeaconLevels() const {
  return mBeaconExperiment && mBeaconExperiment->Levels ? static_cast<std::int32_t>(mBeaconExperiment->Levels->size())
                                                         : 0;
}

void ModalEventEntryPortal::Init(const std::shared_ptr<QVEventDefinition>& event) {
  const auto& services = QVEventManager::GetServices();
  // Read once and used for the hidden gate, the upgrade button and the footer, so that all three
  // judge by the same number.
  const std::int32_t campPower = Call(services.campDragonPower);
  // 1. What is shown.
  mCurrentEventDef = event;
  mLastGrindingEventSaveData = QVEventManager::GetLastGrindingEventSaveData();
  mBeaconExperiment = Screens().BeaconData(mBeaconType);
  const BeaconLevelProgress beacon = Screens().BeaconProgress(mBeaconType);
  mBeaconProgressLevel = beacon.Level;
  const std::int32_t L = mBeaconProgressLevel;
  const std::int32_t levels = BeaconLevels();
  if (platform::Button* up = Rewards_ScrollUpArrowButton.Get()) mUpArrowImage = up->gameObject().GetComponent<platform::Image>();
  if (platform::Button* down = Rewards_ScrollDownArrowButton.Get())
    mDownArrowImage = down->gameObject().GetComponent<platform::Image>();
  // Has to be kept before UpdateRewardArrows puts the greyscale material into the same member;
  // that method restores the arrows from the copy.
  mDefaultUIMaterial = m_upArrowMaterial;

  // 2. Gate: an event hidden behind the million threshold counts as none.
  const bool hidden = event && event->GetDragonPowerThreshold() == kHiddenEventThreshold &&
                      Call(services.totalDragonPower) <= kHiddenEventThreshold - 1 &&
                      campPower <= kHiddenEventThreshold - 1;
  if (!event || event->GetEventState() == State::Pending || hidden) {
    // Dropping the definition makes the later steps see no event, so they turn to the last saved
    // one or to the sample rows.
    mCurrentEventDef.reset();
    mEventLoaded = false;
    mEventLive = false;
    mEventProgressLevel = 0;
  } else {
    const bool grinding = event->GetEventType() == QVEventType::Grinding;
    const State state = event->GetEventState();
    // Loaded means a grinding event that is not finished, which includes its countdown; live is
    // the narrower case. An event of another type stays in mCurrentEventDef with both flags false,
    // so a set definition does not imply a loaded event.
    mEventLoaded = state != State::Finished && grinding;
    mEventLive = state == State::Live && grinding;
    const auto progress = event->GetEventProgress(QVEventManager::GetCurrentEventCurrency());
    // Without progress for the current currency the level is 0, as it is for each event that is
    // not loaded.
    mEventProgressLevel = mEventLoaded && progress ? progress->level : 0;
  }
  // Taken after the gate, since the gate may have dropped the definition. Whenever mEventLoaded or
  // mEventLive is true this pointer is not null; the header and the points bar use it on that
  // ground.
  const QVEventDefinition* shown = mCurrentEventDef.get();

  // 3. Beacon icon and level.
  const auto sprites = static_cast<std::int32_t>(Beacon_LevelSprites.size());
  // Levels beyond the sprites keep the last one: with five sprites, level 7 gives min(7, 4) = 4. L
  // counts from 0, which is why the labels below show L + 1.
  const std::int32_t icon = sprites == 0 ? 0 : std::min(L, sprites - 1);
  for (std::int32_t i = 0; i < sprites; ++i) SetActive(Beacon_LevelSprites[static_cast<std::size_t>(i)], i == icon);
  SetText(Beacon_CurrentLevelBannerText, std::to_string(L + 1));
  SetText(Header_CurrentLevelBannerText, LevelLabel(L + 1));

  // 4. Upgrade button.
  SetActive(Beacon_UpgradeGreenButton, false);
  SetActive(Beacon_UpgradeBlueButton, false);
  SetActive(Beacon_MissionsButton, false);
  if (L < levels) {
    const auto& table = *mBeaconExperiment->Levels;
    const FeatureBeaconLevelExperiment& entry = table[static_cast<std::size_t>(std::max(0, std::min(L, levels - 1)))];
    // The thresholds add up over the levels while the progress counts within the level, so the
    // part already passed is subtracted. With thresholds 10 and 25, level 1 needs 25 - 10 = 15
    // missions; level 0 has nothing before it and needs the full 10.
    const std::int32_t previous = L < 1 ? 0 : table[static_cast<std::size_t>(std::min(L - 1, levels - 1))].MissionThreshold;
    const bool ready = beacon.MissionProgressInLevel >= entry.MissionThreshold - previous && campPower >= entry.DpThreshold;
    // Green needs both the missions and the camp's dragon power. The colour tells the player
    // whether the upgrade is ready; in the template both buttons call OnUpgradeClick.
    SetActive(ready ? Beacon_UpgradeGreenButton : Beacon_UpgradeBlueButton, true);
  } else {
    SetActive(Beacon_MissionsButton, true);
  }
  Screens().UpdateTeaserArrow(Beacon_UpgradeTutorialArrow.Get());

  // 5. Header.
  std::string name;
  // Names are tried in order: the loaded event's own, the one saved with the last grinding event,
  // then a fixed text.
  if (mEventLoaded)
    name = shown->EventName();
  else if (mLastGrindingEventSaveData && mLastGrindingEventSaveData->m_eventLocalizedName)
    name = *mLastGrindingEventSaveData->m_eventLocalizedName;
  else
    name = HudText("Script/Pets_Event_Rerelease_Name");
  SetText(Header_ActiveEventTitleText, name);
  SetText(Header_NoActiveEventTitleText, name);
  if (platform::Image* teaser = Header_TeaserImage.Get()) {
    const auto wide = shown ? shown->GetEventWideTeaserTexture() : nullptr;
    // The event's wide texture goes before the default one. If neither yields a sprite, the image
    // keeps what it already shows.
    m_teaserSprite = wide ? CutTeaserSprite(wide, mTeaserSpriteRect)
                          : (Header_DefaultEventTeaserTexture
                                 ? platform::Sprite::Create(Header_DefaultEventTeaserTexture, mTeaserSpriteRect, {0.0f, 0.0f})
                                 : nullptr);
    if (m_teaserSprite) teaser->SetSprite(m_teaserSprite);
  }
  if (!mEventLoaded) m_teaserMaterial = Header_TeaserGrayScaleMaterial;
  // Both titles hold the same name, and the flag picks the one to show. Exactly one of the two is
  // active.
  if (platform::TextLabel* active = Header_ActiveEventTitleText.Get()) active->gameObject().SetActive(mEventLoaded);
  if (platform::TextLabel* none = Header_NoActiveEventTitleText.Get()) none->gameObject().SetActive(!mEventLoaded);
  SetActive(Header_EventOverTextContainer, !mEventLoaded);
  // Needed here because the routine that renews the timer waits a second before its first call. It
  // relies on the event and flags set by the gate above.
  UpdateTimer();
  SetText(Header_DescriptionText, HudText(mEventLoaded ? "Dialogs/Grinding_Event_Reward_NoMax_PlayCTA"
                                                       : "Dialogs/Grinding_beacon_event_past"));

  // 6. Footer.
  SetActive(Footer_UpdateContainer, false);
  SetActive(Footer_PlayContainer, false);
  SetActive(Footer_GetDragonsContainer, false);
  // The cases are tested in order and one container is shown. A needed client update goes first,
  // so a player is not told to gather dragons for an event this client cannot play. Without an
  // event the last case applies and shows its container without the button.
  if (shown && QVEventManager::Status() == QVEventManager::EventFetchStatus::ClientNeedsUpdate &&
      shown->GetEventType() == QVEventType::Grinding) {
    SetActive(Footer_UpdateContainer, true);
    SetText(Footer_UpdateText, HudText("Script/UpdateToPlay"));
  } else if (shown && campPower < shown->GetDragonPowerThreshold()) {
    const std::int32_t threshold = shown->GetDragonPowerThreshold();
    SetActive(Footer_GetDragonsContainer, true);
    SetText(Footer_NeedDragonsText, TextFormat::Format(HudText("Script/Event_Popup_Requirements_Not_Met"), threshold));
    // With a camp power of 320 and a threshold of 500 the bar shows "320/500". The text compares
    // the camp's power, not the total power that the hidden gate also accepts.
    if (ProgressBar* bar = Footer_DragonPowerProgressBar.Get())
      bar->Set(campPower, threshold,
               std::to_string(campPower) + "/" + std::to_string(threshold));
  } else {
    SetActive(Footer_PlayContainer, true);
    // The button needs a live grinding event and a player who is not already inside an event area.
    SetActive(Footer_PlayButton, !Game::InAnEventArea() && mEventLive);
  }

  // 7. The points bar of a live event and one divider per tier.
  if (ProgressBar* bar = Rewards_EventPointsProgressBar.Get()) bar->gameObject().SetActive(mEventLive);
  SetActive(Rewards_ProgressBarText, mEventLive);
  if (platform::TextLabel* next = Rewards_NextRewardText.Get()) next->gameObject().SetActive(mEventLive);
  if (mEventLive) {
    if (platform::TextLabel* next = Rewards_NextRewardText.Get()) next->SetText(next->text() + ":");
    const auto tiers = shown->GetMaxLevel();
    const QVEventProgress present = shown->GetEventProgress(QVEventManager::GetCurrentEventCurrency()).value_or(QVEventProgress{});
    // The progress at the last look is where the bar's animation starts; the present progress is
    // where it ends. Either counts as all zeros when there is none.
    const QVEventProgress seen =
        shown->GetEventProgress(QVEventManager::GetCurrentEventCurrencySinceLastChecked()).value_or(QVEventProgress{});
    // Integer division: 59 of 60 gives 0 and 60 of 60 gives 1, which replaces the numbers by the
    // text for a fulfilled tier. A tier without points gives 0 and avoids the division by zero.
    const std::int32_t whole =
        present.pointsInCurrentTier != 0 ? present.progressInCurrentTier / present.pointsInCurrentTier : 0;
    const std::string text = whole == 1 ? HudText("Dialogs/SB_SR_Fulfilled")
                                        : TextFormat::Format("{0}/{1}", present.progressInCurrentTier,
                                                             present.pointsInCurrentTier);
    if (ProgressBar* bar = Rewards_EventPointsProgressBar.Get())
      bar->SetWithAnimationFromPoint(TierPosition(seen, tiers), TierPosition(present, tiers), text);
    if (platform::GameObject* parent = Rewards_DividerParent.Get()) {
      platform::GameObject* last = nullptr;
      for (std::int32_t i = 0; i < tiers; ++i)
        if (platform::GameObject* divider = engine().InstantiateTemplate(Rewards_DividerTemplate, &parent->transform()))
          last = divider;
      // The last divider keeps its object and loses its first child, which is the tick in the
      // registered template.
      if (last && !last->transform().children().empty()) last->transform().children().front()->gameObject().SetActive(false);
    }
  }

  // 8.-10. Arrows, the current row and the preview row.
  UpdateRewardArrows();
  // Has to be read before step 11 stores the present level. A difference means that the beacon's
  // level has changed since it was last seen, and the current row then glides to its new rewards.
  const std::int32_t seenLevel = SeenBeaconLevel(L);
  SetRewardSlots(Rewards_CurrentLevelContainer.Get());
  // Brings the tier in progress towards view: level 4 of 10 slots gives 0.4. An empty row is
  // skipped, as it would divide by zero.
  if (platform::ScrollRect* view = Rewards_ScrollView.Get(); view && !mRewardContainers.empty())
    view->SetHorizontalNormalizedPosition(static_cast<float>(mEventProgressLevel) /
                                          static_cast<float>(mRewardContainers.size()));
  SetRewardData(shown, mEventProgressLevel, 0, seenLevel != L ? UpdateImageType::Up : UpdateImageType::Set);
  if (L < levels) {
    // Replaces the slots of the current row in mRewardContainers, which is done with by now. The
    // preview slots must be the last ones set, because the arrow handlers refill whatever the list
    // holds.
    SetRewardSlots(Rewards_NextLevelContainer.Get());
    SetRewardData(shown, mEventProgressLevel, mPreviewRewardLevelOffset, UpdateImageType::Set);
  } else {
    SetActive(Rewards_ReachedMaxLevelBanner, true);
  }

  // 11. What the player has now seen.
  SetSeenBeaconLevel(L);
  // Comes after the points bar has read the earlier progress. Called sooner, it would leave the
  // bar no gain to animate.
  QVEventManager::UpdateLastCheckedEventProgress();
}

void ModalEventEntryPortal::SetRewardSlots(platform::GameObject* container) {
  // Forgets the previous row without destroying its objects; they stay under their own container
  // and remain on screen.
  mRewardContainers.clear();
  if (!container) return;
  std::int32_t count = kSampleSlots;
  // The shown event decides the number of slots even when it is not loaded and the rewards come
  // from the saved map. SetRewardData therefore limits itself to the slots that exist.
  if (mCurrentEventDef)
    count = mCurrentEventDef->GetMaxLevel();
  else if (mLastGrindingEventSaveData && mLastGrindingEventSaveData->m_rewardMap)
    count = static_cast<std::int32_t>(mLastGrindingEventSaveData->m_rewardMap->size());
  for (std::int32_t i = 0; i < count; ++i) {
    platform::GameObject* object = engine().InstantiateTemplate(Rewards_SlotTemplate, &container->transform());
    auto* slot = object ? object->GetComponent<ModalEventEntryPortalReward>() : nullptr;
    if (!slot) {
      platform::EngineLog::LogError("[EventPortal] The slot template " + Rewards_SlotTemplate + " has no slot");
      // The slots made so far stay in the list, so the row is shorter but can still be filled.
      return;
    }
    mRewardContainers.emplace_back(slot);
  }
}

// Fills the row that SetRewardSlots made last. An offset of 0 stands for the current row, a higher
// one for the rewards that many beacon levels up. A loaded event is asked tier by tier; otherwise
// the saved rewards or the sample rows are used.
void ModalEventEntryPortal::SetRewardData(const QVEventDefinition* event, std::int32_t progress, std::int32_t offset,
                                          UpdateImageType type) {
  // The number the tooltip shows as required level. With the beacon at 2 and an offset of 1 it is
  // 4, the same as in the label of the preview row, because levels count from 0 and are shown from
  // 1.
  const std::int32_t level = mPreviewRewardLevelOffset + mBeaconProgressLevel + 1;
  const auto slots = static_cast<std::int32_t>(mRewardContainers.size());
  // The slots keep this action, so it holds a handle and not the bare pointer; a click after the
  // portal is gone does nothing.
  const auto upgrade = [self = platform::Handle<ModalEventEntryPortal>(this)] {
    if (ModalEventEntryPortal* portal = self.Get()) portal->OnUpgradeClick();
  };
  if (mEventLoaded && event) {
    const SaveData_Event* record = QVEventManager::GetEventSaveData(event);
    const std::int32_t tiers = std::min(event->GetMaxLevel(), slots);
    for (std::int32_t i = 0; i < tiers; ++i) {
      ModalEventEntryPortalReward* slot = mRewardContainers[static_cast<std::size_t>(i)].Get();
      if (!slot) continue;
      const auto current = EventTierReward(*event, i, progress, record, 0);
      // With a progress of 3, slots 0 to 2 are claimed and slot 3 is the next one. Before the
      // event is live no slot is marked as next.
      const bool next = mEventLive && i == progress;
      if (offset != 0) {
        // The preview is asked without progress or save record, unlike the current reward above,
        // which takes both.
        const auto preview = EventTierReward(*event, i, 0, nullptr, offset);
        // The reward to glide away from is that of the neighbouring offset. The offset has already
        // changed when this runs: after a click up to 3 the old one is 2, after a click down to 2
        // it is 3.
        const auto old = EventTierReward(*event, i, 0, nullptr, type == UpdateImageType::Down ? offset + 1 : offset - 1);
        // The upgrade marker appears when the higher level changes the object or its amount. Tiers
        // the player has already passed are locked in the preview and turn grey.
        slot->SetData(preview.second, false, preview.second != current.second || preview.first != current.first, level,
                      i, true, next, Rewards_PreviewTierAlpha, i < progress, upgrade);
        // Reward_AnimScrollSpeed is used as the duration of the glide, so a larger value makes it
        // slower.
        slot->AnimateImageTransition(preview.first, old.first, type, Reward_AnimScrollSpeed);
      } else {
        const auto above = EventTierReward(*event, i, 0, nullptr, 1);
        slot->SetData(current.second, i < progress, false, level, i, false, next, 1.0f, false, upgrade);
        slot->AnimateImageTransition(current.first, above.first, type, 5.0f);
      }
      slot->SetArcadiaBadgeActive(Screens().HasArcadiaRewardForIndex(i));
    }
  } else {
    std::vector<RewardEntry> entries;
    if (mLastGrindingEventSaveData) {
      // The preview row prefers the saved rewards of the next level; if that map is missing or
      // empty it repeats the saved rewards of the present one.
      const auto& saved = offset > 0 && mLastGrindingEventSaveData->m_nextTierRewardMap &&
                                  !mLastGrindingEventSaveData->m_nextTierRewardMap->empty()
                              ? mLastGrindingEventSaveData->m_nextTierRewardMap
                              : mLastGrindingEventSaveData->m_rewardMap;
      if (saved)
        for (const auto& [name, amount] : *saved) entries.emplace_back(name.value_or(std::string()), amount);
    } else {
      entries = SampleRewards(offset > 0);
    }
    // Entries beyond the slots (a saved map longer than the shown event's tiers) are not shown.
    const std::int32_t count = std::min(static_cast<std::int32_t>(entries.size()), slots);
    for (std::int32_t i = 0; i < count; ++i) {
      ModalEventEntryPortalReward* slot = mRewardContainers[static_cast<std::size_t>(i)].Get();
      if (!slot) continue;
      const RewardEntry& entry = entries[static_cast<std::size_t>(i)];
      // Init passes a progress of 0 for an event that is not loaded, so each slot it fills here is
      // locked and grey and none is claimed. The null action leaves the upgrade marker without a
      // listener.
      slot->SetData(entry.second, i < progress && offset == 0, false, level, i, false, i == progress,
                    Rewards_PreviewTierAlpha, i >= progress || offset > 0, nullptr);
      slot->AnimateImageTransition(entry.first, std::string(), UpdateImageType::Set, 0.0f);
      if (mLastGrindingEventSaveData) slot->SetArcadiaBadgeActive(Screens().HasArcadiaRewardForIndex(i));
    }
  }
  if (platform::CanvasGroup* group = Rewards_PreviewRowCanvasGroup.Get()) group->SetAlpha(Rewards_PreviewTierAlpha);
}

// Has to follow each change of the offset, since it renews the arrows and both level labels.
// Everything is first set to enabled and then taken back where a limit is reached.
void ModalEventEntryPortal::UpdateRewardArrows() {
  const std::int32_t L = mBeaconProgressLevel;
  const std::int32_t levels = BeaconLevels();
  platform::Button* up = Rewards_ScrollUpArrowButton.Get();
  platform::Button* down = Rewards_ScrollDownArrowButton.Get();
  if (up) up->SetInteractable(true);
  if (down) down->SetInteractable(true);
  m_upArrowMaterial = mDefaultUIMaterial;
  m_downArrowMaterial = mDefaultUIMaterial;
  // The same limit as in OnUpArrowClick; the two must stay alike, or an arrow would look usable
  // and do nothing. With 5 levels and the beacon at 2, an offset of 3 is the last one.
  if (L + mPreviewRewardLevelOffset >= levels || !mEventLoaded) {
    if (up) up->SetInteractable(false);
    m_upArrowMaterial = Header_TeaserGrayScaleMaterial;
  }
  // The preview stays at least one level ahead, since an offset of 0 would make SetRewardData
  // treat the row as the current one.
  if (mPreviewRewardLevelOffset <= 1 || !mEventLoaded) {
    if (down) down->SetInteractable(false);
    m_downArrowMaterial = Header_TeaserGrayScaleMaterial;
  }
  SetText(Rewards_CurrentLevelText, LevelLabel(L + 1));
  SetText(Rewards_NextLevelText, LevelLabel(L + mPreviewRewardLevelOffset + 1));
  SetActive(Rewards_NextLevelScrollerContainer, L < levels);
}

void ModalEventEntryPortal::UpdateTimer() {
  // No event counts as finished. A visible timer thus implies a definition, and the calls on
  // mCurrentEventDef below need no further check.
  const State state = mCurrentEventDef ? mCurrentEventDef->GetEventState() : State::Finished;
  const bool shown = mEventLoaded && (state == State::Countdown || state == State::Live);
  SetActive(Header_TimerContainer, shown);
  if (!shown) return;
  // The state is read anew on each call, so the prefix and the time change over by themselves when
  // the countdown ends and the event goes live.
  const bool countdown = state == State::Countdown;
  SetText(Header_TimePrefix, HudText(countdown ? "Script/StartsIn" : "Script/EndsIn"));
  SetText(Header_TimerValueText,
          QVEventDefinition::FormatTimeSpan(countdown ? mCurrentEventDef->GetTimeUntilEventStarts()
                                                      : mCurrentEventDef->GetTimeUntilEventEnds()));
}

// The dialog closes first, whatever the checks decide. They ask the manager again, as its event
// may have changed or ended since Init.
void ModalEventEntryPortal::OnPlayButtonClick() {
  UiAnalytics::SendUIEvent(kScreen, "Play");
  Hide();
  const auto& services = QVEventManager::GetServices();
  const std::optional<std::string> level = services.currentLevelId ? services.currentLevelId() : std::nullopt;
  const auto& event = QVEventManager::GetCurrentEvent();
  // A player who already stands in the event's level stays there. Without a current level the
  // optional is empty and equals no level id.
  if (!event || !QVEventManager::AreEventsUnlockedForPlayer() || level == event->GetLevelId() ||
      event->GetEventState() != State::Live)
    return;
  // Only an event that was really entered is reported; a failure leaves a warning in the log and
  // ends here.
  if (!QVEventManager::EnterEvent()) {
    platform::EngineLog::LogWarning("[EventPortal] The event level could not be entered");
    return;
  }
  // The attendance report of the entered event.
  AppsFlyerEvents::ReportEventEntered(event->GetEventType(), QVEventManager::GetEventID(event.get()));
}

// Leaves the dialog open behind the store page, unlike the play and dragon buttons, which hide it
// first.
void ModalEventEntryPortal::OnUpdateClick() {
  UiAnalytics::SendUIEvent(kScreen, "update app version");
  Screens().OpenStorePage();
}

void ModalEventEntryPortal::OnGetDragonsClick() {
  UiAnalytics::SendUIEvent(kScreen, "get dragons");
  Hide();
  Screens().OpenEggShop();
}

void ModalEventEntryPortal::OnCancelClick() {
  UiAnalytics::SendUIEvent(kScreen, "hide");
  Hide();
}

// The click is reported even when the limit lets nothing happen.
void ModalEventEntryPortal::OnUpArrowClick() {
  UiAnalytics::SendUIEvent(kScreen, "up reward preview arrow pressed");
  if (!mEventLoaded || mBeaconProgressLevel + mPreviewRewardLevelOffset >= BeaconLevels()) return;
  // Raised before the refill, because SetRewardData reads the member for the required level in
  // addition to the offset it is given.
  ++mPreviewRewardLevelOffset;
  SetRewardData(QVEventManager::GetCurrentEvent().get(), mEventProgressLevel, mPreviewRewardLevelOffset,
                UpdateImageType::Up);
  UpdateRewardArrows();
}

// Mirrors OnUpArrowClick with 1 as the lowest offset; the Down type makes the refill take the old
// pictures from one level higher.
void ModalEventEntryPortal::OnDownArrowClick() {
  UiAnalytics::SendUIEvent(kScreen, "down reward preview arrow pressed");
  if (!mEventLoaded || mPreviewRewardLevelOffset <= 1) return;
  --mPreviewRewardLevelOffset;
  SetRewardData(QVEventManager::GetCurrentEvent().get(), mEventProgressLevel, mPreviewRewardLevelOffset,
                UpdateImageType::Down);
  UpdateRewardArrows();
}

// Shared by the three beacon buttons and by the upgrade markers on the slots of a loaded event.
// The dialog is hidden in every case, also when beacon data or missions are not there and no
// upgrade dialog follows.
void ModalEventEntryPortal::OnUpgradeClick() {
  Hide();
  if (!mBeaconExperiment) {
    ErrorReporting::RecordException(std::runtime_error("Grinding event beacon data is null"));
    return;
  }
  if (!Screens().MissionsLoaded()) return;
  UiAnalytics::SendUIEvent("Camp", "mission_GrindingEvent");
  Screens().ShowBeaconUpgrade(mBeaconType, *mBeaconExperiment, PopupAdditionMode::STACK);
}

// The routine has no end of its own; OnDisable stops it. Without that stop each new enabling would
// add another loop.
void ModalEventEntryPortal::OnEnable() { StartRoutine(EverySecond()); }
void ModalEventEntryPortal::OnDisable() { StopAllRoutines(); }

platform::Routine ModalEventEntryPortal::EverySecond() {
  while (true) {
    co_await platform::WaitForSeconds{1.0f};
    UpdateTimer();
  }
}

// --- Templates

namespace {

using template_pieces::EngineChild;

platform::TextLabel* Text(platform::GameObject& parent, const char* name, float x, float y, float width = 500.0f) {
  return EngineChild(parent, name, x, y, width, 50.0f).AddComponent<platform::TextLabel>();
}

platform::GameObject& Piece(platform::GameObject& parent, const char* name, float x, float y, bool active,
                            float width = 100.0f, float height = 60.0f) {
  platform::GameObject& child = EngineChild(parent, name, x, y, width, height);
  child.AddComponent<platform::Image>();
  child.SetActive(active);
  return child;
}

// The handler is a template argument, so each button names its method at compile time, while the
// owner's type follows from the pointer passed.
template <auto Handler, class D>
platform::GameObject& EngineButton(platform::GameObject& parent, D* owner, const char* name, float x, float y,
                                   bool active = true) {
  platform::GameObject& child = EngineChild(parent, name, x, y, 220.0f, 80.0f);
  child.AddComponent<platform::Image>();
  child.AddComponent<platform::Button>()->onClick().AddListener(template_pieces::Bound<Handler>(owner));
  child.SetActive(active);
  return child;
}

ProgressBar* Bar(platform::GameObject& parent, const char* name, float x, float y) {
  platform::GameObject& object = EngineChild(parent, name, x, y, 600.0f, 40.0f);
  auto* bar = object.AddComponent<ProgressBar>();
  auto* fill = EngineChild(object, "Fill", 0.0f, 0.0f, 600.0f, 40.0f).AddComponent<platform::Image>();
  // A filled image that starts at 0, so the bar is empty until it is first set.
  fill->SetType(platform::Image::Type::Filled);
  fill->SetFillAmount(0.0f);
  bar->_slider = fill;
  bar->_text = Text(object, "Text", 0.0f, 0.0f);
  return bar;
}

platform::GameObject& Row(platform::GameObject& parent, const char* name, float y) {
  platform::GameObject& row = EngineChild(parent, name, 0.0f, y, 1150.0f, 140.0f);
  auto* layout = row.AddComponent<platform::HorizontalLayoutGroup>();
  layout->spacing = 10.0f;
  return row;
}

// One material shared by the portal and all slots; a change to it would show in each of them.
std::shared_ptr<platform::Material> Grey() {
  static const auto material = std::make_shared<platform::Material>("UI_Grayscale");
  return material;
}

}  // namespace

// The builders of the tooltip and the portal keep their own copy of the services and hand it to
// every dialog they build, so the caller's object need not outlive this call.
void RegisterEventPortalTemplates(platform::Engine& engine, const EventScreens& screens) {
  engine.RegisterTemplate(ModalEventEntryPortal::kDividerTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({4.0f, 40.0f});
    root.AddComponent<platform::Image>();
    // Must stay the first child: Init hides the first child of the last divider.
    Piece(root, "Tick", 0.0f, 0.0f, true, 4.0f, 40.0f);
  });
  engine.RegisterTemplate(ModalEventEntryPortal::kSlotTemplate, [](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({105.0f, 130.0f});
    auto* slot = root.AddComponent<ModalEventEntryPortalReward>();
    slot->Frame = root.AddComponent<platform::Image>();
    platform::GameObject& view = EngineChild(root, "ScrollView", 0.0f, 0.0f, 100.0f, 100.0f);
    auto* scroll = view.AddComponent<platform::ScrollRect>();
    // The content is twice as tall as its view, with one picture in each half. This is what makes
    // scroll position 1 show the top picture and 0 the bottom one, as AnimateImageTransition
    // expects.
    platform::GameObject& content = EngineChild(view, "Content", 0.0f, 0.0f, 100.0f, 200.0f);
    scroll->content = content.GetComponent<platform::RectTransform>();
    scroll->horizontal = false;
    slot->ScrollView = scroll;
    slot->RewardImageTop =
        EngineChild(content, "RewardImageTop", 0.0f, 50.0f, 90.0f, 90.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    slot->RewardImageBottom =
        EngineChild(content, "RewardImageBottom", 0.0f, -50.0f, 90.0f, 90.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    slot->ClaimedMarker = &Piece(root, "ClaimedMarker", 30.0f, 40.0f, false, 40.0f, 40.0f);
    platform::GameObject& upgrade = Piece(root, "UpgradeMarker", -30.0f, 40.0f, false, 40.0f, 40.0f);
    // SetData looks for this button on the marker to attach the upgrade action; without it the
    // marker would show but not react.
    upgrade.AddComponent<platform::Button>();
    slot->UpgradeMarker = &upgrade;
    platform::GameObject& counter = Piece(root, "CounterContainer", 30.0f, -45.0f, false, 50.0f, 30.0f);
    slot->CounterText = Text(counter, "CounterText", 0.0f, 0.0f, 50.0f);
    slot->CounterContainer = &counter;
    slot->CurrentLight = &Piece(root, "CurrentLight", 0.0f, 0.0f, false, 105.0f, 130.0f);
    slot->PreviewLight = &Piece(root, "PreviewLight", 0.0f, 0.0f, false, 105.0f, 130.0f);
    slot->mArcadiaBadge = &Piece(root, "ArcadiaBadge", -30.0f, -45.0f, false, 30.0f, 30.0f);
    slot->GrayscaleMaterial = Grey();
    // A tap on the slot itself opens the tooltip; the marker has its own button for the upgrade.
    root.AddComponent<platform::Button>()->onClick().AddListener(
        template_pieces::Bound<&ModalEventEntryPortalReward::ShowInfoForItem>(slot));
  });
  engine.RegisterTemplate(ModalEventEntryPortalRewardPopup::kTemplate, [screens](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({500.0f, 400.0f});
    root.AddComponent<platform::Image>();
    auto* popup = root.AddComponent<ModalEventEntryPortalRewardPopup>();
    popup->m_screens = screens;
    popup->NameLabel = Text(root, "NameLabel", 0.0f, 160.0f);
    popup->RarityLabel = Text(root, "RarityLabel", 0.0f, 110.0f);
    popup->RewardImage =
        EngineChild(root, "RewardImage", -150.0f, 0.0f, 120.0f, 120.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    popup->DescriptionLabel = Text(root, "DescriptionLabel", 60.0f, 0.0f, 320.0f);
    platform::GameObject& required = EngineChild(root, "ContainerRequiredLevel", 0.0f, -110.0f, 400.0f, 50.0f);
    popup->LevelLabel = Text(required, "LevelLabel", 0.0f, 0.0f, 400.0f);
    popup->ContainerRequiredLevel = &required;
    platform::GameObject& amount = EngineChild(root, "ContainerAmount", -150.0f, -70.0f, 80.0f, 40.0f);
    popup->AmountLabel = Text(amount, "AmountLabel", 0.0f, 0.0f, 80.0f);
    popup->ContainerAmount = &amount;
    popup->arcadiaRewardBadge = &Piece(root, "ArcadiaRewardBadge", 200.0f, 160.0f, false, 40.0f, 40.0f);
    EngineButton<&ModalEventEntryPortalRewardPopup::OnCloseClicked>(root, popup, "CloseButton", 220.0f, 180.0f);
    // Starts hidden, as the labels have no content before Show fills them.
    root.SetActive(false);
  });
  engine.RegisterTemplate(ModalEventEntryPortal::kTemplate, [screens](platform::GameObject& root) {
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1200.0f, 1100.0f});
    root.AddComponent<platform::Image>();
    auto* portal = root.AddComponent<ModalEventEntryPortal>();
    portal->m_screens = screens;
    portal->Header_TeaserGrayScaleMaterial = Grey();
    // Header.
    platform::GameObject& header = EngineChild(root, "Header", 0.0f, 400.0f, 1200.0f, 300.0f);
    portal->Header_TeaserImage = EngineChild(header, "Header_TeaserImage", 0.0f, 0.0f, 1150.0f, 296.0f)
                                     .AddComponent<platform::Image>();
    portal->Header_ActiveEventTitleText = Text(header, "Header_ActiveEventTitleText", 0.0f, 110.0f);
    // Built by hand and not through Text, because the object itself is needed to switch it off.
    platform::GameObject& noEvent = EngineChild(header, "Header_NoActiveEventTitleText", 0.0f, 110.0f, 500.0f, 50.0f);
    portal->Header_NoActiveEventTitleText = noEvent.AddComponent<platform::TextLabel>();
    noEvent.SetActive(false);
    portal->Header_CurrentLevelBannerText = Text(header, "Header_CurrentLevelBannerText", -450.0f, 110.0f, 200.0f);
    portal->Header_DescriptionText = Text(header, "Header_DescriptionText", 0.0f, -60.0f, 900.0f);
    platform::GameObject& timer = EngineChild(header, "Header_TimerContainer", 0.0f, -110.0f, 500.0f, 50.0f);
    portal->Header_TimePrefix = Text(timer, "Header_TimePrefix", -120.0f, 0.0f, 220.0f);
    portal->Header_TimerValueText = Text(timer, "Header_TimerValueText", 120.0f, 0.0f, 220.0f);
    portal->Header_TimerContainer = &timer;
    platform::GameObject& over = EngineChild(header, "Header_EventOverTextContainer", 0.0f, -110.0f, 500.0f, 50.0f);
    over.AddComponent<platform::TextLabel>()->SetText(HudText("Dialogs/Grinding_beacon_event_past"));
    over.SetActive(false);
    portal->Header_EventOverTextContainer = &over;
    auto standIn = std::make_shared<platform::Texture2D>(1024, 1024, platform::TextureFormat::RGBA32, false);
    standIn->name = "EventPortal_DefaultTeaser";
    // Init cuts the teaser from this texture when the event has no wide one of its own.
    portal->Header_DefaultEventTeaserTexture = standIn;
    // Beacon.
    platform::GameObject& beacon = EngineChild(root, "Beacon", -480.0f, 180.0f, 200.0f, 200.0f);
    // Five sprites, so the icon stops changing from the fifth shown level on; Init copes with
    // another number.
    for (int i = 0; i < 5; ++i) {
      const std::string name = "Beacon_LevelSprite_" + std::to_string(i);
      portal->Beacon_LevelSprites.emplace_back(&Piece(beacon, name.c_str(), 0.0f, 0.0f, false, 120.0f, 120.0f));
    }
    portal->Beacon_CurrentLevelBannerText = Text(beacon, "Beacon_CurrentLevelBannerText", 0.0f, -70.0f, 100.0f);
    portal->Beacon_UpgradeGreenButton =
        &EngineButton<&ModalEventEntryPortal::OnUpgradeClick>(beacon, portal, "Beacon_UpgradeGreenButton", 0.0f, -120.0f, false);
    portal->Beacon_UpgradeBlueButton =
        &EngineButton<&ModalEventEntryPortal::OnUpgradeClick>(beacon, portal, "Beacon_UpgradeBlueButton", 0.0f, -120.0f, false);
    portal->Beacon_MissionsButton =
        &EngineButton<&ModalEventEntryPortal::OnUpgradeClick>(beacon, portal, "Beacon_MissionsButton", 0.0f, -120.0f, false);
    // Rewards.
    platform::GameObject& rewards = EngineChild(root, "Rewards", 60.0f, 60.0f, 1150.0f, 500.0f);
    portal->Rewards_NextRewardText = Text(rewards, "Rewards_NextRewardText", -300.0f, 220.0f, 300.0f);
    // Init adds the colon to this text once the event is live, so the label needs its wording
    // here.
    portal->Rewards_NextRewardText.Get()->SetText(HudText("Script/Event_Reward_Title"));
    ProgressBar* points = Bar(rewards, "Rewards_EventPointsProgressBar", 100.0f, 220.0f);
    portal->Rewards_EventPointsProgressBar = points;
    // The bar's own label is given to the portal as well, so that Init can switch it along with
    // the bar.
    portal->Rewards_ProgressBarText = &points->_text.Get()->gameObject();
    portal->Rewards_DividerParent = &EngineChild(rewards, "Rewards_Dividers", 100.0f, 220.0f, 600.0f, 40.0f);
    portal->Rewards_CurrentLevelText = Text(rewards, "Rewards_CurrentLevelText", -500.0f, 150.0f, 200.0f);
    // The row is wider than its view: ten slots scroll.
    platform::GameObject& view = EngineChild(rewards, "Rewards_ScrollView", 0.0f, 80.0f, 800.0f, 140.0f);
    auto* scroll = view.AddComponent<platform::ScrollRect>();
    platform::GameObject& current = Row(view, "Rewards_CurrentLevelContainer", 0.0f);
    scroll->content = current.GetComponent<platform::RectTransform>();
    scroll->vertical = false;
    portal->Rewards_ScrollView = scroll;
    portal->Rewards_CurrentLevelContainer = &current;
    // Holds the label, the row and both arrows of the preview, so UpdateRewardArrows hides them
    // together at the highest beacon level. The banner for that level is placed outside it and can
    // still be shown.
    platform::GameObject& preview = EngineChild(rewards, "Rewards_NextLevelScrollerContainer", 0.0f, -120.0f, 1150.0f, 220.0f);
    portal->Rewards_NextLevelScrollerContainer = &preview;
    portal->Rewards_NextLevelText = Text(preview, "Rewards_NextLevelText", -500.0f, 90.0f, 200.0f);
    platform::GameObject& previewRow = Row(preview, "Rewards_NextLevelContainer", 0.0f);
    // Lets SetRewardData fade the whole preview row with one alpha value.
    portal->Rewards_PreviewRowCanvasGroup = previewRow.AddComponent<platform::CanvasGroup>();
    portal->Rewards_NextLevelContainer = &previewRow;
    portal->Rewards_ScrollUpArrowButton =
        EngineButton<&ModalEventEntryPortal::OnUpArrowClick>(preview, portal, "Rewards_ScrollUpArrowButton", 540.0f, 50.0f)
            .GetComponent<platform::Button>();
    portal->Rewards_ScrollDownArrowButton =
        EngineButton<&ModalEventEntryPortal::OnDownArrowClick>(preview, portal, "Rewards_ScrollDownArrowButton", 540.0f, -50.0f)
            .GetComponent<platform::Button>();
    platform::GameObject& max = EngineChild(rewards, "Rewards_ReachedMaxLevelBanner", 0.0f, -120.0f, 1150.0f, 140.0f);
    max.AddComponent<platform::TextLabel>()->SetText(HudText("Script/Event_AllRewardsCollected"));
    max.SetActive(false);
    portal->Rewards_ReachedMaxLevelBanner = &max;
    // Footer.
    platform::GameObject& footer = EngineChild(root, "Footer", 0.0f, -450.0f, 1200.0f, 160.0f);
    platform::GameObject& update = EngineChild(footer, "Footer_UpdateContainer", 0.0f, 0.0f, 1200.0f, 160.0f);
    portal->Footer_UpdateText = Text(update, "Footer_UpdateText", 0.0f, 40.0f);
    EngineButton<&ModalEventEntryPortal::OnUpdateClick>(update, portal, "Footer_UpdateButton", 0.0f, -30.0f);
    // The three footer containers share one place and start hidden; Init turns on the one that
    // applies.
    update.SetActive(false);
    portal->Footer_UpdateContainer = &update;
    platform::GameObject& play = EngineChild(footer, "Footer_PlayContainer", 0.0f, 0.0f, 1200.0f, 160.0f);
    // Starts hidden on its own, apart from its container, since Init shows the container also when
    // there is nothing to play.
    portal->Footer_PlayButton =
        &EngineButton<&ModalEventEntryPortal::OnPlayButtonClick>(play, portal, "Footer_PlayButton", 0.0f, 0.0f, false);
    play.SetActive(false);
    portal->Footer_PlayContainer = &play;
    platform::GameObject& dragons = EngineChild(footer, "Footer_GetDragonsContainer", 0.0f, 0.0f, 1200.0f, 160.0f);
    portal->Footer_NeedDragonsText = Text(dragons, "Footer_NeedDragonsText", 0.0f, 50.0f, 700.0f);
    portal->Footer_DragonPowerProgressBar = Bar(dragons, "Footer_DragonPowerProgressBar", 0.0f, 0.0f);
    EngineButton<&ModalEventEntryPortal::OnGetDragonsClick>(dragons, portal, "Footer_GetDragonsButton", 0.0f, -50.0f);
    dragons.SetActive(false);
    portal->Footer_GetDragonsContainer = &dragons;
    EngineButton<&ModalEventEntryPortal::OnCancelClick>(root, portal, "CloseButton", 560.0f, 520.0f);
  });
}

}  // namespace ashvale
