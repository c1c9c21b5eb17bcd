#include "board/LootOrb.h"

#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

LootOrb* LootOrb::CreateOrbObject(const ItemSource& source, LootOrbSource orbSource) {
  platform::GameObject* object = BoardPrefabs::CreateFromPrefab(k_orbTemplateName);
  if (!object) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    object = engine->CreateGameObject(std::string(k_orbTemplateName));
  }
  LootOrb* orb = object->GetComponent<LootOrb>();
  if (!orb) orb = object->AddComponent<LootOrb>();
  orb->m_source = source;
  if (orb->m_orbSource == LootOrbSource::Unknown) orb->m_orbSource = orbSource;
  return orb;
}

LootOrb* LootOrb::Create(std::string_view prefabName, const ItemSource& source, LootOrbSource orbSource) {
  if (orbSource == LootOrbSource::Player) {
    if (source.Type == ItemSource::SourceType::Shop) orbSource = LootOrbSource::Shop;
    if (source.Type == ItemSource::SourceType::Goal) orbSource = LootOrbSource::StarQuest;
  }
  LootOrb* orb = CreateOrbObject(source, orbSource);
  if (!orb) return nullptr;
  orb->transform().SetPosition({});
  orb->AddTreasure(prefabName, source);
  return orb;
}

LootOrb* LootOrb::CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource) {
  LootOrb* orb = CreateOrbObject(ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  const platform::Vector3 position = object.Root().transform().position();
  orb->transform().SetPosition(position);
  orb->m_items.push_back(Item{object.GetOriginalPrefabName(), object.Source(), object.GUID()});
  BoardPrefabs::CreateFromPrefabAt(k_openParticlesTemplateName, position);
  if (sound == OrbSound::Play) BoardServices::Current().PlaySoundAt(BoardSoundId::SFX_OpenLootOrb, nullptr, position);
  return orb;
}

void LootOrb::AddTreasure(std::string_view prefabName, const ItemSource& source) {
  m_items.push_back(Item{std::string(prefabName), source, 0});
}

}  // namespace ashvale
