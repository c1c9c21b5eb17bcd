/*
 * Runs a monument that upgrades itself. Update calls Init until it succeeds, then waits for the
 * WorkableOn to be done and swaps the owner for the next definition of the chain. The tap path is
 * separate: Tapped shows a dialog whose green button leads to Event_SendConfirmed. Both paths go
 * through a handle to this component, because it may be gone when control comes back.
 */
#include "board/VarurezuMonument.h"

#include <algorithm>
#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/DrawnObject.h"
#include "board/TapServices.h"
#include "board/WorkableOn.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

// Position 14 or above takes 50000 whatever the level. Below that, level 3 gives 200, level 20 is
// clamped to 13 and gives 50000, and a negative level gives 0.
float VarurezuMonument::WorkNeededFor(std::int32_t itemLevel, std::int32_t chainPosition) {
  constexpr auto size = static_cast<std::int32_t>(WorkRequiredPerLevel.size());
  if (chainPosition >= size) return WorkRequiredPerLevel.back();
  return WorkRequiredPerLevel[static_cast<std::size_t>(std::clamp(itemLevel, 0, size - 1))];
}

void VarurezuMonument::Init() {
  DrawnObject* owner = gameObject().GetComponent<DrawnObject>();
  WorkableOn* work = gameObject().GetComponent<WorkableOn>();
  const MatchObjectDefinition* definition = owner != nullptr ? owner->Definition() : nullptr;
  // Leaves m_initialized false, so Update tries again on the next frame.
  if (definition == nullptr || work == nullptr) return;
  m_owner = platform::Handle<DrawnObject>(owner);
  m_workComponent = platform::Handle<WorkableOn>(work);
  m_chainPosition = definition->ChainPosition;
  m_workNeeded = WorkNeededFor(definition->ItemLevel, m_chainPosition);
  work->Init(m_workNeeded);
  const std::shared_ptr<DiscoveryChain>* chain = DiscoveryChain::DiscoveryChains.Find(std::string(K_CHAIN_NAME));
  // Null at the end of the chain or without a chain; Update then returns early on each frame.
  m_nextMonumentDef = chain != nullptr && *chain ? (*chain)->GetNextAfter(*definition) : nullptr;
  m_initialized = true;
}

void VarurezuMonument::Update() {
  if (!m_initialized) Init();
  DrawnObject* owner = m_owner.Get();
  const WorkableOn* work = m_workComponent.Get();
  if (!m_initialized || owner == nullptr || work == nullptr || !work->Done() || !HasNextMonument()) return;
  // The replacement call takes the shared pointer, so the raw definition is looked up again by its
  // prefab name.
  const std::shared_ptr<MatchObjectDefinition>* next = BoardContextOf(*this).Definitions().Find(m_nextMonumentDef->PrefabName);
  if (next == nullptr || !*next) return;
  const MatchObjectDefinition* original = owner->OriginalDefinition();
  const ItemSource source = original != nullptr ? ItemSource::FromLoot(original->PrefabName)
                                                : ItemSource{ItemSource::SourceType::Loot, std::nullopt};
  // Once: the owner, and this component with it, goes with the replacement; when the next monument
  // cannot be made the owner stays and tries again on a later frame.
  const MatchObjectDefinition* nextMonument = m_nextMonumentDef;
  m_nextMonumentDef = nullptr;
  const platform::Handle<VarurezuMonument> self(this);
  DrawnObject* made =
      owner->DestroyAndReplaceWith(*next, DrawnObject::WasConstructed::No, source, DrawnObject::PlayAppearEffects::Yes);
  if (made == nullptr)
    if (VarurezuMonument* stays = self.Get()) stays->m_nextMonumentDef = nextMonument;
}

void VarurezuMonument::Tapped() {
  const platform::Handle<VarurezuMonument> self(this);
  TapDialog dialog;
  dialog.title = std::string(k_sendTitle);
  dialog.body = std::string(k_sendBody);
  dialog.greenButtonTerm = std::string(k_sendButton);
  // Captures the handle and not this: a press after the monument has gone does nothing.
  dialog.onGreen = [self] {
    if (VarurezuMonument* monument = self.Get()) monument->Event_SendConfirmed();
  };
  BoardContextOf(*this).Taps().ShowTwoButtonDialog(dialog);
}

void VarurezuMonument::Event_SendConfirmed() {
  if (DrawnObject* owner = gameObject().GetComponent<DrawnObject>()) BoardContextOf(*this).Taps().SendAllDragonsToWorkOn(*owner);
}

}  // namespace ashvale
