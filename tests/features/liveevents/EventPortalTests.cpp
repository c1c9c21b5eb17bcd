// The event portal as the player sees it: the built-in sample without an event, an event hidden
// behind the million threshold, a finished event shown greyed from its saved rewards, the last
// beacon level's banner, the row scrolled to the current tier and the preview arrows.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/liveevents/QVEventBeaconRewards.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/ui/EventScreenServices.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "features/liveevents/ui/ModalEventEntryPortal.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/PersistencyService.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/TermsForTests.h"
#include "ui/widgets/tooltips/TooltipManager.h"
#include "support/DialogScene.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;
using Portal = ModalEventEntryPortal;

// Event records are dated as offsets from this fixed moment and SetUp sets the engine clock to it,
// so whether an event is running or finished depends on the offsets and not on the day the tests
// run.
constexpr std::int64_t kNow = 1'900'000'000;
// Sets the length of each tier's reward list and the number of levels the beacon data reports.
// Level indices run from 0 to 3, so a beacon level of 4 lies past the last entry.
constexpr int kLevels = 4;

// Carries just the member handed to FeaturesFlagService::OnLoad. SetUp passes a fresh flag record
// through it, TearDown a null one.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Both numbers count from zero: Template(2, 7) is "Lv2_T7". Because the level is part of the name,
// a test can tell from a slot's picture which beacon level filled it.
std::string Template(int level, int tier) { return "Lv" + std::to_string(level) + "_T" + std::to_string(tier); }

// Takes a content event and overrides its id, dates and tiers; the remaining fields, such as the
// title, stay as the content has them. The default offsets give an event that began an hour ago
// and ends in a day, while -7200 and -60 give one that ended a minute ago.
Json Record(int tiers, std::int64_t startFromNow = -3600, std::int64_t endFromNow = 86400) {
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  record["ID"] = "evt_portal";
  record["TeaserStartDateTimestamp"] = kNow + startFromNow - 3600;
  record["StartDateTimestamp"] = kNow + startFromNow;
  record["EndDateTimestamp"] = kNow + endFromNow;
  // Drops the content's own tiers, so the record has exactly the number asked for.
  record["RewardData"]["Tiers"] = Json::array();
  for (int i = 0; i < tiers; ++i) {
    Json perLevel = Json::array();
    // The position in this array is the beacon level: for tier 2 it holds Lv0_T2, Lv1_T2, Lv2_T2
    // and Lv3_T2, one of each.
    for (int level = 0; level < kLevels; ++level) perLevel.push_back(Json{{Template(level, i), 1}});
    // Thresholds rise in tens, so five tiers need 10, 20, 30, 40 and 50 points. The tests choose
    // their points against this scale.
    record["RewardData"]["Tiers"].push_back(
        Json{{"Tier", 10 * (i + 1)}, {"RewardObjectID", Template(0, i)}, {"RewardObjectIDPerLevel", perLevel}});
  }
  return record;
}

// Sets up the services, templates and object definitions the portal reads, then lets a test load
// an event, open the portal and check it through its slots or through the text dump of the UI.
// Level and power are plain fields read through callbacks, so a test can change them after SetUp.
class EventPortal : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    engine.clock().SetUtcNowSeconds(static_cast<double>(kNow));
    // Built without any data store adapter. The fixture keeps its own pointer so a test can read
    // back what the portal wrote.
    preferences = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    // A fatal failure here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    PlainDialogTemplates::Register(engine);
    engine.CreateGameObject("Tooltips")->AddComponent<TooltipManager>();
    QVEventManager::Services services;
    // Captures the fixture and not the number, so a later assignment to dragonPower is seen at the
    // next call.
    services.campDragonPower = [this] { return dragonPower; };
    services.totalDragonPower = [this] { return dragonPower; };
    eventManager.emplace(services);
    // This source is set on the class and not on an object of the fixture, and it captures this.
    // TearDown has to clear it before the fixture is gone.
    QVEventBeaconRewards::SetBeaconLevelSource([this](FeatureBeaconType) { return beaconLevel; });
    EventScreenServices screens;
    screens.beaconProgress = [this](FeatureBeaconType) {
      BeaconLevelProgress progress;
      progress.Level = beaconLevel;
      progress.MissionProgressInLevel = 0;
      return progress;
    };
    screens.beaconData = [](FeatureBeaconType) {
      FeatureBeaconExperiment data;
      // Only the number of levels is given; the entries themselves stay at their defaults.
      data.Levels = std::vector<FeatureBeaconLevelExperiment>(kLevels);
      return std::optional<FeatureBeaconExperiment>(data);
    };
    LiveEventScreens::RegisterTemplates(engine, EventScreenServices::Make(std::move(screens)));
    // Forty names, for ten tiers at each level. A test that builds a record with more than ten
    // tiers has to extend this range too, or its rewards would name objects without a definition
    // here.
    for (int level = 0; level < kLevels; ++level)
      for (int tier = 0; tier < 10; ++tier) Define(Template(level, tier));
    for (const auto& [name, amount] : Portal::SampleRewards(false)) Define(name);
    for (const auto& [name, amount] : Portal::SampleRewards(true)) Define(name);
  }
  // Undoes what SetUp left in shared state: the definitions, the level source, the feature flags
  // and the service locator would otherwise carry over into the next test.
  void TearDown() override {
    for (const std::string& name : defined) MatchObjectDefinition::Definitions.Remove(name);
    QVEventBeaconRewards::SetBeaconLevelSource(nullptr);
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
    ServiceLocator::Instance().Destroy();
  }
  void Define(const std::string& name) {
    // A name already present is left alone and not recorded, so TearDown removes only what this
    // fixture added. It also lets the two sample lists share names.
    if (MatchObjectDefinition::Definitions.ContainsKey(name)) return;
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = name;
    MatchObjectDefinition::Definitions.Set(name, definition);
    defined.push_back(name);
  }
  // Parses the record, finalizes it as a successful fetch and makes it the current event, then
  // writes the points. The definition is returned so a test can go on changing it, as the finished
  // event does with its teaser texture.
  std::shared_ptr<QVEventDefinition> Load(const Json& record, int points) {
    auto definition =
        std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(definition, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(definition);
    // The save record is looked up through the current event, so this has to follow
    // SetCurrentEventForTests. When there is no record, the points are not stored.
    if (SaveData_Event* save = QVEventManager::GetEventSaveDataForCurrentEvent()) save->m_eventProgress = points;
    return definition;
  }
  // Anything the portal should reflect at opening has to be set before this call. Callers check
  // the result for null before using it.
  Portal* Open() {
    PopupManager::Show(ModalDialogDefinition::Create(Portal::kTemplate), PopupAdditionMode::STACK);
    return testing_support::SettledDialog<Portal>();
  }
  std::string Dump() const { return platform::UIDump::Text(engine); }
  // Returns the first dump line holding the name as a whole word, from the name to the end of the
  // line. The result is empty when the name is not in the dump, which the tests read as not shown.
  // On a last line without a newline, substr simply stops at the end of the text.
  std::string Line(const std::string& name) const {
    const std::string dump = Dump();
    const std::size_t at = dump.find(" " + name + " ");
    return at == std::string::npos ? std::string() : dump.substr(at + 1, dump.find('\n', at) - at - 1);
  }
  // The quotes on both sides make this a match of the whole text: looking for Rare does not accept
  // "Rare Loot". An empty line never matches.
  static bool Shows(const std::string& line, const std::string& text) {
    return line.find("\"" + text + "\"") != std::string::npos;
  }
  static std::vector<std::string> Tops(const Portal& portal) {
    std::vector<std::string> names;
    for (const auto& slot : portal.Slots()) names.push_back(slot.Get()->TopTemplate());
    return names;
  }

  // Optional because its services are only put together in SetUp. Declared before the engine, it
  // is also destroyed after the engine and the scene.
  std::optional<OwnEventManager> eventManager;
  // Mutable because the const Dump hands it to UIDump::Text.
  mutable platform::Engine engine;
  testing_support::DialogScene scene{engine};
  std::shared_ptr<PersistencyService> preferences;
  std::vector<std::string> defined;
  // Counts from zero, while the portal's text counts from one: index 2 is shown as "Level 3".
  std::int32_t beaconLevel = 0;
  std::int32_t dragonPower = 1000;
};

TEST_F(EventPortal, WithoutAnEventTheSampleShowsTenGreyedSlotsTheRereleaseTitleAndNoArrows) {
  Portal* portal = Open();
  ASSERT_NE(portal, nullptr) << testing_support::ShownDialogName();
  EXPECT_FALSE(portal->EventLoaded());
  EXPECT_TRUE(Shows(Line("Header_NoActiveEventTitleText"), HudText("Script/Pets_Event_Rerelease_Name"))) << Dump();
  // The two titles are separate objects, and the one that does not apply is missing from the dump.
  EXPECT_EQ(Line("Header_ActiveEventTitleText"), "");
  EXPECT_TRUE(Shows(Line("Header_DescriptionText"), HudText("Dialogs/Grinding_beacon_event_past")));
  EXPECT_EQ(Line("Header_TimerContainer"), "") << "no timer";
  EXPECT_NE(Line("Header_EventOverTextContainer"), "");
  EXPECT_NE(Line("Rewards_ScrollUpArrowButton").find("not-interactable"), std::string::npos) << Dump();
  EXPECT_NE(Line("Rewards_ScrollDownArrowButton").find("not-interactable"), std::string::npos);
  EXPECT_NE(portal->TeaserMaterial(), nullptr) << "the default teaser is greyed";
  EXPECT_NE(Line("Header_TeaserImage").find("cut=0,0,1024x264"), std::string::npos) << Line("Header_TeaserImage");
  // The last list made is the preview row: ten sample entries, all locked, with the preview values.
  ASSERT_EQ(portal->Slots().size(), 10u);
  std::vector<std::string> preview;
  for (const auto& [name, amount] : Portal::SampleRewards(true)) preview.push_back(name);
  EXPECT_EQ(Tops(*portal), preview);
  for (const auto& slot : portal->Slots()) EXPECT_TRUE(slot.Get()->IsLocked());
  EXPECT_EQ(portal->Slots()[9].Get()->Amount(), 1) << "the preview value of the last entry";
  // Slots() holds the list built last, which is the preview row, so the current row has to be
  // reached through its container.
  const auto current = portal->Rewards_CurrentLevelContainer.Get()->transform().children();
  ASSERT_EQ(current.size(), 10u);
  const auto* last = current.back()->gameObject().GetComponent<ModalEventEntryPortalReward>();
  // The last entry is worth 2 in the current row and 1 in the preview, which shows that the two
  // rows come from different sample lists.
  EXPECT_EQ(last->Amount(), 2);
  EXPECT_TRUE(last->IsLocked());
  EXPECT_EQ(last->RewardImageTop.Get()->CachedPrefab(), "Dragon_Anubis_2_Root");
}

TEST_F(EventPortal, AnEventBehindTheMillionThresholdCountsAsNoneUntilTheCampReachesIt) {
  Json record = Record(5);
  record["CustomParameters"]["dragonPowerThreshold"] = 1000000;
  Load(record, 0);
  // One below the threshold; the second half uses exactly 1000000, so the pair fixes the limit as
  // inclusive.
  dragonPower = 999999;
  Portal* portal = Open();
  ASSERT_NE(portal, nullptr);
  EXPECT_EQ(portal->ShownEvent(), nullptr);
  EXPECT_EQ(portal->Slots().size(), 10u) << "the sample";
  portal->OnCancelClick();
  // Lets a frame pass between closing the first portal and opening the second. The old pointer is
  // not used again.
  engine.Advance(1.0 / 60.0);
  dragonPower = 1000000;
  portal = Open();
  ASSERT_NE(portal, nullptr);
  EXPECT_NE(portal->ShownEvent(), nullptr);
  EXPECT_TRUE(portal->EventLive());
  // Five slots can only be the event's own tiers, since the sample has ten.
  EXPECT_EQ(portal->Slots().size(), 5u);
}

TEST_F(EventPortal, AFinishedEventIsGreyedWithItsTierCountAndTheSavedRewardsNeverPastTheLastSlot) {
  auto event = Load(Record(5, -7200, -60), 0);
  // The event's own record is the last Grinding event: eight saved rewards for five tiers.
  SaveData_Event* saved = QVEventManager::GetEventSaveDataForCurrentEvent();
  ASSERT_NE(saved, nullptr);
  saved->m_mainEventUnlocked = true;
  // Differs from the content's "Harvest Festival", so the title check proves that the name came
  // from the save.
  saved->m_eventLocalizedName = "Old Festival";
  saved->m_rewardMap = EventRewardList{};
  // Entry i is Lv1_Ti with amount i + 1. The beacon level is 0 here, so a name with Lv1 in the row
  // can only come from this saved list and not from the event's own tiers.
  for (int i = 0; i < 8; ++i) saved->m_rewardMap->emplace_back("Lv1_T" + std::to_string(i), i + 1);
  // Larger than the expected 1024x264 cut in both directions, so the cut is not just the size of
  // the texture.
  auto wide = std::make_shared<platform::Texture2D>(2048, 1024, platform::TextureFormat::RGBA32, false);
  wide->name = "wide_teaser";
  event->SetEventWideTeaserTexture(wide);
  ASSERT_EQ(event->GetEventState(), QVEventDefinition::EventState::Finished);
  Portal* portal = Open();
  ASSERT_NE(portal, nullptr);
  EXPECT_FALSE(portal->EventLoaded());
  EXPECT_TRUE(Shows(Line("Header_NoActiveEventTitleText"), "Old Festival")) << Dump();
  EXPECT_NE(Line("Header_TeaserImage").find("sprite=wide_teaser cut=0,0,1024x264"), std::string::npos)
      << Line("Header_TeaserImage");
  EXPECT_NE(portal->TeaserMaterial(), nullptr);
  const auto current = portal->Rewards_CurrentLevelContainer.Get()->transform().children();
  ASSERT_EQ(current.size(), 5u) << "the shown event's tiers, not the saved eight";
  // The last of the five slots, index 4, takes saved entry 4: Lv1_T4 with amount 5. Saved entries
  // 5 to 7 have no slot.
  const auto* fifth = current[4]->gameObject().GetComponent<ModalEventEntryPortalReward>();
  EXPECT_EQ(fifth->TopTemplate(), "Lv1_T4");
  EXPECT_EQ(fifth->Amount(), 5);
}

TEST_F(EventPortal, TheRowScrollsToTheCurrentTierAndTheArrowsMoveThePreviewUpToTheLastLevel) {
  beaconLevel = 1;
  // With thresholds 10 to 100, 55 points pass the first five tiers, and 5 of 10 puts the row at
  // 0.5.
  Load(Record(10), 55);
  Portal* portal = Open();
  ASSERT_NE(portal, nullptr);
  EXPECT_FLOAT_EQ(portal->Rewards_ScrollView.Get()->horizontalNormalizedPosition(), 0.5f) << "tier 5 of 10";
  EXPECT_TRUE(Shows(Line("Header_ActiveEventTitleText"), "Harvest Festival"));
  // The preview starts at offset 1, so level 1 + 1 gives the Lv2 rewards.
  EXPECT_EQ(Tops(*portal)[7], Template(2, 7)) << "the preview row one level up";
  EXPECT_TRUE(portal->Slots()[2].Get()->IsLocked()) << "tiers already passed are locked in the preview";
  // The leading space matters: without it the search would also match inside "not-interactable".
  EXPECT_NE(Line("Rewards_ScrollUpArrowButton").find(" interactable"), std::string::npos) << Dump();
  EXPECT_NE(Line("Rewards_ScrollDownArrowButton").find("not-interactable"), std::string::npos);
  EXPECT_TRUE(Shows(Line("Rewards_NextLevelText"), "Level 3")) << Line("Rewards_NextLevelText");
  portal->OnUpArrowClick();
  EXPECT_EQ(portal->PreviewOffset(), 2);
  EXPECT_EQ(Tops(*portal)[7], Template(3, 7));
  // After a step up, the bottom picture is the one shown before (level 2) and the top one is the
  // new level 3.
  EXPECT_EQ(portal->Slots()[7].Get()->BottomTemplate(), Template(2, 7)) << "the old picture scrolls away";
  EXPECT_NE(Line("Rewards_ScrollDownArrowButton").find(" interactable"), std::string::npos);
  portal->OnUpArrowClick();
  EXPECT_EQ(portal->PreviewOffset(), 3);
  EXPECT_NE(Line("Rewards_ScrollUpArrowButton").find("not-interactable"), std::string::npos)
      << "level 1 + 3 reaches the number of levels";
  portal->OnUpArrowClick();
  EXPECT_EQ(portal->PreviewOffset(), 3) << "not past the last level";
  portal->OnDownArrowClick();
  EXPECT_EQ(portal->PreviewOffset(), 2);
  // Offsets 3 and 2 both show Lv3 here: 1 + 2 is level 3, and at 1 + 3 the preview stays on the
  // last list entry, which is also 3. That is why top and bottom are equal after this step.
  EXPECT_EQ(portal->Slots()[7].Get()->TopTemplate(), Template(3, 7)) << "down: the old picture on top";
  EXPECT_EQ(portal->Slots()[7].Get()->BottomTemplate(), Template(3, 7));
  // The default of -1 would come back if the portal had stored nothing; 1 is the beacon level it
  // was opened at.
  EXPECT_EQ(preferences->GetInt("EventPopupBeaconLevelSeen", -1), 1);
}

TEST_F(EventPortal, AtTheLastBeaconLevelTheMaxLevelBannerReplacesThePreviewAndBothArrowsAreOff) {
  // One past the last level index, so there is no further level to preview.
  beaconLevel = kLevels;
  Load(Record(6), 0);
  Portal* portal = Open();
  ASSERT_NE(portal, nullptr);
  EXPECT_NE(Line("Rewards_ReachedMaxLevelBanner"), "") << Dump();
  EXPECT_EQ(Line("Rewards_NextLevelScrollerContainer"), "");
  EXPECT_FALSE(portal->Rewards_ScrollUpArrowButton.Get()->interactable());
  EXPECT_FALSE(portal->Rewards_ScrollDownArrowButton.Get()->interactable());
  EXPECT_NE(Line("Beacon_MissionsButton"), "");
}

TEST_F(EventPortal, ASlotsInfoOpensTheTooltipWithTheDragonsLevelDescriptionInRichTextAndPower) {
  std::shared_ptr<MatchObjectDefinition> dragon;
  // Lv0_T0 is what the first slot of the current row shows at beacon level 0. The shared
  // definition is changed in place, before the portal opens, and TearDown removes it.
  ASSERT_TRUE(MatchObjectDefinition::Definitions.TryGetValue(Template(0, 0), dragon));
  dragon->Type = MatchObjectDefinitionTypeID::Monster;
  dragon->VisibleLevel = 3;
  dragon->DragonPower = 12;
  dragon->m_locKey_Name = "Sprout Dragon";
  // The bracket tags are expected back as rich text: [ff0000] becomes a color tag and [-] closes
  // it.
  dragon->m_locKey_Description = "[ff0000]Fast[-] grower";
  Load(Record(4), 0);
  Portal* portal = Open();
  ASSERT_NE(portal, nullptr);
  auto* slot = portal->Rewards_CurrentLevelContainer.Get()->transform().children().front()->gameObject()
                   .GetComponent<ModalEventEntryPortalReward>();
  ASSERT_NE(slot, nullptr);
  slot->ShowInfoForItem();
  auto* tooltip = TooltipManager::GetTooltip(ModalEventEntryPortalRewardPopup::kTemplate);
  ASSERT_NE(tooltip, nullptr);
  ASSERT_TRUE(tooltip->gameObject().activeSelf());
  auto* popup = tooltip->gameObject().GetComponent<ModalEventEntryPortalRewardPopup>();
  EXPECT_EQ(popup->NameLabel.Get()->text(), "Sprout Dragon");
  EXPECT_EQ(popup->DescriptionLabel.Get()->text(), "Level 3\n<color=#ff0000>Fast</color> grower\nDragon Power: 12");
  EXPECT_FALSE(popup->ContainerAmount.Get()->activeSelf()) << "one of it";
  EXPECT_FALSE(popup->ContainerRequiredLevel.Get()->activeSelf()) << "a current-row slot";
}

}  // namespace
}  // namespace ashvale::liveevents_test
