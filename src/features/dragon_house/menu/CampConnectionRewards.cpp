/*
 * Shows the camp-connection rewards along a mood-point gauge and turns the reached ones into orbs
 * for the camp. The gauge dialog builds its row of rewards once in Start; its claim button opens
 * the claim dialog, which lists the unclaimed rewards and claims them while it is being set up.
 * Claiming packs each reward into an orb record, marks the reward as claimed and hands all the
 * orbs over in one call. DragonHouseMenu_Manager keeps what is claimed, and the preferences
 * remember whether the two text boxes were left open.
 */
#include "features/dragon_house/menu/CampConnectionRewards.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/IPersistencyService.h"
#include "app/QVServices.h"
#include "app/ServiceLocator.h"
#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "board/LootOrb.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/FeatureBeaconType.h"
#include "core/Globals.h"
#include "core/TestKillPoint.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "game/hud/HUD_CurrencyButtons.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "core/ErrorReporting.h"
#include "net/Logger.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Animation.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/widgets/UIUtils.h"

namespace ashvale {
namespace {

using CCReward = DragonHouseMenu_Manager::CCReward;
using template_pieces::Bound;
using template_pieces::EngineChild;

constexpr const char* k_orbLabelTerm = "Dialogs/DH_Locked_Header";

Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.CampConnectionRewards");
  return logger;
}

// Asks for the service before fetching it and gives null when there is none. The gauge then shows
// its text boxes by default and does not store their state.
IPersistencyService* Preferences() {
  return ServiceLocator::Instance().HasService<IPersistencyService>() ? &QVServices::GetDB() : nullptr;
}

// The orbs are made off any board: they travel as records, and the board being played (the camp or
// the house) neither lists nor discovers their objects before the camp delivers them.
BoardSite CurrentSite() { return BoardSite(); }

// The orb of one reward's objects, as the record the bring-home rewards keep; none (reported) when
// its template is not an object definition or nothing could be made.
std::optional<SaveData_DrawnObject> RewardOrb(const CCReward& reward) {
  // Gives null for a name without a definition, which is tested before anything is made.
  const std::shared_ptr<MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[reward.PrefabName];
  if (!definition) {
    // Left unclaimed: an empty orb would spend the reward for nothing.
    ErrorReporting::RecordException("DHCampConnectionRewardException",
                                    "Camp-connection reward " + reward.RewardID +
                                        " names no object definition: " + reward.PrefabName,
                                    ErrorKeys{{"reward_id", reward.RewardID}, {"prefab", reward.PrefabName}});
    return std::nullopt;
  }
  const BoardSite site = CurrentSite();
  std::vector<SaveData_DrawnObject> objects;
  // An object that cannot be made is left out and the others still go into the orb. An Amount of 0
  // or less makes none and ends in the error below.
  for (std::int32_t i = 0; i < reward.Amount; ++i)
    if (auto record = DrawnObject::Create_SaveData(site, definition, ItemSource::Custom(ItemSource::CustomSourceDHCampConnection)))
      objects.push_back(std::move(*record));
  if (objects.empty()) {
    Log().Error("Camp-connection reward " + reward.RewardID + " made no objects of " + reward.PrefabName);
    return std::nullopt;
  }
  LootOrb* orb = LootOrb::Create(site, objects, LootOrb::GetLootOrbSource(FeatureBeaconType::DragonHouse));
  // Covers both a failed Create and an orb without an object, so that neither is dereferenced.
  DrawnObject* object = orb ? orb->Object() : nullptr;
  if (!object) {
    Log().Error("Camp-connection reward " + reward.RewardID + " could not be packed into an orb");
    return std::nullopt;
  }
  // The label has to be set before the record is taken on the next line, since the object itself
  // is destroyed right after and only the record is returned.
  object->SetLabel(ScriptLocalization::Get(k_orbLabelTerm));
  SaveData_DrawnObject record = object->GetSaveDataObject();
  object->DestroyDrawnObject_Immediate(DeathReasonID::None);
  // Its own id, so several orbs in the bring-home rewards stay apart.
  if (record.m_guid == 0) record.m_guid = DrawnObject::s_guidCounter++;
  return record;
}

// Gives 0 without a layout group; the widths Build derives from it then shrink to their fixed
// parts.
float Spacing(const Component_UGUI_ModalCampConnectionRewards& dialog) {
  const platform::HorizontalLayoutGroup* row = dialog.horizontalLayoutGroup.Get();
  return row ? row->spacing : 0.0f;
}

// Changes the width and keeps the height; a null rect is skipped.
void SetWidth(platform::RectTransform* rect, float width) {
  if (rect) rect->SetSizeDelta({width, rect->sizeDelta().y});
}

// The tolerance suits scroll positions from 0 to 1: a view resting at 0.49999 counts as being at
// the stop 0.5, so an arrow moves on to the next stop instead of staying in place.
bool Approximately(float a, float b) { return std::fabs(a - b) < 1e-4f; }

}  // namespace

// --- Claiming ---

std::vector<std::string> DragonHouseCCRewardsClaim::ClaimRewards(const std::vector<CCReward>& rewards) {
  std::vector<std::string> claimed;
  std::vector<SaveData_DrawnObject> orbs;
  for (const CCReward& reward : rewards) {
    std::optional<SaveData_DrawnObject> orb = RewardOrb(reward);
    // A reward without an orb is skipped before it is marked, so it can be offered again, and the
    // rewards after it are still claimed.
    if (!orb) continue;
    orbs.push_back(std::move(*orb));
    // Marked only once its orb exists. The returned ids and the orbs therefore grow together, one
    // of each per claimed reward.
    DragonHouseMenu_Manager::MarkCCRewardClaimed(reward.RewardID);
    claimed.push_back(reward.RewardID);
    platform::EngineLog::Log("Dragon house: camp-connection reward " + reward.RewardID + " claimed (" + reward.PrefabName +
                             " x" + std::to_string(reward.Amount) + ")");
    QVAnalyticsHelper::SendDragonHouseCCEvent("collect", std::to_string(DragonHouseMenu_Manager::GetClaimedTier(reward)),
                                              reward.RewardID);
  }
  if (orbs.empty()) return claimed;
  // The first test point is reached with the rewards marked and the orbs not yet handed over, the
  // second when the delivery call has returned.
  TestKillPoint::Reach(k_claimedKillPoint);
  DragonHouseManager::Services().DeliverCampConnectionOrbs(std::move(orbs));
  TestKillPoint::Reach(k_savedKillPoint);
  return claimed;
}

// --- Gauge reward widget ---

void Component_UGUI_CampConnectionRewardItem::Init(const CCReward& reward) {
  m_rewardId = reward.RewardID;
  // Unlocking goes by the maximum mood points, and reaching the cost exactly is enough: a reward
  // of 50 unlocks at 50.
  const std::int32_t reached = DragonHouseManager::MaximumMoodPoints();
  const bool unlocked = reached >= reward.Moodpoints;
  const bool claimed = DragonHouseMenu_Manager::HasClaimedCCReward(reward.RewardID);
  UIUtils::SafeSetActive(activeObjects, unlocked);
  UIUtils::SafeSetActive(inactiveObjects, !unlocked);
  UIUtils::SafeSetActive(claimedImage, claimed);
  // The rays mark a reward that can be collected now. An unlocked and claimed one shows the active
  // objects and the claimed image without rays, and its icon is faded below.
  UIUtils::SafeSetActive(rays, unlocked && !claimed);
  if (Component_UGUI_DrawnObjectIcon* icon = itemImage.Get()) {
    (void)icon->CreateMaskedLayeredObject(reward.PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove);
    icon->SetAlpha(claimed ? fadeAlpha : 1.0f);
  }
  UIUtils::SafeSetText(costText, std::to_string(reward.Moodpoints));
}

// --- Gauge ---

bool Component_UGUI_ModalCampConnectionRewards::HasUnclaimedItems(const std::vector<CCReward>& rewards) {
  // False for an empty list, which leaves the claim button disabled when no reward is reached yet.
  return std::any_of(rewards.begin(), rewards.end(),
                     [](const CCReward& reward) { return !DragonHouseMenu_Manager::HasClaimedCCReward(reward.RewardID); });
}

// Fetched here so that it is in place when Start runs Build, which reads the text box preferences.
void Component_UGUI_ModalCampConnectionRewards::Awake() { _db = Preferences(); }

void Component_UGUI_ModalCampConnectionRewards::Start() { Build(); }

// The first parameter is the length of the whole row, not the gap between two icons: Build passes
// the gap times the number of rewards shown. The content becomes that length plus the margin.
void Component_UGUI_ModalCampConnectionRewards::SetScrollViewSizes(float spacing, float margin, float fillSize) {
  SetWidth(scrollViewContent.Get(), spacing + margin);
  SetWidth(progressBarFill.Get(), fillSize);
}

void Component_UGUI_ModalCampConnectionRewards::Build() {
  platform::HorizontalLayoutGroup* row = horizontalLayoutGroup.Get();
  // Removes whatever widgets the row already holds, so that the rewards made below do not come on
  // top of them.
  if (row)
    for (platform::GameObject* child : Globals::GetChildren(&row->transform())) engine().Destroy(child);

  // Fills _rewards with the rewards reached, claimed or not, which is why the claim button still
  // has to look for an unclaimed one among them.
  DragonHouseMenu_Manager::GetAllCCRewardsForMP(DragonHouseManager::MaximumMoodPoints(), _rewards);
  std::vector<CCReward> all;
  DragonHouseMenu_Manager::GetAllCCRewards(all);
  const float spacing = Spacing(*this);
  distanceBetweenIcons = spacing;
  const auto unlocked = static_cast<std::int32_t>(_rewards.size());
  const auto total = static_cast<std::int32_t>(all.size());
  // Compares counts: the gauge is maxed when as many rewards are reached as exist.
  _isMaxedOut = unlocked == total;
  if (platform::Button* claim = claimButton.Get()) claim->SetInteractable(HasUnclaimedItems(_rewards));
  // The default is true, so the box is open until the player has closed it once.
  UIUtils::SafeSetActive(dustBunnyTextBox, _db ? _db->GetBool(DH_DustBunnyTextBoxKey, true) : true);

  // Shows the reached rewards and one more to aim for, at least three, but not more than exist. Of
  // 8 rewards, 0 reached shows 3, 4 reached shows 5 and 8 reached shows 8. The limit also keeps
  // the index into all valid below.
  m_shown = std::min(total, std::max(3, unlocked + 1));
  if (row && engine().HasTemplate(rewardIcon)) {
    for (std::int32_t i = 0; i < m_shown; ++i) {
      platform::GameObject* widget = engine().InstantiateTemplate(rewardIcon, &row->transform());
      if (!widget) continue;
      widget->SetName("Reward_" + std::to_string(i));
      // The place comes from the index, so a widget that could not be made leaves a gap and does
      // not shift the others. With a spacing of 220 they stand at sidesSpace, sidesSpace + 220,
      // sidesSpace + 440 and so on.
      widget->transform().SetLocalPosition({sidesSpace + static_cast<float>(i) * spacing, widget->transform().localPosition().y, 0.0f});
      if (auto* item = widget->GetComponent<Component_UGUI_CampConnectionRewardItem>())
        item->Init(all[static_cast<std::size_t>(i)]);
    }
  }

  platform::ScrollRect* scroll = scrollRect.Get();
  platform::Slider* slider = scrollSlider.Get();
  // With the template's spacing of 220 three rewards take 660 of a view 900 wide, so scrolling is
  // turned off here.
  if (m_shown == 3) {
    SetWidth(scrollViewContent.Get(), 3.0f * spacing);
    if (slider) slider->SetInteractable(false);
    if (scroll) scroll->horizontal = false;
    if (unlocked >= 1) {
      UIUtils::SafeSetActive(progressBarFill, true);
      // The bar runs a little past the last reached reward: 2 reached at a spacing of 220 give
      // 500. With none reached it is hidden instead.
      SetWidth(progressBarFill.Get(), spacing * static_cast<float>(unlocked) + 60.0f);
    } else {
      UIUtils::SafeSetActive(progressBarFill, false);
    }
  } else {
    // For 5 shown and 4 reached at a spacing of 220 the content is 1100 + 122 wide and the bar 880
    // + 60. A maxed gauge adds 200 instead of 60.
    SetScrollViewSizes(spacing * static_cast<float>(m_shown), spacing / 1.8f,
                       spacing * static_cast<float>(unlocked) + (_isMaxedOut ? 200.0f : 60.0f));
    UIUtils::SafeSetActive(progressBarFill, true);
    if (slider) slider->SetRange(slider->minValue(), 1.0f);
  }

  UIUtils::SafeSetActive(maxedObject, _isMaxedOut && (_db ? _db->GetBool(DH_MaxedTextBoxKey, true) : true));
  UIUtils::SafeSetActive(lockShine, _isMaxedOut);
  if (!_isMaxedOut) {
    // The lock moves only while there is a reward left to reach. A maxed gauge never starts the
    // routine; it sets the lock upright, destroys the animations and empties their list.
    StartRoutine(LoopLockAnimation());
  } else {
    if (platform::RectTransform* lock = lockImage.Get()) lock->transform().SetLocalRotationZ(0.0f);
    for (const auto& handle : lockAnim)
      if (platform::Animation* animation = handle.Get()) engine().Destroy(animation);
    lockAnim.clear();
  }
  platform::EngineLog::Log("Dragon house: the camp-connection gauge shows " + std::to_string(m_shown) + " of " +
                           std::to_string(total) + " rewards, " + std::to_string(unlocked) + " unlocked");
}

// Has no end of its own: it plays the lock animations, waits and starts over for as long as the
// routine is kept running.
platform::Routine Component_UGUI_ModalCampConnectionRewards::LoopLockAnimation() {
  while (true) {
    for (const auto& handle : lockAnim) {
      if (platform::Animation* animation = handle.Get()) {
        // Rewinding first makes an animation start from its beginning even if the last play
        // stopped midway.
        animation->Rewind();
        animation->Play();
      }
    }
    ++m_lockPlays;
    // Sorting the two values lets the delay be given either way round: both (2, 5) and (5, 2) wait
    // from 2 seconds up, and a random value of 0.5 gives 3.5.
    const float low = std::min(lockAnimationDelay.x, lockAnimationDelay.y);
    const float high = std::max(lockAnimationDelay.x, lockAnimationDelay.y);
    co_await platform::WaitForSeconds{low + (high - low) * Globals::RandomFloat()};
  }
}

// Flips the box and stores the new state at once, for Build to read the next time the gauge opens.
// Without a box nothing is stored.
void Component_UGUI_ModalCampConnectionRewards::ToggleDustWindow() {
  platform::GameObject* box = dustBunnyTextBox.Get();
  if (!box) return;
  const bool show = !box->activeSelf();
  box->SetActive(show);
  if (_db) _db->SetBool(DH_DustBunnyTextBoxKey, show, PreferenceFlush::Now);
}

void Component_UGUI_ModalCampConnectionRewards::ToggleMaxedWindow() {
  platform::GameObject* box = maxedObject.Get();
  // Until the gauge is maxed the button does nothing, so the stored preference is not changed by a
  // box that was not on show.
  if (!box || !_isMaxedOut) return;
  const bool show = !box->activeSelf();
  box->SetActive(show);
  if (_db) _db->SetBool(DH_MaxedTextBoxKey, show, PreferenceFlush::Now);
}

// Opening that dialog is already the claim: its setup claims the rewards without waiting for a
// further tap.
void Component_UGUI_ModalCampConnectionRewards::Onclick_OpenRewardsClaimWindow() {
  PopupManager::Show(Component_UGUI_ModalCampConnectionRewardsClaim::k_templateName, PopupAdditionMode::REPLACE);
}

void Component_UGUI_ModalCampConnectionRewards::OnClick_CloseRewardsClaimWindow() {
  // Sent before Hide, so the screen id is read while the gauge is still open.
  UiAnalytics::SendUIEvent(QVAnalyticsHelper::GetCurrentScreenId(), "close_mood_point_gauge");
  Hide();
}

// --- Claim dialog ---

void Component_UGUI_ModalCampConnectionRewardsClaim::InitFromDefinition(
    const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Has to come before ClaimRewards: it gathers the list that is claimed, and once the rewards are
  // marked they would no longer be found as unclaimed.
  InitRewardItems();
  ClaimRewards();
}

void Component_UGUI_ModalCampConnectionRewardsClaim::InitRewardItems() {
  DragonHouseMenu_Manager::GetUnclaimedCCRewards(DragonHouseManager::MaximumMoodPoints(), _rewardsToClaim);
  _rewardCount = 0;
  _scrollPositions.clear();
  platform::GridLayoutGroup* grid = _scrollViewGrid.Get();
  if (grid)
    for (platform::GameObject* child : Globals::GetChildren(&grid->transform())) engine().Destroy(child);
  // The count goes up for each reward even if its widget could not be made, since the claim itself
  // needs no widget. The arrows and stops below follow this count.
  for (const CCReward& reward : _rewardsToClaim) {
    platform::GameObject* widget =
        grid && engine().HasTemplate(_rewardItemForGrid) ? engine().InstantiateTemplate(_rewardItemForGrid, &grid->transform())
                                                        : nullptr;
    if (widget) {
      widget->SetName("Reward_" + reward.RewardID);
      if (auto* item = widget->GetComponent<Component_CampConnection_RewardItemClaim>()) {
        if (Component_UGUI_DrawnObjectIcon* icon = item->Icon.Get())
          (void)icon->CreateLayeredObject(reward.PrefabName, Component_UGUI_DrawnObjectIcon::ParticleSystems::Remove,
                                          Component_UGUI_DrawnObjectIcon::Tweens::Kill);
        const std::shared_ptr<MatchObjectDefinition> definition = MatchObjectDefinition::Definitions[reward.PrefabName];
        // Falls back to the prefab name when there is no definition, so the label is not left
        // blank for such a reward.
        UIUtils::SafeSetText(item->NameText, definition ? definition->Name() : reward.PrefabName);
      }
    }
    ++_rewardCount;
  }
  platform::ScrollRect* scroll = _scrollRect.Get();
  if (_rewardCount > 3) {
    if (scroll) scroll->horizontal = true;
    if (grid) {
      if (auto* fitter = grid->gameObject().GetComponent<platform::ContentSizeFitter>())
        fitter->horizontalFit = platform::ContentSizeFitter::FitMode::PreferredSize;
      grid->childAlignment = platform::ChildAlignment::MiddleLeft;
    }
    UIUtils::SafeSetActive(_rightArrow, true);
    // One stop for each group of three neighbours: 5 rewards give 3 stops at 0, 0.5 and 1. In this
    // branch there are at least 4 rewards and so at least 2 stops, which keeps the divisor above
    // 0.
    const std::int32_t n = _rewardCount - 2;
    for (std::int32_t k = 0; k < n; ++k)
      _scrollPositions.push_back(n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f);
  } else {
    if (scroll) scroll->horizontal = false;
    UIUtils::SafeSetActive(_rightArrow, false);
    if (grid) grid->childAlignment = platform::ChildAlignment::MiddleCenter;
  }
  // Hidden in both cases, because the view is taken to start at its left end.
  UIUtils::SafeSetActive(_leftArrow, false);
}

void Component_UGUI_ModalCampConnectionRewardsClaim::ClaimRewards() {
  (void)DragonHouseCCRewardsClaim::ClaimRewards(_rewardsToClaim);
}

// Only closes the dialog; the claim and the delivery took place when it was set up.
void Component_UGUI_ModalCampConnectionRewardsClaim::OnClick_SendRewardsToCamp() { Hide(); }

// Keeps the position within 0 to 1, as a scroll view can be dragged past its ends. Without a
// scroll view it is 0.
float Component_UGUI_ModalCampConnectionRewardsClaim::ClampedPosition() const {
  const platform::ScrollRect* scroll = _scrollRect.Get();
  return std::clamp(scroll ? scroll->horizontalNormalizedPosition() : 0.0f, 0.0f, 1.0f);
}

// The stop must be a valid index, as it is not checked here; both arrow handlers pass one from
// their loops. An arrow is hidden at its own end: of 3 stops, stop 0 shows the right one, stop 1
// both and stop 2 the left one.
void Component_UGUI_ModalCampConnectionRewardsClaim::MoveTo(std::size_t stop) {
  if (platform::ScrollRect* scroll = _scrollRect.Get()) scroll->SetHorizontalNormalizedPosition(_scrollPositions[stop]);
  UIUtils::SafeSetActive(_leftArrow, stop != 0);
  UIUtils::SafeSetActive(_rightArrow, stop + 1 != _scrollPositions.size());
}

void Component_UGUI_ModalCampConnectionRewardsClaim::OnClick_RightButton() {
  const float p = ClampedPosition();
  // Takes the first stop clearly to the right: from 0.3 with stops at 0, 0.5 and 1 it goes to 0.5.
  // At the last stop, or with no stops, nothing moves.
  for (std::size_t i = 0; i < _scrollPositions.size(); ++i)
    if (_scrollPositions[i] > p && !Approximately(_scrollPositions[i], p)) {
      MoveTo(i);
      return;
    }
}

void Component_UGUI_ModalCampConnectionRewardsClaim::OnClick_LeftButton() {
  const float p = ClampedPosition();
  // Searches from the right end for the nearest stop on the left, so 0.7 goes to 0.5. The test
  // comes before the decrement takes effect in the body, which lets the unsigned index reach 0
  // without wrapping round.
  for (std::size_t i = _scrollPositions.size(); i-- > 0;)
    if (_scrollPositions[i] < p && !Approximately(_scrollPositions[i], p)) {
      MoveTo(i);
      return;
    }
}

void Component_UGUI_ModalCampConnectionRewardsClaim::OnValueChanged_ScrollBar() {
  // With three rewards or fewer both arrows stay hidden, as InitRewardItems left them.
  if (_rewardCount <= 3) return;
  const float p = ClampedPosition();
  UIUtils::SafeSetActive(_leftArrow, p > 0.0f);
  UIUtils::SafeSetActive(_rightArrow, p < 1.0f);
}

// --- Templates and hooks ---

void RegisterCampConnectionTemplates(platform::Engine& engine) {
  using Gauge = Component_UGUI_ModalCampConnectionRewards;
  using Claim = Component_UGUI_ModalCampConnectionRewardsClaim;
  // Being constexpr, these two pointers can be used inside the builders below without a capture.
  constexpr auto Label = &template_pieces::EngineLabel;
  constexpr auto Button = &template_pieces::EngineButton;
  if (!engine.HasTemplate(Component_UGUI_CampConnectionRewardItem::k_templateName))
    engine.RegisterTemplate(Component_UGUI_CampConnectionRewardItem::k_templateName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({200.0f, 240.0f});
      auto* item = root.AddComponent<Component_UGUI_CampConnectionRewardItem>();
      item->activeObjects.emplace_back(&EngineChild(root, "Active", 0.0f, 0.0f, 200.0f, 240.0f));
      item->inactiveObjects.emplace_back(&EngineChild(root, "Inactive", 0.0f, 0.0f, 200.0f, 240.0f));
      item->claimedImage = &EngineChild(root, "ClaimedImage", 60.0f, 60.0f, 60.0f, 60.0f);
      item->rays = &EngineChild(root, "Rays", 0.0f, 0.0f, 240.0f, 240.0f);
      item->itemImage = EngineChild(root, "ItemImage", 0.0f, 20.0f, 160.0f, 160.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      item->costText = Label(root, "CostText", 0.0f, -100.0f);
    });
  if (!engine.HasTemplate(Gauge::k_templateName))
    engine.RegisterTemplate(Gauge::k_templateName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 800.0f});
      auto* dialog = root.AddComponent<Gauge>();
      platform::GameObject& view = EngineChild(root, "ScrollRect", 0.0f, 0.0f, 900.0f, 300.0f);
      auto* scroll = view.AddComponent<platform::ScrollRect>();
      platform::GameObject& content = EngineChild(view, "ScrollViewContent", 0.0f, 0.0f, 900.0f, 300.0f);
      scroll->content = content.GetComponent<platform::RectTransform>();
      scroll->vertical = false;
      dialog->scrollRect = scroll;
      dialog->scrollViewContent = content.GetComponent<platform::RectTransform>();
      // Starts with no width; Build sets it from the number of rewards reached.
      platform::GameObject& fill = EngineChild(content, "ProgressBarFill", 0.0f, -140.0f, 0.0f, 30.0f);
      fill.AddComponent<platform::Image>();
      dialog->progressBarFill = fill.GetComponent<platform::RectTransform>();
      // Lies inside the scrolled content, so the rewards move together with the progress bar.
      platform::GameObject& row = EngineChild(content, "RewardRow", 0.0f, 0.0f, 900.0f, 240.0f);
      auto* layout = row.AddComponent<platform::HorizontalLayoutGroup>();
      // Build reads this value back and derives the places of the icons, the content width and the
      // bar width from it, so a change here rescales the whole gauge.
      layout->spacing = 220.0f;
      dialog->horizontalLayoutGroup = layout;
      dialog->scrollSlider = EngineChild(root, "ScrollSlider", 0.0f, -200.0f, 900.0f, 30.0f).AddComponent<platform::Slider>();
      platform::GameObject& lock = EngineChild(root, "Lock", 420.0f, 0.0f, 100.0f, 100.0f);
      dialog->lockImage = lock.GetComponent<platform::RectTransform>();
      dialog->lockAnim.emplace_back(lock.AddComponent<platform::Animation>());
      dialog->lockAnim.front().Get()->AddClip("Lock", 0.5f);
      platform::GameObject& shine = EngineChild(lock, "LockShine", 0.0f, 0.0f, 140.0f, 140.0f);
      shine.SetActive(false);
      dialog->lockShine = &shine;
      platform::GameObject& dust = EngineChild(root, "DustBunnyTextBox", 0.0f, 260.0f, 700.0f, 120.0f);
      Label(dust, "Text", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Dialogs/DH_CC_Rewards_Info"));
      dialog->dustBunnyTextBox = &dust;
      platform::GameObject& maxed = EngineChild(root, "MaxedTextBox", 0.0f, 260.0f, 700.0f, 120.0f);
      // Off until Build finds the gauge maxed, like the shine on the lock above.
      maxed.SetActive(false);
      Label(maxed, "Text", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Dialogs/DH_CC_Rewards_Maxed"));
      dialog->maxedObject = &maxed;
      Button(root, "InfoButton", -420.0f, 340.0f, 80.0f, 80.0f, Bound<&Gauge::ToggleDustWindow>(dialog));
      Button(root, "MaxedButton", 420.0f, 120.0f, 80.0f, 80.0f, Bound<&Gauge::ToggleMaxedWindow>(dialog));
      platform::GameObject& claim =
          Button(root, "ClaimButton", 0.0f, -320.0f, 300.0f, 90.0f, Bound<&Gauge::Onclick_OpenRewardsClaimWindow>(dialog));
      dialog->claimButton = claim.GetComponent<platform::Button>();
      Label(claim, "Text", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Script/Button_Claim"));
      Button(root, "CloseButton", 460.0f, 360.0f, 80.0f, 80.0f, Bound<&Gauge::OnClick_CloseRewardsClaimWindow>(dialog));
    });
  if (!engine.HasTemplate(Component_CampConnection_RewardItemClaim::k_templateName))
    engine.RegisterTemplate(Component_CampConnection_RewardItemClaim::k_templateName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({240.0f, 280.0f});
      auto* item = root.AddComponent<Component_CampConnection_RewardItemClaim>();
      item->Icon = EngineChild(root, "Icon", 0.0f, 30.0f, 180.0f, 180.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      item->NameText = Label(root, "NameText", 0.0f, -110.0f);
    });
  if (!engine.HasTemplate(Claim::k_templateName))
    engine.RegisterTemplate(Claim::k_templateName, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 800.0f});
      auto* dialog = root.AddComponent<Claim>();
      Label(root, "Title", 0.0f, 330.0f)->SetText(ScriptLocalization::Get("Dialogs/DH_CC_Rewards_Claim_Title"));
      platform::GameObject& view = EngineChild(root, "ScrollRect", 0.0f, 0.0f, 800.0f, 320.0f);
      auto* scroll = view.AddComponent<platform::ScrollRect>();
      scroll->vertical = false;
      platform::GameObject& grid = EngineChild(view, "Grid", 0.0f, 0.0f, 800.0f, 300.0f);
      auto* layout = grid.AddComponent<platform::GridLayoutGroup>();
      // Three cells and two gaps take 3 * 240 + 2 * 20 = 760 of the view's 800, which fits the
      // limit of three rewards before scrolling in InitRewardItems.
      layout->cellSize = {240.0f, 280.0f};
      layout->spacing = {20.0f, 0.0f};
      layout->constraint = platform::GridLayoutGroup::Constraint::FixedRowCount;
      layout->constraintCount = 1;
      // Added without a fit mode here; InitRewardItems sets the horizontal one when there are more
      // than three rewards.
      grid.AddComponent<platform::ContentSizeFitter>();
      scroll->content = grid.GetComponent<platform::RectTransform>();
      // The listener keeps a handle and not the bare pointer, so a scroll event that arrives after
      // the dialog is gone does nothing.
      scroll->onValueChanged().AddListener(
          platform::SerialEvent<platform::Vector2>::Listener([handle = platform::Handle<Claim>(dialog)](platform::Vector2) {
            if (Claim* live = handle.Get()) live->OnValueChanged_ScrollBar();
          }));
      dialog->_scrollRect = scroll;
      dialog->_scrollViewGrid = layout;
      dialog->_leftArrow = &Button(root, "LeftArrow", -450.0f, 0.0f, 80.0f, 120.0f, Bound<&Claim::OnClick_LeftButton>(dialog));
      dialog->_rightArrow = &Button(root, "RightArrow", 450.0f, 0.0f, 80.0f, 120.0f, Bound<&Claim::OnClick_RightButton>(dialog));
      platform::GameObject& send =
          Button(root, "SendButton", 0.0f, -300.0f, 320.0f, 90.0f, Bound<&Claim::OnClick_SendRewardsToCamp>(dialog));
      Label(send, "Text", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Dialogs/DH_CC_Rewards_Send"));
    });
}

// Gives the mood-points button its two questions as functions. They ask the managers anew at each
// call, so the button sees the current state and not the one at installation.
void InstallCampConnectionHooks() {
  Component_NGUI_Button_MoodPoints::CampConnectionRewardsActive = [] { return DragonHouseManager::IsCCRewardsActive(); };
  Component_NGUI_Button_MoodPoints::CampConnectionRewardsClaimed = [] { return DragonHouseMenu_Manager::GetClaimedCount(); };
}

}  // namespace ashvale
