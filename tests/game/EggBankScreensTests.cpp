// The egg bank as the player sees it in the camp: the HUD button's count, the bank dialog's mystery
// line and buy button, and the purchase that lands the bank's chest on the board.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "LevelFlowTestSupport.h"
#include "board/Board.h"
#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/MetaCell.h"
#include "board/ObjectPlacement.h"
#include "board/data/ItemSource.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "economy/WalletServices.h"
#include "game/GameBoardContext.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/eggbank/QVEggBankManager.h"
#include "game/hud/EggBankScreens.h"
#include "game/hud/HudSound.h"
#include "game/hud/HudText.h"
#include "platform/engine/Camera.h"
#include "platform/ui/UIDump.h"
#include "services/QVAnalyticsHelper.h"
#include "support/OwnSlot.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"

namespace ashvale::game_test {
namespace {

class EggBankScreensTest : public LevelFlowFixture {
 protected:
  void SetUp() override {
    LevelFlowFixture::SetUp();
    PlainDialogTemplates::Register(engine);
    QVEggBankManager::Reset();
    QVEggBankExperiment config;
    config.IsEnabled = true;
    config.Pricing = {false, 50};
    config.EggContent = QVEggBankExperiment::EggContentMap{
        {QVEggBankExperiment::EggContentSlot::Unopened, {{"Chest_Red_1", 0, 1}}}};
    QVEggBankManager::SetConfig(config);
    QVEggBankItemDropManager::EggBankData = config;
    QVEggBankItemDropManager::MysteryEggLoots = {{"m", "Chest_Red_1", 1, 3, 3}};
    Enter("Level_Home");
  }
  void TearDown() override {
    QVEggBankManager::Reset();
    LevelFlowFixture::TearDown();
  }

  static void Collect(int eggs) {
    for (int i = 0; i < eggs; ++i) ASSERT_TRUE(QVEggBankManager::AddEgg(QVEggBankManager::RaiseUpdate::No));
    QVEggBankManager::ConfirmUpdate();
  }
  Modal_EggBank* OpenBank() {
    InLevel_UIEventHandler::Instance()->ShowEggBank();
    return testing_support::SettledDialog<Modal_EggBank>();
  }
  std::string Line(const std::string& name) {
    const std::string dump = platform::UIDump::Text(engine);
    const std::size_t at = dump.find(name);
    return at == std::string::npos ? std::string() : dump.substr(at, dump.find('\n', at) - at);
  }
};

TEST_F(EggBankScreensTest, FiveEggsShowOnTheButtonAndTheBankWaitsForItsEggsToOpen) {
  EXPECT_EQ(Line("Egg_Bank"), "") << "hidden while the bank is empty";
  Collect(5);
  EXPECT_NE(Line("StatusLabel").find("5/6"), std::string::npos) << platform::UIDump::Text(engine);

  Modal_EggBank* bank = OpenBank();
  ASSERT_NE(bank, nullptr);
  EXPECT_EQ(bank->mysteryEggLabel.Get()->text(), TextFormat::Format(HudText("Script/EggBank_Modal_MysteryBody_A"), {1}));
  EXPECT_NE(Line("OpenBankCostLabel").find("250"), std::string::npos);
  EXPECT_FALSE(bank->openBankButton.Get()->isEnabled());
  std::vector<SoundClipId> heard;
  HudSound::Listener = [&heard](SoundClipId id) { heard.push_back(id); };
  for (std::size_t i = 0; i < 5; ++i) bank->EggList[i].Get()->OnClick();
  HudSound::Listener = nullptr;
  EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundClipId::SplitOpenJeweledEggShort), 5) << "each egg opens with its sound";
  EXPECT_FALSE(QVEggBankManager::HasUnopenedEggs());
  EXPECT_TRUE(bank->openBankButton.Get()->isEnabled());
  EXPECT_EQ(bank->EggList[0].Get()->IconName(), "Chest_Red_1");
  // A revealed egg tells what it holds.
  bank->EggList[0].Get()->OnClick();
  EXPECT_EQ(TopDialog(), ModalGeneric1ButtonDefinition::kFocalObjectPrefabName);
}

// The root tells the button at each level's start whether an away level is played: there it stays
// hidden whatever the bank holds.
TEST_F(EggBankScreensTest, TheButtonShowsWithEggsInTheCampAndStaysHiddenInAnAwayLevel) {
  Collect(2);
  EXPECT_NE(Line("Egg_Bank"), "") << "shown in the camp once the bank holds eggs";
  Enter("Level_Start_1");
  Collect(1);
  EXPECT_EQ(Line("Egg_Bank"), "") << "hidden in an away level";
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 3u);
}

// A jeweled egg tapped while the bank is full is refused: the HUD button says so for its three
// seconds, with the tip to tap it, and then shows the ready text again.
TEST_F(EggBankScreensTest, AnEggTheFullBankRefusesShowsTheFullStatusForThreeSeconds) {
  Collect(6);
  const std::string ready = HudText("Script/EggBank_HUD_Ready");
  ASSERT_NE(Line("StatusLabel").find(ready), std::string::npos) << platform::UIDump::Text(engine);
  EXPECT_EQ(Line("TapToOpenTip"), "");
  DrawnObject* egg = DrawnObject::Create(GameBoardContext::CurrentSite(), "JeweledEggNormal", ItemSource::Custom("test"));
  ASSERT_NE(egg, nullptr);
  ASSERT_TRUE(ObjectPlacement::SwoopDropToFreeMetaCell(*egg));
  Seconds(2.0f);
  ASSERT_TRUE(egg->GetMetaCell());
  // The touch lands on the egg through the level's own camera.
  const platform::Vector2 at = egg->GetMetaCell()->Center();
  const platform::Camera* eye = GlobalsSceneUtils::GetMainCamera();
  ASSERT_NE(eye, nullptr);
  const platform::Vector3 screen = eye->WorldToScreenPoint({at.x, at.y, 0.0f});
  AnalyticsRecorder::Clear();
  input().PressAt(kFinger, {screen.x, screen.y});
  Frames(1);
  input().Release(kFinger);
  Frames(2);
  Seconds(1.5f);  // the egg's flight to the button
  bool collected = false;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    collected = collected || (event.name == "royal_egg_bank" && event.data.at("step") == "collect" &&
                              event.data.at("item_id") == "JeweledEggNormal");
  EXPECT_TRUE(collected) << "the collected egg is reported";
  EXPECT_NE(Line("StatusLabel").find(HudText("Script/EggBank_HUD_Full")), std::string::npos) << platform::UIDump::Text(engine);
  EXPECT_NE(Line("TapToOpenTip"), "");
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 6u);
  Seconds(3.0f);
  EXPECT_NE(Line("StatusLabel").find(ready), std::string::npos) << platform::UIDump::Text(engine);
  EXPECT_EQ(Line("TapToOpenTip"), "");
}

TEST_F(EggBankScreensTest, AFullBankBoughtLandsTheChestWithAMysteryEggOfOneTemplate) {
  Collect(6);
  EXPECT_NE(Line("StatusLabel").find(HudText("Script/EggBank_HUD_Ready")), std::string::npos);
  Modal_EggBank* bank = OpenBank();
  ASSERT_NE(bank, nullptr);
  for (std::size_t i = 0; i < 6; ++i) bank->EggList[i].Get()->OnClick();
  EXPECT_TRUE(bank->MysteryEggFx.Get()->activeSelf());
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 500);
  AnalyticsRecorder::Clear();
  bank->CompletePurchase();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 200);
  // The purchase is reported: the bank's step and the spend of its gems.
  const auto sent = AnalyticsRecorder::Events();
  const auto named = [&](const std::string& name) {
    for (const AnalyticsEvent& event : sent)
      if (event.name == name) return event.data.TextMap();
    return std::map<std::string, std::string>{};
  };
  EXPECT_EQ(named("royal_egg_bank")["step"], "get_eggs");
  EXPECT_EQ(named("royal_egg_bank")["level"], "Level_Home");
  EXPECT_EQ(named("econ_spend")["type"], "buy_royal_egg");
  EXPECT_EQ(named("econ_spend")["amount"], "300");
  EXPECT_EQ(named("econ_spend")["currency"], "gem");
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 0u);
  Frames(2);
  Board* board = game->CurrentLevel()->GetBoard();
  ASSERT_NE(board, nullptr);
  const DrawnObject* chest = nullptr;
  for (const auto& handle : board->Registries().GetAllDrawnObjects())
    if (const DrawnObject* object = handle.Get(); object && object->PrefabName() == Modal_EggBank::kChestTemplate)
      chest = object;
  ASSERT_NE(chest, nullptr);
  ASSERT_NE(chest->CustomLootBundleIfMade(), nullptr);
  EXPECT_EQ(chest->CustomLootBundleIfMade()->Count(), 7);
}

// A camp-duplicate decision egg draws from the objects of its category standing in the camp.
TEST_F(EggBankScreensTest, ACampDuplicateEggDrawsFromTheCategorysObjectsOnTheCampBoard) {
  Board* board = game->CurrentLevel()->GetBoard();
  ASSERT_NE(board, nullptr);
  std::set<std::string> onBoard;
  for (const auto& handle : board->Registries().GetAllDrawnObjects())
    if (const DrawnObject* object = handle.Get(); object && object->GetMetaCell()) onBoard.insert(object->PrefabName());
  // A category with members on the board and members elsewhere.
  std::string category;
  std::set<std::string> expected;
  for (const auto& [name, members] : MatchObjectDefinition::CategoryObjects) {
    std::set<std::string> present;
    for (const auto& member : members)
      if (onBoard.count(member->PrefabName)) present.insert(member->PrefabName);
    if (!present.empty() && present.size() < members.size()) {
      category = name;
      expected = present;
      break;
    }
  }
  ASSERT_FALSE(category.empty()) << "the camp holds some of a category's objects";
  QVDecisionEggManager::SetDataSource(
      {{QVEggBankExperiment::EggContentSlot::Decision1,
        {{category, static_cast<std::int32_t>(QVEggBankExperiment::SpecialSelector::CampDupe), 1}}}});
  for (int i = 0; i < 40; ++i) {
    const std::string drawn = QVDecisionEggManager::GetEggPrefabNameForSlot(QVEggBankExperiment::EggContentSlot::Decision1);
    EXPECT_EQ(expected.count(drawn), 1u) << category << ": " << drawn;
  }
}

// The decision dialog opens with its celebration; a tile's tap reports the bank's pick, plays its
// sound and punches the tile back to where it rests; the confirm plays its own sound.
TEST_F(EggBankScreensTest, ATappedDecisionTileIsReportedHeardAndPunchedAndTheConfirmIsHeard) {
  using Slot = QVEggBankExperiment::EggContentSlot;
  QVDecisionEggManager::SetCacheId(QVDecisionEggManager::EggBankCacheId);
  QVDecisionEggManager::SetDataSource({{Slot::Decision1, {{"Chest_Red_1", 0, 1}}},
                                       {Slot::Decision2, {{"Chest_Red_1", 0, 1}}},
                                       {Slot::Decision3, {{"Chest_Red_1", 0, 1}}}});
  std::vector<SoundClipId> heard;
  HudSound::Listener = [&heard](SoundClipId id) { heard.push_back(id); };
  int confirmed = 0;
  auto definition = std::make_shared<ModalDecisionEggDefinition>("JeweledEggDecision");
  definition->ConfirmCallback = [&confirmed] { ++confirmed; };
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Modal_DecisionEgg>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundClipId::SFX_MediumCelebration_4), 1);

  Component_DecisionEggSelection* tile = nullptr;
  for (auto* candidate : dialog->gameObject().GetComponentsInChildren<Component_DecisionEggSelection>())
    if (candidate->Slot == Slot::Decision2) tile = candidate;
  ASSERT_NE(tile, nullptr);
  const platform::Vector3 rest = tile->transform().localScale();
  AnalyticsRecorder::Clear();
  tile->OnClick();
  tile->OnClick();  // a second tap restarts the punch from the rest scale
  EXPECT_EQ(QVDecisionEggManager::SelectedSlot, Slot::Decision2);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundClipId::SelectedEgg), 2);
  int picks = 0;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "royal_egg_bank" && event.data.at("step") == "select" && event.data.at("item_id") == "Chest_Red_1")
      ++picks;
  EXPECT_EQ(picks, 2);
  float largest = rest.x;
  for (int i = 0; i < 30; ++i) {
    engine.Advance(0.05);
    largest = std::max(largest, tile->transform().localScale().x);
  }
  EXPECT_GT(largest, rest.x) << "the punch";
  EXPECT_NEAR(tile->transform().localScale().x, rest.x, 1e-4f) << "back at rest";

  dialog->OnConfirmClick();
  HudSound::Listener = nullptr;
  EXPECT_EQ(confirmed, 1);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), SoundClipId::ConfirmEggDecision), 1);
}

// The engine-UI decision dialog (the shrine's and the season egg's) behaves alike: no header icon is
// an error line; a tile's tap shows its select button and selection; the confirm needs a selection.
TEST_F(EggBankScreensTest, TheEngineUIDecisionDialogSelectsAndConfirmsAsTheOlderOne) {
  using Slot = QVEggBankExperiment::EggContentSlot;
  QVDecisionEggManager::SetCacheId("Dragon_Shrine 1, 0, 1");
  QVDecisionEggManager::SetDataSource({{Slot::Decision1, {{"Chest_Red_1", 0, 1}}},
                                       {Slot::Decision2, {{"Chest_Red_1", 0, 1}}},
                                       {Slot::Decision3, {{"Chest_Red_1", 0, 1}}}});
  int confirmed = 0;
  auto definition = std::make_shared<ModalDecisionEggDefinition_UGUI>("");
  definition->ConfirmCallback = [&confirmed] { ++confirmed; };
  PopupManager::Show(definition, PopupAdditionMode::STACK);
  auto* dialog = testing_support::SettledDialog<Modal_DecisionEgg_UGUI>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(log.Contains("ERROR::Modal_DecisionEgg_UGUI:  is either null or empty"));
  log.Clear();  // the error line is the expected one
  engine.Advance(0.05);
  EXPECT_FALSE(dialog->okayButton.Get()->activeSelf()) << "nothing chosen yet";
  dialog->BT_OnConfirmClick();
  EXPECT_EQ(confirmed, 0);

  std::vector<Component_DecisionEggSelection_UGUI*> tiles =
      dialog->gameObject().GetComponentsInChildren<Component_DecisionEggSelection_UGUI>();
  ASSERT_EQ(tiles.size(), 3u);
  AnalyticsRecorder::Clear();
  tiles[2]->BT_OnClick();
  engine.Advance(0.05);
  for (auto* tile : tiles) {
    const bool chosen = tile->slot == Slot::Decision3;
    EXPECT_EQ(tile->selectButton.Get()->activeSelf(), chosen);
    EXPECT_EQ(tile->selectionBackground.Get()->activeSelf(), chosen);
  }
  std::shared_ptr<MatchObjectDefinition> chest;
  ASSERT_TRUE(MatchObjectDefinition::Definitions.TryGetValue("Chest_Red_1", chest));
  EXPECT_EQ(tiles[2]->title.Get()->text(), chest->Name());
  // The shrine's pick is the shrine's event, with the picked egg's item fields; not the bank's or
  // the season's.
  std::vector<std::string> picks;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) {
    EXPECT_NE(event.name, "royal_egg_bank") << "not the bank's pick";
    EXPECT_NE(event.name, "season_egg_pick") << "not the season's pick";
    if (event.name == "dragon_shrine_egg_pick")
      picks.push_back(event.data.at("item_id") + " " + event.data.at("item_iid"));
  }
  EXPECT_EQ(picks, (std::vector<std::string>{"Chest_Red_1 0"}));
  EXPECT_TRUE(dialog->okayButton.Get()->activeSelf());
  dialog->BT_OnConfirmClick();
  EXPECT_EQ(confirmed, 1);
  EXPECT_FALSE(dialog->gameObject().activeSelf());
}

TEST_F(EggBankScreensTest, WithoutTheGemsNothingIsChargedAndTheBankStays) {
  Collect(2);
  Modal_EggBank* bank = OpenBank();
  ASSERT_NE(bank, nullptr);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 10);
  bank->CompletePurchase();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 10);
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 2u);
}

// The wallet says yes to the check and no to the charge (the gems went elsewhere in between): the
// chest made for the purchase is taken back, the bank keeps its eggs and the gems stay.
TEST_F(EggBankScreensTest, ARefusedChargeTakesTheChestBackAndKeepsTheBank) {
  Collect(3);
  Modal_EggBank* bank = OpenBank();
  ASSERT_NE(bank, nullptr);
  Currencies::Current().CurrencyAmounts.Set(CurrencyID::Premium, 500);
  const WalletServices kept = Currencies::Services();
  WalletServices refusing = kept;
  int asked = 0;
  refusing.canMakePurchase = [&asked] { return ++asked == 1; };
  game->Context().Wallet().SetServices(refusing);
  int saves = 0;
  // The screens' hooks of the purchase: the game's, with the save counted.
  std::optional<testing_support::OwnSlot<EggBankScreens::Hooks>> hooks(std::in_place, EggBankScreens::Current());
  (*hooks)->saveNow = [&saves](const std::string&, const std::vector<const DrawnObject*>&) { ++saves; };
  AnalyticsRecorder::Clear();
  bank->CompletePurchase();
  game->Context().Wallet().SetServices(kept);
  hooks.reset();
  EXPECT_EQ(log.Errors(), std::vector<std::string>{"Egg bank: the charge of 150 gems was refused; the chest is taken back"});
  log.Clear();
  EXPECT_EQ(asked, 2) << "the check, then the charge";
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 500);
  EXPECT_EQ(QVEggBankManager::GetCollectedEggsCount(), 3u);
  EXPECT_EQ(saves, 0);
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events()) EXPECT_NE(event.name, "econ_spend");
  Frames(2);
  Board* board = game->CurrentLevel()->GetBoard();
  ASSERT_NE(board, nullptr);
  for (const auto& handle : board->Registries().GetAllDrawnObjects())
    if (const DrawnObject* object = handle.Get(); object && !object->IsDying())
      EXPECT_NE(object->PrefabName(), Modal_EggBank::kChestTemplate) << "no chest without its charge";
}

}  // namespace
}  // namespace ashvale::game_test
