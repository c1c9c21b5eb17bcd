/*
 * Counts a shown number towards the house's active mood points, for two UI toolkits that share one
 * templated step. Awake writes the current amount straight away, and Update then moves it a step a
 * frame. The engine-UI version also listens while enabled: mood point and reward changes both lead
 * to CheckForUnclaimedRewards, which switches the notification objects.
 */
#include "features/dragon_house/Component_MoodPointsBar.h"

#include "assets/audio/AudioManager.h"
#include "board/Tween.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "net/Logger.h"
#include "platform/engine/GameObject.h"
#include "ui/HUD_UpdatePoints.h"

namespace ashvale {
namespace {

constexpr float k_punchTime = 1.0f;
constexpr float k_punchGrowth = 0.25f;

// One step of a counter towards the active mood points (while a level plays), with the sound and
// the punch of its icon when it moved.
template <class Label>
void StepTowardsActive(Label* label, std::int32_t& shown, platform::GameObject* icon, const std::string& punch) {
  // Outside a level the number stays where it is, and the remaining gap is counted off once a
  // level plays.
  if (!DragonHouseManager::Services().InLevelState()) return;
  std::int64_t current = shown;
  // A result of false means nothing moved, so there is no sound or punch. By the rates given in
  // the header, 100 heading for 150 becomes 102 (50 / 25), while 150 heading for 100 becomes 125
  // (50 / 2).
  if (!HUD_UpdatePoints::UpdateUINumberIncrementally(label, current, DragonHouseManager::ActiveMoodPoints(), true))
    return;
  // The step works on 64 bits. Narrowing back fits because the value moves between two 32-bit
  // amounts.
  shown = static_cast<std::int32_t>(current);
  // The new count is already stored, so a missing icon costs only the effects.
  if (icon == nullptr) return;
  AudioManager::PlayAtGui(SoundClipId::SFX_EmblemHitsUI, *icon);
  Tween::PunchScale(*icon, punch, k_punchTime, k_punchGrowth);
}

}  // namespace

// --- Older toolkit ---

std::int32_t Component_MoodPointsBar::MaxValue() { return DragonHouseManager::ActiveMoodPoints(); }
std::int32_t Component_MoodPointsBar::CurrencyAmount() { return DragonHouseManager::ActiveMoodPoints(); }

void Component_MoodPointsBar::Awake() {
  m_punchAnimName = k_punchAnimName;
  // Starting at the real amount keeps the bar from counting up from 0 when it appears.
  m_currentDisplayAmount = CurrencyAmount();
  if (platform::UILabel* label = m_valueLabel.Get()) label->SetText(HUD_UpdatePoints::FormatGrouped(m_currentDisplayAmount));
}

void Component_MoodPointsBar::Update() {
  StepTowardsActive(m_valueLabel.Get(), m_currentDisplayAmount, m_iconSprite.Get(), m_punchAnimName);
}

// --- Engine UI ---

Logger& Component_MoodPointsBar_UGUI::Log() {
  // Created on the first call and reused by every bar.
  static Logger& logger = Logger::Factory::Create("ashvale.Component_MoodPointsBar_UGUI");
  return logger;
}

void Component_MoodPointsBar_UGUI::Awake() {
  m_punchAnimName = Component_MoodPointsBar::k_punchAnimName;
  m_currentDisplayAmount = DragonHouseManager::ActiveMoodPoints();
  if (platform::TextLabel* label = m_valueLabel.Get())
    label->SetText(HUD_UpdatePoints::FormatGrouped(m_currentDisplayAmount));
}

void Component_MoodPointsBar_UGUI::Update() {
  StepTowardsActive(m_valueLabel.Get(), m_currentDisplayAmount, m_iconSprite.Get(), m_punchAnimName);
}

void Component_MoodPointsBar_UGUI::OnEnable() {
  // The flag keeps registrations paired: a second OnEnable adds no second listener, and OnDisable
  // without one removes nothing.
  if (m_listening) return;
  m_listening = true;
  DragonHouseManager::ListenForMoodPoints(
      DragonHouseManager::MoodPointsChangedDelegate::Bind<&Component_MoodPointsBar_UGUI::HandleMPChanged>(this));
  // The callback holds a handle instead of a raw pointer, so a call arriving after the bar is
  // destroyed finds null and does nothing. The pointer passed last is the key OnDisable removes it
  // by.
  const platform::Handle<Component_MoodPointsBar_UGUI> self(this);
  DragonHouseMenu_Manager::ListenForCCRewardsChanged(
      [self] {
        if (Component_MoodPointsBar_UGUI* bar = self.Get()) bar->HandleRewardsChanged();
      },
      this);
}

void Component_MoodPointsBar_UGUI::OnDisable() {
  if (!m_listening) return;
  m_listening = false;
  // The delegate is built again from the same method and object, as OnEnable keeps no copy. Change
  // both places together.
  DragonHouseManager::StopListeningForMoodPoints(
      DragonHouseManager::MoodPointsChangedDelegate::Bind<&Component_MoodPointsBar_UGUI::HandleMPChanged>(this));
  DragonHouseMenu_Manager::StopListeningForCCRewardsChanged(this);
}

// The arguments are ignored because the check reads the whole state afresh from the managers.
void Component_MoodPointsBar_UGUI::HandleMPChanged(std::int32_t, std::int32_t, std::int32_t) {
  CheckForUnclaimedRewards();
}

void Component_MoodPointsBar_UGUI::HandleRewardsChanged() { CheckForUnclaimedRewards(); }

void Component_MoodPointsBar_UGUI::CheckForUnclaimedRewards() {
  // Asks with the maximum mood points, not the active amount the counter shows. The list is a
  // member so that UnclaimedRewards() can return it afterwards.
  DragonHouseMenu_Manager::GetUnclaimedCCRewards(DragonHouseManager::MaximumMoodPoints(), _unclaimedRewards);
  if (!_unclaimedRewards.empty()) {
    ShowNotification(true);
    Log().Warn("Display notification icon and rays in UGUI");
  } else {
    ShowNotification(false);
    Log().Warn("No unclaimed rewards, do not display any notification");
  }
}

void Component_MoodPointsBar_UGUI::ShowNotification(bool show) {
  for (const auto& handle : _notificationObj)
    if (platform::GameObject* object = handle.Get()) object->SetActive(show);
}

}  // namespace ashvale
