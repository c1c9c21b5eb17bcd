/*
 * Draws the egg offered in a slot and remembers it under the current cache id, so asking again
 * gives the same name. GetEgg is the entry: on a miss it repeats GetEggPrefabNameForSlot until
 * Acceptable agrees or the draws run out, then stores the outcome. One draw takes a content entry
 * from QVEggBankItemDropManager by chance and turns its type and selector into a template name,
 * with help from the bank, the board or the purchase history. All state is static, and the data
 * source has to be set before the first GetEgg of an id, because an empty source yields empty
 * names and those are cached too.
 */
#include "game/eggbank/QVDecisionEggManager.h"

#include <set>
#include <utility>

#include "board/data/CategoryID.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/shop/PurchaseHistoryManager.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

using Definition = std::shared_ptr<MatchObjectDefinition>;
using Selector = QVEggBankExperiment::SpecialSelector;

// Built on first use and empty until SetBoardObjectsOfCategory installs a callback. Reset leaves
// the callback in place.
QVDecisionEggManager::BoardObjectsOfCategory& BoardObjects() {
  static QVDecisionEggManager::BoardObjectsOfCategory objects;
  return objects;
}

// The comma appended to the text flushes the last part, so no extra step is needed after the loop.
// Only spaces are trimmed and blank parts vanish: "A, B ,," gives "A" and "B".
std::vector<std::string> SplitCategories(const std::string& text) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : text + ",") {
    if (c != ',') {
      part += c;
      continue;
    }
    const auto first = part.find_first_not_of(' ');
    const auto last = part.find_last_not_of(' ');
    if (first != std::string::npos) parts.push_back(part.substr(first, last - first + 1));
    part.clear();
  }
  return parts;
}

}  // namespace

QVDecisionEggManager::Slot QVDecisionEggManager::SelectedSlot = QVDecisionEggManager::Slot::None;
EventHandlerList<> QVDecisionEggManager::Updated;
std::string QVDecisionEggManager::s_currentCacheId = "default";
std::map<std::string, std::optional<std::map<QVDecisionEggManager::Slot, std::string>>>
    QVDecisionEggManager::s_eggContentCache;
QVDecisionEggManager::Source QVDecisionEggManager::s_source;

void QVDecisionEggManager::SetBoardObjectsOfCategory(BoardObjectsOfCategory objects) {
  BoardObjects() = std::move(objects);
}

// Drops the selection without raising Updated and leaves the cache alone: names already drawn for
// an id stay until ClearCache.
void QVDecisionEggManager::SetDataSource(Source source) {
  s_source = std::move(source);
  SelectedSlot = Slot::None;
}

// Affects the current id only. The empty optional counts as nothing drawn, and GetEgg puts a fresh
// map in its place.
void QVDecisionEggManager::ClearCache() { s_eggContentCache[s_currentCacheId] = std::nullopt; }

void QVDecisionEggManager::Select(Slot slot) {
  if (slot == SelectedSlot) return;
  SelectedSlot = slot;
  Updated.Invoke();
}

std::string QVDecisionEggManager::GetEgg(Slot slot) {
  auto& entry = s_eggContentCache[s_currentCacheId];
  if (!entry) entry.emplace();
  const auto found = entry->find(slot);
  if (found != entry->end()) return found->second;
  std::string name;
  // An empty name is not acceptable, so at least one draw is made. After MaxDraws the last name
  // stands even if it repeats another slot's egg or is empty, which keeps a source with few
  // different eggs from looping forever.
  for (int draw = 0; draw < MaxDraws && !Acceptable(name); ++draw) name = GetEggPrefabNameForSlot(slot);
  // The draws may have touched the cache map; look the entry up again.
  auto& slots = *s_eggContentCache[s_currentCacheId];
  slots[slot] = name;
  return name;
}

// Refuses placeholders, which are not eggs to offer, and names another slot of the current id
// already holds. This is what makes the offered eggs differ.
bool QVDecisionEggManager::Acceptable(const std::string& name) {
  if (name.empty()) return false;
  if (name == QVEggBankItemDefinition::Unopened || QVEggBankItemDefinition::IsDecision(name)) return false;
  const auto found = s_eggContentCache.find(s_currentCacheId);
  if (found != s_eggContentCache.end() && found->second) {
    for (const auto& [slot, stored] : *found->second)
      if (stored == name) return false;
  }
  return true;
}

std::string QVDecisionEggManager::GetEggPrefabNameForSlot(Slot slot) {
  const auto content = QVEggBankItemDropManager::GetEggContent(slot, s_source);
  if (!content) return {};
  const auto selector = static_cast<Selector>(content->Selector);
  // With an empty bank there is nothing to duplicate, so the draw goes on and treats the type as a
  // template or a category list.
  if (selector == Selector::Dupe && QVEggBankManager::GetCollectedEggsCount() > 0)
    return QVEggBankManager::GetRandomEggName();
  // A type that is itself a template name is final; the remaining selectors matter only for
  // category lists.
  if (MatchObjectDefinition::Definitions.ContainsKey(content->Type)) return content->Type;

  std::vector<Definition> candidates;
  const std::vector<std::string> categories = SplitCategories(content->Type);
  if (selector == Selector::CampDupe) {
    if (const auto& objects = BoardObjects()) {
      for (const std::string& category : categories) {
        // Repeats are kept on purpose of the odds: three equal objects on the board fill three
        // places among the candidates and are three times as likely as a single one.
        for (Definition& definition : objects(category)) candidates.push_back(std::move(definition));
      }
    }
    if (candidates.empty()) {
      const std::vector<std::string> rare{"EggDropRare"};
      candidates = MatchObjectDefinition::GetDefinitionsForCategories(rare);
    }
  } else {
    candidates = MatchObjectDefinition::GetDefinitionsForCategories(categories);
  }
  if (candidates.empty()) return {};

  if (selector == Selector::Unweighted || selector == Selector::Weighted) {
    std::vector<Definition> bought;
    std::vector<float> weights;
    std::set<const MatchObjectDefinition*> seen;
    // What the draw read of the purchase history, under the history's own keys.
    std::string read;
    for (const Definition& definition : candidates) {
      // A definition listed in two categories counts once, otherwise its purchases would weigh
      // double.
      if (!definition || !seen.insert(definition.get()).second) continue;
      const std::string key = PurchaseHistoryManager::KeyOf(*definition);
      const std::int32_t count = PurchaseHistoryManager::GetPurchaseCount(key);
      if (count <= 0) continue;
      bought.push_back(definition);
      // With purchases of 3 and 1, Weighted gives 3 of 4 parts to the first, so a draw of 3.5
      // passes 3 and takes the second. Unweighted gives both one part.
      weights.push_back(selector == Selector::Weighted ? static_cast<float>(count) : 1.0f);
      read += (read.empty() ? "" : ", ") + key + " x" + std::to_string(count);
    }
    const char* kind = selector == Selector::Weighted ? "weighted" : "unweighted";
    if (!bought.empty()) {
      float sum = 0.0f;
      for (float weight : weights) sum += weight;
      const float r = Globals::Random(sum);
      float running = 0.0f;
      // The last entry is the fallback if rounding leaves the running total just below the draw.
      Definition chosen = bought.back();
      for (std::size_t i = 0; i < bought.size(); ++i) {
        running += weights[i];
        if (r <= running) {
          chosen = bought[i];
          break;
        }
      }
      platform::EngineLog::Log(std::string("Decision egg: ") + kind + " draw of slot " +
                               std::to_string(static_cast<int>(slot)) + " from the purchases " + read + ": " +
                               chosen->PrefabName);
      return chosen->PrefabName;
    }
    platform::EngineLog::Log(std::string("Decision egg: ") + kind + " draw of slot " +
                             std::to_string(static_cast<int>(slot)) + ": none of " + std::to_string(candidates.size()) +
                             " candidates bought, a random one");
    // Nothing was bought, so the choice is even; repeats and nulls go first so that a definition
    // in several categories gains no advantage.
    std::vector<Definition> unique;
    for (const Definition& definition : candidates)
      if (definition && std::find(unique.begin(), unique.end(), definition) == unique.end()) unique.push_back(definition);
    candidates = std::move(unique);
  }
  const Definition chosen = Globals::RandomElement(candidates);
  return chosen ? chosen->PrefabName : std::string();
}

void QVDecisionEggManager::Reset() {
  SelectedSlot = Slot::None;
  Updated.Clear();
  s_currentCacheId = "default";
  s_eggContentCache.clear();
  s_source.clear();
}

}  // namespace ashvale
