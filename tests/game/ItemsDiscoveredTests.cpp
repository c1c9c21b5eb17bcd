// The items-discovered menu in a content level: a new chain type placed while the level plays
// shows the HUD's discovery button, the button opens the menu on the type's whole chain, a reveal
// takes the type off the list and the button goes when the list is empty. The description rule of
// a longer chain of the test's own, and the reveal's sounds within the jingle's five minutes.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "LevelFlowTestSupport.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/MetaCell.h"
#include "board/data/DiscoveryChain.h"
#include "game/Level.h"
#include "game/LevelDataManager.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/effects/FloatingText.h"
#include "game/hud/HUD_Button_Discovery.h"
#include "game/hud/HudSound.h"
#include "game/hud/HudText.h"
#include "game/hud/Menu_ItemsDiscovered.h"
#include "platform/ui/UIDump.h"

namespace ashvale::game_test {
namespace {

class ItemsDiscoveredTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    PlainDialogTemplates::Register(engine);
    Menu_ItemsDiscovered::NewDiscoveryList.clear();
    Level::TimeUntilCanReplayDiscoverySound.reset();
    HudSound::Listener = [this](SoundClipId id) { sounds.push_back(id); };
  }
  void TearDown() override {
    HudSound::Listener = nullptr;
    Menu_ItemsDiscovered::NewDiscoveryList.clear();
    Level::TimeUntilCanReplayDiscoverySound.reset();
    for (const std::string& chain : ownChains) DiscoveryChain::DiscoveryChains.Remove(chain);
    LevelFlowFixture::TearDown();
  }
  void EnterLevel() {
    Enter("Level_Start_1");
    board = game->CurrentLevel()->GetBoard();
    ASSERT_NE(board, nullptr);
  }
  // An object of that template on the first free living cell, created as a merge or a drop makes it.
  DrawnObject* PlaceOnFreeCell(const std::string& prefab) {
    for (int y = 0; y < board->HeightInCells(); ++y)
      for (int x = 0; x < board->WidthInCells(); ++x) {
        const MetaCell cells(*board, x, y, 1, 1);
        if (cells.HasCell() && !cells.Occupied() && !cells.HasAndDeadOrFoggedCells()) return Place(prefab, x, y);
      }
    ADD_FAILURE() << "no free cell for " << prefab;
    return nullptr;
  }
  static MatchObjectDefinition& Def(const std::string& name) { return *MatchObjectDefinition::Definitions[name]; }
  std::string Dump() { return platform::UIDump::Text(engine); }
  static int CountOf(const std::string& text, const std::string& part) {
    int count = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++count;
    return count;
  }
  std::size_t FloatingTexts() const { return engine.FindObjectsOfType<FloatingText>().size(); }
  int Heard(SoundClipId id) const { return static_cast<int>(std::count(sounds.begin(), sounds.end(), id)); }
  Menu_ItemsDiscovered* OpenMenuFromTheButton() {
    HUD_Button_Discovery* button = HUD_Button_Discovery::Instance();
    EXPECT_NE(button, nullptr);
    if (!button) return nullptr;
    button->Pressed();
    auto* menu = testing_support::SettledDialog<Menu_ItemsDiscovered>();
    Frames(2);  // the grid is laid out, then the row of the type is centred
    return menu;
  }
  ScrollItem_ItemDiscovered* Row(Menu_ItemsDiscovered& menu, int position) {
    return menu.GridChildren.at(static_cast<std::size_t>(position - 1)).Get();
  }

  std::vector<SoundClipId> sounds;
  std::vector<std::string> ownChains;
};

TEST_F(ItemsDiscoveredTest, ANewChainTypeShowsTheButtonTheMenuListsItsChainAndARevealEmptiesTheList) {
  EnterLevel();
  ASSERT_EQ(Def("Dreamflower_2").DiscoveryState(), DiscoveryItemStateID::Undiscovered);
  ASSERT_FALSE(HUD_Button_Discovery::IsShowing()) << "nothing new yet";
  // Steps of play, each followed by what the HUD shows.
  const struct Step {
    const char* what;
    std::string prefab;  // placed while the level plays, or none
    bool reveal;         // the menu is opened and the second flower's row tapped
    bool buttonShown;
    std::size_t listed;
  } steps[] = {
      {"a new flower", "Dreamflower_2", false, true, 1},
      {"a second flower of the same type", "Dreamflower_2", false, true, 1},
      {"a known type", "Dreamflower_1", false, true, 1},
      {"the reveal", "", true, false, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    sounds.clear();
    const std::size_t texts = FloatingTexts();
    if (!step.prefab.empty()) ASSERT_NE(PlaceOnFreeCell(step.prefab), nullptr);
    if (step.reveal) {
      Menu_ItemsDiscovered* menu = OpenMenuFromTheButton();
      ASSERT_NE(menu, nullptr);
      const std::string dump = Dump();
      // The whole chain: six rows, the known first flower shown, the new one to tap, the rest hidden.
      EXPECT_EQ(CountOf(dump, ScrollItem_ItemDiscovered::kPrefabName), 6) << dump;
      ASSERT_EQ(menu->GridChildren.size(), 6u);
      EXPECT_EQ(Row(*menu, 1)->DiscoveryState(), DiscoveryItemStateID::Discovered);
      EXPECT_TRUE(Row(*menu, 2)->m_tapToUnlock.Get()->activeSelf());
      EXPECT_FALSE(Row(*menu, 3)->m_unlockedStateContainer.Get()->activeSelf());
      EXPECT_TRUE(Row(*menu, 3)->m_lockedStateContainer.Get()->activeSelf());
      EXPECT_FALSE(Row(*menu, 6)->m_arrow.Get()->activeSelf()) << "the last member has no arrow";
      EXPECT_TRUE(menu->m_headerDiscovery.Get()->activeSelf());
      EXPECT_FALSE(menu->m_headerChainInfo.Get()->activeSelf());
      EXPECT_EQ(menu->m_centerOnChild.Get()->centeredObject(), &Row(*menu, 2)->transform()) << "centred on the find";
      EXPECT_FALSE(menu->m_centerOnChild.Get()->enabled()) << "then free to scroll";
      // A row that is not just discovered does nothing; the new one reveals.
      Row(*menu, 3)->Event_Clicked();
      EXPECT_EQ(Row(*menu, 3)->DiscoveryState(), DiscoveryItemStateID::Undiscovered);
      Row(*menu, 2)->Event_Clicked();
      EXPECT_EQ(Def("Dreamflower_2").DiscoveryState(), DiscoveryItemStateID::Discovered);
      EXPECT_TRUE(Row(*menu, 2)->m_unlockedStateContainer.Get()->activeSelf());
      EXPECT_EQ(Heard(SoundClipId::SFX_Unlock), 1);
    }
    Frames(1);
    EXPECT_EQ(HUD_Button_Discovery::IsShowing(), step.buttonShown) << Dump();
    EXPECT_EQ(Menu_ItemsDiscovered::NewDiscoveryList.size(), step.listed);
    const bool discovers = step.what == std::string("a new flower");
    EXPECT_EQ(Heard(SoundClipId::SFX_JustDiscoveredItem), discovers ? 1 : 0);
    EXPECT_EQ(FloatingTexts() > texts, discovers) << "the floating text";
  }
  // With the list empty a press only hides the button.
  const std::size_t queued = PopupManager::QueuedCount();
  HUD_Button_Discovery::Instance()->gameObject().SetActive(true);
  HUD_Button_Discovery::Instance()->Pressed();
  EXPECT_FALSE(HUD_Button_Discovery::IsShowing());
  EXPECT_EQ(PopupManager::QueuedCount(), queued) << "no second menu";
}

TEST_F(ItemsDiscoveredTest, NothingIsDiscoveredOutsidePlayAndATypeWithoutAChainIsNeverListed) {
  EnterLevel();
  game->CurrentLevel()->SetState(LevelStateID::Complete);
  ASSERT_NE(PlaceOnFreeCell("Dreamflower_2"), nullptr);
  EXPECT_EQ(Def("Dreamflower_2").DiscoveryState(), DiscoveryItemStateID::Undiscovered);
  EXPECT_TRUE(Menu_ItemsDiscovered::NewDiscoveryList.empty());

  auto loose = std::make_shared<MatchObjectDefinition>();
  loose->PrefabName = "Loose_Thing";
  Menu_ItemsDiscovered::AddToNewDiscoveryList(loose);
  EXPECT_TRUE(Menu_ItemsDiscovered::NewDiscoveryList.empty());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Loose_Thing"), std::string::npos) << log.Errors()[0];
  log.Clear();
}

TEST_F(ItemsDiscoveredTest, InAChainOfEightTheDescriptionShowsUpToTwoPlacesPastTheLastDiscoveredMember) {
  EnterLevel();
  // Eight members with visible levels: 1 to 4 discovered, 5 just discovered.
  for (int position = 1; position <= 8; ++position) {
    const std::string name = "Octo_" + std::to_string(position);
    auto definition = Define(name);
    definition->HasChain = true;
    definition->ChainPosition = position;
    definition->VisibleLevel = position;
    definition->m_locKey_Chain = "Chain/Octo";
    definition->SetDiscoveryState(position <= 4   ? DiscoveryItemStateID::Discovered
                                  : position == 5 ? DiscoveryItemStateID::JustDiscoveredAndUnlockable
                                                  : DiscoveryItemStateID::Undiscovered);
    DiscoveryChain::AddToChain(definition);
    engine.RegisterTemplate(
        name, [definition](platform::GameObject& go) { go.AddComponent<DrawnObject>()->SetDefinition(definition); });
  }
  ownChains.push_back("Chain/Octo");
  PopupManager::Show(
      DiscoveryMenuDefinition::Create(MatchObjectDefinition::Definitions["Octo_5"], DiscoveryMenuTypeID::ChainInfo),
      PopupAdditionMode::STACK);
  auto* menu = testing_support::SettledDialog<Menu_ItemsDiscovered>();
  ASSERT_NE(menu, nullptr);
  ASSERT_EQ(menu->GridChildren.size(), 8u);
  EXPECT_TRUE(menu->m_headerChainInfo.Get()->activeSelf());
  const bool described[] = {true, true, true, true, true, true, false, false};
  for (int position = 1; position <= 8; ++position) {
    SCOPED_TRACE(position);
    EXPECT_EQ(Row(*menu, position)->m_itemDesc.Get()->gameObject().activeSelf(), described[position - 1]);
    EXPECT_EQ(Row(*menu, position)->m_labelLevel.Get()->text(),
              HudText("Script/ObjectLevelLabel") + " " + std::to_string(position));
  }
  // The description is in the toolkit's dark text colour.
  EXPECT_EQ(Row(*menu, 1)->m_itemDesc.Get()->text().rfind("[2B2B2B]", 0), 0u);
}

TEST_F(ItemsDiscoveredTest, TwoRevealsWithinFiveMinutesPlayTheUnlockSoundTwiceAndTheJingleOnce) {
  EnterLevel();
  for (const char* name : {"Dreamflower_2", "Dreamflower_3"}) ASSERT_NE(PlaceOnFreeCell(name), nullptr);
  ASSERT_EQ(Menu_ItemsDiscovered::NewDiscoveryList.size(), 2u);
  Menu_ItemsDiscovered* menu = OpenMenuFromTheButton();
  ASSERT_NE(menu, nullptr);
  sounds.clear();
  Row(*menu, 2)->Event_Clicked();
  Seconds(60.0f);
  Row(*menu, 3)->Event_Clicked();
  EXPECT_EQ(Heard(SoundClipId::SFX_Unlock), 2);
  EXPECT_EQ(Heard(SoundClipId::SFX_DiscoverNewObjectReveal), 1);
  ASSERT_TRUE(Level::TimeUntilCanReplayDiscoverySound.has_value());
  // Past the five minutes of level time the jingle plays again.
  Seconds(241.0f);
  sounds.clear();
  Row(*menu, 3)->TryPlayAudioCueForDiscovery();
  EXPECT_EQ(Heard(SoundClipId::SFX_DiscoverNewObjectReveal), 1);
  EXPECT_TRUE(Menu_ItemsDiscovered::NewDiscoveryList.empty());
  EXPECT_FALSE(HUD_Button_Discovery::IsShowing());
}

}  // namespace
}  // namespace ashvale::game_test
