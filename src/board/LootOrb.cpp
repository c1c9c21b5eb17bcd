#include "board/LootOrb.h"

#include <utility>

#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/MatchObjectDefinition.h"
#include "board/SaveData_DrawnObject.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

std::shared_ptr<const MatchObjectDefinition> LootOrb::OrbDefinition() {
  if (auto fromSheet = MatchObjectDefinition::Definitions[std::string(k_orbTemplateName)]) return fromSheet;
  static const std::shared_ptr<const MatchObjectDefinition> builtIn = [] {
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = std::string(k_orbTemplateName);
    definition->WidthInTiles = 1;
    definition->HeightInTiles = 1;
    definition->RequiresCellPlacement = true;
    definition->Draggable = true;
    definition->Selectable = true;
    definition->Categories = std::vector<CategoryID>{CategoryID::LootOrbs};
    return definition;
  }();
  return builtIn;
}

LootOrb* LootOrb::CreateOrbObject(const ItemSource& source, LootOrbSource orbSource) {
  platform::GameObject* object = BoardPrefabs::CreateFromPrefab(k_orbTemplateName);
  if (!object) {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine) return nullptr;
    object = engine->CreateGameObject(std::string(k_orbTemplateName));
  }
  DrawnObject* drawn = object->GetComponent<DrawnObject>();
  if (!drawn) drawn = object->AddComponent<DrawnObject>();
  if (!drawn->Definition()) drawn->SetDefinition(OrbDefinition());
  LootOrb* orb = object->GetComponent<LootOrb>();
  if (!orb) orb = object->AddComponent<LootOrb>();
  orb->m_object = drawn;
  orb->m_source = source;
  if (orb->m_orbSource == LootOrbSource::Unknown) orb->m_orbSource = orbSource;
  drawn->OverwriteSource(source);
  drawn->LootOrbSource = orb->m_orbSource;
  return orb;
}

LootOrb* LootOrb::Create(std::string_view prefabName, const ItemSource& source, LootOrbSource orbSource) {
  return Create(std::vector<std::string>{std::string(prefabName)}, source, orbSource);
}

LootOrb* LootOrb::Create(const std::vector<std::string>& prefabNames, const ItemSource& source,
                         LootOrbSource orbSource) {
  if (orbSource == LootOrbSource::Player) {
    if (source.Type == ItemSource::SourceType::Shop) orbSource = LootOrbSource::Shop;
    if (source.Type == ItemSource::SourceType::Goal) orbSource = LootOrbSource::StarQuest;
  }
  LootOrb* orb = CreateOrbObject(source, orbSource);
  if (!orb) return nullptr;
  orb->m_object->SetRootPosition(platform::Vector3{});
  for (const std::string& name : prefabNames) orb->AddTreasure(name, source);
  return orb;
}

LootOrb* LootOrb::Create(const std::vector<SaveData_DrawnObject>& records, LootOrbSource orbSource) {
  LootOrb* orb = CreateOrbObject(ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  orb->m_object->SetRootPosition(platform::Vector3{});
  for (const SaveData_DrawnObject& record : records)
    orb->m_items.push_back(Item{record.m_prefabName.value_or(std::string()), record.m_itemSource, record.m_guid,
                                std::make_shared<const SaveData_DrawnObject>(record)});
  return orb;
}

LootOrb* LootOrb::CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource) {
  LootOrb* orb = CreateOrbObject(ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  const platform::Vector3 position = object.Root().transform().position();
  orb->m_object->SetRootPosition(position.x, position.y, position.z);
  Item item;
  item.PrefabName = object.GetOriginalPrefabName();
  item.Source = object.Source();
  item.Guid = object.GUID();
  orb->m_items.push_back(std::move(item));
  BoardPrefabs::CreateFromPrefabAt(k_openParticlesTemplateName, position);
  if (sound == OrbSound::Play) BoardServices::Current().PlaySoundAt(BoardSoundId::SFX_OpenLootOrb, nullptr, position);
  return orb;
}

const LootOrb::Item* LootOrb::NextItem() const {
  for (const Item& item : m_items) {
    if (item.Guid == 0 && !item.Record) return &item;
  }
  return m_items.empty() ? nullptr : &m_items.front();
}

void LootOrb::RemoveNextItem() {
  const Item* next = NextItem();
  if (next != nullptr) m_items.erase(m_items.begin() + (next - m_items.data()));
}

void LootOrb::AddTreasure(std::string_view prefabName, const ItemSource& source) {
  Item item;
  item.PrefabName = std::string(prefabName);
  item.Source = source;
  m_items.push_back(std::move(item));
}

}  // namespace ashvale
