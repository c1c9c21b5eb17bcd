// Discovery chains filled while definitions load, and the chain sets mapped onto them.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "MatchDataTestSheets.h"
#include "support/LogCapture.h"

namespace ashvale::match_test {
namespace {

using testing_support::LogCapture;

// Loads small sheets of object definitions and checks the chains that appear as a result, then
// loads chain-set sheets on top and checks how sets and chains are joined. Link writes one
// definition row, the inherited LoadObjects turns rows into definitions, and the tests read the
// outcome back through the static registries of DiscoveryChain. A set can only be mapped onto a
// chain that exists already, so objects are loaded before sets. Rejected rows are seen through a
// LogCapture, which has to be alive while the load runs.
Cells Link(const std::string& name, const std::string& chain, int position, const std::string& extra = {}) {
  Cells cells{{"Prefab", name}, {"Key___Chain", chain}, {"Chain_Order", std::to_string(position)}};
  // An empty extra leaves the cell out of the row altogether instead of writing an empty one.
  if (!extra.empty()) cells["Is_Egg"] = extra;
  return cells;
}

class DiscoveryChainTest : public MatchDataTest {
 protected:
  // Gives null for an unregistered term, so a test can check that a rejected link created no
  // chain. The registry keeps ownership of the returned chain.
  static DiscoveryChain* ChainOf(const std::string& term) {
    const auto* chain = DiscoveryChain::DiscoveryChains.Find(term);
    return chain != nullptr ? chain->get() : nullptr;
  }
  MatchDataLoadResult LoadSets(const std::vector<Cells>& info, const std::vector<Cells>& sets, int infoColumns = -1) {
    // The loader gets raw pointers, so the sheets are held in members and outlive the call.
    m_info = Sheet<_Data_ChainSetInfo>("_Data_ChainSetInfo", info, infoColumns);
    m_sets = Sheet<_Data_ChainSets>("_Data_ChainSets", sets);
    return ChainSetDefinition::LoadAllChainSetDefinitions(m_info.get(), m_sets.get());
  }
  std::shared_ptr<ExcelTextDataObject> m_info;
  std::shared_ptr<ExcelTextDataObject> m_sets;
};

TEST_F(DiscoveryChainTest, ChainsFillByPositionAndTheFirstDefinitionOfASlotStays) {
  LogCapture log;
  // Rock_2b claims position 2, which Rock_2 already holds, so four links give a chain of size 3.
  ASSERT_TRUE(LoadObjects({Link("Rock_1", "Chain/Rock", 1),
                           Link("Rock_2", "Chain/Rock", 2),
                           Link("Rock_2b", "Chain/Rock", 2),
                           Link("Rock_3", "Chain/Rock", 3),
                           {{"Prefab", "Loner"}}})
                  .Ok());
  DiscoveryChain* chain = ChainOf("Chain/Rock");
  ASSERT_NE(chain, nullptr);
  EXPECT_EQ(chain->ChainId, "Chain/Rock");
  EXPECT_EQ(chain->ChainSize, 3);
  // Positions in the sheet count from 1 and the array from 0: position 2 is Chain[1].
  EXPECT_EQ(chain->Chain[1].get(), &Def("Rock_2"));
  // The losing duplicate still points to the chain although no slot holds it.
  EXPECT_EQ(Def("Rock_2b").ChainObj, chain);
  EXPECT_EQ(chain->GetNextAfter(Def("Rock_2")), &Def("Rock_3"));
  EXPECT_EQ(chain->GetNextAfter(Def("Rock_3")), nullptr);
  // The index counts from 1 here too: 1 gives Rock_1, while 0 and 4 lie outside a chain of three
  // and give null.
  EXPECT_EQ(DiscoveryChain::GetChainSiblingAtIndex(&Def("Rock_3"), 1), &Def("Rock_1"));
  EXPECT_EQ(DiscoveryChain::GetChainSiblingAtIndex(&Def("Rock_3"), 4), nullptr);
  EXPECT_EQ(DiscoveryChain::GetChainSiblingAtIndex(&Def("Rock_3"), 0), nullptr);
  EXPECT_EQ(DiscoveryChain::GetChainSiblingAtIndex(&Def("Loner"), 1), nullptr);
  EXPECT_EQ(DiscoveryChain::GetChainSiblingAtIndex(nullptr, 1), nullptr);
  EXPECT_FALSE(Def("Loner").HasChain);
  EXPECT_EQ(Def("Loner").ChainObj, nullptr);
  // A repeated position 2 is dropped without an error, unlike the repeated position 1 in the next
  // test.
  EXPECT_TRUE(log.Errors().empty());
}

TEST_F(DiscoveryChainTest, ChainLinksTheDataCannotHoldAreReported) {
  LogCapture log;
  // Early asks for position 2 of a chain that has no first link yet, Zero and Far find no place in
  // Chain/Z, and Again repeats position 1. Together they make the four errors counted below.
  ASSERT_TRUE(LoadObjects({Link("Early", "Chain/Late", 2), Link("Zero", "Chain/Z", 0), Link("Far", "Chain/Z", 19),
                           Link("First", "Chain/Twice", 1), Link("Again", "Chain/Twice", 1)})
                  .Ok());
  EXPECT_EQ(Def("Early").ChainObj, nullptr);
  EXPECT_EQ(Def("Zero").ChainObj, nullptr);
  EXPECT_EQ(Def("Far").ChainObj, nullptr);
  // A rejected link leaves no empty chain behind in the registry.
  EXPECT_EQ(ChainOf("Chain/Late"), nullptr);
  EXPECT_EQ(ChainOf("Chain/Z"), nullptr);
  ASSERT_NE(ChainOf("Chain/Twice"), nullptr);
  EXPECT_EQ(ChainOf("Chain/Twice")->Chain[0].get(), &Def("First"));
  EXPECT_EQ(ChainOf("Chain/Twice")->ChainSize, 1);
  EXPECT_EQ(log.Errors().size(), 4u);
  EXPECT_TRUE(log.Contains("definition [Early] Chain_Order"));
  EXPECT_TRUE(log.Contains("[Again]"));
}

TEST_F(DiscoveryChainTest, DiscoveredBreedsAndChains) {
  ASSERT_TRUE(LoadObjects({Link("Egg_0", "Dragon_Blue", 1, "x"), Link("Dragon_Blue_1", "Dragon_Blue", 2)}).Ok());
  EXPECT_FALSE(DiscoveryChain::IsDiscoveredBreed("Dragon_Blue"));
  EXPECT_FALSE(DiscoveryChain::HasDiscoveredChain("Dragon_Blue"));
  Def("Egg_0").SetDiscoveryState(DiscoveryItemStateID::Discovered);
  EXPECT_FALSE(DiscoveryChain::IsDiscoveredBreed("Dragon_Blue"));  // only the egg is known
  EXPECT_TRUE(DiscoveryChain::HasDiscoveredChain("Dragon_Blue"));
  // The same egg in this state is enough for the breed, where plain Discovered was not.
  Def("Egg_0").SetDiscoveryState(DiscoveryItemStateID::JustDiscoveredAndUnlockable);
  EXPECT_TRUE(DiscoveryChain::IsDiscoveredBreed("Dragon_Blue"));
  // The egg is reset so that the next result rests on Dragon_Blue_1 alone.
  Def("Egg_0").SetDiscoveryState(DiscoveryItemStateID::Undiscovered);
  Def("Dragon_Blue_1").SetDiscoveryState(DiscoveryItemStateID::Discovered);
  EXPECT_TRUE(DiscoveryChain::IsDiscoveredBreed("Dragon_Blue"));
  EXPECT_FALSE(DiscoveryChain::IsDiscoveredBreed("Dragon_Unknown"));
  EXPECT_FALSE(DiscoveryChain::HasDiscoveredChain("Dragon_Unknown"));
}

TEST_F(DiscoveryChainTest, ChainSetsMapChainsAndReportMissingOnes) {
  ASSERT_TRUE(
      LoadObjects({Link("Rock_1", "Chain/Rock", 1), Link("Leaf_1", "Chain/Leaf", 1), Link("Bloom_1", "Chain/Bloom", 1)})
          .Ok());
  // Created after the objects are loaded, so the two errors counted below come from the set load
  // only.
  LogCapture log;
  const auto result = LoadSets(
      {
          {{"Set_ID", "Set_Stone"}, {"Tags", "camp, dh"}, {"Key___Set_Name", "Sets/Stone"}, {"Key___Set_Desc", "D"}},
          {{"Set_ID", "Set_Plants"}, {"Tags", "camp"}},
          {{"Tags", "orphan"}},
          {{"Set_ID", "Set_Plants"}, {"Tags", "dh"}, {"Key___Set_Name", "Sets/Plants"}},
      },
      {
          {{"Set_ID", "Set_Stone"}, {"Chain_ID", "Chain/Rock"}},
          {{"Set_ID", "Set_Plants"}, {"Chain_ID", "Chain/Leaf"}},
          {{"Set_ID", "Set_Plants"}, {"Chain_ID", "Chain/Nothing"}},
          {{"Set_ID", "Set_Missing"}, {"Chain_ID", "Chain/Bloom"}},
          {{"Chain_ID", "Chain/Bloom"}},
      });
  // Bad mappings are logged but do not fail the load. The rows without a Set_ID add neither a set
  // nor an error.
  EXPECT_TRUE(result.Ok());
  EXPECT_EQ(DiscoveryChain::DiscoveryChainSets.Count(), 2);
  // The later row with the same id replaces the earlier.
  EXPECT_EQ(DiscoveryChain::DiscoveryChainSets["Set_Plants"]->LocIdName, "Sets/Plants");
  // The tag cell is split at the comma and the blank after it is dropped.
  EXPECT_EQ(DiscoveryChain::DiscoveryChainSets["Set_Stone"]->Tags, (std::vector<std::string>{"camp", "dh"}));
  EXPECT_EQ(ChainOf("Chain/Rock")->ChainSet->SetId, "Set_Stone");
  EXPECT_EQ(ChainOf("Chain/Leaf")->ChainSet->SetId, "Set_Plants");
  EXPECT_EQ(ChainOf("Chain/Bloom")->ChainSet, nullptr);
  EXPECT_EQ(log.Errors().size(), 2u);
  EXPECT_TRUE(log.Contains("ChainSetID='Set_Plants' is mapped to a ChainID that does not exist: 'Chain/Nothing'"));
  EXPECT_TRUE(log.Contains("ChainID='Chain/Bloom' is mapped to a ChainSetID that does not exist: 'Set_Missing'"));

  // Set_Plants carries this tag only through its second row, so the match also shows that the
  // replacing row's tags are the ones in force.
  const auto tagged = DiscoveryChain::FindChainSetsWithTag(ChainSetDefinition::DragonHouseInventoryTag);
  ASSERT_EQ(tagged.size(), 2u);
  EXPECT_EQ(tagged[0]->SetId, "Set_Stone");
  EXPECT_EQ(tagged[1]->SetId, "Set_Plants");
  const auto plants = DiscoveryChain::FindChainsWithSet(*tagged[1]);
  ASSERT_EQ(plants.size(), 1u);
  EXPECT_EQ(plants[0]->ChainId, "Chain/Leaf");
  // An unknown set id gives an empty list.
  EXPECT_TRUE(DiscoveryChain::FindChainsWithSetId("Set_Missing").empty());
}

TEST_F(DiscoveryChainTest, ASetRowWithoutATagsColumnHasNoTags) {
  LogCapture log;
  ASSERT_TRUE(LoadSets({{{"Set_ID", "Set_Bare"}}}, {}, 1).Ok());
  EXPECT_TRUE(DiscoveryChain::DiscoveryChainSets["Set_Bare"]->Tags.empty());
  // The always-read terms of the short row are logged as missing cells.
  EXPECT_TRUE(log.Contains("Tried to access cell data for undefined column"));
}

}  // namespace
}  // namespace ashvale::match_test
