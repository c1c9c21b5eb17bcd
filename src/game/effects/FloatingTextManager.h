#pragma once

#include <memory>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "core/Singleton.h"
#include "core/UberDictionary.h"

namespace platform {
class Engine;
}

namespace ashvale {

struct Prefab;

// The scene's floating-text templates: the chain and celebration texts by chain count, the points
// texts, and the currency texts by currency. One per scene; its per-frame work is none.
class FloatingTextManager final : public Singleton<FloatingTextManager> {
 public:
  // The templates the level scene puts in the arrays, and every other template of the factories.
  static constexpr const char* k_chainTextTemplates[] = {"FloatingTextPro_Chain1", "FloatingTextPro_Chain2",
                                                         "FloatingTextPro_Chain3"};
  static constexpr const char* k_pointsTextTemplate = "FloatingTextPro_Points1";
  // The info texts' templates: the prefix and a colour name.
  static constexpr const char* k_infoTemplatePrefix = "FloatingTextPro_InfoNormal_";

  FloatingTextManager();

  std::vector<std::shared_ptr<const Prefab>> ChainTextPrefabs;
  UberDictionary<CurrencyID, std::string> CurrencyFloatingTextPrefabNames;
  std::vector<std::shared_ptr<const Prefab>> PointsAmountPrefabs;

  // The chain template for a count (counts at or past the end take the last); a random one.
  std::shared_ptr<const Prefab> ChainTextPrefab(int chainCount) const;
  std::shared_ptr<const Prefab> RandomChainTextPrefab() const;
  // The first points template (the one matched-points texts use), or none.
  std::shared_ptr<const Prefab> PointsPrefab() const;
  // Fills the arrays from the level scene's templates.
  void LoadDefaultPrefabs();

  // The currency's text template through the template database; none for a currency without one.
  static std::shared_ptr<const Prefab> GetCurrencyFloatingText(CurrencyID currency);

  // Registers the built-in text templates that the engine does not have yet: each a world text
  // with its term toggler; the info texts carry the text on a child.
  static void RegisterTemplatesFor(platform::Engine& engine);
  // Makes the scene's manager with its arrays filled.
  static FloatingTextManager* CreateIn(platform::Engine& engine);
};

}  // namespace ashvale
