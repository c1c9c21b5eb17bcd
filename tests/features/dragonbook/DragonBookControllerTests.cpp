// Merging from the dragon book on the content camp, frame-stepped: three alike dragons, one of them
// sleeping in a home, merge into the next dragon; a merge that cannot gather its partners changes
// neither the homes nor the book.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "DragonBookTestSupport.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "backend/moderation/ProfanityCheck.h"
#include "features/dragonbook/DragonBook.h"
#include "features/dragonbook/DragonBookBuilder.h"
#include "features/dragonbook/DragonBookController.h"
#include "features/dragonbook/DragonBookController_UGUI.h"
#include "features/dragonbook/Modal_SetDragonName.h"
#include "game/GameData.h"
#include "game/InputSessionTestSupport.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/DragonBreedLoader.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterServices.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/ModalGeneric2ButtonDefinition.h"
#include "ui/dialogs/IModalDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::game_test {
namespace {

// The opened book offers the merge, the request only counts its members, and the confirm starts
// it. The dragons themselves then take frames to merge, so the homes and the book are checked
// right after the confirm and the board only after stepping.
TEST_F(DragonBookControllerTest, ThreeAlikeDragonsMergeFromTheBookAndTheSleeperComesOut) {
  std::vector<Monster*> dragons{Dragon("Dragon_Crimson_1", -1.0f), Dragon("Dragon_Crimson_1", 0.0f),
                                Dragon("Dragon_Crimson_1", 1.0f)};
  // This entry makes the third dragon the sleeper. The merge still has to count it as a partner,
  // and forcedOut below shows that it was taken out.
  services->homes.inside.push_back(dragons[2]);
  DragonBookController_UGUI controller{PlayedBoard()};
  controller.Show();
  ASSERT_EQ(controller.ViewData().activeTab, "Dragon_Crimson") << "the first tab, discovered by its dragons";
  ASSERT_EQ(controller.ViewData().items.size(), 3u);
  EXPECT_EQ(controller.ViewData().items[0].mergeButton, "Merge 3");
  EXPECT_TRUE(controller.ViewData().Tab("Dragon_Crimson")->mergeIndicator);
  const auto sent = AnalyticsRecorder::Events();
  // Calling back() on an empty list is undefined, so the test stops here if opening the book sent
  // nothing.
  ASSERT_FALSE(sent.empty());
  EXPECT_EQ(sent.back().name, "dragon_book");
  EXPECT_EQ(sent.back().data.at("Dragon_Crimson"), "1:3") << "three dragons of level 1";
  EXPECT_EQ(controller.OnRequestMerge(dragons[0]->GUID()), 3);

  // The merge destroys the three dragons, which would leave the raw pointers dangling. A handle
  // answers null once its dragon is gone, and that is what the wait below counts.
  const std::vector<platform::Handle<Monster>> handles(dragons.begin(), dragons.end());
  ASSERT_TRUE(controller.MergeConfirmed(dragons[0]->GUID()));
  EXPECT_EQ(services->homes.forcedOut, 1) << "the sleeper is forced out of its home";
  // The book drops its members within the confirm, before any frame is stepped, while the dragons
  // may still be on the board.
  EXPECT_TRUE(controller.Book().GetItems("Dragon_Crimson").empty()) << "the members left the book";
  // The loop ends as soon as no dragon is left. The limit of 300 frames turns a merge that hangs
  // into a failed check instead of an endless test.
  for (int frame = 0; frame < 300 && Alive(handles) > 0; ++frame) Frames(1);
  EXPECT_EQ(Alive(handles), 0) << "the three merged";
  Frames(30);
  int next = 0;
  const auto* definition = MatchObjectDefinition::Definitions.Find("Dragon_Crimson_2");
  ASSERT_NE(definition, nullptr);
  // Find gives null when the board has no list for that dragon. The count then stays 0 and the
  // check below fails rather than crashing.
  if (const auto* made = board->Registries().drawnObjectLists.Find(*definition))
    for (const auto& handle : *made) next += handle.Get() != nullptr ? 1 : 0;
  EXPECT_EQ(next, 1) << "the next dragon of the chain";
}

// Three dragons merge only if all of them can still be gathered at the confirm, whatever the book
// showed earlier. With one of the three away the confirm answers false, and it has to find that
// out before it touches a home or an item.
TEST_F(DragonBookControllerTest, AMergeThatCannotGatherItsPartnersChangesNothing) {
  std::vector<Monster*> dragons{Dragon("Dragon_Crimson_1", -1.0f), Dragon("Dragon_Crimson_1", 0.0f),
                                Dragon("Dragon_Crimson_1", 1.0f)};
  // The sleeper is a partner that could still be gathered. A confirm that emptied homes before
  // checking the other partner would show up as forcedOut being 1.
  services->homes.inside.push_back(dragons[1]);
  DragonBookController_UGUI controller{PlayedBoard()};
  controller.Show();
  ASSERT_EQ(controller.ViewData().items.size(), 3u);
  // One partner goes on a mission after the book showed the merge.
  dragons[2]->MonsterState = MonsterStateID::OnDragonMission;

  EXPECT_FALSE(controller.MergeConfirmed(dragons[0]->GUID()));
  EXPECT_EQ(services->homes.forcedOut, 0) << "nobody leaves a home";
  EXPECT_EQ(services->homes.inside.size(), 1u);
  EXPECT_EQ(controller.Book().GetItems("Dragon_Crimson").size(), 3u) << "the book keeps its items";
  // Partners left behind on the first dragon would mean a merge half set up, even though the
  // confirm answered false.
  EXPECT_TRUE(dragons[0]->MatchPartners().empty());
  // These frames give a merge that started in spite of the refusal time to remove dragons, so the
  // count of 3 means something.
  Frames(30);
  EXPECT_EQ(Monster::NumMonsters(), 3);
  EXPECT_FALSE(controller.MergeConfirmed(424242)) << "an item the book does not have";
}

TEST(DragonNameTest, NamesAreLettersDigitsPunctuationAndSpacesOfBoundedLength) {
  struct Case {
    const char* name;
    bool valid;
  };
  // Some literals are split because a hex escape swallows every hex digit after it: the E of Ember
  // or the 5 after the euro sign would become part of the escape. The l after É is no hex digit,
  // so that one stays whole. Accents count only as a single character: É passes, while e followed
  // by a combining accent is refused. The length limit is 24, so A to X passes and A to Y fails.
  for (const Case& c :
       {Case{"Ember", true}, Case{"Ember the 2nd.", true}, Case{"Ash-Wing", true},
        Case{"\xE7\x81\xAB\xE9\xBE\x99", true},  // Chinese characters
        Case{"\xC3\x89lodie", true},             // É
        Case{"\xE2\x80\x9C"
             "Ember"
             "\xE2\x80\x9D",
             true},                             // curly quotes
        Case{"", true}, Case{"Ember$", false},  // currency sign
        Case{"\xE2\x82\xAC"
             "5",
             false},                                        // euro sign
        Case{"Fire\xF0\x9F\x94\xA5", false},                // emoji (outside the basic plane)
        Case{"e\xCC\x81", false},                           // combining mark
        Case{"a+b", false}, Case{"Line\nBreak", false},     // control characters reach friends
        Case{"Tab\there", false}, Case{"\xFF\xFE", false},  // not UTF-8
        Case{"ABCDEFGHIJKLMNOPQRSTUVWX", true}, Case{"ABCDEFGHIJKLMNOPQRSTUVWXY", false}}) {  // 25 characters
    EXPECT_EQ(Modal_SetDragonName::IsValidName(c.name), c.valid) << c.name;
  }
  struct Quoted {
    const char* typed;
    const char* shown;
  };
  // A plain name gets straight quotes around it and an empty one stays empty, so clearing a name
  // does not leave a bare pair of quotes. A name that already opens with a quote mark comes back
  // unchanged, even when it has no closing one.
  for (const Quoted& c : {Quoted{"Ember", "\"Ember\""}, Quoted{"", ""},
                          Quoted{"\xE2\x80\x9C"
                                 "Ember"
                                 "\xE2\x80\x9D",
                                 "\xE2\x80\x9C"
                                 "Ember"
                                 "\xE2\x80\x9D"},
                          Quoted{"\xE2\x80\x9E"
                                 "Ember"
                                 "\xE2\x80\x9C",
                                 "\xE2\x80\x9E"
                                 "Ember"
                                 "\xE2\x80\x9C"},
                          Quoted{"\"Ember", "\"Ember\""}}) {
    EXPECT_EQ(Modal_SetDragonName::Quote(c.typed), c.shown) << c.typed;
  }
}

// The same popup is taken through its outcomes in turn: a refused character, a listed word, an
// accepted name and a close. After each the dragon and its book item must agree, since the name is
// held in both.
TEST_F(DragonBookControllerTest, ARenameFromTheBookNamesTheDragonAndItsItem) {
  PlainDialogTemplates::Register(engine);
  Monster* dragon = Dragon("Dragon_Crimson_1", 0.0f);
  DragonBookController_UGUI controller{PlayedBoard()};
  controller.Show();
  controller.OnRename(dragon->GUID());
  Modal_SetDragonName* popup = controller.RenamePopup();
  ASSERT_NE(popup, nullptr);
  EXPECT_TRUE(popup->Visible);
  EXPECT_EQ(popup->InputText, "") << "a dragon without a name shows an empty input";

  // A refused character keeps the popup open and the name as it was.
  popup->InputText = "Ember$";
  popup->Event_OkayPressed();
  EXPECT_TRUE(popup->Visible);
  EXPECT_EQ(dragon->FirstName, "");
  // The message is queued first and comes up with the next frame, so it can be looked for only
  // after a step.
  Frames(1);
  const auto* invalid = testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>();
  ASSERT_NE(invalid, nullptr);
  EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(invalid)->BodyText, "That name cannot be used.");

  // A listed word closes the popup, changes nothing and says the name, as typed, is not allowed.
  PopupManager::CloseAll();
  engine.resources().AddText(ProfanityCheck::kWordListResource, "rude\n");
  // The words are dropped so that the check reads the list added just above. They are dropped
  // again after the press, so that this list does not stay in force for later checks.
  ProfanityCheck::ForgetWords();
  // The list holds only "rude", so this name is caught despite its capital, the 3 in place of the
  // e and the word before it.
  popup->InputText = "Very Rud3";
  popup->Event_OkayPressed();
  ProfanityCheck::ForgetWords();
  EXPECT_FALSE(popup->Visible);
  EXPECT_EQ(dragon->FirstName, "");
  EXPECT_EQ(controller.Book().GetItem(dragon->GUID())->name, "");
  Frames(1);
  const auto* refused = testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>();
  ASSERT_NE(refused, nullptr);
  const std::string refusedBody = testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(refused)->BodyText;
  // Searching backwards from position 0 can match only at the very start, so the body has to open
  // with the quoted name and a blank line.
  EXPECT_EQ(refusedBody.rfind("\"Very Rud3\"\n\n", 0), 0u) << refusedBody;
  PopupManager::CloseAll();

  controller.OnRename(dragon->GUID());
  popup = controller.RenamePopup();
  popup->InputText = "Ember";
  popup->Event_OkayPressed();
  EXPECT_EQ(dragon->FirstName, "\"Ember\"");
  EXPECT_EQ(controller.Book().GetItem(dragon->GUID())->name, "\"Ember\"");
  EXPECT_EQ(controller.ViewData().items[0].name, "\"Ember\"");

  // Closing reports none, and nothing changes; a rename of a dragon that is gone opens nothing.
  controller.OnRename(dragon->GUID());
  controller.RenamePopup()->Event_ClosePressed();
  EXPECT_EQ(controller.Book().GetItem(dragon->GUID())->name, "\"Ember\"");
  // The popup is remembered so that comparing pointers shows the unknown id did not make a new
  // one.
  Modal_SetDragonName* last = controller.RenamePopup();
  controller.OnRename(987654);
  EXPECT_EQ(controller.RenamePopup(), last);
}

// The book is never shown here: the info is built from the dragon itself, found by its id, and
// needs no open tab.
TEST_F(DragonBookControllerTest, TheInfoOfAnItemShowsTheDragonsNameLevelPowerAndActions) {
  PlainDialogTemplates::Register(engine);
  Monster* dragon = Dragon("Dragon_Crimson_1", 0.0f);
  dragon->FirstName = "\"Ruby\"";
  DragonBookController_UGUI controller{PlayedBoard()};
  controller.OnInfo(424242);
  EXPECT_EQ(PopupManager::QueuedCount(), 0u) << "nothing for an object that is gone";
  controller.OnInfo(dragon->GUID());
  Frames(1);
  const auto* info = testing_support::ShownDialog<Component_NGUI_ModalDialog1ButtonPlain>();
  ASSERT_NE(info, nullptr);
  const auto* definition = dragon->MonsterDef();
  ASSERT_NE(definition, nullptr);
  EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(info)->HeaderText, "\"Ruby\"");
  // The search starts at the colon, so the wording of the label is free to change. The expected
  // numbers come from the dragon's definition, so rebalancing it does not break the test.
  EXPECT_NE(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(info)->BodyText.find(": [008040]" + std::to_string(definition->DragonPower) + "[-]\n"),
            std::string::npos)
      << testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(info)->BodyText;
  EXPECT_NE(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(info)->BodyText.find(": [b02e36]" + std::to_string(definition->WorkCapacity) + "[-]"),
            std::string::npos);
  ASSERT_NE(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(info)->FocalObjectDefinition, nullptr);
  EXPECT_EQ(testing_support::DefinitionOf<ModalGeneric1ButtonDefinition>(info)->FocalObjectDefinition->PrefabName, "Dragon_Crimson_1");
  EXPECT_EQ(info->Header.Get()->text(), "\"Ruby\"");
}

TEST_F(DragonBookControllerTest, AnEggOfANewBreedSpawningWhileTheBookLivesDiscoversItsBreed) {
  Dragon("Dragon_Verdant_2", 0.0f);
  DragonBookController_UGUI controller{PlayedBoard()};
  controller.Show();
  ASSERT_EQ(controller.ViewData().activeTab, "Chain/Dragon_Verdant");
  ASSERT_EQ(controller.ViewData().Tab("Dragon_Crimson")->state, ModalDragonBook_UGUI_TabData::State::Undiscovered);

  // Looks for a free cell for the egg. The inner break still lets the outer loop add one to x
  // before it sees that a cell was found, while y keeps its value. A cell found at 3,2 thus ends
  // with x at 4, which is why the egg is placed at x - 1.
  int x = 1;
  int y = 1;
  for (bool found = false; !found && x < board->WidthInCells(); ++x)
    for (y = 1; y < board->HeightInCells(); ++y) {
      const MetaCell cell(*board, x, y, 1, 1);
      const Cell* at = board->GetCell(x, y);
      if (at && !at->Dead() && cell.HasCell() && !cell.Occupied()) {
        found = true;
        break;
      }
    }
  DrawnObject* egg = Place("Dragon_Crimson_0", x - 1, y);
  ASSERT_NE(egg, nullptr);
  // The tab is looked up only after the egg is placed, because the discovery moves it to the front
  // of the tabs.
  const ModalDragonBook_UGUI_TabData* crimson = controller.ViewData().Tab("Dragon_Crimson");
  ASSERT_NE(crimson, nullptr);
  EXPECT_TRUE(crimson->newBadge);
  EXPECT_EQ(crimson->state, ModalDragonBook_UGUI_TabData::State::Unfocused);
  EXPECT_EQ(controller.ViewData().tabs.front().breedId, "Dragon_Crimson") << "discovered, and first by sort order";
  EXPECT_TRUE(controller.Book().DiscoveredBreeds().contains("Dragon_Crimson"));
  EXPECT_EQ(controller.ViewData().activeTab, "Chain/Dragon_Verdant") << "the open tab stays open";

  // Choosing the tab marks the breed seen; a destroyed egg leaves it discovered.
  controller.OnSwitchTab("Dragon_Crimson");
  EXPECT_FALSE(controller.ViewData().Tab("Dragon_Crimson")->newBadge);
  EXPECT_EQ(controller.ViewData().items.size(), 1u);
  // The immediate form removes the egg without a frame, so the open tab's items can be checked on
  // the next line.
  egg->DestroyDrawnObject_Immediate(DeathReasonID::None);
  EXPECT_TRUE(controller.ViewData().items.empty());
  EXPECT_TRUE(controller.Book().GetBreed("Dragon_Crimson")->isDiscovered);
}

}  // namespace
}  // namespace ashvale::game_test
