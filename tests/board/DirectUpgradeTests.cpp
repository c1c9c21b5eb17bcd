// Temples upgraded in place for gems, nests showing their eggs, object containers and the chest art
// swap.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "TapTestSupport.h"
#include "board/Component_ObjectContainer.h"
#include "board/CustomCallServices.h"
#include "board/DirectUpgradeObject.h"
#include "board/data/DiscoveryChain.h"
#include "board/data/SpawnBehaviorDefinition.h"
#include "economy/LootTable.h"
#include "platform/engine/SpriteRenderer.h"
#include "support/DialogScene.h"
#include "game/dialogs/Component_NGUI_ModalDialog1ButtonPlain.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/NGUI_GenericPopupDialog.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::board_test {
namespace {

// Half a second is exact in binary, so the five seconds of the upgrade are reached in exactly ten
// frames.
constexpr double k_dt = 0.5;

class DirectUpgradeTest : public TapFixture {
 protected:
  std::unique_ptr<testing_support::DialogScene> dialogs;
  // The board, the templates and the popup manager are in place before the temple is made, since
  // its button and its dialog are created from them. The frame at the end lets the temple start.
  void SetUp() override {
    TapFixture::SetUp();
    dialogs = std::make_unique<testing_support::DialogScene>(engine);
    LootTable::ClearRegistry();
    BuildFullBoard(5, 5);
    Component_NGUI_DirectUpgrade::RegisterTemplate(engine);
    Component_NGUI_ModalUpgradeConfirm::RegisterTemplate(engine);
    PlainDialogTemplates::Register(engine);
    NGUI_GenericPopupDialog::RegisterTemplate(engine, Currencies::k_premiumShopDialog);
    // The effects only have to exist to be spawned, so their templates are empty.
    for (const char* name : {"TempleFX", "ParticleRoot_OpenChest2", "ParticleRoot_EarthImpact"})
      engine.RegisterTemplate(name, [](platform::GameObject&) {});
    engine.CreateGameObject(PopupManager::kObjectName)->AddComponent<PopupManager>();

    DefineItem("Lotus");
    auto table = std::make_shared<LootTable>();
    table->m_name = "Loot_Lotus";
    // A guaranteed drop takes chance out of the table, so the bonus in the confirmation can be
    // compared as a fixed text.
    table->m_defaultDrop = LootItemChancePair::CreateGuaranteedDrop("Lotus");
    LootTable::LootTables["Loot_Lotus"] = table;

    // The strength doubles as the price: upgrading this temple costs 150 gems.
    auto temple = Chained("Temple_1", 1, 150.0f);
    engine.RegisterTemplate("Temple_1", [](platform::GameObject& go) {
      go.AddComponent<DrawnObject>();
      go.AddComponent<DirectUpgradeObject>();
    });
    auto next = Chained("Temple_2", 2, 300.0f);
    auto spawn = std::make_shared<SpawnBehaviorDefinition>();
    spawn->_spawnNearby_LootTableRef = "Loot_Lotus";
    // Four charges of 2 to 3 items. The confirmation promises the least the player gets, 4 * 2 =
    // 8.
    spawn->SpawnCycleCharges = 4;
    spawn->SpawnCountPerPulse = RangeI(2, 3);
    spawn->SpawnPulseSecondsRange = RangeF(100.0f, 100.0f);
    next->SpawnDefinition = spawn;
    templeObject =
        DrawnObject::CreateInMetaCell(*board, *temple, MetaCell(*board, 2, 2, 1, 1), ItemSource::Custom("test"));
    Frames(1, k_dt);
  }
  // Open popups are closed first, while the scene and the registries they use still exist. The
  // dialog scene was built on the engine, so it goes before the base fixture is torn down.
  void TearDown() override {
    PopupManager::CloseAll();
    DiscoveryChain::ClearAll();
    LootTable::ClearRegistry();
    dialogs.reset();
    TapFixture::TearDown();
  }

  // Both temples use the same chain key and so land in one discovery chain, where the position
  // makes the second the upgrade of the first. The chain fields must be set before AddToChain
  // reads them.
  std::shared_ptr<MatchObjectDefinition> Chained(const std::string& prefab, int position, float strength) {
    auto definition = DefineItem(prefab);
    definition->Strength = strength;
    definition->HasChain = true;
    definition->m_locKey_Chain = "Chain/Temple";
    definition->ChainPosition = position;
    definition->ChainObj = DiscoveryChain::AddToChain(definition);
    return definition;
  }

  // Looks the component up each time. It may be used only as long as the temple stands, because
  // the upgrade replaces the object.
  DirectUpgradeObject* Temple() const {
    return templeObject ? templeObject->gameObject().GetComponent<DirectUpgradeObject>() : nullptr;
  }
  static Component_NGUI_ModalUpgradeConfirm* Dialog() {
    return testing_support::SettledDialog<Component_NGUI_ModalUpgradeConfirm>();
  }

  DrawnObject* templeObject = nullptr;
  // The custom-call services of a game that overrides neither hook: the board's own components.
  CustomCallServices defaults;
};

TEST_F(DirectUpgradeTest, TheConfirmationNamesThePriceAndTheBonus) {
  ASSERT_NE(Temple(), nullptr);
  Component_NGUI_DirectUpgrade* button = Temple()->GetDirectUpgradeUI();
  ASSERT_NE(button, nullptr) << "the temple made its button";
  EXPECT_FALSE(button->gameObject().activeSelf()) << "hidden until tapped";

  // A tap shows the button with the strength as price; another hides it.
  defaults.ToggleDirectUpgradeButton(*templeObject, 150);
  EXPECT_TRUE(button->gameObject().activeSelf());
  EXPECT_EQ(button->CostText(), "150");
  defaults.ToggleDirectUpgradeButton(*templeObject, 150);
  EXPECT_FALSE(button->gameObject().activeSelf());

  // 200 gems cover the price of 150, so the dialog marks the cost as affordable.
  Gems(200);
  button->OnUpgradeClicked();
  Component_NGUI_ModalUpgradeConfirm* dialog = Dialog();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->Text("UpgradeCostLabel"), "150");
  EXPECT_TRUE(dialog->CostAffordable());
  // Four charges of at least two items: eight of the spawn table's default drop.
  EXPECT_EQ(dialog->Text("BonusCount"), Define("Lotus")->Name() + " x8");
  EXPECT_EQ(dialog->Text("BonusDescription"), Define("Lotus")->Name() + " x8");
  // The temple's name with its level term under it (no translations are loaded here).
  const std::string from = dialog->Text("FromDescription");
  // The text must end with this term, which is 37 characters long counting the line break. The
  // name in front of it is left open.
  EXPECT_EQ(from.rfind("\n(Script/ObjectLevelLabel_WithNumber)"), from.size() - 37) << from;
  // Over the temple the button stands at its small in-world scale.
  EXPECT_FLOAT_EQ(button->transform().localScale().x, Component_NGUI_DirectUpgrade::k_worldScale);
}

TEST_F(DirectUpgradeTest, TheTempleUpgradesFiveSecondsAfterTheConfirmation) {
  // Read now because the temple is gone by the time its successor's source is compared with it.
  const std::string templeItemId = templeObject->GetItemId();
  Gems(200);
  Temple()->OnUpgradeClicked();
  ASSERT_NE(Dialog(), nullptr);
  Dialog()->OnConfirmClicked();
  EXPECT_TRUE(Temple()->IsTempleUpgrading());
  EXPECT_EQ(Held(CurrencyID::Premium), 200) << "charged only when the upgrade happens";

  // Frame-stepped at 0.5 s: still the temple at 4.5 s; charged and replaced at 5 s (the new object
  // starts on the next frame).
  struct Step {
    int frame;
    bool charged;
    std::size_t temples;
    std::size_t upgraded;
  };
  // Frame 9 is 4.5 s and frame 10 is 5 s. At frame 10 neither temple is counted, as the old one is
  // gone and the new one has not started. Frame 14 checks that the upgrade and its charge of 150
  // happen only once.
  const Step steps[] = {{1, false, 1, 0}, {9, false, 1, 0}, {10, true, 0, 0}, {11, true, 0, 1}, {14, true, 0, 1}};
  int frame = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE("frame " + std::to_string(step.frame));
    // The steps give frame numbers from the start, so only the difference to the step before is
    // run.
    Frames(step.frame - frame, k_dt);
    frame = step.frame;
    EXPECT_EQ(Live("Temple_1").size(), step.temples);
    EXPECT_EQ(Live("Temple_2").size(), step.upgraded);
    EXPECT_EQ(Held(CurrencyID::Premium), step.charged ? 50 : 200);
  }
  ASSERT_EQ(Live("Temple_2").size(), 1u);
  EXPECT_EQ(Live("Temple_2").front()->Source(), ItemSource::FromLoot(templeItemId)) << "as loot of the temple";
}

TEST_F(DirectUpgradeTest, WithoutTheGemsNothingHappens) {
  struct Case {
    const char* name;
    int gemsAtConfirm;
    int gemsAfterConfirm;  // spent elsewhere during the wait
  };
  // The gems are checked twice. With 149 the confirmation itself is refused; with 150 it passes,
  // but the 100 left after the wait no longer cover the price.
  const Case cases[] = {{"149 gems at the confirmation", 149, 149}, {"gems spent during the wait", 150, 100}};
  // Declared outside the loop so that it gathers the notices of both cases. It still holds one
  // entry after the second, which shows that running short during the wait gives no notice.
  std::vector<bool> notEnough;
  // The wallet keeps its usual services apart from this notice, which is recorded and not shown.
  WalletServices services = Currencies::Services();
  services.showNotEnoughPremiumCurrency = [&notEnough](bool openShop) { notEnough.push_back(openShop); };
  (*ownWallet)->SetServices(std::move(services));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Gems(c.gemsAtConfirm);
    Temple()->OnUpgradeClicked();
    ASSERT_NE(Dialog(), nullptr);
    Dialog()->OnConfirmClicked();
    Gems(c.gemsAfterConfirm);
    // Six seconds, one more than the upgrade takes, so a late upgrade would be seen.
    Frames(12, k_dt);
    EXPECT_EQ(Live("Temple_1").size(), 1u);
    EXPECT_TRUE(Live("Temple_2").empty());
    EXPECT_EQ(Held(CurrencyID::Premium), c.gemsAfterConfirm) << "nothing charged";
    EXPECT_FALSE(Temple()->IsTempleUpgrading()) << "the button works again";
    EXPECT_EQ(notEnough, std::vector<bool>{false}) << "only short of gems at the confirmation, without the shop";
    PopupManager::CloseAll();
    Frames(1, k_dt);
  }
}

TEST_F(DirectUpgradeTest, ANestShowsOneEggPerTapLeft) {
  struct Case {
    const char* name;
    int taps;  // 0: infinite taps
    int tapsLeft;
    int shownAtStart;
  };
  // A definition with 0 taps is tapped without limit. Its nest goes by the taps left all the same,
  // so with 0 left it shows no egg.
  const Case cases[] = {{"three taps left", 5, 3, 3}, {"infinite taps, none left", 0, 0, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BuildFullBoard(5, 5);
    auto definition = DefineChest(std::string("Nest_") + std::to_string(c.taps), c.taps, RangeI(1, 1));
    DrawnObject* nest = PutAt(definition, 1, 1);
    // Set before the first frame, in which the nest decides how many eggs to show.
    nest->SetTapsLeft(c.tapsLeft);
    auto* eggs = nest->gameObject().AddComponent<Component_Nest>();
    std::vector<platform::GameObject*> sprites;
    for (int i = 0; i < 5; ++i) {
      sprites.push_back(engine.CreateGameObject("Egg" + std::to_string(i), &nest->gameObject().transform()));
      eggs->m_eggGameObjectRenderers.emplace_back(sprites.back());
    }
    Frames(1, k_dt);
    const auto shown = [&sprites] {
      int n = 0;
      for (const auto* egg : sprites) n += egg->activeSelf() ? 1 : 0;
      return n;
    };
    EXPECT_EQ(shown(), c.shownAtStart);
    // The eggs are shown from the front of the list: with three taps left, eggs 0 to 2 are visible
    // and 3 and 4 hidden.
    for (int i = 0; i < 5; ++i) EXPECT_EQ(sprites[static_cast<std::size_t>(i)]->activeSelf(), i < c.shownAtStart);
    if (c.taps > 0) {
      // The hook is given the number of taps that remain, here 2, and the nest itself is not
      // tapped.
      defaults.UpdateNestEggVisibility(*nest, c.tapsLeft - 1);
      EXPECT_EQ(shown(), c.tapsLeft - 1) << "after one more tap";
    }
  }
}

TEST_F(DirectUpgradeTest, AContainerRegistersWithItsObjectAndAChestSwapsItsArt) {
  DrawnObject* chest = PutAt(DefineItem("Chest"), 0, 0);
  auto* chestArt = chest->gameObject().AddComponent<platform::SpriteRenderer>();
  platform::GameObject* mark = engine.CreateGameObject("QuestionMark");
  platform::GameObject* holder = engine.CreateGameObject("Container", &chest->gameObject().transform());
  // The holder is switched off while the container is added and given its object. Switching it on
  // afterwards lets the container start with the object already set and register with the chest
  // above it.
  holder->SetActive(false);
  auto* container = holder->AddComponent<Component_ObjectContainer>();
  container->m_object = mark;
  holder->SetActive(true);
  EXPECT_EQ(chest->ObjContainer(), container);
  // The container switches the object it points to, which need not be its child: the question mark
  // stands on its own in the scene.
  container->DeactivateObject();
  EXPECT_FALSE(mark->activeSelf());
  container->SetActive(true);
  EXPECT_TRUE(mark->activeSelf());

  platform::GameObject* swapObject = engine.CreateGameObject("AltArt", &chest->gameObject().transform());
  auto* altArt = swapObject->AddComponent<platform::SpriteRenderer>();
  // The other art starts hidden, so the first frame has to turn it on as well as turn the chest's
  // own art off.
  altArt->SetEnabled(false);
  auto* swap = swapObject->AddComponent<LockedChestTestGraphicSwap>();
  Frames(1, k_dt);
  EXPECT_FALSE(chestArt->enabled());
  EXPECT_TRUE(altArt->enabled());
  // Undoes the swap on purpose. The swap runs for a second frame to win over such a change, and
  // then switches itself off.
  chestArt->SetEnabled(true);  // the chest changes its art while it sets up
  Frames(1, k_dt);
  EXPECT_FALSE(chestArt->enabled()) << "overridden in the second frame";
  EXPECT_FALSE(swap->enabled()) << "done after two frames";
}

}  // namespace
}  // namespace ashvale::board_test
