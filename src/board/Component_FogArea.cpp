/*
 * Turns a fog area's goal state into indicator flags, a goal text and an optional progress meter,
 * and decides what a tap does. Init binds the drawn object and goal, then fills the text and
 * icons; GoalComplete switches to the completed look, and Tapped chooses between a dialog, an info
 * panel and Unfog. UpdateVisualState and UpdateIcons return early for a keyed area or a missing
 * goal. While m_inCompletionPhase is set, a tap cannot start Unfog again and the hit box is not
 * switched on.
 */
#include "board/Component_FogArea.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/Component_BaseAnimTween.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

constexpr std::string_view k_camp = "camp";

}  // namespace

bool Component_FogArea::Init(FogGroupID group, FogMap& map) {
  DrawnObject* own = gameObject().GetComponent<DrawnObject>();
  // The drawn object may sit on a parent that is inactive during set-up, so inactive parents are
  // searched too.
  if (!own) own = gameObject().GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes);
  m_drawnObject = own;
  TakeGoalAndGroup(group, map);
  // The text must be written before the icons: UpdateIcons replaces it with the unlock-now text on
  // a completed premium area, and the reverse order would put the goal and its count back over it.
  UpdateVisualState();
  UpdateIcons();
  return true;
}

int Component_FogArea::PremiumTier() const {
  if (IsPremium()) return 1;
  if (IsPremium2()) return 2;
  if (IsPremium3()) return 3;
  return 0;
}

std::string_view Component_FogArea::PremiumStoreType(int tier) {
  switch (tier) {
    case 2:
      return "premium_land_2";
    case 3:
      return "premium_land_3";
    // Tier 1 lands here, and so would any other value, 0 included; the callers check for a tier
    // above 0 first.
    default:
      return "premium_land";
  }
}

std::string Component_FogArea::GetIndicatorTextAppend() const {
  return m_fogGoal ? " " + FogGoalCountText(*m_fogGoal) : std::string();
}

float Component_FogArea::Progress() const {
  // A missing goal or a total of zero or less reads as no progress, which also avoids dividing by
  // zero. The result is not capped: 5 of 20 gives 0.25, 30 of 20 gives 1.5.
  if (!m_fogGoal || m_fogGoal->FogGoalTotal() <= 0) return 0.0f;
  return static_cast<float>(m_fogGoal->FogGoalDone()) / static_cast<float>(m_fogGoal->FogGoalTotal());
}

std::optional<float> Component_FogArea::ProgressMeterValue() const {
  if (!m_progressMeter) return std::nullopt;
  return m_progressMeter->Value();
}

void Component_FogArea::UpdateIcons() {
  if (isKeyedFog || !m_fogGoal) return;
  const bool complete = m_fogGoal->FogGoalComplete();
  m_infoIcon = !complete;
  m_exclamationIcon = complete;
  m_pulsing = complete;
  // m_pulsing holds the wanted state even when there is no tween to switch.
  if (Component_GameObjBaseAnimTween* pulser = TweenPulser.Get()) pulser->SetEnabled(complete);
  m_tapToUnlockShown = complete;
  m_goalTextShown = !complete;
  if (complete) {
    if (IsAnyPremiumType()) m_goalText = Context().Services().LocalisedTerm(k_premiumUnlockNowTerm);
    RemoveProgressMeter();
  }
}

void Component_FogArea::UpdateVisualState() {
  if (isKeyedFog || !m_fogGoal) return;
  m_goalText = Context().Services().LocalisedTerm(m_fogGoal->FogGoalTextTerm()) + GetIndicatorTextAppend();
  if (m_progressMeter) m_progressMeter->SetValue(Progress());
}

void Component_FogArea::SetRootVisible(bool visible) {
  // The indicator is shown or hidden; the area's own scene object stays active, so that an area
  // opened while hidden (a placed key, a purchase) still clears. A hidden indicator takes no touch.
  SetIndicatorVisible(visible);
  // An area in its completion phase stays untouchable even when it is shown again.
  SetHitBoxEnabled(visible && !m_inCompletionPhase);
}

void Component_FogArea::EnableFogAreaVisibility() {
  SetRootVisible(true);
  if (isKeyedFog || !m_fogGoal) return;
  if (m_fogGoal->FogGoalComplete()) {
    RemoveProgressMeter();
    return;
  }
  DrawnObject* area = m_drawnObject.Get();
  // The meter is made once and reused while it exists. Without a drawn object none is made,
  // because the meter hangs from that object's root.
  if (!m_progressMeter && area)
    m_progressMeter = Context().Services().AttachProgressMeter(area->Root(), k_progressMeterTemplate,
                                                                           k_progressMeterOffset, LabelSearch::Off);
  if (m_progressMeter) m_progressMeter->SetValue(Progress());
}

void Component_FogArea::DisableFogAreaVisibility() {
  SetRootVisible(false);
  if (!isKeyedFog) RemoveProgressMeter();
}

void Component_FogArea::RemoveProgressMeter() {
  // Without the drawn object nothing is detached and the meter stays held. Otherwise the bar is
  // detached before the reset, which gives up the pointer that call needs.
  if (!m_progressMeter || !m_drawnObject.Get()) return;
  m_progressMeter->DetachProgressBar();
  m_progressMeter.reset();
}

void Component_FogArea::GoalComplete() {
  FogServices& fog = Context().Fog();
  if (const int tier = PremiumTier(); tier > 0) fog.SendStoreFunnelEvent(PremiumStoreType(tier), "achieve", k_camp);
  UpdateIcons();
  const DrawnObject* area = m_drawnObject.Get();
  fog.PlaySound(FogSoundId::SFX_FogAreaCompleted,
                area ? platform::Vector3{area->X(), area->Y(), 0.0f} : platform::Vector3{});
  Context().Services().ShowGameTip(k_tipEvilFog);
}

void Component_FogArea::Tapped() {
  FogServices& fog = Context().Fog();
  // Premium areas are settled here and never reach the checks below. The dialog's flag is false
  // while the goal is open and true once it is complete but not purchased; a completed and
  // purchased tier clears at once.
  if (const int tier = PremiumTier(); tier > 0) {
    const std::string_view storeType = PremiumStoreType(tier);
    if (!m_fogGoal->FogGoalComplete()) {
      fog.OpenPremiumLandDialog(false, storeType);
    } else if (fog.DidPurchasePremiumLand(tier)) {
      // A purchase made but not yet opened (the area was saved before it cleared).
      if (!m_inCompletionPhase) Unfog();
    } else {
      fog.OpenPremiumLandDialog(true, storeType);
      fog.SendStoreFunnelEvent(storeType, "itemClicked", k_camp);
      fog.SendStoreFunnelEvent(storeType, "storeOpen", k_camp);
    }
    return;
  }
  if (m_inCompletionPhase) return;
  if (isKeyedFog || !m_fogGoal) return;
  if (m_fogGoal->FogGoalComplete()) {
    Unfog();
    RemoveProgressMeter();
  } else if (IsMoodType()) {
    fog.TryShowMoodPointsInfoPanel(this);
  } else {
    fog.OpenFogGoalInfoPanel(*this);
  }
}

void Component_FogArea::Unfog() {
  StartClearing();
  FogServices& fog = Context().Fog();
  const DrawnObject* area = m_drawnObject.Get();
  fog.PlaySound(FogSoundId::SFX_FogAreaCompleted,
                area ? platform::Vector3{area->X(), area->Y(), 0.0f} : platform::Vector3{});
  // A keyed area has no goal text or icons to hide, so it drops its sprite and returns before the
  // unlock event, which goes out for the other kinds only.
  if (isKeyedFog) {
    m_spriteRendererOn = false;
    return;
  }
  m_goalTextShown = false;
  m_tapToUnlockShown = false;
  m_infoIcon = false;
  m_exclamationIcon = false;
  fog.SendFogUnlockEvent(FogGroupIDName(m_fogGoal ? m_fogGoal->FogGoalGroup() : m_fogGroup));
}

// Starts the same clearing as Unfog but plays no sound and sends no unlock event here, and it
// removes the meter, which Unfog does not do itself.
void Component_FogArea::DEBUG_UnfogInstantly() {
  StartClearing();
  m_goalTextShown = false;
  m_tapToUnlockShown = false;
  m_exclamationIcon = false;
  RemoveProgressMeter();
}

std::string Component_FogArea::GetFogClearParticlePrefabName() const {
  // The first match wins, so keyed outranks premium and premium outranks mood.
  if (isKeyedFog) return "ParticleRoot_FogCleared_CloudDungeon";
  if (IsAnyPremiumType()) return "ParticleRoot_PremiumFogCleared";
  if (IsMoodType()) return "ParticleRoot_FogCleared_DH_Ground";
  return "ParticleRoot_FogCleared";
}

}  // namespace ashvale
