/*
 * Keeps a process-wide table of localisation keys by owner and category, and shows a random one as
 * speech over a board object. Sheet rows and live-event overrides both reach the table through
 * AddShout. Shout asks GetShout for a translated line and passes it to the floating text; when
 * there is none, nothing is drawn. Adding only appends, so loading the same sheet twice lists its
 * lines twice.
 */
#include "game/creatures/Shouts.h"

#include "assets/PrefabDB.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/EnumUtils.h"
#include "core/ExcelRowData.h"
#include "core/ExcelTextDataObject.h"
#include "core/Globals.h"
#include "game/creatures/MonsterServices.h"
#include "game/effects/FloatingText.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"

namespace ashvale {

bool Shouts::LoadShouts() {
  const auto sheet = PrefabDB::GetAsset<ExcelTextDataObject>(k_DataResourceFileName);
  if (!sheet) {
    platform::EngineLog::LogError("The data sheet " + std::string(k_DataResourceFileName) + " is missing");
    return false;
  }
  (void)LoadShouts(*sheet);
  return true;
}

std::int32_t Shouts::LoadShouts(const ExcelTextDataObject& sheet) {
  std::int32_t added = 0;
  for (std::size_t index = 0; index < sheet.Rows.size(); ++index) {
    const ExcelRowData& row = sheet.Rows[index];
    if (!row.HasValue(Column::Category)) continue;
    const std::string name = row[Column::Category]->ToString();
    const std::optional<ShoutCategoryID> category = EnumUtils::Parse<ShoutCategoryID>(name);
    if (!category) {
      // Rows are numbered from 1 in the message, so index 0 is reported as row 1.
      platform::EngineLog::LogError(std::string(k_DataResourceFileName) + " row " + std::to_string(index + 1) +
                                    ": the category '" + name + "' is not a shout category; the row is skipped");
      continue;
    }
    // A row that has a category but no key cell still adds a line, with an empty term, and is
    // counted.
    const ExcelCellData* term = row.HasColumn(Column::Loc_Key) ? row[Column::Loc_Key] : nullptr;
    AddShout(*category, term ? term->ToString() : std::string(), k_DefaultOwner);
    ++added;
  }
  return added;
}

void Shouts::AddShout(ShoutCategoryID category, std::string locKey, std::string_view owner) {
  auto found = ShoutsPerOwner.find(owner);
  // The map compares transparently, so the lookup takes the view as it is and a string is built
  // only for a new owner. Creating the entry also ends that owner's fallback to the default lines
  // in GetShout, whatever the category.
  if (found == ShoutsPerOwner.end()) found = ShoutsPerOwner.emplace(std::string(owner), CategoryLines{}).first;
  found->second[category].push_back(std::move(locKey));
}

void Shouts::AddShouts(const std::vector<CategoryShoutOverrides>& overrides) {
  for (const CategoryShoutOverrides& entry : overrides)
    for (const CategoryShout& lines : entry.CategoryShouts)
      for (const std::string& term : lines.Shouts) AddShout(lines.Category, term, entry.Owner);
}

std::optional<std::string> Shouts::GetShout(ShoutCategoryID category, std::string_view owner,
                                           const MonsterServices& localiser) {
  auto found = ShoutsPerOwner.find(owner);
  if (found == ShoutsPerOwner.end()) found = ShoutsPerOwner.find(k_DefaultOwner);
  if (found == ShoutsPerOwner.end()) return std::nullopt;
  // An owner with lines of its own never borrows the default ones.
  const auto lines = found->second.find(category);
  if (lines == found->second.end() || lines->second.empty()) return std::nullopt;
  const std::vector<std::string>& terms = lines->second;
  // The empty check above keeps the upper bound from becoming -1. With three terms the bounds
  // passed are 0 and 2.
  const std::string& term = terms[static_cast<std::size_t>(Globals::RandomInt(0, static_cast<std::int32_t>(terms.size()) - 1))];
  return "\"" + localiser.LocalisedTerm(term) + "\"";
}

void Shouts::Shout(ShoutCategoryID category, ShoutPrefabID style, DrawnObject& object) {
  const MatchObjectDefinition* definition = object.Definition();
  const std::optional<std::string> text =
      GetShout(category, definition ? definition->m_locKey_Chain : std::string(), MonsterServices::For(&object));
  if (!text || text->empty()) return;
  // The speech text floats from the object's top centre and moves with its animation anchor.
  const std::string templateName = EnumUtils::ToString<ShoutPrefabID>(style).value_or(std::string());
  // The shared pointer is held here for the whole call because only the raw pointer is passed on.
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(templateName);
  platform::GameObject* anchor = object.LocalPositionAnimTarget();
  FloatingText::CreateOverheadSpeech(*text, prefab.get(), object.PositionTopCenter(),
                                     anchor != nullptr ? &anchor->transform() : nullptr);
}

}  // namespace ashvale
