/*
 * Sets up the engine templates that floating texts are built from and hands out the prefabs for
 * chain, points and currency texts. CreateIn registers the templates, adds the manager to a new
 * object and then fills its prefab lists by name. Chain and points texts are served from those
 * lists, while a currency is first mapped to a template name and its prefab fetched on request.
 * The lookups give null when they have nothing to offer, so callers must check.
 */
#include "game/effects/FloatingTextManager.h"

#include <algorithm>

#include "assets/PrefabDB.h"
#include "assets/PrefabNames.h"
#include "core/Globals.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/TextLabel.h"
#include "ui/localisation/Localization_TextObjectToggler.h"

namespace ashvale {
namespace {

// The templates of texts that show a world text on their root.
constexpr const char* k_rootTextTemplates[] = {
    "FloatingTextPro_Emblems1",
    "FloatingTextPro_Stone1",
    "FloatingTextPro_Premium1",
    "FloatingTextPro_Energy1",
    "FloatingTextPro_Dust1",
    PrefabNames::kPrefabName_TextDragonPowerUp,
    PrefabNames::kPrefabName_TextMoodPointsUp,
    PrefabNames::kPrefabName_TextEngagementEventCurrency,
    PrefabNames::kPrefabName_TextEngagementDenChestContribution_Success,
    PrefabNames::kPrefabName_TextEngagementDenChestContribution_Offline,
    PrefabNames::kPrefabName_TextEngagementDenChestContribution_Complete,
    PrefabNames::kPrefabName_TextArcanePowerEarned,
    "FloatingTextPro_ShoutRed",
    "FloatingTextPro_ShoutYelloPurple",
    "FloatingTextPro_BonusPoints1",
    "FloatingTextPro_HealedPoints1",
};

// Appended to k_infoTemplatePrefix to form the template names, so the spelling must stay that of
// the InfoTextColorID members.
constexpr const char* k_infoColors[] = {"Blue", "Green", "Red"};

// The label comes first because the toggler is handed a pointer to it; both sit on the root
// object.
void AddRootText(platform::GameObject& go) {
  auto* label = go.AddComponent<platform::TextLabel>();
  Localization_TextObjectToggler::Labels labels;
  labels.m_textMeshPro = label;
  go.AddComponent<Localization_TextObjectToggler>(labels);
}

}  // namespace

// These names also stand in k_rootTextTemplates, which gets their templates registered; a new
// currency needs its name in both places.
FloatingTextManager::FloatingTextManager()
    : Singleton(platform::Ticks::None),
      CurrencyFloatingTextPrefabNames("CurrencyFloatingTextPrefabNames", "FloatingTextManager") {
  CurrencyFloatingTextPrefabNames.Add(CurrencyID::Emblems, "FloatingTextPro_Emblems1");
  CurrencyFloatingTextPrefabNames.Add(CurrencyID::Stone, "FloatingTextPro_Stone1");
  CurrencyFloatingTextPrefabNames.Add(CurrencyID::Premium, "FloatingTextPro_Premium1");
  CurrencyFloatingTextPrefabNames.Add(CurrencyID::Energy, "FloatingTextPro_Energy1");
  CurrencyFloatingTextPrefabNames.Add(CurrencyID::Dust, "FloatingTextPro_Dust1");
}

// Uses the count as an index, held to the list: with three prefabs, -1 gives the first, 2 the
// third and 7 also the third. The empty check must come first, as the upper limit would otherwise
// be -1, below the lower one.
std::shared_ptr<const Prefab> FloatingTextManager::ChainTextPrefab(int chainCount) const {
  if (ChainTextPrefabs.empty()) return nullptr;
  const int last = static_cast<int>(ChainTextPrefabs.size()) - 1;
  return ChainTextPrefabs[static_cast<std::size_t>(std::clamp(chainCount, 0, last))];
}

std::shared_ptr<const Prefab> FloatingTextManager::RandomChainTextPrefab() const {
  if (ChainTextPrefabs.empty()) return nullptr;
  return ChainTextPrefabs[static_cast<std::size_t>(
      Globals::RandomInt(0, static_cast<std::int32_t>(ChainTextPrefabs.size()) - 1))];
}

std::shared_ptr<const Prefab> FloatingTextManager::PointsPrefab() const {
  return PointsAmountPrefabs.empty() ? nullptr : PointsAmountPrefabs.front();
}

// Clearing first lets a second call replace the lists instead of doubling them. A name without a
// prefab is skipped, which moves later chain prefabs down one index.
void FloatingTextManager::LoadDefaultPrefabs() {
  ChainTextPrefabs.clear();
  for (const char* name : k_chainTextTemplates)
    if (auto prefab = PrefabDB::GetPrefab(name)) ChainTextPrefabs.push_back(std::move(prefab));
  PointsAmountPrefabs.clear();
  if (auto prefab = PrefabDB::GetPrefab(k_pointsTextTemplate)) PointsAmountPrefabs.push_back(std::move(prefab));
}

// Null if there is no manager, the currency has no entry, or its name yields no prefab.
std::shared_ptr<const Prefab> FloatingTextManager::GetCurrencyFloatingText(CurrencyID currency) {
  FloatingTextManager* manager = Instance();
  if (manager == nullptr) return nullptr;
  std::string name;
  if (!manager->CurrencyFloatingTextPrefabNames.TryGetValue(currency, name)) return nullptr;
  return PrefabDB::GetPrefab(name);
}

// Names the engine already has are left alone, so existing templates win and a repeated call adds
// nothing.
void FloatingTextManager::RegisterTemplatesFor(platform::Engine& engine) {
  const auto registerRootText = [&engine](const char* name) {
    if (!engine.HasTemplate(name)) engine.RegisterTemplate(name, AddRootText);
  };
  for (const char* name : k_chainTextTemplates) registerRootText(name);
  registerRootText(k_pointsTextTemplate);
  for (const char* name : k_rootTextTemplates) registerRootText(name);
  for (const char* color : k_infoColors) {
    const std::string name = std::string(k_infoTemplatePrefix) + color;
    if (engine.HasTemplate(name)) continue;
    // Here the label sits on a child and the toggler on the root. The builder keeps a reference to
    // the engine, which must therefore outlive it.
    engine.RegisterTemplate(name, [&engine](platform::GameObject& go) {
      platform::GameObject* text = engine.CreateGameObject("Text", &go.transform());
      Localization_TextObjectToggler::Labels labels;
      labels.m_textMeshPro = text->AddComponent<platform::TextLabel>();
      go.AddComponent<Localization_TextObjectToggler>(labels);
    });
  }
}

FloatingTextManager* FloatingTextManager::CreateIn(platform::Engine& engine) {
  RegisterTemplatesFor(engine);
  auto* manager = engine.CreateGameObject("FloatingTextManager")->AddComponent<FloatingTextManager>();
  manager->LoadDefaultPrefabs();
  return manager;
}

}  // namespace ashvale
