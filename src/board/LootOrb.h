#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "board/ItemSource.h"
#include "platform/engine/Component.h"

namespace ashvale {

class DrawnObject;

// Whether making an orb plays its opening sound.
enum class OrbSound { Silent, Play };

// The bubble that carries items onto the board when they find no room there. This is the board's
// own small form of it: a scene object "Loot_Orb_1_Root" at the point where the items were, holding
// what it carries (template name, source and, for an object put away whole, that object's GUID).
// Opening the orb, its loot bundle and its own drawn object come with the economy.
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
  };

  static constexpr std::string_view k_orbTemplateName = "Loot_Orb_1_Root";
  static constexpr std::string_view k_openParticlesTemplateName = "ParticleRoot_OpenChest1";

  LootOrb() : Component(platform::Ticks::None) {}

  // An orb at the world origin holding one template with the source. The orb source Player
  // becomes Shop for a shop source and StarQuest for a goal source.
  static LootOrb* Create(std::string_view prefabName, const ItemSource& source, LootOrbSource orbSource);
  // An orb (its own source Untracked) at the object's root position holding the object as it is,
  // with the opening burst there and, when asked, the opening sound. The caller destroys the object.
  static LootOrb* CreateFromInstance(DrawnObject& object, OrbSound sound, LootOrbSource orbSource);

  // One more template in the orb.
  void AddTreasure(std::string_view prefabName, const ItemSource& source);

  const std::vector<Item>& Items() const { return m_items; }
  LootOrbSource OrbSource() const { return m_orbSource; }
  const ItemSource& Source() const { return m_source; }

 private:
  static LootOrb* CreateOrbObject(const ItemSource& source, LootOrbSource orbSource);

  std::vector<Item> m_items;
  ItemSource m_source;
  LootOrbSource m_orbSource = LootOrbSource::Unknown;
};

}  // namespace ashvale
