/*
 * Decides how a relic fog area looks and carries it from a tap to the clearing of its fog. Init
 * ties the area to its group and map and finds the relic its goal names; UpdateVisualState then
 * derives the state from the arcane fog and the goal. A tap on a complete area opens a dialog
 * whose end calls UnlockStep, the lock animation follows, and its end leads to Unfog. The dialog
 * and animation callbacks hold handles, since the area may be gone when they run.
 */
#include "board/Component_RelicFogArea.h"

#include <algorithm>

#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/DrawnObject.h"
#include "board/FogMap.h"
#include "board/FogServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "core/SystemEventsDataModels.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/SpriteRenderer.h"
#include "ui/anim/StateAnimation.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// These texts are played as state names on the indicator's animation, so they must match its
// states. Values not listed give "NONE".
const char* RarityName(RarityID id) {
  switch (id) {
    case RarityID::Common:
      return "Common";
    case RarityID::Uncommon:
      return "Uncommon";
    case RarityID::Rare:
      return "Rare";
    case RarityID::Epic:
      return "Epic";
    case RarityID::Legendary:
      return "Legendary";
    case RarityID::Mythical:
      return "Mythical";
    case RarityID::Premium:
      return "Premium";
    case RarityID::Event:
      return "Event";
    default:
      return "NONE";
  }
}

}  // namespace

// The area hears the game's events once it belongs to a fog map (its board's context), while enabled.
void Component_RelicFogArea::OnEnable() {
  // Before Init there may be no map yet; Init then subscribes by itself, and later enables come
  // through here.
  if (OwnerMap()) Subscribe();
}

// Both OnEnable and Init can lead here, and the flag keeps it to one subscription per event.
void Component_RelicFogArea::Subscribe() {
  if (m_subscribed) return;
  m_subscribed = true;
  BoardServices& services = Context().Services();
  services.SubscribeSystemEvent(SystemEventType::OnArcaneFogUnlocked,
                                BoardSystemEventListener::Bind<&Component_RelicFogArea::OnArcaneFogUnlocked>(this));
  services.SubscribeSystemEvent(SystemEventType::OnRelicFogTapped,
                                BoardSystemEventListener::Bind<&Component_RelicFogArea::OnRelicFogTapped>(this));
}

// The listeners are bound again from the same methods and object to match those given in
// Subscribe. An event added there needs its counterpart here, or the services would keep a
// listener to an area that is disabled or gone.
void Component_RelicFogArea::OnDisable() {
  if (!m_subscribed) return;
  m_subscribed = false;
  BoardServices& services = Context().Services();
  services.UnsubscribeSystemEvent(SystemEventType::OnArcaneFogUnlocked,
                                  BoardSystemEventListener::Bind<&Component_RelicFogArea::OnArcaneFogUnlocked>(this));
  services.UnsubscribeSystemEvent(SystemEventType::OnRelicFogTapped,
                                  BoardSystemEventListener::Bind<&Component_RelicFogArea::OnRelicFogTapped>(this));
}

bool Component_RelicFogArea::Init(FogGroupID group, FogMap& map) {
  DrawnObject* own = gameObject().GetComponent<DrawnObject>();
  if (!own) own = gameObject().GetComponentInParent<DrawnObject>(platform::IncludeInactive::Yes);
  m_drawnObject = own;
  // Must come before the lines below: the goal is read for the relic's name, and the context is
  // needed to subscribe and to look up the definition.
  TakeGoalAndGroup(group, map);
  if (isActiveAndEnabled()) Subscribe();
  const std::string relic = m_fogGoal ? m_fogGoal->FogGoalIconPrefabName() : std::string();
  // Without a goal or a relic name the definition is null. Init still succeeds, but the picture
  // keeps its template look.
  _relicObjectDefinition = relic.empty() ? nullptr : Context().Definitions()[relic];
  FitRelicPicture();
  return true;
}

// Makes the longer side of the picture half as long as the same side of the frame. A 100 x 50
// picture in a 200 x 150 frame gives 200 / 100 * 0.5 = 1; a 50 x 100 one gives 150 / 100 * 0.5 =
// 0.75. A square uses the frame's height, and an empty picture gives 1.
float Component_RelicFogArea::RelicPictureScale(float w, float h, float frameW, float frameH) {
  const float longest = std::max(w, h);
  if (longest <= 0.0f) return 1.0f;
  return (w > h ? frameW : frameH) / longest * 0.5f;
}

void Component_RelicFogArea::FitRelicPicture() {
  platform::GameObject* picture = _requiredRelicObject.Get();
  if (!picture || !_relicObjectDefinition) return;
  auto* pictureRenderer = picture->GetComponent<platform::SpriteRenderer>();
  if (!pictureRenderer) return;
  // If the relic's prefab yields no sprite, the picture keeps the one it has and is still fitted
  // to the frame.
  if (auto sprite = PrefabDB::GetSpriteFromPrefab(_relicObjectDefinition->PrefabName)) pictureRenderer->SetSprite(sprite);
  const auto pictureSprite = pictureRenderer->spriteObject();
  platform::GameObject* frame = _outerObject.Get();
  const auto* frameRenderer = frame ? frame->GetComponent<platform::SpriteRenderer>() : nullptr;
  const auto frameSprite = frameRenderer ? frameRenderer->spriteObject() : nullptr;
  if (!pictureSprite || !frameSprite) return;
  const platform::Rect& r = pictureSprite->rect();
  const platform::Rect& f = frameSprite->rect();
  const float scale = RelicPictureScale(r.width, r.height, f.width, f.height);
  picture->transform().SetLocalScale({scale, scale, 1.0f});
}

// An area without a goal counts as not complete, so it shows as locked.
bool Component_RelicFogArea::GoalIsComplete() const {
  return m_fogGoal && m_fogGoal->FogGoalComplete();
}

std::string Component_RelicFogArea::CurrentState() const {
  const StateAnimation* animation = _stateAnimation.Get();
  return animation ? animation->CurrentState() : std::string();
}

void Component_RelicFogArea::Play(const char* state) {
  if (StateAnimation* animation = _stateAnimation.Get()) animation->PlayState(state);
}

// One fogged cell is enough to cover the whole area. Without a board or an ordinary fog map
// nothing covers it.
bool Component_RelicFogArea::IsUnderArcaneFog() const {
  const Board* board = GetBoard();
  const FogMap* fog = board ? board->GetFogMap() : nullptr;
  if (!fog) return false;
  for (const FogRef& ref : m_fog) {
    const platform::Vector2 at = Board::MapWorldToGrid(ref.Position2D().x, ref.Position2D().y);
    if (fog->FoggedAt(static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y))) return true;
  }
  return false;
}

void Component_RelicFogArea::UpdateVisualState() {
  if (IsUnderArcaneFog()) {
    _relicFogState = RelicFogState::HIDDEN;
    Play(k_stateHidden);
    // The board and its fog map need no check here, because IsUnderArcaneFog returns true only
    // when both exist.
    const FogMap* fog = GetBoard()->GetFogMap();
    for (const FogRef& ref : m_fog) {
      const platform::Vector2 at = Board::MapWorldToGrid(ref.Position2D().x, ref.Position2D().y);
      // Only the objects on fogged cells are switched off; the area's other objects are left as
      // they are.
      if (!fog->FoggedAt(static_cast<std::int32_t>(at.x), static_cast<std::int32_t>(at.y))) continue;
      if (DrawnObject* drawn = ref.drawnObject.Get()) drawn->Root().SetActive(false);
    }
    return;
  }
  const bool complete = GoalIsComplete();
  // Raised on each pass that finds the area uncovered and incomplete, not just the first, so
  // listeners must accept repeats. The new state is set afterwards, so a listener that runs at
  // once still reads the earlier one.
  if (!complete)
    Context().Services().RaiseSystemEvent(
        SystemEventType::OnRelicFogRevealed,
        BoxedValue::Box(SystemEventsDataModels::OnRelicFogRevealedData(platform::Handle<Component_RelicFogArea>(this))));
  _relicFogState = complete ? RelicFogState::UNLOCKED : RelicFogState::LOCKED;
  Play(complete ? k_stateUnlocked : k_stateLocked);
  // The rarity look needs a relic definition with a rarity; otherwise the indicator keeps its
  // current look.
  if (StateAnimation* look = _fogUIStateAnimation.Get())
    if (_relicObjectDefinition && _relicObjectDefinition->Rarity)
      look->PlayState(RarityName(_relicObjectDefinition->Rarity->Rareness));
}

// Keyed fog does not react to its goal here, and the goal is asked again so that an early call
// changes nothing.
void Component_RelicFogArea::GoalComplete() {
  if (isKeyedFog || !GoalIsComplete()) return;
  UpdateVisualState();
}

// Refreshing during the unlock would set UNLOCKED and play that state over the lock animation,
// whose end is what starts the clearing.
void Component_RelicFogArea::OnArcaneFogUnlocked(BoardSystemEvent) {
  // An area in the middle of its unlock keeps its animation.
  if (_relicFogState == RelicFogState::UNLOCKING_ANIMATE || m_inCompletionPhase) return;
  UpdateVisualState();
}

// Only checks the type of the data and logs a mismatch. The area's own taps arrive here too, as
// Tapped raises this event.
void Component_RelicFogArea::OnRelicFogTapped(BoardSystemEvent event) {
  if (!event.Data.Is<SystemEventsDataModels::OnArcadiaFogTappedData>())
    platform::EngineLog::LogError("Incorrect data for OnRelicFogTapped system event callback");
}

// Taps during the lock animation are ignored, so the dialog cannot open again while the unlock is
// running.
void Component_RelicFogArea::Tapped() {
  if (CurrentState() == k_stateLockAnimation) return;
  // Read once, so that the event's data and the choice of dialog agree even if a listener changes
  // the goal in between.
  const bool complete = GoalIsComplete();
  Context().Services().RaiseSystemEvent(
      SystemEventType::OnRelicFogTapped,
      BoxedValue::Box(SystemEventsDataModels::OnArcadiaFogTappedData(static_cast<std::int32_t>(m_fogGroup), !complete)));
  FogServices& fog = Context().Fog();
  if (complete) {
    const platform::Handle<Component_RelicFogArea> self(this);
    // A complete area without a relic definition still opens the dialog, with empty texts, so it
    // can be unlocked. The locked dialog needs the definition and is left out without one.
    const std::string name = _relicObjectDefinition ? _relicObjectDefinition->Name() : std::string();
    const std::string prefab = _relicObjectDefinition ? _relicObjectDefinition->PrefabName : std::string();
    fog.OpenRelicFogUnlockedDialog(name, prefab, [self] {
      if (Component_RelicFogArea* area = self.Get()) area->UnlockStep();
    });
  } else if (_relicObjectDefinition) {
    fog.OpenRelicFogLockedDialog(*_relicObjectDefinition);
  }
}

// The state is set first so that an arcane fog event during the cinematic or animation leaves the
// area alone.
void Component_RelicFogArea::UnlockStep() {
  _relicFogState = RelicFogState::UNLOCKING_ANIMATE;
  if (const DrawnObject* area = m_drawnObject.Get())
    Context().Fog().PlayFogUnlockCinematic({area->X(), area->Y(), area->Z()});
  // The end of the lock animation's transform tween starts the clearing.
  if (StateAnimation* animation = _stateAnimation.Get()) {
    const platform::Handle<Component_RelicFogArea> self(this);
    animation->PlayState(k_stateLockAnimation, false, false, [self] {
      if (Component_RelicFogArea* area = self.Get()) area->LockAnimationEndCallback();
    });
  }
}

void Component_RelicFogArea::LockAnimationEndCallback() {
  Unfog();
}

// The clearing starts before the sound and the events go out. The sound plays at the area's place
// with z set to 0, or at the default position when there is no drawn object.
void Component_RelicFogArea::Unfog() {
  StartClearing();
  FogServices& fog = Context().Fog();
  const DrawnObject* area = m_drawnObject.Get();
  fog.PlaySound(FogSoundId::SFX_FogAreaCompleted,
                area ? platform::Vector3{area->X(), area->Y(), 0.0f} : platform::Vector3{});
  // The group name comes from the goal when there is one and from the area otherwise, while the
  // system event below carries the area's own group.
  fog.SendFogUnlockEvent("Arcadia_" + FogGroupIDName(m_fogGoal ? m_fogGoal->FogGoalGroup() : m_fogGroup));
  Context().Services().RaiseSystemEvent(
      SystemEventType::OnRelicFogUnlocked,
      BoxedValue::Box(SystemEventsDataModels::OnRelicFogUnlockedData(static_cast<std::int32_t>(m_fogGroup))));
}

// Starts the same clearing as Unfog but without the sound and the unlock events, so listeners to
// OnRelicFogUnlocked are not told by this call.
void Component_RelicFogArea::DEBUG_UnfogInstantly() {
  StartClearing();
}

}  // namespace ashvale
