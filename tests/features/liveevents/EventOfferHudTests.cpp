// The event HUD pieces stepped second by second: the offer button with one of two offers bought and
// then both, the mission bar counting goals up to the final mission reward, whose dialog shows once
// when progress grows and once when the last goal completes, and the camp event's countdown badge.

#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "LiveEventTestSupport.h"
#include "OwnEventManager.h"
#include "app/FeaturesFlagService.h"
#include "app/IPersistencyService.h"
#include "app/ServiceLocator.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/liveevents/QVEventManager.h"
#include "features/liveevents/QVEventOfferManager.h"
#include "core/EventTimeSpanFormat.h"
#include "core/TextFormat.h"
#include "features/liveevents/ui/EventOfferHud.h"
#include "features/liveevents/ui/LiveEventScreens.h"
#include "game/dialogs/PlainDialogTemplates.h"
#include "game/shop/PremiumCurrencyPackDefinition.h"
#include "game/shop/ShopSaveManager.h"
#include "platform/engine/Engine.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "save/PersistencyService.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "support/DialogScene.h"
#include "support/OwnSlot.h"
#include "support/TermsForTests.h"

namespace ashvale::liveevents_test {
namespace {

using Json = nlohmann::json;

// Both the level named in the event record and the level the player starts in, so the event counts
// as being played until a test changes `level`.
constexpr const char* kEventLevel = "Level_Event_Hud";

// The one-member argument FeaturesFlagService::OnLoad is given: a fresh record in SetUp, a null
// pointer in TearDown, so the test's flags do not stay in the singleton.
struct Flags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked;
};

// Puts a running event with two offers behind the HUD pieces. The services read `level` and `done`
// at the moment they are asked, so a test changes a member, lets Seconds pass and then checks what
// the piece's refresh made of it.
class EventOfferHud : public ::testing::Test {
 protected:
  testing_support::OwnTerms ownTerms;

  void SetUp() override {
    preferences = std::make_shared<PersistencyService>(std::vector<std::shared_ptr<IDataStoreAdapter>>{});
    ServiceBatch batch;
    batch.Add<IPersistencyService>(preferences);
    // A fatal failure here leaves SetUp at once; gtest then skips the test body but still runs
    // TearDown.
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    FeaturesFlagService::Instance().OnLoad(Flags{std::make_shared<SaveData_FeatureFlags>()});
    LoadContentTerms();
    platform::LocalizationRuntime::MarkInitialized();
    PlainDialogTemplates::Register(engine);
    LiveEventScreens::RegisterTemplates(engine);
    for (const char* id : {"event_offer_a", "event_offer_b"}) {
      auto pack = std::make_shared<PremiumCurrencyPackDefinition>();
      // The offers below name their pack by this id. LoadTimedOffer leaves out an offer whose key
      // has no pack, so both packs must be in the map before it runs.
      pack->SaveID = pack->UnityID = id;
      PremiumCurrencyPackDefinition::DefinitionMap().Set(id, pack);
    }
    auto egg = std::make_shared<MatchObjectDefinition>();
    egg->PrefabName = "T_Egg";
    // Offer items and the final mission reward both name this template. The map is static, hence
    // the Remove in TearDown.
    MatchObjectDefinition::Definitions.Set("T_Egg", egg);

    QVEventManager::Services events;
    // Captures the fixture, not a copy of the string, so a later change of `level` is seen without
    // setting the services again.
    events.currentLevelId = [this] { return std::optional<std::string>(level); };
    events.currentLevelIsHomeArea = [this] { return level == "Level_Home"; };
    events.campDragonPower = [] { return 1000; };
    events.totalDragonPower = [] { return 1000; };
    events.savePlayerFile = [] {};
    events.makeCarriedHomeOrb = [this](const std::vector<std::string>& names, const std::string&) {
      // The mission bar test reads from this list which reward was given and how many times it was
      // asked for.
      finalRewards.push_back(names);
      SaveData_DrawnObject orb;
      orb.m_prefabName = "Loot_Orb";
      return std::optional<SaveData_DrawnObject>(orb);
    };
    events.savePointsAndRewards = [](std::vector<SaveData_DrawnObject>) {};
    eventManager.emplace(events);
    QVEventManager::SetTemplateExists([](std::string_view) { return true; });

    EventHudPlace place;
    place.levelId = [this] { return std::optional<std::string>(level); };
    place.levelComplete = [] { return false; };
    place.inHomeCampArea = [this] { return level == "Level_Home"; };
    place.inHomeArea = [this] { return level == "Level_Home"; };
    place.inEventArea = [this] { return level == kEventLevel; };
    // The goal total is fixed at five; with `done` at 2 the bar reads "2/5".
    place.goals = [this] { return std::optional<std::pair<std::int32_t, std::int32_t>>({done, 5}); };
    hudPlace.emplace(place);

    // Starts from a content record and overrides the fields the tests depend on, so the rest of
    // the event has the shape of real content.
    Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
    const std::int64_t now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
    record["ID"] = "evt_hud";
    record["TeaserStartDateTimestamp"] = now - 7200;
    record["StartDateTimestamp"] = now - 3600;
    // The times are set around the current synced time: started an hour ago, 1800 seconds left.
    // The event is therefore running whenever the test is run.
    record["EndDateTimestamp"] = now + 1800;
    record["CustomParameters"]["levelName"] = kEventLevel;
    const Json items = Json::array({Json{{"PrefabName", "T_Egg"}, {"isInEventLevel", true}}});
    // Two offers, because the number of loaded offers picks the dialog the button opens.
    record["CustomParameters"]["eventOffers"] =
        Json::array({Json{{"Key", "event_offer_a"}, {"NotificationThreshold", 30}, {"Items", items}},
                     Json{{"Key", "event_offer_b"}, {"NotificationThreshold", 60}, {"Items", items}}});
    record["CustomParameters"]["finalMissionRewards"] = Json::array({Json{{"PrefabName", "T_Egg"}}});
    event = std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
    QVEventManager::FinalizeEventResponse(event, QVEventManager::EventFetchStatus::Success);
    eventManager->Manager().SetCurrentEventForTests(event);
    // Comes last: it needs the packs registered above and the finished event.
    QVEventOfferManager::LoadTimedOffer(event.get());
  }
  // Undoes by hand what SetUp put into static maps and singletons. The slots held as members are
  // given back afterwards, when the fixture is destroyed.
  void TearDown() override {
    for (const char* id : {"event_offer_a", "event_offer_b"}) PremiumCurrencyPackDefinition::DefinitionMap().Remove(id);
    MatchObjectDefinition::Definitions.Remove("T_Egg");
    FeaturesFlagService::Instance().OnLoad(Flags{nullptr});
    ServiceLocator::Instance().Destroy();
  }

  // Steps in tenths, so 1.5 becomes 15 advances of 0.1. The cast cuts off any part of a tenth.
  void Seconds(double seconds) {
    for (int i = 0; i < static_cast<int>(seconds * 10); ++i) engine.Advance(0.1);
  }
  std::string Dump() const { return platform::UIDump::Text(engine); }
  // Writes the purchase record alone, with no store and no award. The record's key joins the
  // event's ID and the offer's key, so the same key in another event is a different purchase.
  void Buy(const char* key) {
    ShopSaveManager::EventTimedOfferPurchased(QVEventOfferManager::GetUniqueEventIdForTimedOffer(*event, key));
  }

  // Optional because its services are built in SetUp, after the fixture's constructor.
  std::optional<OwnEventManager> eventManager;
  testing_support::OwnSlot<ShopSaveManager> shopRecords;  // the shop records of the test
  // Mutable so that the const Dump can hand it on as a non-const engine.
  mutable platform::Engine engine;
  // Declared after the engine it is built from, and so destroyed before it.
  testing_support::DialogScene scene{engine};
  std::shared_ptr<PersistencyService> preferences;
  // The test's own offers: their services, loaded offers and shown flag go with it.
  testing_support::OwnSlot<QVEventOfferManager> ownOffers;
  // The test's own answers of where the player is.
  std::optional<testing_support::OwnSlot<EventHudPlace>> hudPlace;
  std::shared_ptr<QVEventDefinition> event;
  std::string level = kEventLevel;
  std::int32_t done = 0;
  // One entry for each orb asked for, holding the reward names of that orb.
  std::vector<std::vector<std::string>> finalRewards;
};

TEST_F(EventOfferHud, TheOfferButtonStaysWhileAnOfferIsUnboughtAndOpensTheSeveralOffersDialog) {
  platform::GameObject* root = engine.InstantiateTemplate(HUD_EventOfferButton::kTemplate);
  auto* hud = root->GetComponentInChildren<HUD_EventOfferButton>();
  ASSERT_NE(hud, nullptr);
  platform::GameObject* button = hud->Button.Get();
  EXPECT_FALSE(button->activeSelf()) << "hidden until the first refresh";
  // The extra half second keeps the one-second steps that follow away from the edge of a refresh,
  // where summed tenths could decide whether it ran.
  Seconds(1.5);
  ASSERT_TRUE(button->activeSelf()) << Dump();
  // Kept as a copy to compare with later text. With a little less than 1800 seconds left, the time
  // shown is 29 minutes and some seconds.
  const std::string first = hud->TimeLabel.Get()->text();
  EXPECT_NE(first.find("29"), std::string::npos) << first;
  Seconds(1.0);
  EXPECT_NE(hud->TimeLabel.Get()->text(), first) << "refreshed each second";

  Buy("event_offer_a");
  Seconds(1.0);
  EXPECT_TRUE(button->activeSelf()) << "one offer is still open";
  hud->OnClick();
  // Still the dialog for several offers: a bought offer stays loaded and goes on counting towards
  // the number of offers.
  EXPECT_EQ(testing_support::SettledDialogName(), "ModalEventDoubleOffer");

  // Away from the event level and the camp it hides; in the camp before the event started too.
  level = "Level_Grasslands_2";
  Seconds(1.0);
  EXPECT_FALSE(button->activeSelf());
  // Back in the event level before the second purchase, so that the hiding checked at the end can
  // come from the purchase alone.
  level = kEventLevel;
  Seconds(1.0);
  EXPECT_TRUE(button->activeSelf());
  Buy("event_offer_b");
  Seconds(1.0);
  EXPECT_FALSE(button->activeSelf()) << "both offers bought";
}

TEST_F(EventOfferHud, TheMissionBarCountsGoalsAndShowsTheFinalRewardDialogOnGrowthAndOnceAtTheEnd) {
  platform::GameObject* root = engine.InstantiateTemplate(HUD_EventMissionProgressBar::kTemplate);
  auto* bar = root->GetComponentInChildren<HUD_EventMissionProgressBar>();
  ASSERT_NE(bar, nullptr);
  // Whether the final reward dialog came up; the player closes it.
  const auto shownAndClosed = [this] {
    // Leaves some other dialog, or none, untouched and lets no time pass in that case.
    if (testing_support::SettledDialogName() != HUD_EventMissionProgressBar::kRewardDialog) return false;
    testing_support::ShownDialog()->Hide();
    // Lets the closing finish, so the next call does not find the same dialog again. The bar also
    // refreshes during this second.
    Seconds(1.0);
    return true;
  };
  // Set before the first step, so the bar's first pass meets 2 finished goals and has no earlier
  // count to have grown from.
  done = 2;
  Seconds(1.5);
  ASSERT_TRUE(bar->ProgressBar.Get()->gameObject().activeSelf()) << Dump();
  EXPECT_EQ(bar->Label.Get()->text(), "2/5");
  EXPECT_FLOAT_EQ(bar->ProgressBar.Get()->value(), 0.4f);
  EXPECT_TRUE(bar->ChestIcon.Get()->activeSelf()) << "the event has final mission rewards";
  EXPECT_FALSE(shownAndClosed()) << "the first pass counts from nothing";

  done = 3;
  Seconds(1.0);
  EXPECT_EQ(bar->Label.Get()->text(), "3/5");
  EXPECT_TRUE(shownAndClosed()) << "progress grew";
  // The growth from 2 to 3 has set this flag. The step to 4 is growth as well, yet brings no
  // dialog.
  EXPECT_TRUE(QVEventManager::RewardPopupAutoShown());
  done = 4;
  Seconds(1.0);
  EXPECT_FALSE(shownAndClosed()) << "already shown by itself";

  // Completion shows the dialog even though the flag is already set, so the two causes must stay
  // separate.
  done = 5;
  Seconds(1.0);
  EXPECT_EQ(bar->Label.Get()->text(), "5/5");
  EXPECT_TRUE(bar->CompleteIcon.Get()->activeSelf());
  EXPECT_FALSE(bar->ChestIcon.Get()->activeSelf());
  EXPECT_TRUE(shownAndClosed()) << "the last goal gives the reward";
  // The outer list has one entry, so one orb was made; its name comes from finalMissionRewards in
  // SetUp.
  EXPECT_EQ(finalRewards, (std::vector<std::vector<std::string>>{{"T_Egg"}}));

  // Shown again (a new level load), the bar gives the reward no second time.
  bar->gameObject().SetActive(false);
  // Switching the object off and on makes the bar start over while the goals stand at 5 of 5, the
  // state in which a second reward could be given.
  bar->gameObject().SetActive(true);
  Seconds(3.0);
  EXPECT_FALSE(shownAndClosed());
  EXPECT_EQ(finalRewards.size(), 1u);
}

TEST_F(EventOfferHud, TheCountdownBadgeShowsTheTimeLeftOnlyInACampEvent) {
  platform::GameObject* root = engine.InstantiateTemplate(HUD_EventCountdown::kTemplate);
  auto* countdown = root->GetComponentInChildren<HUD_EventCountdown>();
  ASSERT_NE(countdown, nullptr);
  Seconds(1.5);
  EXPECT_FALSE(countdown->Badge.Get()->activeSelf()) << "the event's level is not the camp";
  // Position 0 means the text begins with these words. The label is written even while the badge
  // is hidden.
  EXPECT_EQ(countdown->Label.Get()->text().find("Ends in"), 0u) << countdown->Label.Get()->text();

  // A camp event, played in the camp.
  Json record = Json::parse(ReadFile(std::string(ASHVALE_CONTENT_DIR) + "/LiveEvents/Event_Harvest_1.json"));
  const std::int64_t now = DateTimeExtensions::ToEpochSeconds(QVEventDefinition::SyncedNow());
  record["ID"] = "evt_camp";
  record["StartDateTimestamp"] = now - 3600;
  record["EndDateTimestamp"] = now + 1800;
  record["CustomParameters"]["levelName"] = "Level_Home";
  auto camp = std::make_shared<QVEventDefinition>(std::make_shared<QVLiveEventResponse>(QVLiveEventResponse::FromJson(record)));
  // Swapped in while the countdown already exists, so the piece has to look up the current event
  // when it refreshes and may not keep the first one.
  eventManager->Manager().SetCurrentEventForTests(camp);
  // The event's level and the player's place now agree on the camp, which the badge needs.
  level = "Level_Home";
  Seconds(1.0);
  EXPECT_TRUE(countdown->Badge.Get()->activeSelf()) << Dump();
  const std::string first = countdown->Label.Get()->text();
  EXPECT_EQ(first.find("Ends in"), 0u) << first;
  Seconds(1.0);
  EXPECT_NE(countdown->Label.Get()->text(), first) << "refreshed each second";
}

// Any other term, "During" included, falls through to the last text. "Broken" has an opening brace
// without its closing one, which makes the format unusable.
std::string OwnTranslation(std::string_view term) {
  if (term == "Before") return "Starts in {0}!";
  if (term == "Broken") return "Ends {0";
  return "Ends in {0}";
}

// The timer text written into kept strings reads as the format with the span's own text: for each
// unit the span's largest unit picks, for a span already past, and for two terms used in turn; a
// format that cannot be used gives an empty text.
TEST(HudTimerText, ReadsAsTheTranslatedFormatWithTheSpansText) {
  HudTimerText timer(&OwnTranslation);
  // The spans run from 5 seconds past, over 42 seconds and 5 minutes 3 seconds, to 3 hours 7
  // minutes and 6 days 5 hours 59 seconds. The last three rows switch terms each time.
  const std::vector<std::pair<std::string, TimeSpan>> cases = {
      {"During", std::chrono::seconds(-5)},
      {"During", std::chrono::seconds(42)},
      {"Before", std::chrono::seconds(5 * 60 + 3)},
      {"During", std::chrono::seconds(3 * 3600 + 7 * 60)},
      {"Before", std::chrono::seconds(6 * 86400 + 5 * 3600 + 59)},
  };
  // One timer serves all rows, so text left over from an earlier term or a longer span would show
  // up as a difference.
  for (const auto& [term, span] : cases) {
    // Built anew by the general formatter, so the check is that both ways agree, whatever wording
    // the span gets.
    const std::string expected =
        TextFormat::Format(OwnTranslation(term), {EventTimeSpanFormat::FormatTimeSpan(span)});
    EXPECT_EQ(timer.Write(term, span), expected) << term;
  }
  // Follows successful writes, so an empty result also shows that the previous text is not handed
  // out again.
  EXPECT_EQ(timer.Write("Broken", std::chrono::seconds(42)), "");
}

}  // namespace
}  // namespace ashvale::liveevents_test
