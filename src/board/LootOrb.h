#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "board/ItemSource.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace ashvale {

class DrawnObject;
class MatchObjectDefinition;
class SaveData_DrawnObject;

// Whether making an orb plays its opening sound.
enum class OrbSound { Silent, Play };

// The bubble that carries items onto the board when they find no room there: a board object of the
// definition "Loot_Orb_1_Root" (a 1 x 1 cell object) whose scene object also holds this component
// with what the orb carries (template names with their sources and, for an object put away whole,
// that object's GUID). Opening the orb and its loot bundle come with the economy.
class LootOrb : public platform::Component {
 public:
  // Where an orb comes from; stored by number.
  enum class LootOrbSource : std::int32_t {
    Unknown = 0,
    Player = 1,
    LevelReward = 2,
    DailyLoginBonus = 3,
    OnTapInteraction = 4,
    EventReward = 5,
    EventOffer = 6,
    SeasonBeacon = 7,
    CampEventBeacon = 8,
    GrindingEventBeacon = 9,
    DragonHouseBeacon = 10,
    DragonMissionsBeacon = 11,
    FriendGift = 12,
    VictoryChest = 13,
    RoyalPass = 14,
    IAP = 15,
    Debug = 16,
    CRM = 17,
    Shop = 18,
    FlyByShops = 19,
    StarQuest = 20,
    BunnyMayhem = 21,
    DragonMission = 22,
    DenChest = 23,
    CloudIsle = 24,
    Arcadia = 25,
    TreasureTower = 26,
    StarQuestMigration = 27,
    LevelUpReward = 28,
    FertileFieldsFogChestReward = 29,
    FertileFieldsSplit = 30,
    FertileFieldsRewards = 31,
    ArcadiaPortal = 32,
  };

  // One carried item.
  struct Item {
    std::string PrefabName;
    ItemSource Source;
    // The GUID of the object put away whole; 0 for an item made from a template name.
    std::uint64_t Guid = 0;
    // The saved record of an object kept whole (one that could not be re-created); none otherwise.
    std::shared_ptr<const SaveData_DrawnObject> Record;
  };

  static constexpr std::string_view k_orbTemplateName = "Loot_Orb_1_Root";
  static constexpr std::string_view k_openParticlesTemplateName = "ParticleRoot_OpenChest1";

  LootOrb() : Component(platform::Ticks::None) {}

  // An orb at the world origin holding one template with the source. The orb source Player
  // becomes Shop for a shop source and StarQuest for a goal source. None only without an engine.
  static LootOrb* Create(std::string_view prefabName, const ItemSource& source, LootOrbSource orbSource);
  // An orb holding several templates with one source.
  static LootOrb* Create(const std::vector<std::string>& prefabNames, const ItemSource& source,
                         LootOrbSource orbSource);
  // An orb at the world origin keeping saved records whole (their template, source and GUID).
  static LootOrb* Create(const std::vector<SaveData_DrawnObject>& records, LootOrbSource orbSource);
  // An orb (its own source Untracked) at the object's root position holding the object as it is,
  // with the opening burst there and, when asked, the opening sound. The caller destroys the object.
  static LootOrb* CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource);
  // The definition every orb is made as: "Loot_Orb_1_Root" from the object sheet, or a built-in 1 x 1
  // cell object of that name when the sheet has none, so an orb can always be made.
  static std::shared_ptr<const MatchObjectDefinition> OrbDefinition();

  // One more template in the orb.
  void AddTreasure(std::string_view prefabName, const ItemSource& source);
  // The item an opening drops next (template items before objects kept whole), and taking it out;
  // none when the orb is empty.
  const Item* NextItem() const;
  void RemoveNextItem();
  // One more carried item as it is (an object kept whole keeps its record).
  void AddItem(Item item) { m_items.push_back(std::move(item)); }

  // The orb's own board object (none once it is gone).
  DrawnObject* Object() const { return m_object.Get(); }
  const std::vector<Item>& Items() const { return m_items; }
  std::size_t Count() const { return m_items.size(); }
  LootOrbSource OrbSource() const { return m_orbSource; }
  const ItemSource& Source() const { return m_source; }

 private:
  static LootOrb* CreateOrbObject(const ItemSource& source, LootOrbSource orbSource);

  platform::Handle<DrawnObject> m_object;
  std::vector<Item> m_items;
  ItemSource m_source;
  LootOrbSource m_orbSource = LootOrbSource::Unknown;
};

}  // namespace ashvale
