// The odds tooltips of both UI kinds: the header texts, the rows placed ItemHeight apart with their
// chances, names and rarity colours, and the older toolkit's scrim and closing by a tap elsewhere.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "core/Rarity.h"
#include "core/TermTable.h"
#include "game/widgets/odds/Component_NGUI_OddsTooltip.h"
#include "game/widgets/odds/Component_UGUI_OddsTooltip.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Input.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "support/LogCapture.h"
#include "support/TermsForTests.h"
#include "support/OwnSlot.h"
#include "ui/hooks/UIGameHooks.h"
#include "ui/shell/UIPanelManager.h"
#include "ui/shell/UISceneBuilder.h"
#include "ui/widgets/fitting/ApplyScreenSize.h"

namespace ashvale {
namespace {

// Tooltips are filled directly through their setters, or run frame by frame, and the objects they
// create are then read back. The base fixture loads one header text and registers a row template
// for each UI kind under the names below; a tooltip gets such a name as its ItemPrefab and makes
// its rows from it. The derived fixture adds a scene root, a scrim template and input hooks that
// read two fixture fields, so a test steers taps by changing those fields between frames.
// Templates and hooks have to be in place before the tooltip needs them.
constexpr const char* kUguiRow = "OddsRow_UGUI";
constexpr const char* kNguiRow = "OddsRow_NGUI";

// Builds the reward of one row. For NONE the rarity is not assigned at all, which differs from
// giving it a Rarity object with that id.
std::shared_ptr<MatchObjectDefinition> Definition(const char* nameTerm, int visibleLevel, RarityID rarity) {
  auto definition = std::make_shared<MatchObjectDefinition>();
  definition->m_locKey_Name = nameTerm;
  definition->VisibleLevel = visibleLevel;
  if (rarity != RarityID::NONE)
    definition->Rarity = std::make_shared<Rarity>(rarity, "", platform::Color::White(), platform::Color::Black());
  return definition;
}

class OddsTooltipTest : public ::testing::Test {
 protected:
  // Members are built in order of declaration and before the constructor body, so this exists when
  // the body loads its terms. The engine is declared last and therefore goes first, while the
  // terms and the shell state are still there.
  testing_support::OwnTerms ownTerms;

  OddsTooltipTest() {
    // EXPECT is used because the fatal ASSERT macros return from the function, which a constructor
    // does not allow.
    EXPECT_TRUE(TermTable::LoadFromJson(
        R"({"languages": ["en"], "terms": {"Script/LootDropRates_GachaItems_Header": {"en": "Items: {0}"}}})", "test"));
    platform::LocalizationRuntime::MarkInitialized();
    // The callback turns an empty object into a row. It must fill both label pointers, since the
    // tests read the chance and the name through them. The engine is taken from the object, so the
    // lambda captures nothing.
    engine.RegisterTemplate(kUguiRow, [](platform::GameObject& object) {
      auto* row = object.AddComponent<Component_UGUI_OddsTooltipItem>();
      platform::Engine& e = object.engine();
      row->Probability = e.CreateGameObject("Probability", &object.transform())->AddComponent<platform::TextLabel>();
      row->Label = e.CreateGameObject("Label", &object.transform())->AddComponent<platform::TextLabel>();
    });
    // The same row for the older toolkit, with UILabel in place of TextLabel.
    engine.RegisterTemplate(kNguiRow, [](platform::GameObject& object) {
      auto* row = object.AddComponent<Component_NGUI_OddsTooltipItem>();
      platform::Engine& e = object.engine();
      row->Probability = e.CreateGameObject("Probability", &object.transform())->AddComponent<platform::UILabel>();
      row->Label = e.CreateGameObject("Label", &object.transform())->AddComponent<platform::UILabel>();
    });
  }
  // Wires by hand the labels, container, template name and row height the tooltip works with. No
  // frame is run, so the tests using it see what the setters do on their own.
  Component_UGUI_OddsTooltip* MakeUgui() {
    platform::GameObject* object = engine.CreateGameObject("OddsTooltip_UGUI");
    auto* tooltip = object->AddComponent<Component_UGUI_OddsTooltip>();
    tooltip->GuaranteedReward =
        engine.CreateGameObject("Guaranteed", &object->transform())->AddComponent<platform::TextLabel>();
    tooltip->ItemsLabel = engine.CreateGameObject("Items", &object->transform())->AddComponent<platform::TextLabel>();
    tooltip->ItemContainer = engine.CreateGameObject("ItemContainer", &object->transform());
    tooltip->ItemPrefab = kUguiRow;
    tooltip->ItemHeight = 60.0f;
    return tooltip;
  }

  void Frame() { engine.Advance(1.0 / 60.0); }

  testing_support::OwnSlot<UIShellState> shellState;
  platform::Engine engine;
};

TEST_F(OddsTooltipTest, RowsAreStackedItemHeightApartWithChanceNameAndRarityColour) {
  Component_UGUI_OddsTooltip* tooltip = MakeUgui();
  tooltip->SetGuaranteedReward("50 points");
  tooltip->SetItemCount("1-3");
  // The chances are fractions of 1, shown as percentages with one decimal: 0.125 becomes 12.5%,
  // and 0.0004 is 0.04%, which rounds to 0.0%.
  const std::vector<LootInfoItem> items = {
      {1.0f, Definition("Egg", 3, RarityID::Epic)},
      {0.125f, Definition("Stone", 0, RarityID::Premium)},
      {0.0004f, Definition("Bush", 1, RarityID::Common)},
  };
  tooltip->SetItems(items);

  EXPECT_EQ(tooltip->GuaranteedReward->text(), "50 points") << "shown as given";
  EXPECT_EQ(tooltip->ItemsLabel->text(), "Items: 1-3");
  const auto& rows = tooltip->ItemContainer->transform().children();
  ASSERT_EQ(rows.size(), 3u);
  // The level suffix is asked of the definition instead of being spelled out. The test expects the
  // same suffix for Egg at level 3 and Bush at level 1; Stone at level 0 gets none but keeps the
  // separating space.
  const std::string level = " " + items[0].Reward->GetVisibleLevelTextShortParenthetical();
  ASSERT_NE(level, " ") << "a level label for visible levels from 1";
  // Row i sits at -60 * i, so the list grows downwards from 0 in the order of the items.
  struct Expected {
    float y;
    const char* chance;
    std::string label;
    platform::Color color;
  };
  const Expected expected[] = {
      {0.0f, "100.0%", "Egg" + level, {0.925f, 0.488f, 0.078f, 1.0f}},
      {-60.0f, "12.5%", "Stone ", platform::Color::White()},  // Premium has no colour: the template's stays
      {-120.0f, "0.0%", "Bush" + level, {0.382f, 0.285f, 0.242f, 1.0f}},
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    auto* row = rows[i]->gameObject().GetComponent<Component_UGUI_OddsTooltipItem>();
    ASSERT_NE(row, nullptr);
    EXPECT_FLOAT_EQ(rows[i]->localPosition().y, expected[i].y);
    EXPECT_EQ(row->Probability->text(), expected[i].chance);
    EXPECT_EQ(row->Label->text(), expected[i].label);
    EXPECT_EQ(row->Label->color(), expected[i].color);
  }
}

TEST_F(OddsTooltipTest, AnEmptySequenceMakesNoRows) {
  Component_UGUI_OddsTooltip* tooltip = MakeUgui();
  tooltip->SetGuaranteedReward("guaranteed");
  // The empty list must leave the container without children and the reward text set before it
  // unchanged.
  tooltip->SetItems({});
  EXPECT_TRUE(tooltip->ItemContainer->transform().children().empty());
  EXPECT_EQ(tooltip->GuaranteedReward->text(), "guaranteed");
}

TEST_F(OddsTooltipTest, ToolkitRowsCarryTheSameTexts) {
  platform::GameObject* object = engine.CreateGameObject("OddsTooltip_NGUI");
  auto* tooltip = object->AddComponent<Component_NGUI_OddsTooltip>();
  tooltip->ItemContainer = engine.CreateGameObject("ItemContainer", &object->transform());
  tooltip->ItemPrefab = kNguiRow;
  tooltip->ItemHeight = 40.0f;
  const std::vector<LootInfoItem> items = {{0.5f, Definition("Egg", 2, RarityID::Rare)},
                                           {0.25f, Definition("Bush", 0, RarityID::Mythical)}};
  // Only the container, template and height are set here: SetItems has to work without the header
  // labels.
  tooltip->SetItems(items);
  const auto& rows = tooltip->ItemContainer->transform().children();
  ASSERT_EQ(rows.size(), 2u);
  // The second row is the one checked because its offset, -40, shows the spacing; the first would
  // sit at 0 whatever the height.
  auto* second = rows[1]->gameObject().GetComponent<Component_NGUI_OddsTooltipItem>();
  EXPECT_FLOAT_EQ(rows[1]->localPosition().y, -40.0f);
  EXPECT_EQ(second->Probability->text(), "25.0%");
  EXPECT_EQ(second->Label->text(), "Bush ");
  EXPECT_EQ(second->Label->color(), (platform::Color{0.867f, 0.421f, 0.64f, 1.0f}));
}

// The older toolkit's tooltip in a scene with its root, a scrim template and taps through the hooks.
class ToolkitOddsTooltipTest : public OddsTooltipTest {
 protected:
  ToolkitOddsTooltipTest() {
    // The scene is built and the scrim template registered before the tooltip's first frame, in
    // which it makes its scrim.
    UISceneBuilder::Build(engine);
    engine.RegisterTemplate("ScreenBackdropScrim", [](platform::GameObject& object) {
      object.AddComponent<platform::UIWidget>();
      object.AddComponent<platform::BoxCollider>();
    });
    UIGameHooks hooks;
    // The hooks capture the fixture and read its fields at the time of the call, so a change to
    // pressed or touched takes effect in the next frame.
    hooks.mainActionJustPressed = [this] { return pressed; };
    hooks.nguiTouchedObject = [this] { return touched.Get(); };
    parent = engine.CreateGameObject("Screen");
    platform::GameObject* object = engine.CreateGameObject("OddsTooltip_NGUI", &parent->transform());
    tooltip = object->AddComponent<Component_NGUI_OddsTooltip>();
    // The hooks are moved into a shared const object, so later changes go through the captured
    // fields, not through the hooks themselves.
    tooltip->GameHooks = std::make_shared<const UIGameHooks>(std::move(hooks));
    inner = engine.CreateGameObject("Row", &object->transform());
  }

  bool pressed = false;
  platform::Handle<platform::GameObject> touched;
  platform::GameObject* parent = nullptr;
  platform::GameObject* inner = nullptr;
  // A handle instead of a plain pointer, because the closing test has to ask whether the tooltip
  // still exists after it may have been destroyed.
  platform::Handle<Component_NGUI_OddsTooltip> tooltip;
};

TEST_F(ToolkitOddsTooltipTest, StartsWithAScrimTwiceTheScreenBesideIt) {
  // The scrim is looked up only after a frame, since it comes from the tooltip's start and not
  // from adding the component.
  Frame();
  platform::GameObject* scrim = tooltip->ScreenBackdrop();
  ASSERT_NE(scrim, nullptr);
  EXPECT_EQ(scrim->transform().parent(), &parent->transform()) << "a sibling of the tooltip";
  auto* widget = scrim->GetComponent<platform::UIWidget>();
  EXPECT_EQ(widget->depth(), 199);
  EXPECT_FLOAT_EQ(widget->alpha(), 0.01f);
  auto* fit = scrim->GetComponent<ApplyScreenSize>();
  ASSERT_NE(fit, nullptr);
  EXPECT_FLOAT_EQ(fit->Scale.x, 2.0f);
}

TEST_F(ToolkitOddsTooltipTest, TheFirstFrameNeverClosesItAndLaterOnlyATapElsewhereDoes) {
  // The press stays on for the whole test, so the touched object alone decides what each frame
  // does.
  pressed = true;
  touched = parent;  // a tap outside the tooltip in its first frame
  Frame();           // its start and first update, which only clears the flag
  ASSERT_TRUE(tooltip) << "the first update never closes it";
  EXPECT_FALSE(tooltip->JustCreated());
  // The handle is taken while the tooltip lives. Once it has closed, it can no longer be asked for
  // its scrim.
  const platform::Handle<platform::GameObject> scrim = tooltip->ScreenBackdrop();

  // The touched object is a child of the tooltip, not the tooltip itself, so content further down
  // has to count as inside.
  touched = inner;  // a tap on its own content
  Frame();
  ASSERT_TRUE(tooltip) << "a tap on the tooltip keeps it";
  touched = nullptr;
  Frame();
  ASSERT_TRUE(tooltip) << "a press over nothing keeps it";

  // The scrim is a sibling of the tooltip and so counts as elsewhere. The handles are read after
  // two frames, so the test does not fix in which of them the objects go.
  touched = scrim;
  Frame();
  Frame();
  EXPECT_FALSE(tooltip) << "a tap on the scrim closes it";
  EXPECT_FALSE(scrim) << "the scrim goes with it";
}

}  // namespace
}  // namespace ashvale
