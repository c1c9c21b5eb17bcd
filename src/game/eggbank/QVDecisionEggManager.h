#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/EventHandlerList.h"
#include "game/eggbank/QVEggBankExperiment.h"

namespace ashvale {

class MatchObjectDefinition;

// The choice of one of three eggs: each tile's egg is drawn once per cache id, so a dialog closed
// without confirming shows the same three eggs when it reopens for the same id. Main thread only.
class QVDecisionEggManager {
 public:
  using Slot = QVEggBankExperiment::EggContentSlot;
  using Source = QVEggBankExperiment::EggContentMap;
  static constexpr const char* EggBankCacheId = "eggBank";
  static constexpr const char* DragonShrineCacheId = "Dragon_Shrine";
  static constexpr int MaxDraws = 10;

  static Slot SelectedSlot;
  static EventHandlerList<> Updated;

  // The definitions of the objects of a category now on the board, one per object (the camp
  // duplicates); none installed gives none.
  using BoardObjectsOfCategory =
      std::function<std::vector<std::shared_ptr<MatchObjectDefinition>>(const std::string& category)>;
  static void SetBoardObjectsOfCategory(BoardObjectsOfCategory objects);

  static void SetDataSource(Source source);
  static void SetCacheId(std::string id) { s_currentCacheId = std::move(id); }
  static const std::string& CacheId() { return s_currentCacheId; }
  static void ClearCache();
  static void Select(Slot slot);
  static std::string GetEgg(Slot slot);
  // One draw; empty for none.
  static std::string GetEggPrefabNameForSlot(Slot slot);
  static bool Acceptable(const std::string& name);
  static bool IsSelectingEggBank() { return s_currentCacheId == EggBankCacheId; }
  static bool IsSelectingDragonShrine() { return s_currentCacheId.find(DragonShrineCacheId) != std::string::npos; }

  static void Reset();

 private:
  static std::string s_currentCacheId;
  static std::map<std::string, std::optional<std::map<Slot, std::string>>> s_eggContentCache;
  static Source s_source;
};

}  // namespace ashvale
