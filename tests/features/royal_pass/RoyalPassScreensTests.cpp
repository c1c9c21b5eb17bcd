// The season's screens over the season fixture: the formats and icon widgets, the royal pass screen's
// track, markers, highlight and scroll memory, the columns' cells, cumulative boosts and claims, and
// the HUD button's states and taps.

#include <gtest/gtest.h>

#include "RoyalPassTestSupport.h"
#include "assets/PrefabDB.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/TermTable.h"
#include "game/widgets/TemplatePieces.h"
#include "features/royal_pass/ui/Component_UGUI_HalfCircleProgressBar.h"
#include "features/royal_pass/ui/Component_UGUI_SeasonPassHUD.h"
#include "features/royal_pass/ui/ModalRoyalPass.h"
#include "features/royal_pass/ui/RoyalPassDialogDefinitions.h"
#include "features/royal_pass/ui/RoyalPassScreens.h"
#include "features/royal_pass/ui/SeasonUIHelper.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Sprite.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/ScrollRect.h"
#include "support/DialogScene.h"
#include "support/FileText.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"
#include "ui/dialogs/ModalDialog1ButtonDefinition_UGUI.h"
#include "ui/widgets/BouncingArrow.h"
#include "ui/widgets/HelpArrowTypeID.h"
#include "ui/widgets/StateSwitch.h"

namespace ashvale {
namespace {

using namespace royal_pass_test;
using HUDState = SeasonPassHUDState;

// A season of n quests of target 1, the rewards given per quest (free, gold); quests past `locked`
// unlock a day after the start.
nlohmann::json Season(const std::vector<std::pair<nlohmann::json, nlohmann::json>>& rewards, int locked = 1000) {
  nlohmann::json record = Record();
  nlohmann::json quests = nlohmann::json::array();
  // Ids start at 1 while the rewards are indexed from 0. With ten rewards and locked at 4, quests
  // 5 to 10 unlock a day late. The default of 1000 lies far above the sizes used here and so locks
  // nothing.
  for (std::size_t i = 0; i < rewards.size(); ++i) {
    const int id = static_cast<int>(i) + 1;
    const std::int64_t unlock = id > locked ? kStart + 86400 : kStart;
    quests.push_back(Quest(id, 1, 2, 0, rewards[i].first, rewards[i].second, unlock, unlock));
  }
  record["Quests"] = quests;
  // These four names match the empty templates that the fixture registers. A test of missing art
  // changes one of them in its own record.
  record["Config"]["FreeIcon"] = "Icon_Free";
  record["Config"]["GoldIcon"] = "Icon_Gold";
  record["Config"]["MainBackgroundImage"] = "Season_Bg";
  record["Config"]["SmallImage"] = "Season_Teaser";
  // The HUD button appears from a dragon power of 1, lower than what the feature itself needs,
  // which leaves room for the state in which the button shows but the season is locked.
  record["Config"]["DragonPowerIconThreshold"] = 1;
  // The base boosts the gold pass gives. The expected speed texts start from the 20, such as
  // "+20%" with the pass owned and nothing claimed.
  record["Config"]["PurchaseInfo"] = {{"BaseSpeedBoost", 20}, {"BaseChaliceBoost", 10}, {"BaseStorageBoost", 100}};
  return record;
}

// Gives n equal quests with 10 coins on the free track and 1 gem on the gold one. There are no
// boosts, so tests using it are free of cumulative values. The round brackets choose the vector's
// count-and-value constructor.
std::vector<std::pair<nlohmann::json, nlohmann::json>> Coins(int n) {
  return std::vector<std::pair<nlohmann::json, nlohmann::json>>(
      static_cast<std::size_t>(n), {Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)});
}

// Fixture for the main screen and the HUD button. Callbacks read the test's world and record
// requests: dialogs as whole definitions, so tests can cast them and read their fields, and
// delayed steps as functions to run by hand. A test calls Play with a record first, then Open or
// Hud, and lets frames pass. World values changed later are seen on the next refresh.
class RoyalPassScreens : public RoyalPassTest {
 protected:
  testing_support::OwnTerms ownTerms;

  RoyalPassScreens() {
    (void)TermTable::LoadFromJson(testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"),
                                  "content");
    (void)TermTable::SetLanguage("en");
    platform::LocalizationRuntime::MarkInitialized();
    // The screens' clock is world.now, so a test moves time by assigning to it.
    ui.syncedNow = [this] { return world.now; };
    ui.serverTimeDirty = [this] { return world.timeDirty; };
    ui.localise = [](const std::string& term) { return TermTable::TryGet(term).value_or(std::string()); };
    // Opens the main screen alone and merely records the other dialogs, so a tap that claims a
    // reward leaves the screen on top for the next check.
    ui.showDialog = [this](std::shared_ptr<ModalDialogDefinition> definition, PopupAdditionMode mode) {
      shown.push_back(definition);
      if (definition && definition->PrefabName == ModalRoyalPass::kTemplateName) PopupManager::Show(definition, mode);
    };
    ui.currencyAmount = [this](CurrencyID currency) { return world.amounts[currency]; };
    ui.logError = [this](const std::string& line) { errors.push_back(line); };
    ui.dailyQuestEnabled = [this] { return dailyQuest; };
    ui.levelComplete = [] { return false; };
    ui.hudScreen = [] { return std::string("Camp"); };
    // The delay is dropped and the step is kept unrun. The number of waiting steps then tells
    // whether a highlight was scheduled, and a test decides when it plays.
    ui.later = [this](double, std::function<void()> step) { later.push_back(std::move(step)); };
    ui.showRewardInfo = [this](const RoyalPassUI::RewardInfo& info) { infos.push_back(info); };
    // Keeps the parent's address, so a test can check that the panel was asked for in exactly the
    // right place.
    ui.showPortalPanel = [this](platform::GameObject& parent) { portals.push_back(&parent); };
    // Empty templates stand for the art that Season names. They have to exist, because a missing
    // icon disables the HUD button.
    for (const char* art : {"Icon_Free", "Icon_Gold", "Season_Bg", "Season_Teaser"})
      engine.RegisterTemplate(art, [](platform::GameObject&) {});
    ashvale::RoyalPassScreens::RegisterTemplates(engine, ui);
  }

  // The record has to be in the world before the season starts, so the two steps are kept together
  // here.
  void Play(nlohmann::json record) {
    world.record = std::move(record);
    LiveSeason();
  }
  // Thirty frames make a second: 100 frames are about 3.3 seconds, enough for the HUD button's
  // hidden start, and 40 frames are about 1.3, enough for one per-second update.
  void Frames(int count) {
    for (int i = 0; i < count; ++i) engine.Advance(1.0 / 30.0);
  }
  // Shows the screen, lets it settle and plays two more frames. The pointer is good until the
  // screen closes, so tests that reopen it take the new one.
  ModalRoyalPass* Open() {
    PopupManager::Show(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
    ModalRoyalPass* screen = testing_support::SettledDialog<ModalRoyalPass>();
    Frames(2);
    return screen;
  }
  // The two frames let the popup finish leaving before a test opens the screen again.
  void Close(ModalRoyalPass* screen) {
    screen->OnCloseClicked();
    Frames(2);
  }
  // Makes a new HUD button on each call, and gives null when its template is not registered.
  Component_UGUI_SeasonPassHUD* Hud() {
    platform::GameObject* object = engine.InstantiateTemplate(Component_UGUI_SeasonPassHUD::kTemplateName);
    return object ? object->GetComponent<Component_UGUI_SeasonPassHUD>() : nullptr;
  }
  // A missing rect gives -1, which equals none of the positions expected here, so the comparison
  // fails without dereferencing a null.
  static float X(const platform::RectTransform* rect) { return rect ? rect->anchoredPosition().x : -1.0f; }
  // Turns the status shown on one track into its name, so a failing comparison is readable. "none"
  // means that no status is shown.
  static std::string Cell(const RoyalPassQuest& column, bool gold) {
    const std::optional<RewardStatus> status = (gold ? column.GoldRewardStates : column.FreeRewardStates).Shown();
    return status ? RewardStatusName(*status) : "none";
  }
  int Funnel(const std::string& step) const { return world.Count("season_funnel fail_reason=missing_icon_prefabs step=" + step); }

  // Declared before scene, which is built on it, and destroyed after it.
  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  RoyalPassUI ui;
  // Whole definitions, shared with the caller, so their fields can still be read after the tap
  // that made them.
  std::vector<std::shared_ptr<ModalDialogDefinition>> shown;
  std::vector<std::function<void()>> later;
  std::vector<RoyalPassUI::RewardInfo> infos;
  std::vector<std::string> errors;
  std::vector<platform::GameObject*> portals;  // where the season beacon's panel was asked for
  bool dailyQuest = true;
};

TEST(SeasonUIHelperTest, BoostValuesAndDurations) {
  // This test runs without the fixture, so it sets up the terms itself.
  testing_support::OwnTerms ownTerms;
  (void)TermTable::LoadFromJson(testing_support::ReadFileText(std::string(ASHVALE_CONTENT_DIR) + "/Localization/terms.json"),
                                "content");
  (void)TermTable::SetLanguage("en");
  platform::LocalizationRuntime::MarkInitialized();
  struct Case {
    RT type;
    int value;
    const char* text;
  };
  // An integer storage value is in hundredths of the multiplier, so 250 gives "x2.5" and 200 drops
  // the decimal to "x2". Speed and energy are whole percents with a plus sign, and other types
  // give the bare number.
  for (const Case& c : {Case{RT::StorageBoost, 100, "x1"}, Case{RT::StorageBoost, 250, "x2.5"}, Case{RT::StorageBoost, 200, "x2"},
                        Case{RT::StorageBoost, 150, "x1.5"}, Case{RT::SpeedBoost, 15, "+15%"}, Case{RT::EnergyBoost, 7, "+7%"},
                        Case{RT::Gem, 15, "15"}, Case{RT::Coin, 2, "2"}})
    EXPECT_EQ(SeasonUIHelper::FormatBoostValue(c.type, c.value), c.text) << c.value;
  // 125 is exactly 1.25, which rounding halves to even would turn into 1.2.
  EXPECT_EQ(SeasonUIHelper::FormatBoostValue(RT::StorageBoost, 125), "x1.3") << "a half tenth rounds away from zero";
  // The float overload takes a fraction and not hundredths: 1.5f is one and a half times, 0.25f is
  // 25 percent. The argument's type thus decides the scale, and an integer literal picks the other
  // reading.
  EXPECT_EQ(SeasonUIHelper::FormatBoostValue(RT::StorageBoost, 1.5f), "x1.5");
  EXPECT_EQ(SeasonUIHelper::FormatBoostValue(RT::SpeedBoost, 0.25f), "+25%");
  struct Span {
    std::int64_t seconds;
    const char* text;
  };
  // Shows the largest whole unit and drops the rest without rounding, so 2 hours 59 minutes stay
  // "2h". A negative span counts as 0.
  for (const Span& s : {Span{2 * 3600 + 59 * 60, "2h"}, Span{59, "59s"}, Span{-5, "0s"}, Span{90, "1m"}, Span{3600, "1h"}})
    EXPECT_EQ(SeasonUIHelper::FormatTime(s.seconds), s.text) << s.seconds;
  EXPECT_TRUE(SeasonUIHelper::IsBoostRewardType(RT::EnergyBoost));
  EXPECT_FALSE(SeasonUIHelper::IsBoostRewardType(RT::Gem));
  EXPECT_TRUE(SeasonUIHelper::IsResourceRewardType(RT::Stone));
  EXPECT_FALSE(SeasonUIHelper::IsResourceRewardType(RT::Arcadia));
}

TEST_F(RoyalPassScreens, IconWidgetsPickTheirIconAndValue) {
  // The reward item is taken from a real column template, so its handles are wired as they are on
  // the screen.
  platform::GameObject* columnObject = engine.InstantiateTemplate(ashvale::RoyalPassScreens::kColumnTemplate);
  RoyalPassQuest* column = columnObject->GetComponent<RoyalPassQuest>();
  RoyalPassQuestRewardItem* item = column->FreeRewardItem.Get();
  RoyalPassRewardIconToggler* toggler = item->RewardAmountToggler.Get();
  item->Show(RT::Coin, false, "", 1);
  EXPECT_FALSE(item->ContainerAmount.Get()->activeSelf()) << "a single reward shows no amount";
  // The same item is shown again with other values, so each step also checks that what the
  // previous one switched on or off is updated.
  item->Show(RT::Coin, false, "", 2);
  EXPECT_TRUE(item->ContainerAmount.Get()->activeSelf());
  EXPECT_TRUE(toggler->ContentCoins.Get()->activeSelf());
  EXPECT_EQ(toggler->LabelAmount.Get()->text(), "x2");
  EXPECT_TRUE(item->ImageFreeBorder.Get()->activeSelf());
  EXPECT_FALSE(item->ImageGoldBorder.Get()->activeSelf());
  item->Show(RT::Arcadia, true, "", 1);
  EXPECT_TRUE(item->ArcadiaBadge.Get()->activeSelf());
  EXPECT_TRUE(item->ImageGoldBorder.Get()->activeSelf());
  toggler->Show(RT::SpeedBoost, -1);
  EXPECT_TRUE(toggler->ContentSpeed.Get()->activeSelf());
  EXPECT_FALSE(toggler->LabelSpeedValue.Get()->gameObject().activeSelf()) << "a negative amount: the icon alone";
  EXPECT_FALSE(toggler->LabelAmount.Get()->gameObject().activeSelf());
  toggler->Show(RT::StorageBoost, 250);
  EXPECT_EQ(toggler->LabelStorageValue.Get()->text(), "x2.5");
  // The speed icon was on two steps earlier. Showing another type must switch it off, or two icons
  // would overlap.
  EXPECT_FALSE(toggler->ContentSpeed.Get()->activeSelf());

  Component_UGUI_SeasonPassHUD* hud = Hud();
  RoyalPassQuestIconToggler* icon = hud->IconQuest.Get();
  struct Case {
    int type, category;
    std::vector<const char*> shown;
  };
  // Collects the names of the active icons in the order of the list below, so an expected list
  // with two names has to follow that order.
  const auto active = [&] {
    std::vector<const char*> on;
    const std::pair<const char*, platform::GameObject*> all[] = {
        {"merge", icon->ContentMergeAnything.Get()},   {"eggs", icon->ContentAshvale.Get()},
        {"harvest", icon->ContentHarvestAnything.Get()}, {"flowers", icon->ContentHarvestLifeFlowers.Get()},
        {"stars", icon->ContentEarnStars.Get()},       {"heal", icon->ContentHealLand.Get()}};
    for (const auto& [name, object] : all)
      if (object->activeSelf()) on.push_back(name);
    return on;
  };
  // The category can change the icon within one type, as types 2 and 7 show. One pair lights two
  // icons, and type 4 lights none.
  for (const Case& c : {Case{2, 0, {"merge"}}, Case{2, 109, {"eggs"}}, Case{7, 1, {"harvest"}}, Case{7, 0, {"harvest"}},
                        Case{7, 42, {"flowers"}}, Case{2, 57, {"merge", "stars"}}, Case{6, 0, {"heal"}}, Case{13, 0, {"heal"}},
                        Case{4, 0, {}}}) {
    icon->Show(c.type, c.category, 1, 3);
    const std::vector<const char*> on = active();
    // An assertion and not an expectation, since the loop below would otherwise index past the end
    // of the shorter list.
    ASSERT_EQ(on.size(), c.shown.size()) << c.type << "/" << c.category;
    // Compares the characters, because comparing two const char pointers would compare addresses.
    for (std::size_t i = 0; i < on.size(); ++i) EXPECT_STREQ(on[i], c.shown[i]) << c.type << "/" << c.category;
  }
  // The last case of the loop showed no icon, yet its progress of 1 out of 3 is on the label, so
  // the progress does not depend on an icon.
  EXPECT_EQ(icon->LabelQuestProgress.Get()->text(), "1/3");
  icon->Show(2, 0, 0, 0);
  EXPECT_FALSE(icon->LabelQuestProgress.Get()->gameObject().activeSelf()) << "a target of 0 hides the progress";
}

// Template pictures answered later: each fetch of a sprite gives a placeholder now and keeps the
// real picture's callback until it is released.
class LaterPictures final : public IPrefabDB {
 public:
  // One entry per sprite fetch, in the order of the calls. The tests use the index to answer the
  // fetches late or out of order.
  std::vector<std::pair<std::string, SpriteCallback>> waiting;

  // The prefab fetches answer at once with nothing, so a caller is not left waiting. Sprite
  // fetches are the ones held back.
  void GetPrefabsAsync(const std::vector<std::string>&, BundleAssetType, PrefabAssetsCallback callback) override {
    if (callback) callback({});
  }
  void GetPrefabAsync(const std::string&, BundleAssetType, PrefabAssetCallback callback) override {
    if (callback) callback(nullptr);
  }
  PrefabAssetMap GetAssets(const std::vector<std::string>&, BundleAssetType) override { return {}; }
  PrefabAsset GetAsset(std::string_view, BundleAssetType) override { return nullptr; }
  PrefabAsset GetPrefab(std::string_view) override { return nullptr; }
  PrefabAsset GetPrefabNoCache(std::string_view) override { return nullptr; }
  bool PrefabExists(std::string_view) override { return false; }
  SpriteRendererRef GetSpriteRendererFromPrefab(const std::string&, SpriteRendererCallback) override { return {}; }
  // The returned placeholder has a name of its own, so the image's sprite name tells whether it
  // still shows the placeholder or the real picture.
  SpritePtr GetSpriteFromPrefab(const std::string& name, int, int, bool, SpriteCallback callback) override {
    waiting.emplace_back(name, std::move(callback));
    return Picture(name + " (placeholder)");
  }
  SpritePtr GetPrefabSnapshot(platform::GameObject&, int, int, bool) override { return nullptr; }
  const char* TypeName() const override { return "LaterPictures"; }

  // A sprite without a texture and with an empty rect. The tests compare its name.
  static SpritePtr Picture(const std::string& name) {
    return std::make_shared<platform::Sprite>(name, nullptr, platform::Rect{}, platform::Vector2{});
  }
};

TEST_F(RoyalPassScreens, ARewardItemWithAPlainImageShowsTheObjectsPictureOnceItArrives) {
  auto pictures = std::make_unique<LaterPictures>();
  // Taken before the pointer is moved into the lookup. The move hands over ownership and leaves
  // the object where it is, so the reference stays good while the lookup lives.
  LaterPictures& fetches = *pictures;
  // The pictures answer through the test's own lookup, gone with the test.
  testing_support::OwnSlot<PrefabDB::Lookup> lookup(PrefabDB::Lookup{std::move(pictures)});
  // A picture is fetched for a name that has a definition, so both names are added to the shared
  // table first.
  auto egg = std::make_shared<MatchObjectDefinition>();
  egg->PrefabName = "Reward_Egg";
  MatchObjectDefinition::Definitions.Add("Reward_Egg", egg);
  auto chest = std::make_shared<MatchObjectDefinition>();
  chest->PrefabName = "Reward_Chest";
  MatchObjectDefinition::Definitions.Add("Reward_Chest", chest);

  // Built by hand with a single image and no amount toggler or borders, which also checks that
  // Show copes with the handles left empty.
  platform::GameObject& object = *engine.CreateGameObject("PlainRewardItem");
  auto* item = object.AddComponent<RoyalPassQuestRewardItem>();
  item->ImageRewardItem = engine.CreateGameObject("ImageRewardItem", &object.transform())->AddComponent<platform::Image>();
  platform::Image* image = item->ImageRewardItem.Get();

  item->Show(RT::Coin, false, "Reward_Egg", 1);
  EXPECT_EQ(image->sprite(), "Reward_Egg (placeholder)");
  EXPECT_EQ(item->ShownPicture(), "Reward_Egg");
  ASSERT_EQ(fetches.waiting.size(), 1u);
  fetches.waiting[0].second(LaterPictures::Picture("Reward_Egg"));
  EXPECT_EQ(image->sprite(), "Reward_Egg") << "the real picture replaces the placeholder";

  // A picture asked for before another arrives late: the later one stays.
  item->Show(RT::Coin, false, "Reward_Egg", 1);
  item->Show(RT::Coin, false, "Reward_Chest", 1);
  // Index 0 is the fetch answered above, 1 the egg and 2 the chest. The chest is answered first
  // and the outdated egg after it, and the egg must not overwrite the chest.
  ASSERT_EQ(fetches.waiting.size(), 3u);
  fetches.waiting[2].second(LaterPictures::Picture("Reward_Chest"));
  fetches.waiting[1].second(LaterPictures::Picture("Reward_Egg"));
  EXPECT_EQ(image->sprite(), "Reward_Chest");

  // A name without an object, or none, clears the image and fetches nothing.
  for (const char* name : {"Reward_Unknown", ""}) {
    // Shows the egg first so that there is a picture to clear. Each pass adds one fetch, for the
    // egg alone, which takes the total from 3 to 5.
    item->Show(RT::Coin, false, "Reward_Egg", 1);
    item->Show(RT::Coin, false, name, 1);
    EXPECT_EQ(image->sprite(), "") << name;
    EXPECT_EQ(image->spriteObject(), nullptr) << name;
    EXPECT_EQ(item->ShownPicture(), "") << name;
  }
  const std::size_t asked = fetches.waiting.size();
  // The last waiting callback belongs to the egg of the second pass, whose image has been cleared
  // since.
  fetches.waiting.back().second(LaterPictures::Picture("Reward_Egg"));
  EXPECT_EQ(image->sprite(), "") << "the cleared image ignores an earlier fetch's late answer";
  EXPECT_EQ(asked, 5u);

  // The item gone before the answer: nothing to set.
  item->Show(RT::Coin, false, "Reward_Chest", 1);
  // The callback kept in waiting outlives the item. It must notice that the item is gone, and
  // getting through the call below without touching it is the whole check.
  engine.Destroy(&object);
  Frames(1);
  fetches.waiting.back().second(LaterPictures::Picture("Reward_Chest"));

  // The table is static and shared with the other tests in the program, so the two entries are
  // taken out again.
  MatchObjectDefinition::Definitions.Remove("Reward_Egg");
  MatchObjectDefinition::Definitions.Remove("Reward_Chest");
}

// A player in the season beacon's test gets the beacon's panel in the teaser's place; any other
// the teaser, with the panel's place hidden.
TEST_F(RoyalPassScreens, TheBeaconsPanelTakesTheTeasersPlaceInTheBeaconsTest) {
  Play(Season(Coins(3), 1));
  for (const bool inTest : {false, true}) {
    SCOPED_TRACE(inTest ? "in the test" : "outside the test");
    // Set before the screen opens, because the choice between the panel and the teaser is checked
    // on a fresh opening.
    world.inBeaconTest = inTest;
    portals.clear();
    ModalRoyalPass* screen = Open();
    ASSERT_NE(screen, nullptr);
    platform::GameObject* place = screen->PortalPanelParent.Get();
    ASSERT_NE(place, nullptr);
    // Comparing whole vectors checks both the place and the number of requests: one in the test,
    // none outside it.
    EXPECT_EQ(portals, inTest ? std::vector<platform::GameObject*>{place} : std::vector<platform::GameObject*>{});
    EXPECT_EQ(place->activeSelf(), inTest);
    EXPECT_EQ(screen->ContainerSmallTeaser.Get()->transform().childCount() > 0, !inTest) << "the teaser";
    Close(screen);
  }
}

TEST_F(RoyalPassScreens, TrackMarkersAndProgressMarkerOfTenQuests) {
  Play(Season(Coins(10), 4));
  ModalRoyalPass* screen = Open();
  ASSERT_NE(screen, nullptr);
  EXPECT_FLOAT_EQ(screen->ScrollView.Get()->content.Get()->sizeDelta().x, 4650.0f) << "300 + 350 + 400 x 10";
  // Ten quests have eleven markers, numbered 0 to 10, because the track is marked at both ends.
  // They stand at 300 + 400 x c, from 300 to 4300.
  ASSERT_EQ(screen->DayMarkers().size(), 11u);
  for (std::size_t c = 0; c < 11; ++c) {
    platform::GameObject* marker = screen->DayMarkers()[c].Get();
    EXPECT_EQ(marker->GetComponent<platform::TextLabel>()->text(), std::to_string(c));
    EXPECT_FLOAT_EQ(X(marker->GetComponent<platform::RectTransform>()), 300.0f + 400.0f * static_cast<float>(c));
  }
  ASSERT_EQ(screen->Columns().size(), 10u);
  // Column index 3 is quest 4 and starts at the marker with the same index, 300 + 1200 = 1500.
  EXPECT_FLOAT_EQ(X(screen->Columns()[3].Get()->gameObject().GetComponent<platform::RectTransform>()), 300.0f + 400.0f * 3);
  EXPECT_FLOAT_EQ(X(screen->QuestProgressContainer.Get()), 300.0f) << "active quest 1";
  EXPECT_FLOAT_EQ(screen->ProgressBar.Get()->sizeDelta().x, 300.0f);
  // The backing reaches the last marker, 300 + 400 x 10 = 4300, while the progress bar stops at
  // the active quest's 300.
  EXPECT_FLOAT_EQ(screen->ProgressBarBacking.Get()->sizeDelta().x, 4300.0f);
  Close(screen);

  // Quests 1 to 4 done, quest 5 not unlocked yet: no active quest, the marker at quest 5.
  for (int id = 1; id <= 4; ++id) RoyalPassProgressManager::UpdateQuestProgress(id, 1);
  // Ids start at 1, so a smaller number means that no quest is active.
  ASSERT_LT(RoyalPassProgressManager::GetActiveQuestId(), 1);
  screen = Open();
  // Quest 5 has column index 4, so the marker stands at 300 + 1600 = 1900 although that quest is
  // still locked.
  EXPECT_FLOAT_EQ(X(screen->QuestProgressContainer.Get()), 300.0f + 400.0f * 4);
  // The track puts the marker at the side bar's offset.
  const float bar = screen->RightBar.Get()->sizeDelta().x;
  const float marker = screen->QuestProgressContainer.Get()->sizeDelta().x;
  // The content moves left by the marker's 1900 and then back by half the difference between the
  // two widths, which centres the marker within the width of the side bar.
  EXPECT_FLOAT_EQ(X(screen->ScrollView.Get()->content.Get()), -(300.0f + 400.0f * 4) + (bar - marker) / 2.0f);
}

TEST_F(RoyalPassScreens, ClaimableHighlightPlaysOncePerCompletedQuestAndTheScrollIsRestoredOnce) {
  Play(Season(Coins(5)));
  // Three quests are done and the free rewards of the first two are claimed next, which leaves
  // quest 3 as the one with something new to show.
  for (int id = 1; id <= 3; ++id) RoyalPassProgressManager::UpdateQuestProgress(id, 1);
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(1, false));
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(2, false));
  ModalRoyalPass* screen = Open();
  EXPECT_EQ(ModalRoyalPass::LastSeenClaimableRewardId(), 3);
  ASSERT_EQ(later.size(), 1u) << "the highlight of quest 3";
  // Runs the delayed highlight while its screen is still open, as the real timer would.
  later.front()();
  later.clear();
  Close(screen);
  screen = Open();
  EXPECT_TRUE(later.empty()) << "reopening does not replay it";
  Close(screen);
  // Quest 3 is settled and quest 4 completed, so there is again a claimable reward newer than the
  // one last seen, and the highlight is due once more.
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(3, false));
  RoyalPassProgressManager::UpdateQuestProgress(4, 1);
  screen = Open();
  EXPECT_EQ(ModalRoyalPass::LastSeenClaimableRewardId(), 4);
  EXPECT_EQ(later.size(), 1u);

  // A column leaves for the upgrade view: the hide stores the track's place, the next opening
  // restores it once, the one after places the track by the marker again.
  const platform::Vector2 byMarker = screen->ScrollView.Get()->content.Get()->anchoredPosition();
  // A place that the marker's own position would not give, so finding it after the reopening
  // proves that it was restored.
  screen->ScrollView.Get()->content.Get()->SetAnchoredPosition({-1234.0f, 0.0f});
  // Announces the save and does not store anything yet. The flag stays up until the screen hides,
  // which stores the place and turns the waiting for a save into a waiting for a load. The next
  // opening uses that up.
  ModalRoyalPass::SaveLastScrollPosition();
  EXPECT_TRUE(ModalRoyalPass::IsWaitingForSavingScrollPosition());
  Close(screen);
  EXPECT_TRUE(ModalRoyalPass::IsWaitingForLoadingScrollPosition());
  screen = Open();
  EXPECT_FLOAT_EQ(screen->ScrollView.Get()->content.Get()->anchoredPosition().x, -1234.0f);
  EXPECT_FALSE(ModalRoyalPass::IsWaitingForLoadingScrollPosition());
  Close(screen);
  screen = Open();
  EXPECT_FLOAT_EQ(screen->ScrollView.Get()->content.Get()->anchoredPosition().x, byMarker.x);
}

TEST_F(RoyalPassScreens, CellsBoostsAndTheBoostPanelWithAndWithoutTheGoldPass) {
  // The speed boosts lie on both tracks and before quest 6: 5 on quest 2's free side and 5 on
  // quest 4's gold side, then 10 on quest 6 itself.
  Play(Season({{Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::SpeedBoost, 5), Reward("", RT::Gem, 1)},
               {Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::Coin, 10), Reward("", RT::SpeedBoost, 5)},
               {Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::SpeedBoost, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)}}));
  // Finishing quest 1 gives three kinds of column at once: done, in progress and not ready yet.
  RoyalPassProgressManager::UpdateQuestProgress(1, 1);
  ModalRoyalPass* screen = Open();
  RoyalPassQuest& first = *screen->Columns()[0].Get();
  EXPECT_EQ(Cell(first, false), "CanClaim");
  EXPECT_EQ(Cell(first, true), "CanClaimAfterGoldPassPurchase");
  EXPECT_EQ(Cell(*screen->Columns()[1].Get(), false), "QuestInProgress");
  EXPECT_EQ(Cell(*screen->Columns()[2].Get(), false), "QuestNotReady");
  EXPECT_EQ(screen->BuffSpeedLabel.Get()->text(), "Inactive");
  EXPECT_EQ(screen->BuffSpeedLabel.Get()->color(), screen->BoostLabelFreeColor);
  EXPECT_FALSE(screen->QuestProgress.Get()->ContainerFinishNow.Get()->activeSelf()) << "no finish-now price without the pass";
  // The speed cell of quest 6 counts the pass's base and the two earlier speed boosts of both tracks.
  RoyalPassQuest& sixth = *screen->Columns()[5].Get();
  // The base of 20 and the two earlier boosts of 5 make 30. The cell's text adds its own 10 and
  // reads "+40%". The gold boost counts here even though the pass is not owned.
  EXPECT_EQ(sixth.FreeBoostBeforeUpgrade(), 30);
  EXPECT_EQ(sixth.FreeRewardItem.Get()->RewardAmountToggler.Get()->LabelSpeedValue.Get()->text(), "+40%");
  // The three speed rewards of quests 2, 4 and 6. The base boost has no column and is not among
  // them.
  EXPECT_EQ(screen->BoostRewards().at(RT::SpeedBoost).size(), 3u);
  Close(screen);

  RoyalPassManager::GoldPassPurchaseSuccess();
  // The screen was closed before the purchase and is opened anew, so the cells and the panel are
  // built with the pass owned.
  screen = Open();
  EXPECT_EQ(Cell(*screen->Columns()[0].Get(), true), "CanClaim") << "the gold cell once the pass is owned";
  // The panel shows the active boost and not the possible one: no boost reward has been claimed,
  // so it is the base of 20 alone.
  EXPECT_EQ(screen->BuffSpeedLabel.Get()->text(), "+20%");
  EXPECT_EQ(screen->BuffStorageLabel.Get()->text(), "x2");
  EXPECT_EQ(screen->BuffSpeedLabel.Get()->color(), screen->BoostLabelGoldColor);
  EXPECT_TRUE(screen->GoldPassActivated.Get()->activeSelf());
  EXPECT_FALSE(screen->ButtonActivateNow.Get()->activeSelf());
}

TEST_F(RoyalPassScreens, ClaimingASpeedBoostClaimsTheEarlierBoostsFirst) {
  Play(Season({{Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::SpeedBoost, 5), Reward("", RT::Gem, 1)},
               {Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::Coin, 10), Reward("", RT::SpeedBoost, 5)},
               {Reward("", RT::Coin, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::SpeedBoost, 10), Reward("", RT::Gem, 1)}}));
  // Bought first, so that quest 4's boost on the gold track may be claimed with the others.
  RoyalPassManager::GoldPassPurchaseSuccess();
  for (int id = 1; id <= 6; ++id) RoyalPassProgressManager::UpdateQuestProgress(id, 1);
  ModalRoyalPass* screen = Open();
  // One tap on quest 6 claims the speed boosts of quests 2 and 4 and then its own, so the boost
  // grows in track order and the dialog's starting number is right.
  screen->Columns()[5].Get()->OnFreeRewardClaimClicked();
  EXPECT_TRUE(RoyalPassProgressManager::IsRewardClaimed(2, false));
  EXPECT_TRUE(RoyalPassProgressManager::IsRewardClaimed(4, true));
  EXPECT_TRUE(RoyalPassProgressManager::IsRewardClaimed(6, false));
  // The coins of quest 1 are just as claimable, but they are not a speed boost and wait for their
  // own tap.
  EXPECT_FALSE(RoyalPassProgressManager::IsRewardClaimed(1, false));
  ASSERT_FALSE(shown.empty());
  // The cast checks the kind of the dialog asked for. It gives null for another kind, which the
  // assertion catches before the fields are read.
  const auto* claimed = dynamic_cast<const ModalRoyalpassRewardClaimedDefinition*>(shown.back().get());
  ASSERT_NE(claimed, nullptr);
  EXPECT_EQ(claimed->RewardType, RT::SpeedBoost);
  EXPECT_EQ(claimed->Amount, 10);
  // 20 + 5 + 5 = 30 is the boost without this reward, and the dialog counts from there up to 40.
  EXPECT_EQ(claimed->AnimateResourceAmountFrom, 30) << "the boost of 40% before the 10 was added";
  EXPECT_EQ(Cell(*screen->Columns()[5].Get(), false), "CanClaim") << "a claim does not redraw the cell";
}

TEST_F(RoyalPassScreens, WithoutTheGoldPassAClaimLeavesTheEarlierGoldBoostsAloneAndLogsNoRefusal) {
  // The gold boost of quest 2 lies between free ones, so both taps below pass over a reward that
  // cannot be claimed without the pass.
  Play(Season({{Reward("", RT::SpeedBoost, 5), Reward("", RT::Gem, 1)},
               {Reward("", RT::Coin, 10), Reward("", RT::SpeedBoost, 5)},
               {Reward("", RT::SpeedBoost, 10), Reward("", RT::Gem, 1)},
               {Reward("", RT::SpeedBoost, 10), Reward("", RT::Gem, 1)}}));
  for (int id = 1; id <= 4; ++id) RoyalPassProgressManager::UpdateQuestProgress(id, 1);
  ModalRoyalPass* screen = Open();
  std::vector<std::string> lines;
  // Captures the engine's log, where a refused claim would leave a line. The listener holds a
  // reference to the local vector and so has to be removed before the test ends.
  const int listener = platform::EngineLog::AddMessageListener(
      [&lines](const std::string& message, const std::string&, platform::LogType) { lines.push_back(message); });
  // The first claims the earlier free boost too; the second finds it claimed already.
  screen->Columns()[2].Get()->OnFreeRewardClaimClicked();
  screen->Columns()[3].Get()->OnFreeRewardClaimClicked();
  // Removed as soon as the taps are done, so messages from the checks or the teardown are not
  // collected.
  platform::EngineLog::RemoveMessageListener(listener);
  EXPECT_TRUE(RoyalPassProgressManager::IsRewardClaimed(1, false));
  EXPECT_TRUE(RoyalPassProgressManager::IsRewardClaimed(3, false));
  EXPECT_TRUE(RoyalPassProgressManager::IsRewardClaimed(4, false));
  EXPECT_FALSE(RoyalPassProgressManager::IsRewardClaimed(2, true)) << "the gold track waits for the pass";
  for (const std::string& line : lines) EXPECT_EQ(line.find("Tried to claim"), std::string::npos) << line;
}

TEST_F(RoyalPassScreens, AFullCoinStorageRefusesTheClaimAndChangesNothing) {
  Play(Season(Coins(3)));
  RoyalPassProgressManager::UpdateQuestProgress(1, 1);
  // Fills the storage to its cap, so that even the 10 coins of quest 1 do not fit.
  world.amounts[CurrencyID::Emblems] = world.caps[CurrencyID::Emblems];
  ModalRoyalPass* screen = Open();
  // Noted after the opening, so that saves made up to this point are not held against the refused
  // claim.
  const int essentialSaves = world.essentialSaves;
  screen->Columns()[0].Get()->OnFreeRewardClaimClicked();
  EXPECT_FALSE(RoyalPassProgressManager::IsRewardClaimed(1, false));
  EXPECT_EQ(world.amounts[CurrencyID::Emblems], world.caps[CurrencyID::Emblems]);
  EXPECT_EQ(world.essentialSaves, essentialSaves);
  ASSERT_FALSE(shown.empty());
  // The refusal comes as a plain one-button dialog and not as the reward dialog. The balance, the
  // claim and the cell stay as they were, so the player can claim later.
  const auto* full = dynamic_cast<const ModalDialog1ButtonDefinition_UGUI*>(shown.back().get());
  ASSERT_NE(full, nullptr);
  EXPECT_EQ(full->HeaderText, "Coins");
  EXPECT_EQ(full->BodyText, "Your coin storage is full.");
  EXPECT_EQ(Cell(*screen->Columns()[0].Get(), false), "CanClaim");
}

TEST_F(RoyalPassScreens, AMissingQuestAndMissingArt) {
  Play(Season(Coins(2)));
  ModalRoyalPass* screen = Open();
  Component_UGUI_SeasonPassQuestProgress* panel = screen->QuestProgress.Get();
  // The season has two quests, so 9 matches none. The panel must report the id through ui.logError
  // and carry on.
  panel->ShowClaimableQuestState(9);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0], "[Season] Failed to show claimable quest state UI: 9");
  // The fixture's localise gives an empty string for an unknown term, and the panel shows the
  // term's name in its place, so a missing text can be seen.
  panel->ShowProgress(0, 2, 2, 0, "Script/NoSuchTerm");
  EXPECT_EQ(panel->LabelQuestDescription.Get()->text(), "not found: 'Script/NoSuchTerm'");
  Close(screen);

  nlohmann::json record = Season(Coins(2));
  record["Config"]["SmallImage"] = "";
  world.record = record;
  // Starts the season again from the changed record, which the running season would not have
  // picked up.
  Restart();
  shown.clear();
  PopupManager::Show(std::make_shared<ModalRoyalPassDefinition>(), PopupAdditionMode::STACK);
  // Kept as a handle and not as a plain pointer, because the screen may be destroyed during the
  // two frames that follow. The handle then reads as null.
  const platform::Handle<ModalRoyalPass> refused(testing_support::SettledDialog<ModalRoyalPass>());
  Frames(2);
  EXPECT_TRUE(refused.Get() == nullptr || !refused.Get()->IsShowing()) << "an empty teaser name closes the screen";
  EXPECT_FALSE(PopupManager::IsShowing(ModalRoyalPass::kTemplateName));
}

TEST_F(RoyalPassScreens, HudStatesAndTaps) {
  Play(Season(Coins(3)));
  Component_UGUI_SeasonPassHUD* hud = Hud();
  ASSERT_NE(hud, nullptr);
  // Two frames are far inside the button's hidden start, and the 100 further on take it past the
  // end.
  Frames(2);
  EXPECT_FALSE(hud->ContainerAll.Get()->activeSelf()) << "hidden for its first seconds";
  Frames(100);
  EXPECT_TRUE(hud->ContainerAll.Get()->activeSelf());
  EXPECT_EQ(hud->State(), HUDState::Progress);
  EXPECT_TRUE(hud->ContainerQuestProgress.Get()->activeSelf());
  EXPECT_TRUE(hud->FreeIcon()->activeSelf());
  EXPECT_FALSE(hud->GoldIcon()->activeSelf());

  // The containers are pointers to the HUD's own handles, so a case can name which ones must be on
  // and the loop can check that the others are off.
  struct Case {
    const char* name;
    std::function<void()> arrange;
    HUDState state;
    std::vector<platform::Handle<platform::GameObject>*> containers;
  };
  // The order matters, because quest progress, claims and the pass carry over from case to case.
  // "the gold pass" is claimable just because quest 1's gold reward was left over by the case
  // before it, and the last case then claims that one.
  const std::vector<Case> cases = {
      {"the daily quest off", [this] { dailyQuest = false; }, HUDState::Disabled, {}},
      {"dragon power below the icon's", [this] { world.dragonPower = 0; }, HUDState::Disabled, {}},
      {"a reward to claim", [] { RoyalPassProgressManager::UpdateQuestProgress(1, 1); }, HUDState::Claimable,
       {&hud->ContainerClaim}},
      {"only the gold reward unclaimed, no pass", [] { (void)RoyalPassProgressManager::ClaimReward(1, false); },
       HUDState::Progress, {&hud->ContainerQuestProgress}},
      {"the gold pass", [] { RoyalPassManager::GoldPassPurchaseSuccess(); }, HUDState::Claimable, {&hud->ContainerClaim}},
      {"every reward claimed", [] { (void)RoyalPassProgressManager::ClaimReward(1, true); }, HUDState::ProgressGolden,
       {&hud->ContainerQuestProgress, &hud->ContainerQuestProgressGolden}},
  };
  for (const Case& c : cases) {
    // The two switches are reset before each case, so the disabled cases do not leak into the
    // later ones. The season's own progress is kept on purpose.
    dailyQuest = true;
    world.dragonPower = 20;
    c.arrange();
    // Refreshes by hand, since the switches are plain variables and changing them notifies nobody.
    hud->RefreshState();
    EXPECT_EQ(hud->State(), c.state) << c.name;
    for (auto* container : {&hud->ContainerClaim, &hud->ContainerQuestProgress, &hud->ContainerQuestProgressGolden,
                            &hud->ContainerOffline, &hud->ContainerLoading, &hud->ContainerWait, &hud->ContainerFinished}) {
      // Finds the container by the address of its handle, the same address that the case's list
      // was given.
      const bool expected = std::find(c.containers.begin(), c.containers.end(), container) != c.containers.end();
      EXPECT_EQ(container->Get()->activeSelf(), expected) << c.name << ": " << container->Get()->Name();
    }
    EXPECT_EQ(hud->IconContainer.Get()->activeSelf(), c.state != HUDState::Disabled) << c.name;
  }

  // The tap opens the screen in a showing state.
  shown.clear();
  // The state left by the last case is golden progress, in which a tap opens the main screen.
  hud->OnClick();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->PrefabName, "RoyalPassMainUI");
  EXPECT_EQ(world.Count("season_funnel step=click"), 1);
}

TEST_F(RoyalPassScreens, HudOfflineAtNoProgressThenATapLoadsAndMissingIconsDisableIt) {
  Play(Season(Coins(3)));
  Component_UGUI_SeasonPassHUD* hud = Hud();
  Frames(100);
  // The season is running and has no progress yet when the time stops being trustworthy, which is
  // the case where the button shows its offline state.
  world.timeDirty = true;
  hud->RefreshState();
  EXPECT_EQ(hud->State(), HUDState::Offline);
  EXPECT_TRUE(hud->ContainerOffline.Get()->activeSelf());
  EXPECT_EQ(world.Count("season_funnel step=offline"), 1);
  // The tap goes to Loading, which the loaded config leaves at once: offline again while the time is
  // not synchronised.
  hud->OnClick();
  EXPECT_EQ(world.Count("season_funnel step=offline"), 3) << "the tap's, then shown offline again";
  EXPECT_EQ(hud->State(), HUDState::Offline);
  world.timeDirty = false;
  // No refresh by hand this time: 40 frames cover more than a second, so the button's own update
  // has to notice the change.
  Frames(40);
  EXPECT_EQ(hud->State(), HUDState::Progress) << "the per-second update sees the time synchronised";

  // The season names icons without templates: disabled, one fail event a refresh.
  world.timeDirty = false;
  nlohmann::json record = Season(Coins(3));
  // This name is not among the templates the fixture registers, while the free icon still is, so
  // one missing icon is enough to disable the button.
  record["Config"]["GoldIcon"] = "Icon_Missing";
  world.record = record;
  Restart();
  Component_UGUI_SeasonPassHUD* second = Hud();
  Frames(100);
  // The frames before this point may have reported failures already, so the test compares the
  // difference across its own two refreshes.
  const int before = world.Count("season_funnel fail_reason=missing_icon_prefabs");
  second->RefreshState();
  second->RefreshState();
  EXPECT_EQ(second->State(), HUDState::Disabled);
  EXPECT_EQ(world.Count("season_funnel fail_reason=missing_icon_prefabs") - before, 2);
  EXPECT_FALSE(second->IconContainer.Get()->activeSelf());
}

TEST_F(RoyalPassScreens, HudHidesUnderAFullScreenDialogOnTheWorldMapAndComesBackWhenItCloses) {
  Play(Season(Coins(3)));
  bool onWorldMap = false;
  Component_UGUI_SeasonPassHUD* hud = Hud();
  ASSERT_NE(hud, nullptr);
  // Set on the button itself, because the fixture leaves this callback out. It refers to the local
  // flag, and the button is destroyed before that flag goes out of scope.
  hud->UI.onWorldMap = [&onWorldMap] { return onWorldMap; };
  Frames(2);
  // A dialog that closes before the button's first seconds are over does not show it early.
  ModalRoyalPass* early = Open();
  ASSERT_NE(early, nullptr);
  Close(early);
  // The closing dialog would normally bring the button back. Here it must not cut the hidden start
  // short.
  EXPECT_FALSE(hud->ContainerAll.Get()->activeSelf());
  Frames(100);
  ASSERT_TRUE(hud->ContainerAll.Get()->activeSelf());

  struct Case {
    const char* name;
    bool onWorldMap;
    bool shownUnderTheDialog;
  };
  // The same full-screen dialog hides the button on the world map and leaves it in the camp, so
  // the place decides and not the dialog.
  for (const Case& c : {Case{"in the camp", false, true}, Case{"on the world map", true, false}}) {
    onWorldMap = c.onWorldMap;
    ModalRoyalPass* screen = Open();
    ASSERT_NE(screen, nullptr) << c.name;
    EXPECT_EQ(hud->ContainerAll.Get()->activeSelf(), c.shownUnderTheDialog) << c.name;
    Close(screen);
    EXPECT_TRUE(hud->ContainerAll.Get()->activeSelf()) << c.name << ": shown again once the dialog closed";
  }

  // A destroyed button hears no more dialogs.
  platform::GameObject* object = &hud->gameObject();
  // The pointer hud must not be used after this. The opening and closing below would still reach
  // the button if it kept listening, and on the world map it would try to hide itself.
  engine.Destroy(object);
  Frames(1);
  onWorldMap = true;
  ModalRoyalPass* after = Open();
  ASSERT_NE(after, nullptr);
  Close(after);
}

TEST_F(RoyalPassScreens, AClaimableRewardAsksForTheFirstTimeArrowWhichTheButtonsTapTakesAway) {
  Play(Season(Coins(3)));
  BouncingArrow::SceneExitCleanup();  // the buttons of earlier tests are gone
  Component_UGUI_SeasonPassHUD* hud = Hud();
  ASSERT_NE(hud, nullptr);
  // Ties the callback to the real arrow, so the test can see the effect of the tap on the arrow
  // itself.
  hud->UI.disableHelpArrow = [] { BouncingArrow::Disable(HelpArrowTypeID::RoyalPass); };
  Frames(100);
  ASSERT_EQ(hud->State(), HUDState::Progress);
  EXPECT_EQ(world.firstTimeArrows, 0);
  EXPECT_FALSE(BouncingArrow::IsShown(HelpArrowTypeID::RoyalPass)) << "the button's arrow starts hidden";

  RoyalPassProgressManager::UpdateQuestProgress(1, 1);
  hud->RefreshState();
  ASSERT_EQ(hud->State(), HUDState::Claimable);
  // One request for the change into the claimable state. The refresh and the 40 frames below meet
  // the same state again and must not ask a second time.
  EXPECT_EQ(world.firstTimeArrows, 1);
  hud->RefreshState();
  Frames(40);
  EXPECT_EQ(world.firstTimeArrows, 1) << "asked when the button becomes claimable, not on every refresh";

  // The world merely counts the requests, so the test switches the arrow on itself before checking
  // that the tap removes it.
  BouncingArrow::Enable(HelpArrowTypeID::RoyalPass);
  ASSERT_TRUE(BouncingArrow::IsShown(HelpArrowTypeID::RoyalPass)) << "the arrow is the button's own";
  hud->OnClick();
  EXPECT_FALSE(BouncingArrow::IsShown(HelpArrowTypeID::RoyalPass)) << "the tap that opens the screen hides it";
}

TEST_F(RoyalPassScreens, HalfCircleMeterPoolsItsLabelsAndSeparators) {
  using template_pieces::EngineChild;
  platform::GameObject& root = EngineChild(*engine.CreateGameObject("Holder"), "Meter", 0.0f, 0.0f, 400.0f, 200.0f);
  auto* meter = root.AddComponent<Component_UGUI_HalfCircleProgressBar>();
  // The centre lies midway between the start at -100 and the end at 100, which gives the half
  // circle a radius of 100.
  meter->CenterPoint = EngineChild(root, "Center", 0.0f, 0.0f, 0.0f, 0.0f).GetComponent<platform::RectTransform>();
  meter->StartPoint = EngineChild(root, "Start", -100.0f, 0.0f, 0.0f, 0.0f).GetComponent<platform::RectTransform>();
  meter->EndPoint = EngineChild(root, "End", 100.0f, 0.0f, 0.0f, 0.0f).GetComponent<platform::RectTransform>();
  // The text and the separator are patterns from which the meter makes its copies, and they stay
  // inactive themselves.
  platform::GameObject& text = EngineChild(root, "ZoneText", 0.0f, 0.0f, 60.0f, 30.0f);
  text.AddComponent<platform::TextLabel>();
  text.SetActive(false);
  platform::GameObject& separator = EngineChild(root, "ZoneSeperator", 0.0f, 0.0f, 4.0f, 16.0f);
  separator.SetActive(false);
  meter->ZoneText = &text;
  meter->ZoneSeperator = &separator;
  meter->Fill = EngineChild(root, "Fill", 0.0f, 0.0f, 400.0f, 200.0f).AddComponent<platform::Image>();

  // Four zones need five points and five labels, counting both ends, and three separators, since
  // these stand at the inner borders alone.
  meter->Initialize(4);
  ASSERT_EQ(meter->Points().size(), 5u);
  // Each of the four zones spans 45 degrees, so point 2 lies 90 degrees along the arc, at 0 across
  // and 100 up.
  EXPECT_NEAR(meter->Points()[2].x, 0.0f, 1e-3f) << "a half circle: the middle point at the top";
  EXPECT_NEAR(meter->Points()[2].y, 100.0f, 1e-3f);
  EXPECT_NEAR(meter->Points()[4].x, 100.0f, 1e-3f);
  ASSERT_EQ(meter->Labels().size(), 5u);
  // Labels stay hidden until SetText gives them a text, while the separators are on from the
  // start.
  for (const auto& label : meter->Labels()) EXPECT_FALSE(label.Get()->gameObject().activeSelf());
  ASSERT_EQ(meter->Separators().size(), 3u);
  for (const auto& made : meter->Separators()) EXPECT_TRUE(made.Get()->activeSelf());
  // Separator 1 belongs to point 2, because the first point has no separator.
  EXPECT_NEAR(meter->Separators()[1].Get()->transform().localRotationZ(), -90.0f, 1e-2f);
  meter->SetText(1, "25");
  // The text is padded with three spaces on either side.
  EXPECT_EQ(meter->Labels()[1].Get()->text(), "   25   ");
  EXPECT_TRUE(meter->Labels()[1].Get()->gameObject().activeSelf());

  // Going down to two zones checks that the pool is reused: the three points are new, but the five
  // labels and three separators stay, and the unneeded ones are switched off.
  meter->Initialize(2);
  EXPECT_EQ(meter->Points().size(), 3u);
  EXPECT_EQ(meter->Labels().size(), 5u) << "the pool keeps what it made";
  EXPECT_EQ(meter->Separators().size(), 3u);
  int shown = 0;
  for (const auto& made : meter->Separators()) shown += made.Get()->activeSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  // Includes label 1, which was showing "25", so a new start does not leave an old text behind.
  for (const auto& label : meter->Labels()) EXPECT_FALSE(label.Get()->gameObject().activeSelf());
  meter->SetProgress(0.4f);
  EXPECT_FLOAT_EQ(meter->Fill.Get()->fillAmount(), 0.4f);
}

TEST_F(RoyalPassScreens, UpgradeButtonsAndRewardTapsInAndOutsideTheSeasonBeaconTest) {
  nlohmann::json record = Season(Coins(2));
  // Rewards by beacon level. The free track grows from 10 to 20 to 30 coins and so can be
  // upgraded, while the gold track gives 1 gem at both levels and has nothing to offer.
  record["Quests"][0]["FreeRewardPerLevel"] = {Reward("", RT::Coin, 10), Reward("", RT::Coin, 20), Reward("", RT::Coin, 30)};
  record["Quests"][0]["RoyalRewardPerLevel"] = {Reward("", RT::Gem, 1), Reward("", RT::Gem, 1)};
  record["Quests"][1]["FreeReward"] = Reward("", RT::SpeedBoost, 5);
  struct Case {
    const char* name;
    bool inTest;
    const char* freeButton;
    const char* goldButton;
    bool freeTapUpgrades;
  };
  for (const Case& c : {Case{"outside the test", false, "None", "None", false},
                        Case{"in the test, level 0", true, "Upgradable", "None", true}}) {
    world.inBeaconTest = c.inTest;
    world.record = record;
    // The flag and the record are set first and the season is started again, so both cases begin
    // from the same untouched record.
    Restart();
    shown.clear();
    infos.clear();
    ModalRoyalPass* screen = Open();
    RoyalPassQuest& first = *screen->Columns()[0].Get();
    EXPECT_EQ(first.FreeUpgradeButton.Get()->State(), c.freeButton) << c.name;
    EXPECT_EQ(first.GoldUpgradeButton.Get()->State(), c.goldButton) << c.name << ": the gold reward is the same a level up";
    // Both tracks are tapped in both cases. In the test the free tap goes to the upgrade dialog
    // and the gold tap to the reward details, which leaves one entry in infos. Outside the test
    // both taps give details.
    first.OnFreeRewardClicked();
    first.OnGoldRewardClicked();
    if (c.freeTapUpgrades) {
      ASSERT_EQ(shown.size(), 1u) << c.name;
      const auto* upgrade = dynamic_cast<const SeasonBeaconRewardUpgradeDefinition*>(shown[0].get());
      ASSERT_NE(upgrade, nullptr) << c.name;
      // Level 0 compares its own 10 coins with the 20 of the next level, not with the 30 at the
      // top.
      EXPECT_EQ(upgrade->FirstItemAmount, 10);
      EXPECT_EQ(upgrade->SecondItemAmount, 20);
      EXPECT_EQ(upgrade->PrefabName, "Modal_SeasonUpgradeReward") << "the season beacon's dialog";
      EXPECT_TRUE(ModalRoyalPass::IsWaitingForSavingScrollPosition()) << "the track's place is kept for the way back";
      ASSERT_EQ(infos.size(), 1u) << c.name;
    } else {
      EXPECT_TRUE(shown.empty()) << c.name;
      ASSERT_EQ(infos.size(), 2u) << c.name;
      EXPECT_EQ(infos[0].title, "Coins");
      EXPECT_EQ(infos[0].subtext, "10");
    }
    // The gold tap comes second, so the last entry belongs to it in both cases.
    EXPECT_TRUE(infos.back().gold) << c.name;
    if (!c.inTest) {
      // A boost's details: the value before the claim and after it.
      screen->Columns()[1].Get()->OnFreeRewardClicked();
      EXPECT_EQ(infos.back().title, "Speed boost");
      // From the pass's base of 20 to 20 + 5, although the pass is not owned.
      EXPECT_EQ(infos.back().from, "+20%");
      EXPECT_EQ(infos.back().to, "+25%");
    }
    Close(screen);
  }
}

TEST_F(RoyalPassScreens, HudUnlocksWithDragonPowerWaitsForTheNextQuestAndFinishes) {
  world.dragonPower = 5;  // above the icon's 1, below the feature's 10
  Play(Season(Coins(2), 1));
  Component_UGUI_SeasonPassHUD* hud = Hud();
  Frames(100);
  EXPECT_EQ(hud->State(), HUDState::NotEnoughMagicPower);
  EXPECT_TRUE(hud->IconContainer.Get()->activeSelf());
  // With too little dragon power the tap explains what is missing and reports a failed step. It
  // does not open the main screen.
  hud->OnClick();
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0]->PrefabName, "ModalSeasonNotEnoughDragonPower");
  EXPECT_EQ(world.Count("season_funnel step=fail_no_dp"), 1);
  // Exactly the feature's threshold, so reaching it is enough and it need not be exceeded.
  world.dragonPower = 10;
  Frames(40);
  EXPECT_TRUE(RoyalPassManager::IsFeatureUnlocked()) << "the per-second update tries the unlock";
  EXPECT_EQ(hud->State(), HUDState::Progress);

  // Quest 2 unlocks a day after the start: once quest 1's reward is claimed the button counts down.
  RoyalPassProgressManager::UpdateQuestProgress(1, 1);
  // There is no refresh between the progress and this check, nor between the claim and the next
  // one, so the button has to follow the season's changes by itself.
  EXPECT_EQ(hud->State(), HUDState::Claimable);
  const int pulses = hud->Pulses();
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(1, false));
  EXPECT_EQ(hud->State(), HUDState::WaitForNextQuest);
  EXPECT_TRUE(hud->ContainerWait.Get()->activeSelf());
  // The countdown runs from the world's clock to the next unlock date. Less than a full day is
  // left, so the cut to whole hours gives "23h".
  EXPECT_EQ(hud->LabelCountdown.Get()->text(),
            SeasonUIHelper::FormatTime(RoyalPassProgressManager::GetNextQuestUnlockDate() - world.now));
  EXPECT_EQ(hud->LabelCountdown.Get()->text(), "23h");
  EXPECT_EQ(hud->Pulses(), pulses);

  // A day later quest 2 is unlocked, so its progress counts and its reward can be claimed.
  world.now += 86400;
  world.Advance(86400.0);
  RoyalPassProgressManager::UpdateQuestProgress(2, 1);
  ASSERT_TRUE(RoyalPassProgressManager::ClaimReward(2, false));
  hud->RefreshState();
  // The gold rewards are still unclaimed, but without the pass they do not keep the season open
  // for the button.
  EXPECT_EQ(hud->State(), HUDState::Finished);
  EXPECT_TRUE(hud->ContainerFinished.Get()->activeSelf());
  EXPECT_EQ(world.Count("season_funnel step=over"), 1);
}

}  // namespace
}  // namespace ashvale
