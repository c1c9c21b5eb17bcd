// The den chest's reward dialog over a content level: the premium opening charges the premium
// entry's gem cost once, before its loot drops, and takes the chest; without the gems nothing is
// charged or dropped and the chest stays; the normal opening is free.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "../../../game/InputSessionTestSupport.h"
#include "board/LootOrb.h"
#include "core/GameSystem.h"
#include "core/Globals.h"
#include "core/QuorHandler.h"
#include "core/ReflectionUtils.h"
#include "economy/Currencies.h"
#include "economy/OwnWallet.h"
#include "features/denchest/game/DenChestRewardSystem.h"
#include "features/denchest/ui/Modal_DenChestReward.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"

namespace ashvale::denchest_test {
namespace {

// Runs the dialog against one fixed content level and reads the outcome from the wallet, the loot
// orbs and the chests left on the board. The fixture prepares the engine, the reward system's
// registration and the wallet; each test then loads a level, starts the systems and hands them
// this data before opening a dialog. Each content list holds a single entry, for the level 1 that
// Open passes. Both entries ask for zero random eggs and chain items, so the drops are fixed.
DenChestData SetUpData() {
  DenChestData data;
  data.randomChainItemThresholds = std::vector<std::int32_t>{5};
  data.randomChainItems = OrderedJson::parse("[]");
  data.denChestContents = OrderedJson::parse(
      R"([{"RewardPrefabName": "Dreamflower_1", "RewardAmount": 1, "RandomPremiumEggCount": 0, "RandomChainItemCount": 0, "GemCost": 0}])");
  data.premiumDenChestContents = OrderedJson::parse(
      R"([{"RewardPrefabName": "Dreamflower_2", "RewardAmount": 3, "RandomPremiumEggCount": 0, "RandomChainItemCount": 0, "GemCost": 25}])");
  data.premiumEggWeightMap = OrderedJson::parse(R"({"0": 1})");
  return data;
}

class DenChestRewardDialog : public game_test::InputSessionFixture {
 protected:
  // The base goes first because the template is registered on its engine. The gem storage amount
  // is set before the wallet is built and Currencies::Init runs.
  void SetUp() override {
    InputSessionFixture::SetUp();
    ReflectionUtils::Register<DenChestRewardSystem, GameSystem>();
    Modal_DenChestReward::RegisterTemplate(engine);
    // A wallet that holds gems.
    Globals::CurrencyBaseStorageAmounts.Set(CurrencyID::Premium, 100000);
    ownedWallet.emplace(WalletServices{});
    Currencies::Init();
  }
  // The systems go down while the base fixture's engine still stands. The wallet is a member, so
  // it outlasts this call and ends with the fixture.
  void TearDown() override {
    QuorHandler::Destroy();
    InputSessionFixture::TearDown();
  }
  // A level 1 chest on the board and its dialog, set up as the chest's tap shows it.
  Modal_DenChestReward* Open(DrawnObject*& chest) {
    // The chest comes back through the reference, and is null when it could not be placed. The
    // dialog is null then too, so callers need only assert on the dialog.
    chest = Place("DenChest_1", 3, 3);
    if (!chest) return nullptr;
    platform::GameObject* object = engine.InstantiateTemplate(Modal_DenChestReward::kTemplateName);
    auto* dialog = object ? object->GetComponent<Modal_DenChestReward>() : nullptr;
    if (dialog) dialog->InitFromDefinition(Modal_DenChestReward::GetDenChestRewardDefinition(1, chest));
    return dialog;
  }
  // The live objects of the template on the board (the dialog's icons of it stand on no cell).
  int Alive(const std::string& prefab) {
    int count = 0;
    // The definition is checked before its name is read. Objects marked dead but still found by
    // the engine are left out.
    for (const DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->Definition() && object->Definition()->PrefabName == prefab && !object->Dead() &&
          object->GetMetaCell())
        ++count;
    return count;
  }
  std::size_t Orbs() { return engine.FindObjectsOfType<LootOrb>().size(); }
  std::optional<ashvale::wallet_test::OwnWallet> ownedWallet;
};

TEST_F(DenChestRewardDialog, ThePremiumOpeningChargesTheGemCostOnceAndWithoutTheGemsNothingHappens) {
  LoadLevel("Level_Start_1");
  Define("DenChest_1")->ChainPosition = 1;
  // Init must come before GetSystem, and the content must be loaded before a dialog is opened on
  // it.
  QuorHandler::Init();
  QuorHandler::GetSystem<DenChestRewardSystem>()->LoadDenChestContentData(SetUpData());
  // The rows stand around the cost of 25: 24 is refused and stays 24, 25 leaves 0, and 40 leaves
  // 15.
  const struct {
    const char* what;
    Currencies::Amount gems;
    Currencies::Amount left;
    std::size_t newOrbs;
    int chestsLeft;
  } cases[] = {
      {"one gem short", 24, 24, 0, 1}, {"exactly the cost", 25, 0, 1, 0}, {"more than the cost", 40, 15, 1, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // The refused case leaves its chest standing; uncleared, it would be counted with the next
    // case's chest.
    for (DrawnObject* object : engine.FindObjectsOfType<DrawnObject>())
      if (object->PrefabName() == "DenChest_1") object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Currencies::SetCurrencyAmount(CurrencyID::Premium, c.gems, true);
    DrawnObject* chest = nullptr;
    Modal_DenChestReward* dialog = Open(chest);
    ASSERT_NE(dialog, nullptr);
    ASSERT_NE(dialog->_premiumGemCostText.Get(), nullptr);
    EXPECT_EQ(dialog->_premiumGemCostText.Get()->text(), "25");
    // Counted just before the opening, so orbs left by an earlier case do not matter.
    const std::size_t orbs = Orbs();
    dialog->OnOpenPremium();
    engine.RunFrames(2, kFrame);
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), c.left);
    // The premium reward is three items, yet one new orb is expected: this counts orbs, not items.
    EXPECT_EQ(Orbs(), orbs + c.newOrbs);
    EXPECT_EQ(Alive("DenChest_1"), c.chestsLeft);
  }
}

TEST_F(DenChestRewardDialog, TheNormalOpeningIsFreeAndDropsTheNormalContents) {
  LoadLevel("Level_Start_1");
  Define("DenChest_1")->ChainPosition = 1;
  QuorHandler::Init();
  QuorHandler::GetSystem<DenChestRewardSystem>()->LoadDenChestContentData(SetUpData());
  // 30 gems would cover the premium cost of 25, so a wrong charge would show as 5 left.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 30, true);
  DrawnObject* chest = nullptr;
  Modal_DenChestReward* dialog = Open(chest);
  ASSERT_NE(dialog, nullptr);
  // The icons of both chests of the level and of their fixed rewards.
  const struct {
    const platform::Handle<Component_UGUI_DrawnObjectIcon>& icon;
    const char* prefab;
  } icons[] = {{dialog->_normalChestIcon, "DenChest_1"},
               {dialog->_premiumChestIcon, "DenChest_Premium_1"},
               {dialog->_normalRewardIcon, "Dreamflower_1"},
               {dialog->_premiumRewardIcon, "Dreamflower_2"}};
  for (const auto& shown : icons) {
    ASSERT_NE(shown.icon.Get(), nullptr) << shown.prefab;
    EXPECT_EQ(shown.icon.Get()->CachedPrefab(), shown.prefab);
  }
  const std::size_t orbs = Orbs();
  dialog->OnOpenNormal();
  engine.RunFrames(2, kFrame);
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 30);
  // A fatal check, since back() below needs at least one orb; the item count is asserted before
  // front() for the same reason.
  ASSERT_EQ(Orbs(), orbs + 1);
  LootOrb* orb = engine.FindObjectsOfType<LootOrb>().back();
  ASSERT_EQ(orb->Items().size(), 1u);
  EXPECT_EQ(orb->Items().front().PrefabName, "Dreamflower_1");
  EXPECT_EQ(Alive("DenChest_1"), 0);
}

}  // namespace
}  // namespace ashvale::denchest_test
