/*
 * Turns asset names into templates, sprites and parsed data sheets for the game. The static calls
 * go through Implementation(), which creates one lookup on demand and keeps it in the context
 * slot; ToPrefab then reduces the raw assets it returns to a name plus an engine template name.
 * Data sheets take a longer path: the name is checked, the text fetched, and a parsed sheet reused
 * from a separate process-wide cache while that text stays the same. Building a scene object is
 * left to the current engine, which is asked again at each call.
 */
#include "assets/PrefabDB.h"

#include <map>

#include "assets/AssetBundleUtility.h"
#include "core/ContextSlot.h"
#include "net/Logger.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

// Keeping the source text beside the parsed sheet is what lets GetDataSheet notice changed content
// by a plain string comparison.
struct CachedSheet {
  std::string text;  // the text the sheet was built from
  std::shared_ptr<ExcelTextDataObject> sheet;
};

// Keys are the full resource keys made by DataSheetKey, such as "Data/Items", not the bare asset
// names. The map is shared by the whole process, whereas the lookup belongs to a context.
std::map<std::string, CachedSheet, std::less<>>& SheetCache() {
  static std::map<std::string, CachedSheet, std::less<>> cache;
  return cache;
}

}  // namespace

platform::GameObject* Prefab::Instantiate(platform::Transform* parent) const {
  platform::Engine* engine = platform::Engine::Current();
  // A Prefab holds only the template's name, so it can outlive the engine that knew it. The check
  // is therefore made at each call, and callers must be ready for null.
  if (!engine || !engine->HasTemplate(templateName)) return nullptr;
  return engine->InstantiateTemplate(templateName, parent);
}

const std::vector<std::string>& PrefabDB::CoreAssetBundleNames() {
  static const std::vector<std::string> kNames = {"shader_bundle_updated", "game_data_bundle_updated",
                                                  "i2_shared_bundle_updated", "particle_shared_bundle_updated"};
  return kNames;
}

// These tables are built during static initialisation, so initialisers of statics in other source
// files must not read them. The function-local tables in this class are built on first call and do
// not have that limit.
const std::vector<std::string> PrefabDB::kPrefabNames_DeathToLife = {
    "Loot_DeathToLife_Flowers1_1x1", "Loot_DeathToLife_Trees1_1x1", "Loot_DeathToLife_Stones1_1x1",
    "Loot_DeathToLife_Misc1_1x1"};
const std::vector<std::string> PrefabDB::kPrefabNames_FallenStars = {"Fallen_Star_1", "Fallen_Star_2", "Fallen_Star_3",
                                                                     "Fallen_Star_4", "Fallen_Star_5", "Fallen_Star_0"};
const std::vector<std::string> PrefabDB::kPrefabNames_LootOrbs = {
    "Loot_Orb_1_Root", "Loot_Orb_2_Root", "Loot_Orb_3_Root", "Loot_Orb_4_Root", "Loot_Orb_5_Root", "Loot_Orb_6_Root"};
const std::vector<std::string> PrefabDB::kPrefabNames_LifeParticles = {"Life_Particle_1_Root", "Life_Particle_2_Root",
                                                                       "Life_Particle_3_Root", "Life_Particle_4_Root",
                                                                       "Life_Particle_5_Root"};
const std::vector<std::string> PrefabDB::kPrefabNames_Gems = {"Premium_1_Root", "Premium_2_Root", "Premium_3_Root"};

const std::map<CurrencyID, std::string>& PrefabDB::s_currencyHitUIParticles() {
  static const std::map<CurrencyID, std::string> kTable = {{CurrencyID::Emblems, "ParticleRoot_EmblemHitUI"},
                                                           {CurrencyID::Stone, "ParticleRoot_StoneHitUI"},
                                                           {CurrencyID::Premium, "ParticleRoot_PremiumHitUI"},
                                                           {CurrencyID::Energy, "ParticleRoot_EnergyHitUI"}};
  return kTable;
}

// The reference points into the slot's unique_ptr, so it is valid only until ClearCache or another
// reset of that slot. Fetch it again for each use rather than storing it.
IPrefabDB& PrefabDB::Implementation() {
  std::unique_ptr<IPrefabDB>& lookup = ContextSlot<Lookup>::Current().value;
  if (!lookup) {
    lookup = std::make_unique<LegacyPrefabDB>();
    // The logger is created once per process, but the message is written each time a slot has to
    // be filled, for example after ClearCache.
    static Logger& s_log = Logger::Factory::Create<PrefabDB>();
    s_log.Info("DB type => {0}", lookup->TypeName());
  }
  return *lookup;
}

std::shared_ptr<const Prefab> PrefabDB::ToPrefab(const PrefabAsset& asset) {
  // Only template assets carry an engine template name in their data; for a text asset the same
  // field holds the file's content. The type check keeps such content from being used as a
  // template name.
  if (!asset || asset->type != BundleAssetType::Template) return nullptr;
  return std::make_shared<const Prefab>(Prefab{asset->name, asset->data});
}

std::shared_ptr<const Prefab> PrefabDB::GetPrefab(std::string_view name) {
  return ToPrefab(Implementation().GetPrefab(name));
}

std::shared_ptr<const Prefab> PrefabDB::GetPrefabNoCache(std::string_view name) {
  return ToPrefab(Implementation().GetPrefabNoCache(name));
}

bool PrefabDB::PrefabExists(std::string_view name) {
  return Implementation().PrefabExists(name);
}

platform::GameObject* PrefabDB::Instantiate(std::string_view name, platform::Transform* parent, bool useCache) {
  // Both routes give the same kind of result, so useCache only decides whether the lookup's
  // template cache takes part. A name that resolves to nothing ends here as null.
  const auto prefab = useCache ? GetPrefab(name) : GetPrefabNoCache(name);
  return prefab ? prefab->Instantiate(parent) : nullptr;
}

std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> PrefabDB::GetPrefabs(
    const std::vector<std::string>& names) {
  std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> result;
  // A name whose asset is null or not a template keeps its entry with a null value, so callers
  // must test the value and not just the presence of the key.
  for (const auto& [name, asset] : Implementation().GetAssets(names, BundleAssetType::Template))
    result[name] = ToPrefab(asset);
  return result;
}

void PrefabDB::GetPrefabsAsync(
    const std::vector<std::string>& names,
    std::function<void(const std::map<std::string, std::shared_ptr<const Prefab>, std::less<>>&)> callback) {
  Implementation().GetPrefabsAsync(names, BundleAssetType::Template,
                                   [callback = std::move(callback)](const PrefabAssetMap& assets) {
                                     // Calling an empty std::function throws, so a request made
                                     // without a callback stops here, before the map is converted.
                                     if (!callback) return;
                                     std::map<std::string, std::shared_ptr<const Prefab>, std::less<>> result;
                                     for (const auto& [name, asset] : assets) result[name] = ToPrefab(asset);
                                     callback(result);
                                   });
}

void PrefabDB::GetPrefabAsync(const std::string& name, std::function<void(std::shared_ptr<const Prefab>)> callback) {
  Implementation().GetPrefabAsync(name, BundleAssetType::Template, [callback = std::move(callback)](PrefabAsset asset) {
    if (callback) callback(ToPrefab(asset));
  });
}

SpriteRendererRef PrefabDB::GetSpriteRendererFromPrefab(const std::string& name, SpriteRendererCallback callback) {
  return Implementation().GetSpriteRendererFromPrefab(name, std::move(callback));
}

SpritePtr PrefabDB::GetSpriteFromPrefab(const std::string& name, int overrideWidth, int overrideHeight, bool bestFit) {
  // The null callback means that the caller sees only the sprite returned now; a later replacement
  // is not delivered.
  return Implementation().GetSpriteFromPrefab(name, overrideWidth, overrideHeight, bestFit, nullptr);
}

SpritePtr PrefabDB::GetSpriteFromPrefabAsync(const std::string& name, SpriteCallback callback, int overrideWidth,
                                             int overrideHeight, bool bestFit) {
  return Implementation().GetSpriteFromPrefab(name, overrideWidth, overrideHeight, bestFit, std::move(callback));
}

void PrefabDB::SetSpriteFromPrefabAsync(platform::SpriteRenderer& target, const std::string& name, int overrideWidth,
                                        int overrideHeight, bool bestFit) {
  // The callback may run after the renderer has been destroyed, so it captures a handle and asks
  // for the live object instead of keeping the raw pointer.
  const platform::Handle<platform::SpriteRenderer> handle(&target);
  SpritePtr now = GetSpriteFromPrefabAsync(
      name,
      [handle](SpritePtr sprite) {
        if (platform::SpriteRenderer* live = handle.Get()) live->SetSprite(std::move(sprite));
      },
      overrideWidth, overrideHeight, bestFit);
  target.SetSprite(std::move(now));
}

SpritePtr PrefabDB::GetPrefabSnapshot(platform::GameObject& object, int overrideWidth, int overrideHeight, bool bestFit) {
  return Implementation().GetPrefabSnapshot(object, overrideWidth, overrideHeight, bestFit);
}

void PrefabDB::ClearAssetBundleCache() {
  AssetBundleUtility::ClearCache(true);
}

void PrefabDB::DOG() {
#ifndef NDEBUG
  platform::EngineLog::Log("WOOF");
#endif
}

// Rejecting both slash kinds keeps a sheet name from reaching another folder: "Items" gives
// "Data/Items", while "sub/Items" and "" give an empty key. The finished key must also pass the
// engine's own key check.
std::string PrefabDB::DataSheetKey(std::string_view assetName) {
  if (assetName.empty() || assetName.find_first_of("/\\") != std::string_view::npos) return {};
  std::string key = std::string(kDataSheetFolder) + "/" + std::string(assetName);
  return platform::Resources::IsValidKey(key) ? key : std::string();
}

// Three stores are emptied together: parsed sheets, the sprite cache and the current context's
// lookup with its templates. Sheets and prefabs already handed out stay alive through their shared
// pointers, but references from Implementation() to this lookup become invalid.
void PrefabDB::ClearCache() {
  SheetCache().clear();
  LegacyPrefabDB::SpriteCache.clear();
  ContextSlot<Lookup>::Current().value.reset();
}

std::shared_ptr<ExcelTextDataObject> PrefabDB::GetDataSheet(std::string_view assetName) {
  const std::string key = DataSheetKey(assetName);
  if (key.empty()) {
    platform::EngineLog::LogError("Asset name is not a plain name: '" + std::string(assetName) + "'");
    return nullptr;
  }
  if (platform::Engine::Current() == nullptr) {
    platform::EngineLog::LogError("No engine to load the asset " + std::string(assetName) + " from");
    return nullptr;
  }
  // Fetched again on every request (only templates are cached); a mapped sheet whose bundle is not
  // loaded is none, reported by the bundle service.
  const PrefabAsset asset = Implementation().GetAsset(assetName, BundleAssetType::Text);
  if (!asset) return nullptr;

  // The same text answers the same shared sheet; a changed text (other content) builds a new one.
  auto& cache = SheetCache();
  // Both the key and the text must match. If "Data/Items" was built from "a" and the fetch now
  // gives "b", the entry is passed over and a new sheet is parsed.
  if (auto it = cache.find(key); it != cache.end() && it->second.text == asset->data) return it->second.sheet;

  auto sheet = std::make_shared<ExcelTextDataObject>();
  const platform::TextAsset text{std::string(assetName), asset->data};
  const platform::TextAsset* texts[] = {&text};
  // A failed parse returns before the cache is written, so an older entry stays in place and the
  // next request parses again.
  if (!sheet->LoadFromTextAssets(assetName, texts)) return nullptr;
  // Replacing an entry does not alter the old sheet: holders keep the object they were given, and
  // only later requests see the new one.
  cache[key] = CachedSheet{asset->data, sheet};
  return sheet;
}

std::shared_ptr<const Prefab> PrefabRef::Prefab() {
  if (_prefabName.empty()) return nullptr;
  const platform::Engine* engine = platform::Engine::Current();
  // A remembered template counts only while the current engine still has it. After an engine
  // change or a removed template, the name is looked up again, and a null result leaves _prefab
  // empty for the next try.
  const bool live = _prefab && engine && engine->HasTemplate(_prefab->templateName);
  if (!live) _prefab = PrefabDB::GetPrefab(_prefabName);
  return _prefab;
}

}  // namespace ashvale
