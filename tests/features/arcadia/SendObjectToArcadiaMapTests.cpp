// Sending a reward object to the realm's map over a content level: outside the realm the object's
// orb waits in the realm's bring-home rewards and nothing stays on the board the player is on; in
// the realm it drops onto the board, and on a full board it ends in a loot orb. An arcane chest is
// announced either way.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../game/InputSessionTestSupport.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_DrawnObject.h"
#include "board/data/SaveData_LootBundle.h"
#include "core/SystemEventsDataModels.h"
#include "features/arcadia/ArcadiaSaveDataManager.h"
#include "features/arcadia/ArcadiaUtils.h"
#include "support/OwnSlot.h"

namespace ashvale::arcadia_test {
namespace {

using Bus = SystemEventManager<SystemEventType>;

// Sends reward objects to the realm's map while a content level is loaded, with the realm's
// services replaced by lambdas over the fixture's fields. Whether the player counts as in the
// realm is the flag inRealm, asked at the time of each call, so a test switches the path by
// setting it. Outside the realm the result lands in bringHome or in a list the caller passes;
// inside it comes back through the dropped items. Chest announcements travel over the bus and
// reach claimed only after Deliver.
class SendObjectToArcadiaMapTest : public game_test::InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    // An empty object under this name is enough, since no test looks at the effect itself.
    engine.RegisterTemplate("ParticleRoot_ShopBuyImpact", [](platform::GameObject&) {});
    chest = Define("Arcane_Chest_1");
    gem = Define("Realm_Gem");
    for (const auto& definition : {chest, gem}) {
      // The template's lambda holds its own shared pointer, so it stays valid after the loop
      // variable is gone. Setting the definition on the new object is what lets OnBoard recognise
      // it by its prefab name.
      std::shared_ptr<const MatchObjectDefinition> bound = definition;
      engine.RegisterTemplate(definition->PrefabName, [bound](platform::GameObject& go) {
        go.AddComponent<DrawnObject>()->SetDefinition(bound);
      });
    }
    // Taken by reference so that only the bus is replaced in the slot; the realm's utilities below
    // are instead built anew and replaced as a whole.
    ArcadiaSaveDataManager::Services& save = *ownSave;
    save.eventBus = [this] { return &bus; };
    ArcadiaUtils::Services utils;
    utils.inArcadiaLevel = [this] { return inRealm; };
    utils.addToBringHome = [this](SaveData_DrawnObject record) {
      // Keeps the record for the test to read and reports success, so the sender takes the reward
      // as stored.
      bringHome.push_back(std::move(record));
      return true;
    };
    *ownRealmUtils = std::move(utils);
    bus.Subscribe(SystemEventType::OnArcaneChestClaimed,
                  Bus::SystemEventListener::Bind<&SendObjectToArcadiaMapTest::Heard>(this));
    LoadLevel("Level_Start_1");
  }

  // Puts a filler on each cell that exists, is free and is neither dead nor fogged, so no such
  // cell is left for a reward to drop on. The size is read from the loaded board, which therefore
  // has to be there first.
  void FillTheBoard() {
    Define("Filler");
    for (int x = 0; x < board->WidthInCells(); ++x)
      for (int y = 0; y < board->HeightInCells(); ++y) {
        const MetaCell cells(*board, x, y, 1, 1);
        if (cells.HasCell() && !cells.Occupied() && !cells.HasAndDeadOrFoggedCells()) Place("Filler", x, y);
      }
  }
  int OnBoard(const std::string& prefab) {
    int count = 0;
    // Searches the whole engine and not the board's cells, so an object that was created but never
    // placed counts too. Dead ones and those without a definition are passed over.
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->Definition() && object->Definition()->PrefabName == prefab && !object->Dead()) ++count;
    return count;
  }
  // The template names an orb holds, orbs within it opened too.
  static bool Holds(const LootOrb& orb, const std::string& prefab) {
    // An item can name its content directly or through its record, and either match is enough. The
    // comparison covers the items listed by this orb.
    for (const LootOrb::Item& item : orb.Items()) {
      if (item.PrefabName == prefab) return true;
      if (item.Record && item.Record->m_prefabName == prefab) return true;
    }
    return false;
  }
  void Deliver() {
    // Two passes leave room for an event that is raised only while the first one runs.
    bus.ProcessSystemEvents();
    bus.ProcessSystemEvents();
  }

  // Declared before the slots and so destroyed after them, because the save's services hand out
  // its address.
  Bus bus;
  bool inRealm = false;
  std::vector<SaveData_DrawnObject> bringHome;
  std::vector<std::string> claimed;
  std::shared_ptr<MatchObjectDefinition> chest, gem;
  testing_support::OwnSlot<ArcadiaSaveDataManager::Services> ownSave;  // what the realm's save asks, the test's

 private:
  void Heard(Bus::SystemEvent event) {
    const auto* data = event.Data.As<SystemEventsDataModels::OnArcaneChestClaimedData>();
    // Builds one string from prefab and source, such as "Arcane_Chest_1/season", so a single
    // comparison covers both. A missing prefab gives "?", a missing source id leaves the part
    // after the slash empty, and a payload of another type gives "no payload".
    claimed.push_back(data ? data->PrefabName().value_or("?") + "/" + data->itemSource->Id.value_or("") : "no payload");
  }
  testing_support::OwnSlot<ArcadiaUtils::Services> ownRealmUtils;  // what the realm's utilities ask, the test's
};

TEST_F(SendObjectToArcadiaMapTest, OutsideTheRealmTheObjectWaitsInTheRealmsBringHomeRewards) {
  // The loaded level may have orbs of its own, so the test compares with the count before the send
  // and not with zero.
  const int orbsBefore = static_cast<int>(engine.FindObjectsOfType<LootOrb>().size());
  ArcadiaUtils::DroppedItems dropped;
  ASSERT_TRUE(ArcadiaUtils::SendObjectToArcadiaMap(chest, ItemSource::Custom("season"), LootOrbSourceID::RoyalPass,
                                                   "Script/Season_RewardsLabel", &dropped));
  Frames(2);
  EXPECT_TRUE(dropped.empty());
  EXPECT_EQ(OnBoard("Arcane_Chest_1"), 0) << "nothing is placed on the board the player is on";
  EXPECT_EQ(static_cast<int>(engine.FindObjectsOfType<LootOrb>().size()), orbsBefore);
  ASSERT_EQ(bringHome.size(), 1u);
  ASSERT_TRUE(bringHome[0].m_customLootData.has_value()) << "the reward waits as an orb";
  // The inner loot may be absent and its records may be null, so both are tested before use. Name
  // and paid tap must be true of the same record.
  bool holdsChest = false;
  if (const auto& inner = bringHome[0].m_customLootData->m_instanceLoot)
    for (const auto& record : *inner)
      holdsChest = holdsChest || (record && record->m_prefabName == "Arcane_Chest_1" && record->m_onTapCostPaid);
  EXPECT_TRUE(holdsChest) << "the orb holds the chest, its tap already paid for";
  Deliver();
  EXPECT_EQ(claimed, std::vector<std::string>{"Arcane_Chest_1/season"});
}

TEST_F(SendObjectToArcadiaMapTest, AnOrbHeldForTheCallersSaveIsNotSavedHereAndHasItsOwnGuid) {
  std::vector<SaveData_DrawnObject> held;
  // The same chest and source are sent twice, so the two records could easily come out alike; the
  // differing guids show that each orb gets its own.
  for (int n = 0; n < 2; ++n)
    ASSERT_TRUE(ArcadiaUtils::SendObjectToArcadiaMap(chest, ItemSource::FromLiveEvent("evt"), LootOrbSourceID::EventReward,
                                                     "Script/Event_OrbRewardsLabel", nullptr, &held));
  EXPECT_TRUE(bringHome.empty()) << "the caller saves it with what paid it";
  ASSERT_EQ(held.size(), 2u);
  EXPECT_NE(held[0].m_guid, held[1].m_guid);
  EXPECT_NE(held[0].m_guid, DrawnObject::k_NO_GUID);
}

TEST_F(SendObjectToArcadiaMapTest, InTheRealmTheObjectDropsOnTheBoardAndOnAFullBoardEndsInAnOrb) {
  inRealm = true;
  struct Case {
    const char* name;
    bool full;
  };
  // The order matters: the filler stays on the board, so the case with room has to run first.
  for (const Case c : {Case{"room on the board", false}, Case{"a full board", true}}) {
    SCOPED_TRACE(c.name);
    if (c.full) FillTheBoard();
    ArcadiaUtils::DroppedItems dropped;
    ASSERT_TRUE(ArcadiaUtils::SendObjectToArcadiaMap(gem, ItemSource::Custom("event"), LootOrbSourceID::EventReward,
                                                     "Script/Event_OrbRewardsLabel", &dropped));
    Frames(2);
    // One entry for each send: the name of what was sent, paired with the object that arrived,
    // which is an orb and not the gem itself.
    ASSERT_EQ(dropped.size(), 1u);
    EXPECT_EQ(dropped[0].first, "Realm_Gem");
    ASSERT_NE(dropped[0].second, nullptr);
    const LootOrb* orb = dropped[0].second->gameObject().GetComponent<LootOrb>();
    ASSERT_NE(orb, nullptr) << "the reward arrives in a loot orb";
    if (!c.full) EXPECT_TRUE(Holds(*orb, "Realm_Gem"));
    EXPECT_TRUE(bringHome.empty());
  }
  // Delivered after both gem sends, so the check that follows covers the two together and claimed
  // is still empty when the chest is sent.
  Deliver();
  EXPECT_TRUE(claimed.empty()) << "only an arcane chest is announced";
  ArcadiaUtils::DroppedItems dropped;
  // The player is still in the realm and the board still full, so this shows that the chest is
  // announced on that path as well.
  ASSERT_TRUE(ArcadiaUtils::SendObjectToArcadiaMap(chest, ItemSource::Untracked, LootOrbSourceID::EventReward,
                                                   "Script/Event_OrbRewardsLabel", &dropped));
  Deliver();
  EXPECT_EQ(claimed.size(), 1u);
}

}  // namespace
}  // namespace ashvale::arcadia_test
