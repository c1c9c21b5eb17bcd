// The wishing well's screens as the player sees them (UI dumps): the information dialog's goal
// grid grouped by the points that unlock each goal, its carousel arrows, the goal chooser's slots,
// the HUD piece's states, and the effect settings' lookup.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/ui/Component_WishingWell.h"
#include "features/liveevents/ui/WishingWellScreens.h"
#include "game/LevelHudScene.h"
#include "support/TermsForTests.h"
#include "ui/shell/FullscreenController.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIDump.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;

// Opens the well's screens through the same hooks the well uses and reads them back in two ways:
// from a text dump for what is visible, and from the objects themselves for pages that are hidden.
// Install fills the hooks and Load makes an event whose first goal is the running boon, so each
// test calls Load before it opens a screen. The HUD tests need no well on the board, because they
// send state changes straight to the registered listeners. The last test is apart from all this
// and checks a plain range lookup.
std::int64_t Now() { return DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow()); }

struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// A goal opens at minPoints and stays within its upper limit for all scores used here. The icon
// name is built from the id, so goals differ in it without further input.
Json Goal(const std::string& id, std::int32_t minPoints, const std::string& loc = {}) {
  return Json{{"GoalId", id},       {"Weight", 1},      {"MinEventPoints", minPoints}, {"MaxEventPoints", 100000},
              {"Duration", 600},    {"LocId", loc},     {"ActionIcon", "Icon_" + id}};
}

// The scene and the engine are declared last and so destroyed first, while the well, its hooks and
// the event manager still exist for whatever the dialogs do as they go.
class WishingWellScreens : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    // Needs the ashvale:: in front, because inside this class the bare name means the fixture
    // itself. It must run before a test calls any hook.
    ashvale::WishingWellScreens::Install(engine);
    QVEventManager::Services services;
    services.campDragonPower = [] { return 1000; };
    services.totalDragonPower = [] { return 1000; };
    services.userId = []() -> std::optional<std::string> { return std::string("player-1"); };
    services.currentLevelId = []() -> std::optional<std::string> { return std::string("Level_Event_Harvest_1"); };
    eventManager.emplace(services);
    QVEventWishingWell::Install();
    ownWell->SetDrawForTests([](std::int32_t) { return 0; });
  }
  void TearDown() override {
    // Takes this test's flag record out of the singleton service, so the next test does not see
    // it.
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
  }

  // goals must have at least one entry: the first becomes the running boon, with 125 s left. The
  // save record exists for the current event, so it is filled in after the event is set.
  void Load(const Json& goals, std::int32_t points) {
    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    record["ID"] = "evt_well_screens";
    record["TeaserStartDateTimestamp"] = Now() - 7200;
    record["StartDateTimestamp"] = Now() - 3600;
    record["EndDateTimestamp"] = Now() + 86400;
    record["CustomParameters"]["eventType"] = 4;
    record["CustomParameters"]["competition"] = Json{{"pt", 3}, {"rwl", 100000}, {"rwu", 0}};
    record["CustomParameters"]["wishingWell"] = Json{{"WishCostItemId", "Coin"},
                                                     {"WishChooseItemId", "Frog"},
                                                     {"WishCostItemCount", 5},
                                                     {"PointsLookupTable", Json::array({Json::array({1, 2, 3, 4})})},
                                                     {"Goals", goals}};
    const auto definition = std::make_shared<QVEventDefinition>(
        std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    SaveData_Event* saved = QVEventManager::GetEventSaveDataForCurrentEvent();
    // ASSERT leaves just this function; the calling test goes on, with the failure already
    // recorded.
    ASSERT_NE(saved, nullptr);
    saved->m_eventProgress = points;
    saved->m_denEventCustomString = goals[0]["GoalId"].get<std::string>();
    saved->m_denEventCustomLong = Now() + 125;
  }
  std::string Dump() const { return platform::UIDump::Text(engine); }
  // The dump's line of the named object; "" when it is not shown.
  std::string Line(const std::string& name) const {
    // Searches for the name between two spaces, so a longer name that begins the same does not
    // match. The first hit counts, and the result runs from the name to the end of its line: with
    // the space at 4 and the line break at 20 it is characters 5 to 19.
    const std::string dump = Dump();
    const std::size_t at = dump.find(" " + name + " ");
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  static bool Shows(const std::string& line, const std::string& text) {
    // The quotes are part of the search, so the whole text has to match and not a piece of a
    // longer one.
    return line.find("\"" + text + "\"") != std::string::npos;
  }

  std::optional<OwnEventManager> eventManager;
  // The test's own well: its seams, draw and parsed settings go with it.
  testing_support::OwnSlot<QVEventWishingWell> ownWell;
  // The test's own scene hooks of the well, filled by the screens' install.
  testing_support::OwnSlot<Component_WishingWell::Scene> wellScene;
  // Mutable so that the const Dump can pass the engine on as a non-const object.
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
};

TEST_F(WishingWellScreens, TheGoalGridGroupsGoalsByTheirPointsAndLocksThoseAboveTheDenScore) {
  Load(Json::array({Goal("g_a", 0, "Script/Button_Okay"), Goal("g_b", 0, "Goal/NoSuchTerm"), Goal("g_c", 500),
                    Goal("g_d", 1000)}),
       500);
  bool closed = false;
  // The callback is kept by the dialog and runs when it is hidden, which the last lines of the
  // test check.
  Component_WishingWell::Hooks().openInfoDialog([&closed] { closed = true; });
  auto* dialog = testing_support::SettledDialog<Component_WishingWell_Modal>();
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->MyDenScore(), 500);
  // The carousel's first page shows the running goal; a term without translation shows the id.
  EXPECT_TRUE(Shows(Line("GoalText"), "Okay")) << Dump();
  // Three groups, two cells each: the headers 0, 500 (shaded) and 1000, an empty cell beside each
  // lone goal. Pages other than the first are hidden: the grid is read from the objects.
  platform::GameObject* grid = dialog->_goalsGridRoot.Get();
  ASSERT_NE(grid, nullptr);
  std::vector<std::string> cells;
  for (platform::Transform* child : grid->transform().children()) cells.push_back(child->gameObject().Name());
  EXPECT_EQ(cells, (std::vector<std::string>{"Header_0", "Goal_g_a", "Goal_g_b", "Header_500", "Goal_g_c", "Empty_500",
                                             "Header_1000", "Goal_g_d", "Empty_1000"}));
  // activeSelf is the object's own flag, so it can be read although the page holding the grid is
  // hidden.
  auto shaded = [grid](const char* header) { return grid->transform().Find(std::string(header) + "/Shade")->gameObject().activeSelf(); };
  EXPECT_FALSE(shaded("Header_0"));
  // The shaded header is the group the score stands in: 500 has been reached and 1000 has not.
  EXPECT_TRUE(shaded("Header_500"));
  EXPECT_FALSE(shaded("Header_1000"));
  auto locked = [grid](const char* goal) { return grid->transform().Find(std::string(goal) + "/LockedGoal")->gameObject().activeSelf(); };
  EXPECT_FALSE(locked("Goal_g_a"));
  // A goal opens at exactly its points: 500 against a score of 500 is unlocked, 1000 stays locked.
  EXPECT_FALSE(locked("Goal_g_c"));
  EXPECT_TRUE(locked("Goal_g_d"));
  EXPECT_EQ(grid->transform().Find("Goal_g_b/GoalText")->gameObject().GetComponent<platform::TextLabel>()->text(), "g_b");
  // The timer counts the boon's time left once a second.
  engine.Advance(1.1);
  // Checks that the timer is shown and not what it says, since the text depends on the clock.
  EXPECT_FALSE(Line("GoalTimer").empty()) << Dump();

  // Three pages: right twice hides the right arrow and shows the left; back to the first hides the left.
  EXPECT_TRUE(Line("LeftArrow").empty());
  EXPECT_FALSE(Line("RightArrow").empty());
  dialog->OnClick_NextCarouselPage();
  dialog->OnClick_NextCarouselPage();
  // Pages count from 0, so 2 is the last of three.
  EXPECT_EQ(dialog->CurrentPage(), 2);
  EXPECT_FALSE(Line("LeftArrow").empty());
  EXPECT_TRUE(Line("RightArrow").empty());
  EXPECT_FALSE(Line("GoalsGrid").empty()) << Dump();
  dialog->OnClick_PreviousCarouselPage();
  dialog->OnClick_PreviousCarouselPage();
  EXPECT_TRUE(Line("LeftArrow").empty());
  EXPECT_FALSE(Line("RightArrow").empty());
  dialog->Hide();
  EXPECT_TRUE(closed);
}

TEST_F(WishingWellScreens, TheChooserShowsOneSlotForOneOtherEligibleGoal) {
  // "cur" comes first and is therefore the running goal, which the chooser leaves out; of the two
  // goals one choice remains.
  Load(Json::array({Goal("cur", 0), Goal("other", 0, "Goal/NoSuchTerm")}), 10);
  Component_WishingWell::Hooks().openGoalChooser([] {});
  auto* chooser = testing_support::SettledDialog<Component_MergeGoals_Modal>();
  ASSERT_NE(chooser, nullptr);
  // The text may stand on the slot's own line or on that of a label inside it, so either is
  // accepted.
  EXPECT_TRUE(Shows(Line("Choice_1"), "other") || Shows(Line("GoalText"), "other")) << Dump();
  EXPECT_FALSE(Line("Choice_1").empty());
  EXPECT_TRUE(Line("Choice_2").empty());
  EXPECT_TRUE(Line("Choice_3").empty());
  EXPECT_EQ(chooser->SelectionItems[0].GoalId, "other");
  // The slot list keeps its unused entries; an empty goal id marks them.
  EXPECT_TRUE(chooser->SelectionItems[1].GoalId.empty());
  // Cancelling gives the chooser back.
  std::vector<std::string> returned;
  Component_MergeGoals_Modal::ReturnChooser() = [&returned](const std::string& name, const platform::Vector3&) {
    returned.push_back(name);
  };
  chooser->OnClick_CancelButton();
  // Frog is the WishChooseItemId from Load, the item the player gave to open the chooser.
  EXPECT_EQ(returned, std::vector<std::string>{"Frog"});
  // The hook is static and its lambda refers to a local vector, so it is cleared before the vector
  // goes.
  Component_MergeGoals_Modal::ReturnChooser() = nullptr;
}

TEST_F(WishingWellScreens, TheHudPieceFollowsTheWellsState) {
  Load(Json::array({Goal("cur", 0, "Script/Button_Okay")}), 10);
  platform::GameObject* hudObject = engine.InstantiateTemplate(Component_WishingWell_HUD::kResourceName);
  ASSERT_NE(hudObject, nullptr);
  // Gives the piece a frame to start before the first state is sent.
  engine.Advance(0.01);
  auto* hud = hudObject->GetComponent<Component_WishingWell_HUD>();
  EXPECT_EQ(hud->StateName(), "Off");
  // Held for the whole test, because the cases below point at a goal inside it.
  const auto config = QVEventWishingWell::GetConfig();
  using State = Component_WishingWell::WWState;
  struct Case {
    State state;
    const QVEventWishingWell::GoalConfig* goal;
    const char* shown;
  };
  // GOAL_ACTIVE appears twice: without a goal the piece still shows "Loading", with one it shows
  // "MergeGoal". The cases run on the same piece one after the other, so each also tests the
  // change from the state before.
  for (const Case& c : {Case{State::NO_COIN, nullptr, "NoCoin"}, Case{State::THROW, nullptr, "MergeGoal"},
                        Case{State::ANIMATING, nullptr, "Loading"}, Case{State::GOAL_ACTIVE, nullptr, "Loading"},
                        Case{State::GOAL_ACTIVE, &config->Goals[0], "MergeGoal"}, Case{State::OFF, nullptr, "Off"}}) {
    for (const auto& listener : Component_WishingWell::OnWWStateChange()) listener(c.state, c.goal);
    EXPECT_EQ(hud->StateName(), c.shown) << static_cast<int>(c.state);
  }
  // The table ended on OFF, so the running goal is sent again before its text is read.
  for (const auto& listener : Component_WishingWell::OnWWStateChange()) listener(State::GOAL_ACTIVE, &config->Goals[0]);
  EXPECT_EQ(hud->_textGoal.Get()->text(), "Okay");
  EXPECT_EQ(hud->_iconGoal.Get()->text(), "");  // no small icon in this goal

  // A full-screen dialog hides the piece; when it closes the piece shows again, unless it is off.
  platform::GameObject* root = hud->_root.Get();
  ASSERT_NE(root, nullptr);
  EXPECT_TRUE(root->activeSelf());
  platform::GameObject* dialog = engine.CreateGameObject("FullScreenDialog");
  dialog->AddComponent<RequireFullScreen>();
  // No frame is run in between: the piece reacts as soon as the full-screen component is added.
  EXPECT_FALSE(root->activeSelf());
  for (const auto& listener : Component_WishingWell::OnWWStateChange()) listener(State::NO_COIN, nullptr);
  EXPECT_FALSE(root->activeSelf()) << "a state change under the dialog keeps the piece hidden";
  dialog->SetActive(false);
  EXPECT_TRUE(root->activeSelf());
  dialog->SetActive(true);
  // OFF arrives while the piece is hidden anyway. When the dialog goes, the latest state decides,
  // so the piece stays hidden instead of returning to how it was before.
  for (const auto& listener : Component_WishingWell::OnWWStateChange()) listener(State::OFF, nullptr);
  dialog->SetActive(false);
  EXPECT_FALSE(root->activeSelf());
}

TEST_F(WishingWellScreens, TheAnchorMakesTheHudPieceOnceInTheLevelOfAnEventWithAWell) {
  Load(Json::array({Goal("cur", 0)}), 10);
  bool inLevel = false;
  // Refers to the local flag, which lets the test enter the level midway; the hook is cleared at
  // the end because it is static.
  Component_WishingWell_Anchor::InLevel() = [&inLevel] { return inLevel; };
  platform::GameObject* anchor = engine.InstantiateTemplate(LevelHudScene::k_wishingWellAnchorTemplate);
  ASSERT_NE(anchor, nullptr);
  engine.Advance(0.01);
  EXPECT_EQ(anchor->transform().childCount(), 0);  // not in a level yet
  EXPECT_NE(anchor->GetComponent<Component_WishingWell_Anchor>(), nullptr);
  inLevel = true;
  engine.Advance(0.01);
  engine.Advance(0.01);
  // Two frames have passed in the level and there is still one child, so the second frame made no
  // other piece.
  ASSERT_EQ(anchor->transform().childCount(), 1);
  EXPECT_NE(anchor->transform().GetChild(0)->gameObject().GetComponent<Component_WishingWell_HUD>(), nullptr);
  // The component removes itself and leaves its object, which is now the parent of the HUD piece.
  EXPECT_EQ(anchor->GetComponent<Component_WishingWell_Anchor>(), nullptr);  // it acts once
  Component_WishingWell_Anchor::InLevel() = nullptr;
}

TEST(WishingWellVFXData, FirstMatchingRangeElseTheFirstEntryAndNoneWhenEmpty) {
  WishingWellVFXDataAsset asset;
  // With no entries there is no first one to fall back on, so callers have to expect null.
  EXPECT_EQ(asset.GetData(5, false), nullptr);
  asset._dataItems = {{0, 10, "a", 1, false, {}, {}, {}, ""}, {10, 20, "b", 1, false, {}, {}, {}, ""},
                      {0, 20, "c", 2, true, {}, {}, {}, ""}};
  // 10 is the end of "a" and the start of "b", and "b" is chosen: a range includes its start but
  // not its end.
  EXPECT_EQ(asset.GetData(10, false)->trailPrefab, "b");
  // 5 lies in the range of "a" too, but the flag has to match as well, and "c" is the entry that
  // has it set.
  EXPECT_EQ(asset.GetData(5, true)->trailPrefab, "c");
  EXPECT_EQ(asset.GetData(25, false)->trailPrefab, "a");
}

}  // namespace
}  // namespace ashvale::liveevents_test
