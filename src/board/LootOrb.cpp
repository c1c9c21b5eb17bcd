#include "board/LootOrb.h"

#include <utility>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardPrefabs.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "board/data/SaveData_DrawnObject.h"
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

void LootOrb::Awake() {
  if (!m_object.Get()) m_object = platform::Handle<DrawnObject>(gameObject().GetComponent<DrawnObject>());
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
  drawn->OverwriteSource(source);
  if (drawn->LootOrbSource == LootOrbSource::Unknown) drawn->LootOrbSource = orbSource;
  drawn->SetRootPosition(platform::Vector3{});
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
  for (const std::string& name : prefabNames) orb->AddTreasure(name, source);
  return orb;
}

LootOrb* LootOrb::Create(LootTable& table, int numberOfItems, const ItemSource& source, LootOrbSource orbSource,
                         std::vector<std::string>& droppedNames) {
  LootOrb* orb = CreateOrbObject(source, orbSource);
  if (!orb) return nullptr;
  if (LootBundle* bundle = orb->Bundle()) {
    const std::vector<std::string> rolled = bundle->AddLoot(table, numberOfItems, source);
    droppedNames.insert(droppedNames.end(), rolled.begin(), rolled.end());
  }
  orb->RefreshDynamicSellValue();
  return orb;
}

LootOrb* LootOrb::Create(LootBundle& bundle, const ItemSource& source, LootOrbSource orbSource,
                         std::vector<std::string>& droppedNames) {
  LootOrb* orb = CreateOrbObject(source, orbSource);
  if (!orb) return nullptr;
  if (bundle.HasLoot()) {
    const std::vector<std::string> names = orb->AddAllTreasures(bundle, source);
    droppedNames.insert(droppedNames.end(), names.begin(), names.end());
    bundle.Clear();
  }
  return orb;
}

LootOrb* LootOrb::Create(const std::vector<SaveData_DrawnObject>& records, LootOrbSource orbSource) {
  LootOrb* orb = CreateOrbObject(ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  for (const SaveData_DrawnObject& record : records) orb->AddTreasure(record);
  return orb;
}

LootOrb* LootOrb::CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource) {
  LootOrb* orb = CreateOrbObject(ItemSource::Untracked, orbSource);
  if (!orb) return nullptr;
  const platform::Vector3 position = object.Root().transform().position();
  orb->m_object->SetRootPosition(position.x, position.y, position.z);
  // The object is kept whole, with its state, so opening the orb rebuilds it as it was.
  orb->AddTreasure(object.GetSaveDataObject());
  BoardPrefabs::CreateFromPrefabAt(k_openParticlesTemplateName, position);
  if (sound == OrbSound::Play) Board::SceneContext().Services().PlaySoundAt(BoardSoundId::SFX_OpenLootOrb, nullptr, position);
  return orb;
}

// ---------------------------------------------------------------------------------------------
// Filling

void LootOrb::AddTreasure(std::string_view prefabName, const ItemSource& source) {
  if (LootBundle* bundle = Bundle()) bundle->AddLoot(prefabName, source);
  RefreshDynamicSellValue();
}

void LootOrb::AddTreasure(const SaveData_DrawnObject& record) {
  if (LootBundle* bundle = Bundle()) bundle->AddLoot(record);
  RefreshDynamicSellValue();
}

std::vector<std::string> LootOrb::AddAllTreasures(const LootBundle& bundle, const ItemSource& source) {
  std::vector<std::string> names;
  if (LootBundle* own = Bundle()) names = own->AddLoot(bundle, source);
  RefreshDynamicSellValue();
  return names;
}

void LootOrb::AddTreasures(const LootBundle::InstanceList& records) {
  if (LootBundle* bundle = Bundle()) bundle->AddLoot(records);
  RefreshDynamicSellValue();
}

void LootOrb::RefreshDynamicSellValue() {
  DrawnObject* object = Object();
  if (object == nullptr || !object->HasCustomLoot()) return;
  object->SetDynamicSellValue(object->CustomLootBundle().GetSellValueOfLoot());
}

// ---------------------------------------------------------------------------------------------
// Contents

LootBundle* LootOrb::Bundle() const {
  DrawnObject* object = Object();
  return object != nullptr ? &object->CustomLootBundle() : nullptr;
}

std::vector<LootOrb::Item> LootOrb::Items() const {
  std::vector<Item> items;
  const DrawnObject* object = Object();
  const LootBundle* carried = object != nullptr ? object->CustomLootBundleIfMade() : nullptr;
  if (carried == nullptr) return items;
  const LootBundle& bundle = *carried;
  for (const std::string& name : bundle.PrefabLoot) items.push_back(Item{name, object->Source(), 0, nullptr});
  for (const auto& record : bundle.InstanceLoot) {
    if (!record) continue;
    items.push_back(Item{record->m_prefabName.value_or(std::string()), record->m_itemSource, record->m_guid, record});
  }
  return items;
}

std::size_t LootOrb::Count() const {
  const DrawnObject* object = Object();
  const LootBundle* carried = object != nullptr ? object->CustomLootBundleIfMade() : nullptr;
  return carried != nullptr ? static_cast<std::size_t>(carried->Count()) : 0;
}

LootOrb::LootOrbSource LootOrb::OrbSource() const {
  const DrawnObject* object = Object();
  return object != nullptr ? object->LootOrbSource : LootOrbSource::Unknown;
}

ItemSource LootOrb::Source() const {
  const DrawnObject* object = Object();
  return object != nullptr ? object->Source() : ItemSource::Untracked;
}

}  // namespace ashvale
