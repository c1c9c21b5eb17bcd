/*
 * Holds the dragon book's rules apart from any screen: what a tab or card shows, how a merge is
 * confirmed and carried out, and how the record is made, loaded and saved. ItemValues stores the
 * merge state in the book's item, and ShowMergeConfirmation and Merge later read it to choose
 * between 3 and 5 objects. An item's values therefore have to be worked out before its merge is
 * offered. Merge gathers its whole group before it changes anything, and its result tells the
 * caller whether the book was touched.
 */
#include "features/dragonbook/DragonBookRules.h"

#include <algorithm>
#include <map>
#include <memory>
#include <vector>

#include "board/BoardRegistries.h"
#include "board/DrawnObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TextFormat.h"
#include "features/dragonbook/DragonBookBuilder.h"
#include "game/CameraManager.h"
#include "game/Game.h"
#include "game/GameData.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterServices.h"
#include "platform/engine/EngineLog.h"
#include "save/facade/QVSaveLoad.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {
namespace {

struct RarityLook {
  const char* strip;
  const char* border;
  platform::Color name;
};

// The table is built on the first call and kept, so the returned reference stays valid. A rarity
// without an entry is logged and drawn as Common, which is in the table, so the last lookup cannot
// throw.
const RarityLook& Look(RarityID rarity) {
  static const std::map<RarityID, RarityLook> table{
      {RarityID::Common, {"DragonBookTabBronzeEdge", "DragonBookTabBronze", {1.0f, 1.0f, 1.0f, 1.0f}}},
      {RarityID::Rare, {"DragonBookTabSilverEdge", "DragonBookTabSilver", {0.2f, 0.2f, 0.2f, 1.0f}}},
      {RarityID::Premium, {"DragonBookTabGoldEdge", "DragonBookTabGold", {0.2f, 0.2f, 0.2f, 1.0f}}},
      {RarityID::Event, {"DragonBookTabGoldEdge", "DragonBookTabGold", {0.2f, 0.2f, 0.2f, 1.0f}}},
  };
  if (const auto found = table.find(rarity); found != table.end()) return found->second;
  platform::EngineLog::LogError("[DragonBook] no look for rarity " + std::to_string(static_cast<int>(rarity)));
  return table.at(RarityID::Common);
}

// An object that a merge from the book may take: a dragon by its own rule, anything else when it
// can merge, rests where it could be dragged and is no partner of a merge already.
bool MergeableFromBook(const DrawnObject& object) {
  if (const Monster* dragon = object.AsMonster(); dragon != nullptr && object.IsMonster())
    return dragon->IsMergeableFromDragonBookUI();
  const MatchObjectDefinition* definition = object.Definition();
  return definition != nullptr && definition->Matchable() && object.MatchPartners().empty() &&
         object.IsInADraggableState();
}

// Only dragons are asked; an egg or other object counts as outside.
bool InsideAHome(const DrawnObject& object) {
  const Monster* dragon = object.IsMonster() ? object.AsMonster() : nullptr;
  return dragon != nullptr && dragon->Creatures().Homes().IsInsideAHome(*dragon);
}

// Keeps what follows the last slash: "a/b/c" becomes "c", an id without a slash is returned whole,
// and one ending in a slash becomes empty.
std::string CutId(const std::string& breedId) {
  const std::size_t slash = breedId.rfind('/');
  return slash == std::string::npos ? breedId : breedId.substr(slash + 1);
}

// The search resumes behind the inserted text, so a replacement that itself contains the
// placeholder is not expanded again. "{N} of {N}" with "3" becomes "3 of 3". The placeholder must
// not be empty, because an empty text is found at every position and the loop would not end.
void ReplaceAll(std::string& text, std::string_view what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

}  // namespace

std::string DragonBookRules::GetStripSpriteName(RarityID rarity) {
  return Look(rarity).strip;
}
std::string DragonBookRules::GetBorderSpriteName(RarityID rarity) {
  return Look(rarity).border;
}
platform::Color DragonBookRules::GetBreedNameColor(RarityID rarity) {
  return Look(rarity).name;
}

bool DragonBookRules::CanMerge(const DragonBook& book, const DragonBookItem& item) {
  const DragonBookItem::MergeInfo info = book.GetMergeInfo(item.prefab);
  // With the merge-five preference a kind marked Merge3 does not count; without it, both Merge3
  // and Merge5 do.
  if (Game::PreferDragonMerge5) return info == DragonBookItem::MergeInfo::Merge5;
  return info != DragonBookItem::MergeInfo::None;
}

DragonBookTabValues DragonBookRules::TabValues(const DragonBook& book, const DragonBookTab& tab) {
  DragonBookTabValues values;
  values.breedId = tab.breedId();
  values.icon = tab.prefab;
  values.rarity = tab.rarity();
  values.eventBadge = tab.rarity() == RarityID::Event;
  // The badge needs both flags: a breed not yet discovered has none, and a discovered one loses it
  // once seen.
  values.newBadge = tab.isDiscovered && !tab.isSeen;
  values.breedName = tab.breedName();
  values.breedTextColor = GetBreedNameColor(tab.rarity());
  const std::vector<DragonBookItem>& items = book.GetItems(tab.breedId());
  values.itemCount = static_cast<std::int32_t>(items.size());
  for (const DragonBookItem& item : items) {
    // Power is summed over the tab's items, so items of 2, 2 and 5 give 9, while one mergeable
    // item is enough to light the indicator. A tab without items shows 0 and no indicator.
    values.dragonPower += item.dragonPower;
    values.mergeIndicator = values.mergeIndicator || CanMerge(book, item);
  }
  // Focus is unknown to the book, so this never gives Focused; the controller sets that state
  // itself.
  values.state = tab.isDiscovered ? DragonBookTabValues::State::Unfocused : DragonBookTabValues::State::Undiscovered;
  return values;
}

DragonBookItemValues DragonBookRules::ItemValues(const DragonBook& book, DragonBookItem& item, bool offerRename) {
  // Written into the item passed in, not just into the values. The item has to be the book's own,
  // or the merge dialog and Merge would read an outdated state and ask for the wrong number.
  item.merge = book.GetMergeInfo(item.prefab);
  DragonBookItemValues values;
  values.guid = item.guid;
  values.type = item.type;
  values.icon = item.prefab;
  values.level = item.level;
  values.name = item.name.empty() ? ScriptLocalization::Get(kNoNameTerm) : item.name;
  if (const DragonBookTab* tab = book.GetBreed(item.breedId)) values.rarity = tab->rarity();
  const bool dragon = item.type == DragonBookItem::Type::Dragon;
  if (dragon) values.levelText = TextFormat::Format(ScriptLocalization::Get(kLevelTerm), {item.level});
  // Power is filled in only for a dragon that has no merge on offer; otherwise it keeps its
  // default, as it does for an egg.
  if (dragon && item.merge == DragonBookItem::MergeInfo::None) values.dragonPower = item.dragonPower;
  if (item.merge != DragonBookItem::MergeInfo::None && DragonBook::CanMergeItem(item)) {
    // Merge info None is excluded above, so whatever is not Merge3 here is Merge5.
    values.mergeCount = item.merge == DragonBookItem::MergeInfo::Merge3 ? 3 : 5;
    values.mergeButton = TextFormat::Format(ScriptLocalization::Get(kMergeNTerm), {values.mergeCount});
  }
  values.renameControl = offerRename && dragon;
  // The check is a function that may be unset, in which case no card has the badge. It is asked
  // with the guid as decimal text, and the badge marks dragons it reports as not available.
  values.missionBadge = DragonBook::IsDragonAvailable && !DragonBook::IsDragonAvailable(std::to_string(item.guid));
  // The card shows them only while the dragon missions are on (the attribute views decide).
  if (GameData::ChainIdToBreed)
    if (const auto breed = GameData::ChainIdToBreed->find(item.breedId); breed != GameData::ChainIdToBreed->end())
      values.attributes = breed->second.attributes;
  return values;
}

std::optional<int> DragonBookRules::ShowMergeConfirmation(const DragonBook& book, std::uint64_t guid,
                                                          std::function<void()> confirmed,
                                                          std::function<void()> closed) {
  const DragonBookItem* item = book.GetItem(guid);
  // An item that has left the book since the card was drawn opens no dialog, and the caller gets
  // no number.
  if (item == nullptr) return std::nullopt;
  // Has to follow the same rule as Merge, so that the number the player confirms is the number
  // merged. Any state but Merge5 asks for 3.
  const int n = item->merge == DragonBookItem::MergeInfo::Merge5 ? 5 : 3;
  const auto* definition = MatchObjectDefinition::Definitions.Find(item->prefab);
  std::string body = ScriptLocalization::Get("Script/Dialog_ConfirmMerge_Body");
  ReplaceAll(body, "{N}", std::to_string(n));
  // A kind without a definition leaves this part of the sentence empty instead of showing the raw
  // placeholder.
  ReplaceAll(body, "{PLURAL}", definition != nullptr && *definition ? (*definition)->NamePlural() : std::string());
  auto dialog = ModalGeneric2ButtonDefinition::Presets::Simple2Button(
      TextFormat::Format(ScriptLocalization::Get(kMergeNTerm), {n}), std::move(body),
      ScriptLocalization::Get("Script/Button_Merge"), ScriptLocalization::Get("Script/Button_Cancel"),
      std::move(confirmed), nullptr, std::move(closed), true, true,
      definition != nullptr ? std::shared_ptr<const MatchObjectDefinition>(*definition) : nullptr, false);
  PopupManager::Show(std::move(dialog), PopupAdditionMode::STACK);
  return n;
}

// Runs in a fixed order: gather the group, take it out of the book, empty the homes, claim the
// partners, start the match, then move the camera. Refused is returned only before the first
// change, so the caller may treat it as if nothing had happened.
DragonBookRules::MergeResult DragonBookRules::Merge(const PlayedBoard& board, DragonBook& book, std::uint64_t guid,
                                                    const std::function<void()>& removed) {
  const DragonBookItem* item = book.GetItem(guid);
  if (item == nullptr) return MergeResult::Refused;
  // The prefab and the number are copied now because the item belongs to the book, and removing
  // the group's objects below may end it.
  const std::string prefab = item->prefab;
  const std::size_t n = item->merge == DragonBookItem::MergeInfo::Merge5 ? 5 : 3;
  BoardRegistries& registries = board.Registries();
  DrawnObject* leader = registries.TryGetFromGuidMap(guid);
  if (leader == nullptr || !leader->Verify()) return MergeResult::Refused;

  // The partners first: a merge that cannot gather N changes nothing.
  std::vector<DrawnObject*> group{leader};
  const auto* definition = MatchObjectDefinition::Definitions.Find(prefab);
  const auto* objects = definition != nullptr ? registries.drawnObjectLists.Find(*definition) : nullptr;
  if (objects != nullptr) {
    for (const auto& handle : *objects) {
      // The leader is already in the group, so for 5 the loop stops after four partners; further
      // objects of the kind are left alone.
      if (group.size() >= n) break;
      DrawnObject* object = handle.Get();
      if (object == nullptr || object == leader || !MergeableFromBook(*object)) continue;
      group.push_back(object);
    }
  }
  // With 5 wanted and 4 gathered the merge ends here, while the book, the homes and the partners'
  // claims are still as they were.
  if (group.size() < n) {
    platform::EngineLog::Log("[DragonBook] only " + std::to_string(group.size()) + " of " + std::to_string(n) + " " +
                             prefab + " can merge; nothing merges");
    return MergeResult::Refused;
  }

  // Recorded for each member before the dragons leave their homes, since afterwards all of them
  // would count as outside. The entries share their index with the group, which the camera choice
  // below relies on.
  std::vector<bool> wasInside;
  for (DrawnObject* member : group) {
    wasInside.push_back(InsideAHome(*member));
    (void)book.RemoveObj(*member);
  }
  // Called once the book no longer lists any member and before the board objects are moved, so a
  // caller can already redraw from the book.
  if (removed) removed();
  // The leader's home, taken before the dragons leave their homes.
  platform::Handle<DrawnObject> leaderHome;
  if (leader->IsMonster())
    if (const Component_MonsterHome* home = leader->AsMonster()->HomeCurrentlyInside()) leaderHome = home->HomeObject();
  for (DrawnObject* member : group)
    if (member->IsMonster()) member->AsMonster()->TryEjectFromHome(true);
  // Out of their homes, the partners are claimed for the leader's merge.
  for (std::size_t i = 1; i < group.size(); ++i)
    if (group[i]->TryClaimForMatch(leader)) leader->MatchPartners().emplace_back(group[i]);
  // Unlike Refused, NotStarted comes after the group has left the book and its homes, so the
  // caller has to redraw.
  if (!leader->TryActivateMatch()) return MergeResult::NotStarted;
  DrawnObject* target = nullptr;
  // The camera follows the first member that was not in a home, with the leader tried first. For
  // inside, outside, outside it takes the second member.
  for (std::size_t i = 0; i < group.size() && target == nullptr; ++i)
    if (!wasInside[i]) target = group[i];
  // Reached when the whole group was in homes; the leader's home is used then. If that is gone as
  // well, the camera stays where it is.
  if (target == nullptr) target = leaderHome.Get();
  if (target != nullptr) CameraManager::SetFollowTarget(target, false, false);
  return MergeResult::Started;
}

void DragonBookRules::ShowInfo(const PlayedBoard& board, std::uint64_t guid) {
  DrawnObject* object = board.Registries().TryGetFromGuidMap(guid);
  // The dialog may be asked for after the object has left the board, so a missing or no longer
  // valid object ends the call quietly.
  if (object == nullptr || !object->Verify() || object->Definition() == nullptr) return;
  const MatchObjectDefinition& definition = *object->Definition();
  std::string body;
  std::string header;
  if (const MonsterDefinition* dragon = definition.AsMonsterDef()) {
    // The bracketed codes are label markup: six hex digits start a colour and [-] ends it, so each
    // pair must stay together when the text is changed.
    std::string level = "[5959b5]" + ScriptLocalization::Get(kLevelTerm) + "[-] (" + definition.ChainName() + ")\n";
    ReplaceAll(level, "{0}", std::to_string(definition.VisibleLevel));
    body = level + ScriptLocalization::Get("Script/DragonPower") + ": [008040]" + std::to_string(dragon->DragonPower) +
           "[-]\n" + ScriptLocalization::Get("Script/CampActionsLabel") + ": [b02e36]" +
           std::to_string(dragon->WorkCapacity) + "[-]";
    header = object->IsMonster() ? object->AsMonster()->FirstName : definition.Name();
  } else {
    body = definition.DescriptionShort_Base();
    header = definition.Name();
  }
  // The dialog is given shared ownership of the definition, obtained from the object's plain
  // pointer; it is null for a definition that no shared pointer owns.
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(
                         std::move(header), std::move(body), ScriptLocalization::Script::Button_Okay(), true,
                         definition.weak_from_this().lock(), false, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

void DragonBookRules::SendDragonBookEvent(const DragonBook& book) {
  // The merge and use events collected so far are sent ahead of the book's own report.
  QVAnalyticsHelper::TrySendCurrentMergeEventCollection();
  QVAnalyticsHelper::TrySendCurrentUseEventCollection();
  std::vector<std::pair<std::string, std::vector<std::int32_t>>> countsByBreed;
  for (const DragonBookTab& tab : book.GetBreeds()) {
    const auto& counts = book.GetCountPerLevel(tab.breedId());
    // Each breed of the book gets an entry, discovered or not, under its shortened id and with its
    // counts in level order.
    countsByBreed.emplace_back(CutId(tab.breedId()), std::vector<std::int32_t>(counts.begin(), counts.end()));
  }
  QVAnalyticsHelper::SendDragonBookEvent(countsByBreed);
}

DragonBook DragonBookRules::LoadOrMakeBook(const PlayedBoard& board) {
  std::shared_ptr<SaveData_DragonBook> record;
  if (QVSaveLoad::HasGameData(SaveData_DragonBook::ID))
    record = QVSaveLoad::Load<SaveData_DragonBook>(SaveData_DragonBook::ID);
  // Covers both a missing record and one that could not be loaded. The first-use record is saved
  // as it is made, so the next call finds it.
  if (!record) record = std::make_shared<SaveData_DragonBook>(PersistDragonBookFirstTime(board));
  // The builder is lent the record, which ends with this function, so the book must not hold on to
  // the pointer.
  return DragonBookBuilder::BuildBook(board, record.get());
}

// Discovered breeds come from the objects on the board now, seen breeds from the discovery chains.
// A breed the player had already discovered therefore starts without a new badge.
SaveData_DragonBook DragonBookRules::PersistDragonBookFirstTime(const PlayedBoard& board) {
  SaveData_DragonBook record;
  for (const DrawnObject* object : DragonBookBuilder::GetAllObjs(board)) {
    const std::string id = DragonBook::GetBreedId(*object);
    // Several objects can share a breed; the search keeps each id in the list once, so three eggs
    // and a dragon of one breed add a single entry.
    if (std::find(record.discoveredBreeds.begin(), record.discoveredBreeds.end(), id) == record.discoveredBreeds.end())
      record.discoveredBreeds.push_back(id);
  }
  for (const DragonBreed& breed : GameData::breeds)
    if (DiscoveryChain::IsDiscoveredBreed(breed.id)) record.seenBreeds.push_back(breed.id);
  (void)QVSaveLoad::SaveDragonBook(std::make_shared<SaveData_DragonBook>(record));
  return record;
}

void DragonBookRules::PersistDragonBook(const DragonBook& book) {
  (void)QVSaveLoad::SaveDragonBook(std::make_shared<SaveData_DragonBook>(book.GetSaveObj()));
}

// Counts kinds of dragon, not dragons on the board: each monster definition in one of the two
// discovered states adds one, however many of it the player owns.
std::int32_t DragonBookRules::GetTotalDragonsDiscovered() {
  std::int32_t count = 0;
  for (const auto& [name, definition] : MatchObjectDefinition::Definitions) {
    if (!definition || definition->AsMonsterDef() == nullptr) continue;
    const DiscoveryItemStateID state = definition->DiscoveryState();
    if (state == DiscoveryItemStateID::JustDiscoveredAndUnlockable || state == DiscoveryItemStateID::Discovered)
      ++count;
  }
  return count;
}

// A dragon qualifies by its definition alone, while an egg must also belong to a chain that is one
// of the known breeds.
bool DragonBookRules::IsTypeMergeableFromDragonBook(const MatchObjectDefinition& definition) {
  if (definition.AsMonsterDef() != nullptr) return true;
  if (!definition.HasCategory(CategoryID::Eggs)) return false;
  return std::any_of(GameData::breeds.begin(), GameData::breeds.end(),
                     [&definition](const DragonBreed& breed) { return breed.id == definition.m_locKey_Chain; });
}

// Counts the kinds that could merge, not the merges possible: nine alike, mergeable eggs of a
// known breed add one, not three.
std::int32_t DragonBookRules::CountMergesForDragonBookPIP(const PlayedBoard& board) {
  const std::size_t needed = Game::PreferDragonMerge5 ? 5 : 3;
  std::int32_t count = 0;
  for (const auto& [definition, list] : board.Registries().drawnObjectLists) {
    if (!definition || !IsTypeMergeableFromDragonBook(*definition)) continue;
    std::size_t alive = 0;
    std::size_t mergeable = 0;
    for (const auto& handle : list) {
      const DrawnObject* object = handle.Get();
      // Lists can hold handles whose object is gone; those count neither as alive nor as
      // mergeable.
      if (object == nullptr) continue;
      ++alive;
      if (MergeableFromBook(*object)) ++mergeable;
    }
    if (alive >= needed && mergeable >= 3) ++count;
  }
  return count;
}

}  // namespace ashvale
