/*
 * Shows the dens' castle in one of two states, locked with a progress meter or unlocked with the
 * den's emblem and a chest pip, and moves it from the first to the second when the unlock event
 * arrives. Start picks the state and subscribes to the events that go with it, and OnDestroy
 * undoes whatever the listening flags say is still active. Calls to the game go mostly through one
 * shared, replaceable set of functions, while den data and events come from the group service. The
 * template at the end builds the object tree and fills in the handles that the other methods read.
 */
#include "features/dens/DensViewCastle.h"

#include <algorithm>
#include <utility>

#include "backend/dens/DensEmblemConfig.h"
#include "backend/dens/QVDenUtils.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "board/Component_ProgressMeter.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "features/dens/DensViewHelpers.h"
#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/dens/emblem/DensEmblemTemplates.h"
#include "features/social/PictovellReportManager.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/PopupFactory.h"
#include "game/QVCinematicController.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

// The chest levels the pip has sprites of: the shipped chests DenChest_1 to DenChest_5.
constexpr std::int32_t kChestPipLevels = 5;

using Listener = SystemEventManager<SystemEventType>::SystemEventListener;
using GroupEvent = QVNakamaGroupService::GroupEvent;
using GroupIdEvent = QVNakamaGroupService::GroupIdEvent;

// The one set of services shared by all castles. It is built from the defaults on first use and
// stays at the same address, so a reference taken earlier sees whatever SetServices installs
// later.
DensViewCastle::Services& Installed() {
  static DensViewCastle::Services services = DensViewCastle::DefaultServices();
  return services;
}

// Fills the first "{0}" and leaves later ones alone; a text without the mark comes back unchanged.
// For example, "Need {0}" with "120/500" gives "Need 120/500".
std::string ReplaceFirst(std::string text, const std::string& value) {
  if (const std::size_t at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, value);
  return text;
}

// An empty or expired handle is skipped, so callers need not check which scene pieces are wired.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* present = object.Get()) present->SetActive(shown);
}

}  // namespace

// --- Chest pip

void DensCastleChestPip::Show(std::int32_t level) {
  // Levels count from 1 and sprites from 0, and the index is clamped to the list. With five
  // sprites, level 3 takes index 2, level 9 takes index 4 and level 0 takes index 0. The widening
  // to 64 bits keeps the subtraction from overflowing at the lowest level. An empty list must be
  // skipped, because the upper bound would then be -1, below the lower one, which clamp does not
  // allow.
  if (platform::SpriteRenderer* image = _denChestImage.Get(); image && !_denChestSprites.empty()) {
    const auto index = std::clamp<std::int64_t>(static_cast<std::int64_t>(level) - 1, 0,
                                                static_cast<std::int64_t>(_denChestSprites.size()) - 1);
    image->SetSprite(_denChestSprites[static_cast<std::size_t>(index)]);
  }
  SetShown(_pip, true);
  // The label gets the level as given, not the clamped one: level 9 shows the last sprite with the
  // text "9".
  if (platform::UILabel* label = _levelLabel.Get()) label->SetText(std::to_string(level));
}

void DensCastleChestPip::Hide() {
  SetShown(_pip, false);
}

// Reads the pip object's own switch, so it can be true while a parent, such as the unlocked tree,
// is hidden.
bool DensCastleChestPip::IsShown() const {
  const platform::GameObject* pip = _pip.Get();
  return pip && pip->activeSelf();
}

// --- Services

DensViewCastle::Services DensViewCastle::DefaultServices() {
  Services services;
  services.densUnlocked = [] { return QVDenUtils::IsDensFeatureUnlocked(); };
  services.unlockProgress = [] { return QVDenUtils::GetDensUnlockProgress(); };
  // The power source is itself an optional function; without one the power counts as 0.
  services.campDragonPower = [] {
    const auto& power = QVDenUtils::GetServices().campDragonPower;
    return power ? power() : 0;
  };
  services.unlockThreshold = [] { return QVDenUtils::DensUnlockDragonPower(); };
  services.simulationPaused = [] { return Game::IsSimulationPaused(); };
  services.playerBanned = [] { return PictovellReportManager::Instance().IsBanned(); };
  services.claimableChestLevel = [] { return QVDenUtils::GetClaimableDenChestLevel(); };
  services.localise = [](const char* term) { return ScriptLocalization::Get(term); };
  services.swoopTo = [](float x, float y) {
    if (CameraManager* camera = CameraManager::Instance()) camera->SwoopTo(x, y);
  };
  services.cinematicZoom = [](float zoom) {
    // The cinematic is ended only if it was really started here, so a refused start does not end
    // one that belongs to something else.
    if (QVCinematicController::TryStartCinematicZoom({}, 1.0f, zoom))
      QVCinematicController::EndCinematic(1.5f, false, {});
  };
  services.showVictory = [](const std::string& text) { PopupFactory::ShowVictoryAnimation(text, nullptr); };
  // An empty text selects the overload that brings its own wording; the last step of the
  // celebration relies on this.
  services.celebrationText = [](const platform::Vector3& at, const std::string& text) {
    if (text.empty()) {
      (void)FloatingText::CreateCelebrationText(at);
    } else {
      (void)FloatingText::CreateCelebrationText(at, text);
    }
  };
  services.waitThenDo = [](float seconds, std::function<void()> action) {
    (void)Globals::WaitThenDo(seconds, std::move(action), Globals::AbortIfSceneChanges::Yes);
  };
  // May return null, so callers check the result before they subscribe or unsubscribe.
  services.deferredEvents = []() -> SystemEventManager<SystemEventType>* {
    const auto& events = QVDenUtils::GetServices().deferredEvents;
    return events ? events() : nullptr;
  };
  return services;
}

// Replaces the whole set, then fills each empty member from fresh defaults. A caller may therefore
// set just the functions it cares about, and the rest of this class can call any member without a
// check. Members from an earlier call are not kept: setting localise now and swoopTo in a second
// call leaves localise at its default. A new service needs its own fill line here, or calling it
// when unset would throw.
void DensViewCastle::SetServices(Services services) {
  Services defaults = DefaultServices();
  Services& installed = Installed();
  installed = std::move(services);
  const auto fill = [](auto& member, auto& fallback) {
    if (!member) member = std::move(fallback);
  };
  fill(installed.densUnlocked, defaults.densUnlocked);
  fill(installed.unlockProgress, defaults.unlockProgress);
  fill(installed.campDragonPower, defaults.campDragonPower);
  fill(installed.unlockThreshold, defaults.unlockThreshold);
  fill(installed.simulationPaused, defaults.simulationPaused);
  fill(installed.playerBanned, defaults.playerBanned);
  fill(installed.claimableChestLevel, defaults.claimableChestLevel);
  fill(installed.localise, defaults.localise);
  fill(installed.swoopTo, defaults.swoopTo);
  fill(installed.cinematicZoom, defaults.cinematicZoom);
  fill(installed.showVictory, defaults.showVictory);
  fill(installed.celebrationText, defaults.celebrationText);
  fill(installed.waitThenDo, defaults.waitThenDo);
  fill(installed.deferredEvents, defaults.deferredEvents);
}

const DensViewCastle::Services& DensViewCastle::GetServices() {
  return Installed();
}

std::optional<std::int32_t> DensViewCastle::ClaimableChestLevel() {
  return GetServices().claimableChestLevel();
}

// --- Life

void DensViewCastle::Start() {
  // Group events are followed only once the dens are unlocked, since the emblem they refresh
  // belongs to the unlocked look. A locked castle follows the unlock progress instead, and
  // OnDensUnlockProgress makes the switch later.
  const Services& services = GetServices();
  if (services.densUnlocked()) {
    ShowUnlocked();
    ListenForGroupEvents();
    RefreshChestPip();
  } else {
    ShowLocked();
    ShowUnlockProgress(services.unlockProgress());
    QVDenUtils::OnDensUnlockProgress().Add(
        QVDenUtils::UnlockProgressEvent::Handler::Bind<&DensViewCastle::OnDensUnlockProgress>(this));
    _isListeningForUnlockProgress = true;
  }
  // The pip's events are followed in both states, so they need no change when the castle unlocks.
  if (auto* events = services.deferredEvents())
    events->Subscribe(SystemEventType::ClaimableDenChestChanged,
                      Listener::Bind<&DensViewCastle::OnClaimableChanged>(this));
  PictovellReportManager::OnUserStateChange().AddListener(QuorAction<>::Bind<&DensViewCastle::RefreshChestPip>(this));
  _isListeningForPip = true;
}

// The handlers are bound to this object, so they must be removed before it goes. Each group has
// its own flag, because a castle that unlocked during its life has already dropped the progress
// handler and taken up the group ones.
void DensViewCastle::OnDestroy() {
  if (_isListeningForUnlockProgress)
    QVDenUtils::OnDensUnlockProgress().Remove(
        QVDenUtils::UnlockProgressEvent::Handler::Bind<&DensViewCastle::OnDensUnlockProgress>(this));
  _isListeningForUnlockProgress = false;
  StopListeningForGroupEvents();
  if (_isListeningForPip) {
    // The game's events as they are now: the manager of the start may be gone with the game.
    if (auto* events = GetServices().deferredEvents())
      events->Unsubscribe(SystemEventType::ClaimableDenChestChanged,
                          Listener::Bind<&DensViewCastle::OnClaimableChanged>(this));
    PictovellReportManager::OnUserStateChange().RemoveListener(
        QuorAction<>::Bind<&DensViewCastle::RefreshChestPip>(this));
  }
  _isListeningForPip = false;
}

void DensViewCastle::ShowLocked() {
  SetShown(_unlockedParent, false);
  SetShown(_lockedParent, true);
}

void DensViewCastle::ShowUnlocked() {
  // The bar is detached before the meter component is destroyed. A castle that starts unlocked
  // never made a meter and skips this.
  if (Component_ProgressMeter* meter = _progressMeter.Get()) {
    meter->DetachProgressBar();
    engine().Destroy(meter);
  }
  // Clearing the handle also matters to ShowUnlockProgress, which makes a new meter whenever this
  // one is empty.
  _progressMeter = nullptr;
  _progressLabel = nullptr;
  SetShown(_lockedParent, false);
  SetShown(_unlockedParent, true);
  // The emblem is drawn here because group events from before the unlock were not followed.
  RefreshEmblem();
}

// Makes the meter on the first call and reuses it afterwards, so it can run on each progress
// event.
void DensViewCastle::ShowUnlockProgress(float progress) {
  const Services& services = GetServices();
  if (!_progressMeter) {
    Component_ProgressMeter::RegisterBarTemplatesFor(engine());
    auto* meter = gameObject().AddComponent<Component_ProgressMeter>();
    // The handles are set only after a successful Init. On failure the new component is destroyed
    // and the handles stay empty, so the next call tries again; meanwhile the missing label ends
    // this call early.
    if (meter->Init(gameObject(), kProgressBarTemplate, 0.0f, true)) {
      _progressMeter = meter;
      _progressLabel = meter->OptionalLabel();
    } else {
      engine().Destroy(meter);
    }
  }
  if (Component_ProgressMeter* meter = _progressMeter.Get())
    if (platform::UISlider* slider = meter->ProgressBarSlider()) slider->SetValue(progress);
  platform::UILabel* label = _progressLabel.Get();
  if (!label) return;
  // Below 1 the label shows power against threshold, such as "120/500". At 1 or more the castle is
  // still locked but ready, so the label asks for the tap.
  if (progress < 1.0f) {
    label->SetText(
        ReplaceFirst(services.localise("Script/Den_DP_ToUnlock_Short"),
                     std::to_string(services.campDragonPower()) + "/" + std::to_string(services.unlockThreshold())));
  } else {
    label->SetText(services.localise("Script/TapToUnlock"));
  }
}

// Progress without an unlock just updates the meter. The unlock itself starts the celebration and
// swaps the progress subscription for the group ones; clearing the flag keeps OnDestroy from
// removing the handler again.
void DensViewCastle::OnDensUnlockProgress(float progress, bool didUnlock) {
  if (!didUnlock) {
    ShowUnlockProgress(progress);
    return;
  }
  PlayUnlockCelebration();
  if (_isListeningForUnlockProgress)
    QVDenUtils::OnDensUnlockProgress().Remove(
        QVDenUtils::UnlockProgressEvent::Handler::Bind<&DensViewCastle::OnDensUnlockProgress>(this));
  _isListeningForUnlockProgress = false;
  ListenForGroupEvents();
}

// The castle changes its look at once, while the camera move and texts may wait in the routine for
// the simulation to resume.
void DensViewCastle::PlayUnlockCelebration() {
  ShowUnlocked();
  const Services& services = GetServices();
  const std::string text =
      ReplaceFirst(services.localise("Script/Info_ObjectDiscovered"), services.localise("Script/Dens"));
  platform::EngineLog::Log("Den castle: the dens are unlocked");
  _celebration = StartRoutine(Celebration(text, kZoom));
}

// The text is taken by value because the routine can be suspended for many frames, long after the
// caller's string is gone. It waits until the simulation is no longer paused, then moves the
// camera and queues four steps at 1, 4, 5.5 and 7 seconds, all counted from that same moment.
platform::Routine DensViewCastle::Celebration(std::string text, float zoom) {
  const Services& services = GetServices();
  while (services.simulationPaused()) co_await platform::NextFrame{};
  // Read after the wait, so the camera and the texts use the castle's place at the time the show
  // begins.
  const platform::Vector3 at = CastlePosition();
  services.swoopTo(at.x, at.y + kSwoopRaise);
  services.cinematicZoom(zoom);
  // The last step runs 7 seconds later, when the castle may be gone. It captures this handle
  // instead of the raw pointer and checks it before using the castle; the other steps need just
  // copied values.
  const platform::Handle<DensViewCastle> self(this);
  services.waitThenDo(1.0f, [text] { GetServices().showVictory(text); });
  services.waitThenDo(
      4.0f, [at] { GetServices().celebrationText(at, GetServices().localise("Script/Den_UnlockDialog_Why1")); });
  services.waitThenDo(
      5.5f, [at] { GetServices().celebrationText(at, GetServices().localise("Script/Den_UnlockDialog_Why2")); });
  services.waitThenDo(7.0f, [self, at] {
    GetServices().celebrationText(at, std::string());
    DensViewCastle* castle = self.Get();
    if (!castle) return;
    if (platform::GameObject* impact = Globals::CreateFromPrefabAt(kImpactEffect, {at.x, at.y, 1.5f}))
      impact->transform().SetParent(&castle->transform());
  });
}

// A castle on the board is drawn by its DrawnObject, whose drawn position is used; one without
// that component falls back to its transform.
platform::Vector3 DensViewCastle::CastlePosition() const {
  if (const DrawnObject* drawn = gameObject().GetComponent<DrawnObject>()) return drawn->DrawnObjectPosition();
  return transform().position();
}

// --- Emblem and pip

void DensViewCastle::RefreshEmblem() {
  DensEmblemContainer* emblem = _emblemContainer.Get();
  if (!emblem) return;
  // The den is read from the service's current state. A player without a den gets no emblem, which
  // also clears the old one after leaving.
  if (const std::shared_ptr<const Group> den = QVNakamaGroupService::MyGroup()) {
    emblem->SetEmblem(DensEmblemCode::OfMetadata(den->GetMetadata()));
  } else {
    emblem->DestroyEmblem();
  }
}

void DensViewCastle::RefreshChestPip() {
  DensCastleChestPip* pip = _denChestNotificationPip.Get();
  if (!pip) return;
  // The ban is checked first, so a banned player sees no pip even with a chest to claim.
  if (GetServices().playerBanned()) {
    pip->Hide();
    return;
  }
  const std::optional<std::int32_t> level = ClaimableChestLevel();
  // No level and a level of 0 or less both mean there is nothing to claim.
  if (level && *level > 0) {
    pip->Show(*level);
  } else {
    pip->Hide();
  }
}

// The group in the event is ignored, since RefreshEmblem reads the player's own den again. Failed
// calls leave the emblem as it is.
void DensViewCastle::OnGroupEvent(RpcResponseCode code, std::shared_ptr<const Group> /*group*/) {
  if (code == RpcResponseCode::Success) RefreshEmblem();
}

void DensViewCastle::OnGroupIdEvent(RpcResponseCode code, const std::string& /*groupId*/) {
  if (code == RpcResponseCode::Success) RefreshEmblem();
}

// The flag makes repeated calls harmless: a second one does not add the handlers twice, and the
// matching stop does nothing when none were added.
void DensViewCastle::ListenForGroupEvents() {
  if (_isListeningForGroupEvents) return;
  _isListeningForGroupEvents = true;
  SubscribeGroupEvents(true);
}

void DensViewCastle::StopListeningForGroupEvents() {
  if (!_isListeningForGroupEvents) return;
  _isListeningForGroupEvents = false;
  SubscribeGroupEvents(false);
}

// One list serves both adding and removing, so the two cannot drift apart. An event added here is
// also unsubscribed on destroy.
void DensViewCastle::SubscribeGroupEvents(bool listen) {
  const auto group = GroupEvent::Handler::Bind<&DensViewCastle::OnGroupEvent>(this);
  const auto groupId = GroupIdEvent::Handler::Bind<&DensViewCastle::OnGroupIdEvent>(this);
  const auto both = [listen](auto& event, const auto& handler) {
    if (listen)
      event.Add(handler);
    else
      event.Remove(handler);
  };
  both(_groups.Event_LoadedService, group);
  both(_groups.Event_UpdatedGroupProfile, group);
  both(_groups.Event_CreatedGroup, group);
  both(_groups.Event_JoinedGroup, group);
  both(_groups.Event_LeftGroup, groupId);
  both(_groups.Event_DeletedGroup, groupId);
}

// --- Template

void DensViewCastle::RegisterTemplate(platform::Engine& engine, DensGroupServiceSource groups) {
  // Registering again is a no-op, so the first registration and its group source stay in force.
  if (engine.HasTemplate(kTemplateName)) return;
  DensEmblemTemplates::Register(engine);
  engine.RegisterTemplate(kTemplateName, [groups](platform::GameObject& go) {
    // The board object of the object sheet's castle (a castle shown off the board has none).
    const auto* definition = MatchObjectDefinition::Definitions.Find(kTemplateName);
    // Both the lookup result and the definition it points to can be empty, so both are tested.
    if (definition && *definition) {
      go.AddComponent<DrawnObject>()->SetDefinition(*definition);
      // A tapped object off the grid is found by a hit box where it is drawn.
      if (!(*definition)->RequiresCellPlacement && (*definition)->Selectable && (*definition)->TapBehavior)
        go.AddComponent<platform::BoxCollider2D>();
    }
    // The source is asked each time a castle is made, not when the template is registered, so the
    // service needs to exist only by then.
    auto* castle = go.AddComponent<DensViewCastle>(groups());
    platform::Engine& owner = go.engine();
    platform::GameObject* locked = owner.CreateGameObject("Locked", &go.transform());
    owner.CreateGameObject("Scaffolding", &locked->transform());
    platform::GameObject* unlocked = owner.CreateGameObject("Unlocked", &go.transform());
    owner.CreateGameObject("Banners", &unlocked->transform());
    // The unlocked tree starts hidden; Start then shows the tree that fits the state.
    unlocked->SetActive(false);
    castle->_lockedParent = locked;
    castle->_unlockedParent = unlocked;
    platform::GameObject* emblem = owner.CreateGameObject("Emblem", &unlocked->transform());
    emblem->transform().SetLocalPosition({0.0f, 1.0f, 0.0f});
    castle->_emblemContainer = DensEmblemTemplates::AddContainer(*emblem, "EmblemContainer", 0.0f, 0.0f, 1.0f, false);
    platform::GameObject* pipRoot = owner.CreateGameObject("ChestPip", &unlocked->transform());
    pipRoot->transform().SetLocalPosition({0.6f, 1.4f, 0.0f});
    auto* pip = pipRoot->AddComponent<DensCastleChestPip>();
    platform::GameObject* mark = owner.CreateGameObject("Pip", &pipRoot->transform());
    mark->SetActive(false);
    pip->_pip = mark;
    pip->_levelLabel = owner.CreateGameObject("Level", &mark->transform())->AddComponent<platform::UILabel>();
    pip->_denChestImage = owner.CreateGameObject("Chest", &mark->transform())->AddComponent<platform::SpriteRenderer>();
    // Sprites go in by rising level, so level 1 lands at index 0, as DensCastleChestPip::Show
    // expects.
    for (std::int32_t level = 1; level <= kChestPipLevels; ++level)
      pip->_denChestSprites.push_back(QVDenUtils::GetDenChestPrefabName(level, false));
    castle->_denChestNotificationPip = pip;
  });
}

}  // namespace ashvale
