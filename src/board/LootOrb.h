#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/BoardRegistries.h"
#include "board/BoardSite.h"
#include "board/LootBundle.h"
#include "board/data/ItemSource.h"
#include "board/data/LootOrbSourceID.h"
#include "core/CurrencyID.h"
#include "core/FeatureBeaconType.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/engine/Routine.h"

namespace ashvale {

class DrawnObject;
class LootTable;
class MatchObjectDefinition;
class SaveData_DrawnObject;
}  // namespace ashvale

namespace platform {
class SpriteRenderer;
}

namespace ashvale {

// Whether making an orb plays its opening sound.
enum class OrbSound { Silent, Play };

// The bubble that carries items onto the board when they find no room there: a board object of the
// definition "Loot_Orb_1_Root" (a 1 x 1 cell object) whose scene object also holds this component.
// What the orb carries is its drawn object's loot bundle (DrawnObject::CustomLootBundle): template
// names and objects kept whole as their records, saved and restored with the object. This component
// makes and fills orbs and shows their contents as items.
class LootOrb : public platform::Component, public IBoardListed {
 public:
  // Searched for in per-frame paths: kept in the engine's list of its kind.
  using ListedKind = LootOrb;
  int ListedKindSlot() const override { return platform::ListedKindSlotOf<LootOrb>(); }
  // Where an orb comes from; stored by number (board/data/LootOrbSourceID.h).
  using LootOrbSource = LootOrbSourceID;

  // One carried item, as the bundle holds it.
  struct Item {
    std::string PrefabName;
    // A name's source is the orb's own; a kept object's is its record's.
    ItemSource Source;
    // The GUID of the object kept whole; 0 for a template name.
    std::uint64_t Guid = 0;
    // The record of an object kept whole; none for a template name.
    std::shared_ptr<const SaveData_DrawnObject> Record;
  };

  static constexpr std::string_view k_orbTemplateName = "Loot_Orb_1_Root";
  static constexpr std::string_view k_openParticlesTemplateName = "ParticleRoot_OpenChest1";
  // The tap sound of orbs from the third look on.
  static constexpr std::string_view k_highLevelTapSound = "SFX_PopHighLevelLootOrb";
  // The child that shows one carried item inside the orb (made when the template has none).
  static constexpr std::string_view k_treasureChildName = "Treasure";
  static constexpr std::string_view k_treasureCycleTweenName = "LootOrbTreasureCycle";
  static constexpr int MaxUpdatedOrbCount = 10;
  static constexpr float IconUpdateDelay = 6.0f;
  static constexpr float k_lootCycleScalePunch = 0.1f;
  // The highest item-level sum each of the six orb looks (PrefabDB::kPrefabNames_LootOrbs) stands for;
  // sums above the last take the last look.
  static constexpr std::array<int, 6> k_itemLevelMaxesForLootOrbSprites{2, 4, 7, 12, 16, 20};

  // The orbs listed in the registries that are active in the scene, in the order their objects were
  // made.
  static std::vector<LootOrb*> ActiveOrbs(BoardRegistries& registries);
  // Listed in the registries of the orb's object (when it is made on or adopted by a board).
  void ListIn(BoardRegistries& registries) override;
  // How many orbs cycle their contents now (shared by all orbs).
  static int UpdatedOrbCount() { return _updatedOrbCount; }
  // The position (0 to 5) of the orb look for an item-level sum.
  static std::size_t OrbSpriteIndexFor(int itemLevelSum);
  // The orb source of a feature beacon's rewards. Arcadia's beacon maps to Arcadia; a value outside the
  // beacon types is logged and gives Unknown.
  static LootOrbSource GetLootOrbSource(FeatureBeaconType type);
  // The text analytics sends as the orb's source: its label, or its member name when it has none.
  static std::string_view LootOrbSourceLabel(LootOrbSource source);
  // The bubble analytics of a new orb: its names (else its kept objects' names) as "bubble_create" for
  // the player's own orbs, else "bubble_get".
  static void SendBubbleCreateFunnelEvent(const LootOrb& orb);
  // Coins (Emblems) or stone as pickups in one new orb: the amount split greedily over the values of the
  // category's definitions (Coins or StoneBricks, the first definition of a value wins), largest
  // first. What no pickup value covers is credited to the wallet (CreditKeepingTheRest), and so is
  // the whole amount when no orb can be made. None for another currency, an amount of 0 or less, or
  // when no pickup covers any of it (then all of it is credited).
  static LootOrb* CreateCurrencyPickupsOrb(const BoardSite& site, CurrencyID currency, std::int64_t amount, const ItemSource& source,
                                           LootOrbSource orbSource);
  // Coins or stone given to the player as pickups for the camp: in a home area one orb at the centre
  // of the screen; elsewhere the orb, labelled as a pack, joins the camp's bring-home rewards. When
  // the bring-home rewards cannot take it, its value is credited to the wallet instead (reported), and
  // what a full wallet refuses of it comes back as an overflow object, so nothing is lost.
  static void CreateCurrencyInCamp(const BoardSite& site, CurrencyID type, std::int64_t amount, const ItemSource& source,
                                   LootOrbSource lootOrbSource);
  // Credits the amount to the wallet; what a full wallet refuses comes back as an overflow object
  // (onto the board, or into the camp's bring-home rewards without one), so nothing is lost.
  static void CreditKeepingTheRest(const BoardSite& site, CurrencyID currency, std::int64_t amount);
  static constexpr std::string_view k_orbPackLabelTerm = "Script/Support_OrbPackLabel";

  LootOrb() : Component(platform::Ticks::None) {}

  // Each maker creates the orb object at the site, at the world origin (the caller places it), sets its orb source
  // unless it has one already, and fills it.
  // One template with the source. The orb source Player becomes Shop for a shop source and StarQuest
  // for a goal source. None only without an engine.
  static LootOrb* Create(const BoardSite& site, std::string_view prefabName, const ItemSource& source, LootOrbSource orbSource);
  // Several templates with one source.
  static LootOrb* Create(const BoardSite& site, const std::vector<std::string>& prefabNames, const ItemSource& source,
                         LootOrbSource orbSource);
  // That many rolls of the table; the rolled names are appended to droppedNames.
  static LootOrb* Create(const BoardSite& site, LootTable& table, int numberOfItems, const ItemSource& source, LootOrbSource orbSource,
                         std::vector<std::string>& droppedNames);
  // All of the bundle, which is emptied; the names it reports are appended to droppedNames.
  static LootOrb* Create(const BoardSite& site, LootBundle& bundle, const ItemSource& source, LootOrbSource orbSource,
                         std::vector<std::string>& droppedNames);
  // Saved records kept whole (untracked orb).
  static LootOrb* Create(const BoardSite& site, const std::vector<SaveData_DrawnObject>& records, LootOrbSource orbSource);
  // An orb (its own source Untracked) at the object's root position holding the object's record, with
  // the opening burst there and, when asked, the opening sound. The caller destroys the object.
  static LootOrb* CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource);
  // The definition every orb is made as: "Loot_Orb_1_Root" from the object sheet, or a built-in 1 x 1
  // cell object of that name when the sheet has none, so an orb can always be made.
  static std::shared_ptr<const MatchObjectDefinition> OrbDefinition(const BoardContext& context);

  // Filling: one more template, one more kept object, a whole bundle (its names answered), several
  // kept objects. Each refreshes the orb's sell value.
  void AddTreasure(std::string_view prefabName, const ItemSource& source);
  void AddTreasure(const SaveData_DrawnObject& record);
  std::vector<std::string> AddAllTreasures(const LootBundle& bundle, const ItemSource& source);
  void AddTreasures(const LootBundle::InstanceList& records);
  // The orb's object sells for the value of its contents (while it carries any).
  void RefreshDynamicSellValue();

  // The orb's own board object (none once it is gone) and its bundle (none without the object).
  DrawnObject* Object() const { return m_object.Get(); }
  LootBundle* Bundle() const;
  // The contents in drop order: template names, then kept objects.
  std::vector<Item> Items() const;
  std::size_t Count() const;
  // The orb source and item source of the orb's object.
  LootOrbSource OrbSource() const;
  ItemSource Source() const;

  // The looks: the item shown (its position in names-then-kept-objects), whether the orb took the
  // look of its contents, and whether it cycles.
  int LootSpriteIndex() const { return m_lootSpriteIndex; }
  bool OrbSpriteRefreshed() const { return m_orbSpriteRefreshed; }
  bool Cycling() const { return m_cycling; }
  // Shows the next item; the first time also takes the look of the contents.
  void RefreshLootSprite();
  // The orb's own look by the item-level sum of its contents (and, from the third look on, its tap
  // sound).
  void RefreshOrbSprite();
  // Shows that sprite inside the orb, sized to the orb and centred on the inner sprite's place; none
  // keeps the sprite shown and only sizes and places it again.
  void SetTreasureSprite(const platform::SpriteRenderer* source);
  platform::SpriteRenderer* TreasureRenderer() const;

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  static LootOrb* CreateOrbObject(const BoardSite& site, const ItemSource& source, LootOrbSource orbSource);
  static platform::Routine RotateContentVisuals(platform::Handle<LootOrb> orb);
  void FillWithDefaultContents();
  void ShowItemAt(int index);

  static inline int _updatedOrbCount = 0;

  platform::Handle<DrawnObject> m_object;
  platform::Handle<platform::SpriteRenderer> m_treasureRenderer;
  platform::Vector3 m_originalPositionOfInnerSprite;
  int m_lootSpriteIndex = 0;
  bool m_orbSpriteRefreshed = false;
  bool m_cycling = false;
  platform::RoutineHandle m_cycleRoutine;
};

}  // namespace ashvale
