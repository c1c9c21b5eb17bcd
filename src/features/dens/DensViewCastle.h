#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/RpcResponse.h"
#include "backend/dens/QVNakamaGroupApi.h"
#include "core/SystemEventType.h"
#include "features/dens/DensGroupServiceSource.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"
#include "platform/engine/SpriteRenderer.h"

namespace platform {
class Engine;
class UILabel;
}  // namespace platform

namespace ashvale {

class Component_ProgressMeter;
class DensEmblemContainer;

// The chest pip on the den castle: shown with the claimable chest's level and its chest's sprite.
class DensCastleChestPip final : public platform::Component {
 public:
  DensCastleChestPip() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> _pip;
  platform::Handle<platform::UILabel> _levelLabel;
  platform::Handle<platform::SpriteRenderer> _denChestImage;
  // The chest sprites per level (entry level - 1); a level beyond them shows the last.
  std::vector<std::string> _denChestSprites;

  void Show(std::int32_t level);
  void Hide();
  bool IsShown() const;
};

// The camp's den castle. Locked it shows a meter of the camp's dragon power toward the dens' unlock
// threshold; the unlock plays a celebration and switches to the unlocked look. Unlocked it shows the
// player's den's emblem (following the den service's successful group events) and a pip while a den
// chest can be claimed (never for a banned player).
class DensViewCastle final : public platform::Component {
 public:
  static constexpr const char* kTemplateName = "DensCastle";
  static constexpr const char* kProgressBarTemplate = "NGUI_InWorld_ProgressMeter_DenUnlock";
  static constexpr const char* kImpactEffect = "ParticleRoot_ShopBuyImpact";
  static constexpr float kZoom = 3.5f;
  static constexpr float kSwoopRaise = 0.2f;

  // What the castle asks of the game; the defaults are the game's. Tests replace them.
  struct Services {
    std::function<bool()> densUnlocked;
    std::function<float()> unlockProgress;
    std::function<std::int32_t()> campDragonPower;
    std::function<std::int32_t()> unlockThreshold;
    std::function<bool()> simulationPaused;
    std::function<bool()> playerBanned;
    // The den chest claimable now, by level; none without one.
    std::function<std::optional<std::int32_t>()> claimableChestLevel;
    std::function<std::string(const char* term)> localise;
    // The celebration's camera: a swoop to the point, then a cinematic zoom in over 1 s, ended after
    // 1.5 s keeping the zoom.
    std::function<void(float x, float y)> swoopTo;
    std::function<void(float zoom)> cinematicZoom;
    std::function<void(const std::string& text)> showVictory;
    // A floating celebration text at the point; an empty text is the default kind.
    std::function<void(const platform::Vector3& at, const std::string& text)> celebrationText;
    // Runs the action after the seconds of game time unless the scene changes first.
    std::function<void(float seconds, std::function<void()> action)> waitThenDo;
    std::function<SystemEventManager<SystemEventType>*()> deferredEvents;
  };
  static void SetServices(Services services);
  static Services DefaultServices();
  static const Services& GetServices();

  // The claimable den chest level the pip shows; none or 0: no pip. One place for the den chest to
  // answer it.
  static std::optional<std::int32_t> ClaimableChestLevel();

  // groups: the den service whose den the castle's emblem shows.
  explicit DensViewCastle(QVNakamaGroupService& groups) : platform::Component(platform::Ticks::None), _groups(groups) {}

  platform::Handle<platform::GameObject> _lockedParent, _unlockedParent;
  platform::Handle<DensEmblemContainer> _emblemContainer;
  platform::Handle<DensCastleChestPip> _denChestNotificationPip;

  Component_ProgressMeter* ProgressMeter() const { return _progressMeter.Get(); }
  platform::UILabel* ProgressLabel() const { return _progressLabel.Get(); }
  bool CelebrationRunning() const { return _celebration.IsRunning(); }

  void ShowUnlockProgress(float progress);
  void OnDensUnlockProgress(float progress, bool didUnlock);
  void RefreshChestPip();
  void RefreshEmblem();

  static void RegisterTemplate(platform::Engine& engine, DensGroupServiceSource groups);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  using Group = QVNakamaGroupApi::Group;

  void ShowUnlocked();
  void ShowLocked();
  void PlayUnlockCelebration();
  platform::Routine Celebration(std::string text, float zoom);
  void ListenForGroupEvents();
  void StopListeningForGroupEvents();
  // Adds (or removes) the castle's handlers to each of the den service's events.
  void SubscribeGroupEvents(bool listen);
  void OnGroupEvent(RpcResponseCode code, std::shared_ptr<const Group> group);
  void OnGroupIdEvent(RpcResponseCode code, const std::string& groupId);
  void OnClaimableChanged(SystemEventManager<SystemEventType>::SystemEvent) { RefreshChestPip(); }
  platform::Vector3 CastlePosition() const;

  platform::Handle<Component_ProgressMeter> _progressMeter;
  platform::Handle<platform::UILabel> _progressLabel;
  platform::RoutineHandle _celebration;
  QVNakamaGroupService& _groups;
  bool _isListeningForGroupEvents = false;
  bool _isListeningForUnlockProgress = false;
  bool _isListeningForPip = false;
};

}  // namespace ashvale
