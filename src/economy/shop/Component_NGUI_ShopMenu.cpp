/*
 * Builds the list of catalogue rows an item shop may show for the player's current place. The
 * boutique takes a short path of its own and returns early. For the other buttons, rows are
 * gathered from several sources into one duplicate-free set, and a last pass keeps those flagged
 * for the pressed button. The order of the sources decides the order of the result, since a row
 * stays where it was first added.
 */
#include "economy/shop/Component_NGUI_ShopMenu.h"

#include <algorithm>
#include <string>
#include <unordered_set>

#include "economy/shop/ShopMenu_ItemDefinition.h"
#include "economy/shop/ShopV2Services.h"
#include "net/Logger.h"

namespace ashvale {
namespace {

// The working set: each definition once, in the order first added.
class CandidateSet {
 public:
  void Add(const std::shared_ptr<ShopMenu_ItemDefinition>& definition) {
    // Duplicates are told by address, not by save id, so two separate definitions with the same
    // SaveID both stay. Null definitions are dropped here, which lets the final filter dereference
    // each row unchecked.
    if (definition && m_seen.insert(definition.get()).second) m_list.push_back(definition);
  }
  void AddTag(const ShopMenu_ItemDefinition::Catalog& catalog, const std::string& tag) {
    const ShopMenu_ItemDefinition::TagList* items = catalog.Find(tag);
    if (!items) return;
    for (const auto& definition : *items) Add(definition);
  }
  Component_NGUI_ShopMenu::Definitions& List() { return m_list; }

 private:
  std::unordered_set<const ShopMenu_ItemDefinition*> m_seen;
  Component_NGUI_ShopMenu::Definitions m_list;
};

// The tutorial state that keeps its rows out; any other reported state lets them in, and an absent
// state adds nothing.
enum : std::int32_t { kTutorialDisabled = 3 };

// Pieces are neither trimmed nor skipped when empty: "a,,b" gives "a", "" and "b", and a trailing
// comma gives a last empty piece.
std::vector<std::string> SplitAtCommas(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t comma = text.find(',', start);
    parts.push_back(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) return parts;
    start = comma + 1;
  }
}

}  // namespace

Component_NGUI_ShopMenu::Definitions Component_NGUI_ShopMenu::GetCandidateShopItemDefinitions(
    const ShopV2Services& game, ShopButtonID button, const StringSet* tags, const StringSet* whitelist) {
  const ShopMenu_ItemDefinition::Catalog& catalog = ShopMenu_ItemDefinition::MenuItemDefinitionsPerTag();
  CandidateSet set;
  if (button == ShopButtonID::BoutiqueShop) {
    const std::vector<std::string> boutiqueTags = game.boutiqueShopTags ? game.boutiqueShopTags() : std::vector<std::string>{};
    for (const std::string& tag : boutiqueTags) {
      if (catalog.ContainsKey(tag)) {
        set.AddTag(catalog, tag);
      } else {
        Logger::Factory::Create("Component_NGUI_ShopMenu").Error(k_boutiqueTagMissing + tag);
      }
    }
    // Returns before the egg and chest filter, so those flags, the given tags and the whitelist
    // have no effect on the boutique.
    return std::move(set.List());
  }
  const std::optional<ShopV2Place> place = game.place ? game.place() : std::nullopt;
  // Two separate flags of the place are used: isAHomeArea opens the seasonal offers, while
  // isHomeLevel opens the camp shop tags.
  const bool inCamp = place && place->isAHomeArea;
  const bool inHomeCamp = place && place->isHomeLevel;

  // The running seasonal offers' rows that have a running offer, picked from the tag's list without
  // changing it: the list is the catalogue's, shared by every shop.
  if (inCamp && game.seasonal.enabled && game.seasonal.enabled()) {
    const std::vector<std::string> offerTags =
        game.seasonal.activeOfferTags ? game.seasonal.activeOfferTags() : std::vector<std::string>{};
    for (const std::string& tag : offerTags) {
      const ShopMenu_ItemDefinition::TagList* items = catalog.Find(tag);
      if (!items) continue;
      for (const auto& definition : *items) {
        // Sharing an offer's tag is not enough: the row's own tag set must also yield an active
        // offer.
        const bool running = definition && definition->Tags && game.seasonal.activeOffer &&
                             game.seasonal.activeOffer(*definition->Tags).has_value();
        if (running) set.Add(definition);
      }
    }
  }
  if (game.challengeShopTutorialState) {
    const std::optional<std::int32_t> state = game.challengeShopTutorialState();
    if (state && *state != kTutorialDisabled) set.AddTag(catalog, k_shopTutorialTag);
  }
  if (place && place->shopTags)
    for (const std::string& tag : *place->shopTags) set.AddTag(catalog, tag);
  if (inHomeCamp && game.campShopTags) {
    const std::optional<std::string> campTags = game.campShopTags();
    if (campTags && !campTags->empty())
      for (const std::string& tag : SplitAtCommas(*campTags)) set.AddTag(catalog, tag);
  }
  if (tags)
    for (const std::string& tag : *tags) set.AddTag(catalog, tag);
  // A row listed under several tags is met several times in this walk; the set keeps it once.
  if (whitelist && whitelist->Count() > 0) {
    for (const auto& [tag, items] : catalog)
      for (const auto& definition : items)
        if (definition && whitelist->Contains(definition->SaveID)) set.Add(definition);
  }
  Definitions& list = set.List();
  // Applies to whitelisted rows too. A button other than EggShop or ChestShop matches neither
  // half, so its list comes back empty.
  std::erase_if(list, [button](const std::shared_ptr<const ShopMenu_ItemDefinition>& definition) {
    return !((button == ShopButtonID::EggShop && definition->ShowInShopMenu_Eggs) ||
             (button == ShopButtonID::ChestShop && definition->ShowInShopMenu_Chest));
  });
  // The name is a reference to the set's member, so without the move the vector would be copied.
  return std::move(list);
}

}  // namespace ashvale
