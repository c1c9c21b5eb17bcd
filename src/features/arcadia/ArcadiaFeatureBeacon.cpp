/*
 * Runs the camp beacon that leads into the realm: its unlocking, its tap arrow and badge, its
 * celebration and its entry dialog. The save manager's flags (seen, tapped, unlocked) outlast the
 * beacon and steer what it shows, while dragon power reaching the threshold can turn the unlocked
 * flag on. The template builder at the end creates the child objects and links them to the fields
 * that Start and the arrow methods use.
 */
#include "features/arcadia/ArcadiaFeatureBeacon.h"

#include <memory>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/QuorHandler.h"
#include "features/arcadia/ArcadiaEntryModalDefinition.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/Component_ArcadiaCallToActionTooltip.h"
#include "platform/ui/TextLabel.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {

ArcadiaSaveDataManager* ArcadiaFeatureBeacon::SaveManager() {
  // A found manager is cached, while a miss is looked up again on the next call, so callers must
  // still check for null.
  if (!_saveDataManager) _saveDataManager = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  return _saveDataManager;
}

bool ArcadiaFeatureBeacon::RecordUnlocked() {
  const ArcadiaSaveDataManager* save = SaveManager();
  return save && save->GetFeatureUnlocked();
}

void ArcadiaFeatureBeacon::Start() {
  _saveDataManager = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
  ArcadiaSaveDataManager* save = SaveManager();
  SetTapArrowActive(save && !save->HasTappedBeacon());
  if (save && !save->HasSeenBeacon()) save->SetSeenBeacon();
  if (Component_ArcadiaCallToActionTooltip* badge = _callToActionTooltip.Get()) {
    // The listener is attached before Init, so a change raised during Init would reach it. It
    // holds a handle, not this, and does nothing once the beacon is gone.
    badge->SubscribeEvents([self = platform::Handle<ArcadiaFeatureBeacon>(this)](bool visible) {
      if (ArcadiaFeatureBeacon* beacon = self.Get()) beacon->OnCallToActinoToolTipVisibilityChanged(visible);
    });
    badge->Init();
  }
}

void ArcadiaFeatureBeacon::OnDestroy() {
  if (Component_ArcadiaCallToActionTooltip* badge = _callToActionTooltip.Get()) badge->UnsubsribeEvents();
  FeatureBeacon::OnDestroy();
}

void ArcadiaFeatureBeacon::SetTapArrowActive(bool active) {
  if (platform::GameObject* arrow = _tapArrow.Get()) arrow->SetActive(active);
}

bool ArcadiaFeatureBeacon::TapArrowShown() const {
  const platform::GameObject* arrow = _tapArrow.Get();
  return arrow && arrow->activeSelf();
}

void ArcadiaFeatureBeacon::OnCallToActinoToolTipVisibilityChanged(bool visible) {
  const ArcadiaSaveDataManager* save = SaveManager();
  // The arrow gives way to the badge and returns when the badge hides, but only while the record
  // does not yet say the beacon was tapped.
  SetTapArrowActive(!visible && save && !save->HasTappedBeacon());
}

void ArcadiaFeatureBeacon::SetData(const FeatureBeaconExperiment& data) {
  BindData(data);
  // With a threshold of 100, power 80 takes the ordinary path, while power 120 with the record
  // still locked goes on to the celebration. Once the record is unlocked, later calls take the
  // ordinary path too.
  if (CampDragonPower() < FeatureDPThreshold() || RecordUnlocked()) {
    FeatureBeacon::SetData(data);
    return;
  }
  // The threshold was reached while the beacon was not on screen: the unlock is saved now and
  // celebrated once, and the unlocked funnel step is not sent (the record already says unlocked).
  ShowLocked();
  if (DrawnObject* drawn = Drawn())
    drawn->SetRootPosition({data.InitialPosition[0], data.InitialPosition[1], data.InitialPosition[2]});
  // Read after the placement above, so the offset is added to the position as it now stands: a z
  // of 1 becomes 3, with x and y kept.
  const platform::Vector3 local = transform().localPosition();
  transform().SetLocalPosition({local.x, local.y, local.z + 2.0f});
  if (ArcadiaSaveDataManager* save = SaveManager()) save->SetFeatureUnlocked();
  platform::EngineLog::Log("Arcadia: the beacon was unlocked while away; celebrating it now");
  PlayUnlockAnimation();
}

bool ArcadiaFeatureBeacon::IsFeatureUnlocked() {
  if (RecordUnlocked()) return true;
  if (!FeatureBeacon::IsFeatureUnlocked()) return false;
  // This query also writes: when the base check passes before the record says so, the unlock is
  // saved, and from then on the record alone gives the answer.
  if (ArcadiaSaveDataManager* save = SaveManager()) save->SetFeatureUnlocked();
  return true;
}

std::string ArcadiaFeatureBeacon::UnlockString() {
  return Services().localise("Script/Arcadia_Unlock_Congrats");
}

void ArcadiaFeatureBeacon::OnUnlock() {
  // The record is the guard against a second report: if SetData or IsFeatureUnlocked has already
  // saved the unlock, the funnel step is skipped.
  if (!RecordUnlocked()) {
    if (ArcadiaSaveDataManager* save = SaveManager()) save->SetFeatureUnlocked();
    QVAnalyticsHelper::SendBeaconFunnelEvent(k_funnelBeacon, "unlocked", 0, "", "");
  }
  platform::EngineLog::Log("Arcadia: the beacon is unlocked");
  // OnUnlockAnimationCompleted shows the arrow again, so it stays out of the celebration.
  SetTapArrowActive(false);
}

void ArcadiaFeatureBeacon::OnUnlockAnimationCompleted() {
  SetTapArrowActive(true);
}

void ArcadiaFeatureBeacon::OnTap() {
  // Read first, as it may save the unlock; the log and the dialog then use the same three values.
  const bool unlocked = IsFeatureUnlocked();
  const std::int32_t power = CampDragonPower();
  const std::int32_t threshold = FeatureDPThreshold();
  platform::EngineLog::Log("Arcadia: the beacon is tapped (" + std::string(unlocked ? "unlocked" : "locked") + ", " +
                           std::to_string(power) + "/" + std::to_string(threshold) + ")");
  auto entered = [self = platform::Handle<ArcadiaFeatureBeacon>(this)] {
    // The level load has started: the beacon may be gone by now, the record is not.
    if (ArcadiaSaveDataManager* save = QuorHandler::GetSystem<ArcadiaSaveDataManager>();
        save && !save->HasTappedBeacon())
      save->SetBeaconTapped();
    if (ArcadiaFeatureBeacon* beacon = self.Get()) beacon->SetTapArrowActive(false);
  };
  PopupManager::Show(std::make_shared<ArcadiaEntryModalDefinition>(unlocked, power, threshold, std::move(entered)),
                     PopupAdditionMode::STACK);
  QVAnalyticsHelper::SendBeaconFunnelEvent(k_funnelBeacon, IsFeatureUnlocked() ? "click" : "locked", 0, "", "");
  QVAnalyticsHelper::SendUIEvent_Revised(k_funnelBeacon);
}

// --- Template

void RegisterArcadiaBeaconTemplate(platform::Engine& engine) {
  if (engine.HasTemplate(ArcadiaFeatureBeacon::k_templateName)) return;
  engine.RegisterTemplate(ArcadiaFeatureBeacon::k_templateName, [](platform::GameObject& go) {
    auto* drawn = go.AddComponent<DrawnObject>();
    if (const auto* definition = MatchObjectDefinition::Definitions.Find(ArcadiaFeatureBeacon::k_templateName);
        definition && *definition)
      drawn->SetDefinition(*definition);
    go.AddComponent<platform::BoxCollider2D>();
    auto* beacon = go.AddComponent<ArcadiaFeatureBeacon>();
    // Taken from the object, since the builder runs later and the engine parameter is not
    // captured.
    platform::Engine& owner = go.engine();
    beacon->_lockedParent = owner.CreateGameObject("Locked", &go.transform());
    beacon->_unlockedParent = owner.CreateGameObject("Unlocked", &go.transform());
    platform::GameObject* arrow = owner.CreateGameObject("TapArrow", &go.transform());
    // Off until Start has read the record.
    arrow->SetActive(false);
    beacon->_tapArrow = arrow;
    platform::GameObject* badge = owner.CreateGameObject("CallToActionTooltip", &go.transform());
    auto* tooltip = badge->AddComponent<Component_ArcadiaCallToActionTooltip>();
    tooltip->_notificationCountText =
        owner.CreateGameObject("NotificationCount", &badge->transform())->AddComponent<platform::TextLabel>();
    beacon->_callToActionTooltip = tooltip;
  });
}

}  // namespace ashvale
