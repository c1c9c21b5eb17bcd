// The loot a board object carries: its bundle, made on first use, restored from the object's record
// with the reward marks of its label, and the creation of an object that carries loot.

#include <memory>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/LootOrb.h"
#include "board/ObjectAnim.h"
#include "board/ObjectPlacement.h"
#include "board/PlacementServices.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Used for term lookup or compared with label text, so these strings must stay exactly as spelled.
constexpr std::string_view k_levelOrbRewardsTerm = "Script/Level_OrbRewardsLable";
constexpr std::string_view k_eventOrbRewardsLabel = "Script/Event_OrbRewardsLabel";
constexpr std::string_view k_seasonRewardsLabel = "Script/Season_RewardsLabel";

}  // namespace

// Asking for the bundle creates an empty one, so use HasCustomLoot to test for loot; that is why
// it also checks the count.
LootBundle& DrawnObject::CustomLootBundle() {
  if (!m_customLootBundle) m_customLootBundle = std::make_shared<LootBundle>(Site());
  return *m_customLootBundle;
}

bool DrawnObject::HasCustomLoot() const {
  return m_customLootBundle && m_customLootBundle->Count() > 0;
}

void DrawnObject::RestoreCustomLootBundle(const SaveData_DrawnObject& saveData) {
  // A bundle already present wins over the record, and both the flag and the data must be there.
  if (m_customLootBundle || !saveData.m_exists_customLootBundle || !saveData.m_customLootData) return;
  m_customLootBundle = std::make_shared<LootBundle>(*saveData.m_customLootData, Site());
  const MatchObjectDefinition* definition = m_originalDefinition.get();
  const bool orbTemplate = definition && definition->PrefabName == LootOrb::k_orbTemplateName;
  // The component is added when the prefab brought none, and an existing one is not doubled.
  if (orbTemplate && !gameObject().GetComponent<LootOrb>()) gameObject().AddComponent<LootOrb>();
}

void DrawnObject::MarkCustomLootRewardFromLabel(const std::string& labelText) {
  // Needs the bundle from RestoreCustomLootBundle, so it has to run after it. Marks are set here
  // and not cleared.
  if (!m_customLootBundle) return;
  const BoardServices& services = Context().Services();
  // The label may hold the localised text or the bare key; the event label is matched by key
  // alone.
  if (labelText == services.LocalisedTerm(k_levelOrbRewardsTerm) || labelText == k_eventOrbRewardsLabel)
    m_customLootBundle->IsLevelReward = true;
  if (labelText == services.LocalisedTerm(k_seasonRewardsLabel) || labelText == k_seasonRewardsLabel)
    m_customLootBundle->IsSeasonReward = true;
}

DrawnObject* DrawnObject::CreateAndSwoopAndSetCustomLootBundle(const BoardSite& site, std::string_view prefabName,
                                                               const platform::Vector2& point, std::string_view loot,
                                                               const ItemSource& source,
                                                               std::string_view particleTemplate,
                                                               ShakeCamera shakeCamera, float particleZPush) {
  DrawnObject* object = Create(site, prefabName, source, {}, k_defaultParticleZPush);
  if (!object) return nullptr;
  // The loot goes in before the object is placed, animated and sent off, so those steps already
  // see a filled bundle.
  object->CustomLootBundle().AddLoot(loot, source);
  // The given point is where the flight starts; the swoop then picks the cell.
  object->SetRootPosition(point);
  ObjectAnim::PlayNewObjectAppear(*object);
  CreateMatchParticlesFor(*object);
  ObjectPlacement::SwoopDropToFreeMetaCell(*object);
  object->AttachParticles(particleTemplate, particleZPush);
  if (shakeCamera == ShakeCamera::Yes) site.Context().Placement().ShakeCameraVerticalImpact();
  return object;
}

}  // namespace ashvale
