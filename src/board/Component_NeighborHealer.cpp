/*
 * Runs a healer through a small state machine: wait, pulse, wait briefly, heal the neighbours and
 * die. Update drives it and does nothing while the simulation is paused or the object is dying.
 * The waiting state is entered from Init when the healer's own land is healthy, or from
 * NeighborWasHealed when it was dead; a tap skips straight to the pulse. One timer serves both
 * waits, so it is set again between them.
 */
#include "board/Component_NeighborHealer.h"

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/Cell.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/CustomCallTable.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {

// Healers are recognised by comparing call pointers. The null check matters: if the name were not
// in the table, definitions with no such event would otherwise match.
bool Component_NeighborHealer::IsHealerDefinition(const MatchObjectDefinition& definition) {
  const CustomCallTable::ObjectCall healerCall = CustomCallTable::FindObjectCall("NeighborHealerActivate");
  return healerCall != nullptr && definition.Event_AdjacentTileRestored == healerCall;
}

// Icons and objects without a DrawnObject lose the component, so they never count down.
void Component_NeighborHealer::Start() {
  m_drawnObject = gameObject().GetComponent<DrawnObject>();
  const DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn || drawn->IsIcon) engine().Destroy(this);
}

bool Component_NeighborHealer::IsSelfHealed() const {
  const DrawnObject* drawn = m_drawnObject.Get();
  return drawn && !drawn->Dead();
}

// On dead land the state stays NotStarted, and Update does nothing for it until a neighbour is
// healed or the player taps.
void Component_NeighborHealer::Init() {
  m_initialised = true;
  if (m_state == NeighborHealStateID::NotStarted && IsSelfHealed()) m_state = NeighborHealStateID::CountDownBeforeVFX;
}

// Taps after the pulse has begun are ignored, so they cannot restart it or delay the heal.
void Component_NeighborHealer::Tapped() {
  if (m_state == NeighborHealStateID::NotStarted || m_state == NeighborHealStateID::CountDownBeforeVFX)
    m_state = NeighborHealStateID::PlayVFX;
}

void Component_NeighborHealer::NeighborWasHealed() {
  DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn || drawn->IsDying() || IsSelfHealed()) return;
  const std::optional<MetaCell>& metaCell = drawn->GetMetaCell();
  // Only a healer covering a single cell heals the land under itself; a larger one just moves on
  // to the countdown.
  if (metaCell && metaCell->Area() == 1)
    if (Cell* own = metaCell->Anchor()) own->TryInstantHeal();
  // The countdown goes on with the time it has left.
  m_state = NeighborHealStateID::CountDownBeforeVFX;
}

void Component_NeighborHealer::Update() {
  DrawnObject* drawn = m_drawnObject.Get();
  if (!drawn || drawn->IsDying()) return;
  BoardServices& services = BoardContextOf(*this).Services();
  if (services.IsSimulationPaused()) return;
  if (!m_initialised) Init();
  const float dt = engine().clock().deltaTime();
  switch (m_state) {
    case NeighborHealStateID::NotStarted:
    case NeighborHealStateID::Done:
      break;
    case NeighborHealStateID::CountDownBeforeVFX:
      // The timer was built with the 10 second delay, so the first countdown needs no Set.
      m_delayTimer.Update(dt);
      if (m_delayTimer.Done()) m_state = NeighborHealStateID::PlayVFX;
      break;
    case NeighborHealStateID::PlayVFX:
      BoardPrefabs::CreateFromPrefabAt(k_pulseEffect, drawn->Root().transform().position());
      services.PlayNeighborHealerSound(*drawn, false);
      m_delayTimer.Set(k_delayBeforeHeal);
      m_state = NeighborHealStateID::CountDownToHeal;
      break;
    case NeighborHealStateID::CountDownToHeal: {
      m_delayTimer.Update(dt);
      if (!m_delayTimer.Done()) break;
      // Kept before the dying state, which may let go of the object's cells.
      const std::optional<MetaCell> metaCell = drawn->GetMetaCell();
      static_cast<void>(drawn->TrySetToSetToDying(DeathReasonID::PurposeFulfilled));
      Cell* anchor = metaCell ? metaCell->Anchor() : nullptr;
      // The second sound plays only when the heal reports success; the state becomes Done either
      // way.
      if (anchor && anchor->TryInfiniteHealNeighbors()) services.PlayNeighborHealerSound(*drawn, true);
      m_state = NeighborHealStateID::Done;
      break;
    }
  }
}

}  // namespace ashvale
