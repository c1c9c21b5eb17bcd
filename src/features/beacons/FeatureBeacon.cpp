/*
 * Carries a camp beacon from locked to unlocked to levelled up. SetData binds the record and picks
 * a path: an unlocked beacon goes to ShowUnlocked, a locked one runs CheckUnlockProgress, which
 * hands over to the unlock celebration, and that calls ShowUnlocked through a stored action.
 * ShowUnlocked starts the status routine, which refreshes the looks and waits for a level-up
 * celebration when the level has risen. The routines share the bound record, the progress-meter
 * handles and the last shown level, and reach the game through replaceable services. A separate
 * static registry finds living beacons by type.
 */
#include "features/beacons/FeatureBeacon.h"

#include <algorithm>
#include <utility>

#include "assets/audio/AudioManager.h"
#include "assets/audio/SoundIds.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/ObjectAnim.h"
#include "board/Tween.h"
#include "core/ContextSlot.h"
#include "core/Globals.h"
#include "features/beacons/BeaconMissionManager.h"
#include "features/beacons/BeaconMissionRules.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/PopupFactory.h"
#include "game/QVCinematicController.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

FeatureBeaconServices DefaultServices() {
  FeatureBeaconServices defaults;
  defaults.campDragonPower = [] { return 0; };
  defaults.missions = []() -> BeaconMissionManager& { return BeaconMissionManager::Instance(); };
  defaults.simulationPausedOrCinematic = [] { return Game::IsSimulationPaused() || QVCinematicController::IsInCinematic(); };
  defaults.cameraFollowsTarget = [] {
    const CameraManager* camera = CameraManager::Instance();
    return camera != nullptr && camera->IsFollowingTarget();
  };
  defaults.inLevelUIExists = [] { return InLevel_UIEventHandler::Instance() != nullptr; };
  defaults.localise = [](std::string_view term) { return ScriptLocalization::Get(term); };
  defaults.showVictory = [](const std::string& text) { PopupFactory::ShowVictoryAnimation(text, {}); };
  return defaults;
}

// The set in use (the game context's, else the process one); an empty member takes its default at
// the first read.
FeatureBeaconServices& InstalledServices() {
  // The reference points into the context's slot, so InstallServices can write through it and the
  // defaults filled in below are kept for later reads.
  FeatureBeaconServices& services = ContextSlot<FeatureBeaconServices>::Current();
  if (services.campDragonPower && services.missions && services.simulationPausedOrCinematic &&
      services.cameraFollowsTarget && services.inLevelUIExists && services.localise && services.showVictory)
    return services;
  FeatureBeaconServices defaults = DefaultServices();
  if (!services.campDragonPower) services.campDragonPower = std::move(defaults.campDragonPower);
  if (!services.missions) services.missions = std::move(defaults.missions);
  if (!services.simulationPausedOrCinematic) services.simulationPausedOrCinematic = std::move(defaults.simulationPausedOrCinematic);
  if (!services.cameraFollowsTarget) services.cameraFollowsTarget = std::move(defaults.cameraFollowsTarget);
  if (!services.inLevelUIExists) services.inLevelUIExists = std::move(defaults.inLevelUIExists);
  if (!services.localise) services.localise = std::move(defaults.localise);
  if (!services.showVictory) services.showVictory = std::move(defaults.showVictory);
  return services;
}

// The search goes on behind the inserted text, so a replacement that itself contains the searched
// text is not replaced again: "{0}" with "10/25" gives "10/25" and ends there. The searched text
// must not be empty, because an empty one matches at every position and the loop would not end.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
  return text;
}

// An empty or dead handle is skipped, which lets a template leave out looks without a check at
// each caller.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* go = object.Get()) go->SetActive(shown);
}

platform::Vector3 AsVector(const std::array<float, 3>& p) {
  return {p[0], p[1], p[2]};
}

}  // namespace

// Merges member by member: an empty member of the argument leaves the installed function in place,
// so a caller can replace one service and keep the rest.
void FeatureBeacon::InstallServices(FeatureBeaconServices services) {
  FeatureBeaconServices& installed = InstalledServices();
  if (services.campDragonPower) installed.campDragonPower = std::move(services.campDragonPower);
  if (services.missions) installed.missions = std::move(services.missions);
  if (services.simulationPausedOrCinematic) installed.simulationPausedOrCinematic = std::move(services.simulationPausedOrCinematic);
  if (services.cameraFollowsTarget) installed.cameraFollowsTarget = std::move(services.cameraFollowsTarget);
  if (services.inLevelUIExists) installed.inLevelUIExists = std::move(services.inLevelUIExists);
  if (services.localise) installed.localise = std::move(services.localise);
  if (services.showVictory) installed.showVictory = std::move(services.showVictory);
}

const FeatureBeaconServices& FeatureBeacon::Services() {
  return InstalledServices();
}

FeatureBeaconType FeatureBeacon::FeatureBeaconTypeFromPrefab(std::string_view templateName) {
  // The namespace qualifier is needed: without it the name would find this static member first and
  // the call would recurse without end.
  return ashvale::FeatureBeaconTypeFromPrefab(templateName);
}

bool FeatureBeacon::IsFeatureBeaconTypeFromPrefabNameValid(std::string_view templateName) {
  return ashvale::IsFeatureBeaconTypeFromPrefabNameValid(templateName);
}

// Looked up on each call and null when the object has no DrawnObject, so callers test the result.
DrawnObject* FeatureBeacon::Drawn() const {
  return gameObject().GetComponent<DrawnObject>();
}

std::int32_t FeatureBeacon::CampDragonPower() const {
  return Services().campDragonPower();
}

FeatureBeaconType FeatureBeacon::GetBeaconType() const {
  return _beaconData ? FeatureBeaconTypeFromPrefab(_beaconData->Prefab) : FeatureBeaconType::None;
}

// The action goes through the virtual ShowUnlocked, so a derived beacon's own look appears at the
// swap. Without this binding the action stays empty and the celebration would skip the swap.
void FeatureBeacon::BindData(const FeatureBeaconExperiment& data) {
  _beaconData = data;
  ShowBeaconUnlockAction = [this] { ShowUnlocked(); };
}

void FeatureBeacon::SetData(const FeatureBeaconExperiment& data) {
  // Must come first: IsFeatureUnlocked compares against the record's threshold, and with no record
  // that threshold is 0, which a dragon power of 0 already meets.
  BindData(data);
  std::array<float, 3> position{};
  if (IsFeatureUnlocked()) {
    ShowUnlocked();
    position = data.UnlockedPosition;
  } else {
    ShowLocked();
    StartRoutine(CheckUnlockProgress());
    // A locked beacon waits at its initial position; the unlock celebration later moves it to the
    // unlocked one.
    position = data.InitialPosition;
  }
  if (DrawnObject* drawn = Drawn()) drawn->SetRootPosition(AsVector(position));
  platform::Transform& animated = transform();
  // Read after the root has been placed, and only z is changed: a local z of 0 becomes 2.
  const platform::Vector3 local = animated.localPosition();
  animated.SetLocalPosition({local.x, local.y, local.z + 2.0f});
}

bool FeatureBeacon::IsFeatureUnlocked() {
  // Reaching the threshold is enough: 25 of 25 unlocks, 24 of 25 does not.
  return CampDragonPower() >= FeatureDPThreshold();
}

std::int32_t FeatureBeacon::FeatureDPThreshold() {
  return _beaconData ? _beaconData->DpThreshold : 0;
}

void FeatureBeacon::OnDestroy() {
  // The registry key is derived from the record, so a beacon that was never bound has no entry of
  // its own to remove.
  if (_beaconData) RemoveDrawnObjectReference(GetBeaconType());
  StopAllRoutines();
}

void FeatureBeacon::ShowLocked() {
  SetShown(_unlockedParent, false);
  SetShown(_lockedParent, true);
}

void FeatureBeacon::ShowUnlocked() {
  DestroyProgressMeter();
  SetShown(_lockedParent, false);
  SetShown(_unlockedParent, true);
  // ShowUnlocked can run more than once; stopping the earlier routine keeps a single status loop
  // per beacon. Two loops would both compare and write the shown level.
  if (m_statusRoutine) StopRoutine(m_statusRoutine);
  m_statusRoutine = StartRoutine(UpdateStatus());
}

// OnUnlock runs before the celebration starts, OnUnlockAnimationCompleted only when the sequence
// reaches its last step. The routine handle is kept because UnlockCelebrationRunning reads it.
void FeatureBeacon::PlayUnlockAnimation() {
  OnUnlock();
  _unlockingRoutine = StartRoutine(MatchCreated_CelebrateSpecialObject(UnlockString(), 3.5f, ShowBeaconUnlockAction,
                                                                       [this] { OnUnlockAnimationCompleted(); }));
}

void FeatureBeacon::AddDrawnObjectReference(FeatureBeacon& beacon) {
  // The key comes from this beacon's record while the entry points to the argument, so the record
  // has to be bound before registering; otherwise the key is None.
  FeatureBeaconReference::Add(GetBeaconType(), beacon);
}

void FeatureBeacon::RemoveDrawnObjectReference(FeatureBeaconType type) {
  FeatureBeaconReference::Remove(type);
}

// May be called with no meter present. Both handles are cleared so that the unlock check does not
// write to a label whose meter is gone.
void FeatureBeacon::DestroyProgressMeter() {
  if (Component_ProgressMeter* meter = _progressMeter.Get()) {
    meter->DetachProgressBar();
    engine().Destroy(meter);
  }
  _progressMeter = nullptr;
  _progressLabel = nullptr;
}

// Polls once a second and reads power and threshold anew each time, so a change in either counts.
// With 10 of 25 the ratio is 0.4, the bar stands at 0.4 and the label's "{0}" becomes "10/25"; at
// 25 the ratio is 1, the celebration starts and the loop ends. The bar stays until ShowUnlocked
// destroys it.
platform::Routine FeatureBeacon::CheckUnlockProgress() {
  while (true) {
    const std::int32_t power = CampDragonPower();
    const std::int32_t threshold = FeatureDPThreshold();
    // A beacon without a threshold is unlocked at once (never a division by zero).
    const float ratio = threshold > 0 ? static_cast<float>(power) / static_cast<float>(threshold) : 1.0f;
    if (ratio >= 1.0f) {
      PlayUnlockAnimation();
      co_return;
    }
    // The bar is made on the first locked pass. If Init fails, the component is destroyed and the
    // handle stays empty, so the next pass tries again instead of piling up unusable meters.
    if (!_progressMeter) {
      Component_ProgressMeter::RegisterBarTemplatesFor(engine());
      auto* meter = gameObject().AddComponent<Component_ProgressMeter>();
      if (meter->Init(gameObject(), k_progressBarTemplate, 0.0f, true)) {
        _progressMeter = meter;
        _progressLabel = meter->OptionalLabel();
      } else {
        engine().Destroy(meter);
      }
    }
    if (Component_ProgressMeter* meter = _progressMeter.Get()) {
      if (platform::UISlider* slider = meter->ProgressBarSlider()) slider->SetValue(ratio);
    }
    if (platform::UILabel* label = _progressLabel.Get()) {
      label->SetText(ReplaceAll(Services().localise("Script/Den_DP_ToUnlock_Short"), "{0}",
                                std::to_string(power) + "/" + std::to_string(threshold)));
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

// The text and both actions are taken by value because the routine outlives the call that starts
// it; references could dangle after the first wait.
platform::Routine FeatureBeacon::MatchCreated_CelebrateSpecialObject(std::string victoryTextKey, float zoomAmount,
                                                                     std::function<void()> beaconReplaceAction,
                                                                     std::function<void()> endOfSequenceAction) {
  // A handle, not a pointer: the object may be destroyed during a wait, so it is asked for again
  // after each one.
  platform::Handle<DrawnObject> drawn = Drawn();
  co_await platform::WaitForSeconds{0.5f};
  const auto busy = [] { return Services().simulationPausedOrCinematic(); };
  while (busy()) co_await platform::NextFrame{};
  // If the camera is already following something, it gets another 1.5 seconds, and the pause and
  // cinematic test is repeated because either may have begun meanwhile.
  if (Services().cameraFollowsTarget()) {
    co_await platform::WaitForSeconds{1.5f};
    while (busy()) co_await platform::NextFrame{};
  }
  // The last early exit, placed before the camera or the beacon is touched. Below it no branch
  // returns, so a cinematic that was started is also ended.
  if (!drawn.Get() || !Services().inLevelUIExists()) co_return;

  CameraManager::SetFollowTarget(drawn.Get(), true, true);
  platform::GameObject& root = drawn.Get()->Root();
  platform::Tweening::Scale(root, {0.0f, 0.0f, 0.0f}, 2.0f, platform::Ease::OutCubic);
  (void)QVCinematicController::TryStartCinematicZoom({}, 1.0f, zoomAmount);
  co_await platform::WaitForSeconds{1.0f};

  // The look is swapped one second into the two-second shrink. OutCubic is then 1 - 0.5 * 0.5 *
  // 0.5 = 0.875 of the way, so a beacon that began at full scale is at about an eighth of it and
  // the change hardly shows. The second half of the shrink covers the move to the new place.
  if (beaconReplaceAction) beaconReplaceAction();
  // Needs a bound record. The position is copied here and used again for the final placement.
  const platform::Vector3 unlocked = AsVector(_beaconData->UnlockedPosition);
  if (drawn.Get()) platform::Tweening::MoveTo(drawn.Get()->Root(), unlocked, 1.0f);
  co_await platform::WaitForSeconds{1.0f};

  if (drawn.Get()) platform::Tweening::Scale(drawn.Get()->Root(), {1.0f, 1.0f, 1.0f}, 2.0f, platform::Ease::OutCubic);
  co_await platform::WaitForSeconds{2.0f};

  QVCinematicController::EndCinematic(1.5f, false, {});
  co_await platform::WaitForSeconds{1.0f};

  Services().showVictory(victoryTextKey);
  co_await platform::WaitForSeconds{2.5f};

  if (DrawnObject* object = drawn.Get()) {
    // The object is first put on its final spot, and only then asked for its proper depth, which
    // replaces the record's z.
    object->SetRootPosition({unlocked.x, unlocked.y, unlocked.z});
    object->SetRootPosition({unlocked.x, unlocked.y, object->GetProperZDepth()});
    const platform::Vector3 local = transform().localPosition();
    transform().SetLocalPosition({local.x, local.y, local.z + 2.0f});
  }
  if (endOfSequenceAction) endOfSequenceAction();
}

// Needs a bound record, since the levels are read from it on each pass. The progress is held by
// value for the whole pass, so the looks, the number and the level comparison agree with each
// other.
platform::Routine FeatureBeacon::UpdateStatus() {
  while (true) {
    BeaconMissionManager& missions = Services().missions();
    const BeaconLevelProgress progress = missions.GetProgress(GetBeaconType());
    const auto& levels = _beaconData->Levels;
    const bool hasLevels = levels && !levels->empty();
    if (_upgradeVFX.Get()) {
      bool ready = false;
      // The range test comes before the indexing: a level past the last entry, or a negative one,
      // is simply not ready. Otherwise both the missions done in the level and the camp's dragon
      // power must suffice.
      if (hasLevels && progress.Level >= 0 && progress.Level < static_cast<std::int32_t>(levels->size())) {
        const auto index = static_cast<std::size_t>(progress.Level);
        ready = progress.MissionProgressInLevel >= BeaconMissionRules::MissionsNeededInLevel(*levels, index) &&
                CampDragonPower() >= (*levels)[index].DpThreshold;
      }
      SetShown(_upgradeVFX, ready);
    }
    const bool live = IsFeatureLive();
    for (const auto& vfx : _featureLiveVFX) SetShown(vfx, live);
    if (_indicator.Get()) SetShown(_indicator, missions.MissionsLoaded());
    SetShown(_levelBadge, hasLevels);
    // Levels count from 0 but are shown from 1, so level 0 reads "1".
    if (platform::UILabel* value = _levelValue.Get()) value->SetText(std::to_string(progress.Level + 1));
    if (!_levelObjects.empty()) {
      // Clamped so that one look is always chosen: with three looks, level 5 shows the third and
      // level -1 the first.
      const auto index =
          static_cast<std::size_t>(std::clamp(progress.Level, 0, static_cast<std::int32_t>(_levelObjects.size()) - 1));
      for (std::size_t i = 0; i < _levelObjects.size(); ++i) SetShown(_levelObjects[i], i == index);
      // The first pass only takes the level: a camp load never celebrates.
      if (_currentLevel >= 0 && _currentLevel < progress.Level) co_await LevelUpCelebration();
      // Stored after the celebration, using the level read before it. A rise during the
      // celebration is therefore noticed on the next pass, while a jump of several levels gives a
      // single celebration.
      _currentLevel = progress.Level;
    }
    co_await platform::WaitForSeconds{1.0f};
  }
}

platform::Routine FeatureBeacon::LevelUpCelebration() {
  // This raw pointer is used only before the first wait below. Steps after a wait use the copied
  // position; a step there that needs the object would have to hold a handle.
  DrawnObject* drawn = Drawn();
  const platform::Vector3 at = drawn ? drawn->DrawnObjectPosition() : transform().position();
  (void)QVCinematicController::TryStartCinematicToPosition(at.x, at.y + 1.0f, at.z, {}, true, 1.0f, 3.5f);
  OnUpgradeStart();
  platform::EngineLog::Log("Beacons: " + FeatureBeaconTypeName(GetBeaconType()) + " beacon levelled up");
  if (drawn) {
    ObjectAnim::PlayNewObjectAppear(*drawn);
    DrawnObject::CreateMatchParticlesFor(*drawn);
    drawn->PlayMatchCreatedSound();
  }
  for (const char* particles : {"ParticleRoot_OpenChest2", "ParticleRoot_EarthImpact"})
    (void)Globals::CreateFromPrefabAt(particles, at);
  AudioManager::Play(SoundClipId::SFX_StarImpact);
  Tween::ShakeCamera_VerticalImpact();
  // The three texts appear 1.5, 3 and 4.5 seconds in, and the status loop that awaits this routine
  // stands still for that time.
  for (const char* term : {"Script/Beacon_LevelUp_Celebration_Wow", "Script/Beacon_LevelUp_Celebration_Fantastic",
                           "Script/Beacon_LevelUp_Celebration_Awesome"}) {
    co_await platform::WaitForSeconds{1.5f};
    (void)FloatingText::CreateCelebrationText(at, Services().localise(term));
  }
  if (platform::GameObject* impact = Globals::CreateFromPrefabAt("ParticleRoot_ShopBuyImpact", {at.x, at.y, 1.5f}))
    impact->transform().SetParent(&transform());
  OnUpgradeEnd();
  QVCinematicController::EndCinematic(0.0f, true, {});
}

// --- Registry

std::map<FeatureBeaconType, platform::Handle<FeatureBeacon>>& FeatureBeaconReference::FeatureBeacons() {
  // Created on first use, so it does not depend on the order in which other statics are
  // initialised. The handles do not own the beacons.
  static std::map<FeatureBeaconType, platform::Handle<FeatureBeacon>> beacons;
  return beacons;
}

void FeatureBeaconReference::Add(FeatureBeaconType type, FeatureBeacon& beacon) {
  // The entry is stored before the event goes out, so a listener can already look the beacon up.
  FeatureBeacons()[type] = &beacon;
  if (OnFeatureBeaconAdded.GetListenerCount() > 0) OnFeatureBeaconAdded.Invoke(type);
}

void FeatureBeaconReference::Remove(FeatureBeaconType type) {
  FeatureBeacons().erase(type);
}

// The out parameter is written in both cases: an unknown type and a beacon that has since been
// destroyed both give null and false.
bool FeatureBeaconReference::Get(std::string_view templateName, FeatureBeacon*& beacon) {
  const auto found = FeatureBeacons().find(FeatureBeacon::FeatureBeaconTypeFromPrefab(templateName));
  beacon = found != FeatureBeacons().end() ? found->second.Get() : nullptr;
  return beacon != nullptr;
}

// Follows the map's type order and leaves out entries whose beacon is gone. The result holds plain
// pointers, so it should not be kept across frames.
std::vector<FeatureBeacon*> FeatureBeaconReference::GetAll() {
  std::vector<FeatureBeacon*> all;
  for (const auto& [type, beacon] : FeatureBeacons())
    if (FeatureBeacon* live = beacon.Get()) all.push_back(live);
  return all;
}

// Drops the entries only; no beacon is destroyed and no listener is told.
void FeatureBeaconReference::Clear() {
  FeatureBeacons().clear();
}

}  // namespace ashvale
