// The camp-connection rewards of the dragon house in a bare scene, frame-stepped: the gauge's
// widgets, fill and lock for the rewards unlocked; the claim dialog claiming on opening, its paging
// stops; a reward without an object definition left unclaimed; the camp intro and its tip
// subscription; and the mood-point counters stepping towards the active points with their notice.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/Globals.h"
#include "features/dragon_house/Component_MoodPointsBar.h"
#include "features/dragon_house/menu/CampConnectionRewards.h"
#include "features/dragon_house/menu/DragonHouseMenu_Manager.h"
#include "game/creatures/DragonHouseConfig.h"
#include "game/creatures/DragonHouseManager.h"
#include "game/creatures/DragonHouseServices.h"
#include "net/SystemEventManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "services/QVAnalyticsHelper.h"
#include "core/AbstractService.h"
#include "app/ServiceLocator.h"
#include "support/DialogScene.h"
#include "support/LogCapture.h"
#include "support/OwnPopupQueue.h"
#include "support/OwnSlot.h"
#include "support/PreferenceStoreDouble.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using Bus = SystemEventManager<SystemEventType>;
using Gauge = Component_UGUI_ModalCampConnectionRewards;
using Claim = Component_UGUI_ModalCampConnectionRewardsClaim;

// What runs the intro's routine, as the level HUD does.
class RoutineHost final : public platform::Component {
 public:
  RoutineHost() : platform::Component(platform::Ticks::None) {}
};

class CampServices final : public DragonHouseServices {
 public:
  mutable Bus bus;
  bool camp = true;
  bool inLevel = true;
  std::vector<std::string> steps;
  std::vector<std::string> seenTips;
  int tipFramesLeft = 0;
  platform::Handle<platform::GameObject> beacon;

  bool LevelExists(const std::string&) const override { return true; }
  Bus* EventBus() const override { return &bus; }
  bool IsInCamp() const override { return camp; }
  bool InLevelState() const override { return inLevel; }
  platform::GameObject* HouseBeacon() const override { return beacon.Get(); }
  void SetCameraFollowTarget(DrawnObject* target) override { steps.push_back(target ? "follow" : "follow none"); }
  bool ShowGameTip(std::string_view tip) override {
    steps.push_back("tip " + std::string(tip));
    seenTips.emplace_back(tip);
    tipFramesLeft = 2;
    return true;
  }
  bool TipEverShown(std::string_view tip) const override {
    return std::find(seenTips.begin(), seenTips.end(), tip) != seenTips.end();
  }
  bool AnyTutorialShowing() const override { return tipFramesLeft > 0; }
  std::string FinishedTipId(const Bus::SystemEvent& event) const override {
    const auto* id = event.Data.As<std::string>();
    return id ? *id : std::string();
  }
  void QueueDragonHouseEntryDialog(std::int32_t stamps, const std::string& reward) override {
    steps.push_back("entry " + std::to_string(stamps) + " '" + reward + "'");
  }
};

// Booleans kept in memory, with how the last one was written.
class BoolPreferences final : public AbstractService, public testing_support::PreferenceStoreDouble {
 public:
  bool GetBool(std::string_view key, bool d) const override {
    const auto it = bools.find(std::string(key));
    return it == bools.end() ? d : it->second;
  }
  void SetBool(std::string_view key, bool value, PreferenceFlush flush) override {
    bools[std::string(key)] = value;
    lastFlush = flush;
  }
  std::map<std::string, bool> bools;
  std::optional<PreferenceFlush> lastFlush;
};

// Six rewards at 10 to 60 mood points, each one object of A, the fourth of a template no definition
// has when asked.
std::string Document(const std::string& fourthTemplate = "A") {
  return R"({"Active": true, "DragonHouseId": "Level_MonsterHouse_1",
    "DailyDeals": {"Items": [{"TimedShopId": "d"}]}, "GachaData": {"GachaTierMap": [{"PrefabName": "g"}]},
    "CCRewards": {"Enabled": true, "Items": [
      {"RewardID": "r1", "Moodpoints": 10, "PrefabName": "A", "Amount": 1},
      {"RewardID": "r2", "Moodpoints": 20, "PrefabName": "A", "Amount": 2},
      {"RewardID": "r3", "Moodpoints": 30, "PrefabName": "A", "Amount": 1},
      {"RewardID": "r4", "Moodpoints": 40, "PrefabName": ")" +
         fourthTemplate + R"(", "Amount": 1},
      {"RewardID": "r5", "Moodpoints": 50, "PrefabName": "A", "Amount": 1},
      {"RewardID": "r6", "Moodpoints": 60, "PrefabName": "A", "Amount": 1}]}})";
}

class CampConnectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine.resources().SetRoot(ASHVALE_CONTENT_DIR);
    platform::LocalizationRuntime::MarkInitialized();
    ownMenu.emplace();
    AnalyticsRecorder::Clear();
    house = std::make_shared<CampServices>();
    ownHouse.emplace(house);
    auto definition = std::make_shared<MatchObjectDefinition>();
    definition->PrefabName = "A";
    MatchObjectDefinition::AddDefinitionToDictionary(definition);
    definitions.push_back(definition);
    engine.RegisterTemplate("A", [](platform::GameObject& go) { go.AddComponent<DrawnObject>(); });
    Configure(Document());
    RegisterCampConnectionTemplates(engine);
  }
  void TearDown() override {
    ownMenu.reset();
    ownHouse.reset();
    for (const auto& definition : definitions) MatchObjectDefinition::Definitions.Remove(definition->PrefabName);
  }
  void Configure(const std::string& document) {
    DragonHouseManager::SetConfig(DragonHouseConfig::Import(document));
    ASSERT_TRUE(DragonHouseManager::IsLoaded());
    ASSERT_TRUE(DragonHouseManager::IsCCRewardsActive());
  }
  void Frames(int count) {
    for (int i = 0; i < count; ++i) {
      if (house->tipFramesLeft > 0) --house->tipFramesLeft;
      engine.Advance(0.1);
    }
  }
  template <class D>
  D* Show(const char* name) {
    PopupManager::Show(name, PopupAdditionMode::STACK);
    Frames(2);
    return testing_support::ShownDialog<D>();
  }
  static std::string RewardRow(const Gauge& gauge) {
    std::string row;
    const platform::HorizontalLayoutGroup* layout = gauge.horizontalLayoutGroup.Get();
    if (!layout) return row;
    for (platform::GameObject* child : Globals::GetChildren(&layout->transform())) {
      if (child->IsDestroyPending()) continue;
      const auto* item = child->GetComponent<Component_UGUI_CampConnectionRewardItem>();
      const bool unlocked = item && item->activeObjects.front().Get()->activeSelf();
      const bool claimed = item && item->claimedImage.Get()->activeSelf();
      row += (row.empty() ? "" : " ") + (item ? item->RewardId() : std::string("?")) + (unlocked ? "+" : "-") +
             (claimed ? "c" : "");
    }
    return row;
  }
  static float Width(const platform::Handle<platform::RectTransform>& rect) {
    return rect.Get() ? rect.Get()->sizeDelta().x : -1.0f;
  }

  platform::Engine engine;
  testing_support::DialogScene scene{engine};
  testing_support::LogCapture log;
  std::shared_ptr<CampServices> house;
  std::optional<testing_support::OwnSlot<DragonHouseManager>> ownHouse;
  std::optional<testing_support::OwnSlot<DragonHouseMenu_Manager>> ownMenu;
  std::vector<std::shared_ptr<MatchObjectDefinition>> definitions;
};

// The gauge shows the unlocked rewards, the next locked one and at least three; its fill and
// content follow the spacing (220), and the lock shines only once everything is unlocked.
TEST_F(CampConnectionTest, TheGaugeShowsTheUnlockedRewardsTheNextLockedOneAndAtLeastThree) {
  const struct {
    std::int32_t moodPoints;
    std::string row;
    bool fillShown;
    float fill;
    float content;
    bool claimable;
    bool maxed;
  } cases[] = {
      {0, "r1- r2- r3-", false, -1.0f, 660.0f, false, false},
      {25, "r1+ r2+ r3-", true, 500.0f, 660.0f, true, false},
      {45, "r1+ r2+ r3+ r4+ r5-", true, 940.0f, 1100.0f + 220.0f / 1.8f, true, false},
      {60, "r1+ r2+ r3+ r4+ r5+ r6+", true, 1520.0f, 1320.0f + 220.0f / 1.8f, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moodPoints);
    // Each case shows its dialog from an empty queue of its own.
    testing_support::OwnPopupQueue caseQueue;
    PopupManager::EnsureInstance();
    DragonHouseManager::SetMaximumMoodPoints(c.moodPoints);
    Gauge* gauge = Show<Gauge>(Gauge::k_templateName);
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(RewardRow(*gauge), c.row);
    EXPECT_EQ(gauge->progressBarFill.Get()->gameObject().activeSelf(), c.fillShown);
    if (c.fillShown) EXPECT_FLOAT_EQ(Width(gauge->progressBarFill), c.fill);
    EXPECT_FLOAT_EQ(Width(gauge->scrollViewContent), c.content);
    EXPECT_EQ(gauge->claimButton.Get()->interactable(), c.claimable);
    EXPECT_EQ(gauge->IsMaxedOut(), c.maxed);
    EXPECT_EQ(gauge->lockShine.Get()->activeSelf(), c.maxed);
    EXPECT_EQ(gauge->maxedObject.Get()->activeSelf(), c.maxed) << "the maxed box shows by default once maxed";
    EXPECT_EQ(gauge->lockAnim.empty(), c.maxed) << "a maxed lock stops moving";
    EXPECT_EQ(gauge->LockAnimationsPlayed() > 0, !c.maxed);
    gauge->Hide();
    Frames(1);
  }
}

// The explanatory box and the maxed box show by default and remember being closed; the maxed box
// only toggles once everything is unlocked.
TEST_F(CampConnectionTest, TheGaugesBoxesRememberBeingClosed) {
  auto preferences = std::make_shared<BoolPreferences>();
  ServiceBatch batch;
  batch.Add<IPersistencyService>(preferences);
  ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
  DragonHouseManager::SetMaximumMoodPoints(20);
  Gauge* gauge = Show<Gauge>(Gauge::k_templateName);
  ASSERT_NE(gauge, nullptr);
  EXPECT_TRUE(gauge->dustBunnyTextBox.Get()->activeSelf());
  gauge->ToggleDustWindow();
  EXPECT_FALSE(gauge->dustBunnyTextBox.Get()->activeSelf());
  EXPECT_EQ(preferences->bools, (std::map<std::string, bool>{{"DH_RewardsTextBox", false}}));
  EXPECT_EQ(preferences->lastFlush, PreferenceFlush::Now);
  gauge->ToggleMaxedWindow();
  EXPECT_FALSE(preferences->bools.contains("DH_MaxedTextBox")) << "not while rewards remain locked";
  gauge->Hide();
  Frames(1);

  DragonHouseManager::SetMaximumMoodPoints(60);
  gauge = Show<Gauge>(Gauge::k_templateName);
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->dustBunnyTextBox.Get()->activeSelf()) << "the stored choice";
  EXPECT_TRUE(gauge->maxedObject.Get()->activeSelf());
  gauge->ToggleMaxedWindow();
  EXPECT_FALSE(gauge->maxedObject.Get()->activeSelf());
  EXPECT_FALSE(preferences->bools.at("DH_MaxedTextBox"));
  ServiceLocator::Instance().Destroy();
}

// Opening the claim dialog claims every unlocked reward not yet claimed, even when the player then
// leaves without its button; each is sent with its tier, and the gauge then offers no claim.
TEST_F(CampConnectionTest, OpeningTheClaimDialogClaimsEveryWaitingRewardAtOnce) {
  DragonHouseManager::SetMaximumMoodPoints(35);
  DragonHouseMenu_Manager::MarkCCRewardClaimed("r1");
  Claim* claim = Show<Claim>(Claim::k_templateName);
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->RewardCount(), 2);
  EXPECT_TRUE(DragonHouseMenu_Manager::HasClaimedCCReward("r2"));
  EXPECT_TRUE(DragonHouseMenu_Manager::HasClaimedCCReward("r3"));
  EXPECT_FALSE(DragonHouseMenu_Manager::HasClaimedCCReward("r4"));
  std::vector<std::string> collected;
  for (const AnalyticsEvent& event : AnalyticsRecorder::Events())
    if (event.name == "dh_camp_reward_funnel")
      collected.push_back(event.data.at("step") + ":" + event.data.at("home_power_reward_tier") + ":" +
                          event.data.at("item_id"));
  EXPECT_EQ(collected, (std::vector<std::string>{"collect:2:r2", "collect:3:r3"}));
  EXPECT_FALSE(claim->_rightArrow.Get()->activeSelf()) << "three or fewer do not scroll";
  EXPECT_FALSE(claim->_leftArrow.Get()->activeSelf());
  claim->OnClick_SendRewardsToCamp();
  Frames(1);

  Gauge* gauge = Show<Gauge>(Gauge::k_templateName);
  ASSERT_NE(gauge, nullptr);
  EXPECT_FALSE(gauge->claimButton.Get()->interactable());
  EXPECT_EQ(RewardRow(*gauge), "r1+c r2+c r3+c r4-");
}

// A reward whose template no object definition knows is reported and stays unclaimed, so it is
// never spent on an empty orb; the others are claimed.
TEST_F(CampConnectionTest, ARewardWithoutAnObjectDefinitionIsReportedAndStaysUnclaimed) {
  Configure(Document("No_Such_Object"));
  DragonHouseManager::SetMaximumMoodPoints(45);
  Claim* claim = Show<Claim>(Claim::k_templateName);
  ASSERT_NE(claim, nullptr);
  EXPECT_EQ(claim->RewardCount(), 4);
  for (const char* id : {"r1", "r2", "r3"}) EXPECT_TRUE(DragonHouseMenu_Manager::HasClaimedCCReward(id)) << id;
  EXPECT_FALSE(DragonHouseMenu_Manager::HasClaimedCCReward("r4"));
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("r4 names no object definition: No_Such_Object"), std::string::npos);
}

// More than three rewards scroll between n = count - 2 stops k / (n - 1); the arrows page from stop
// to stop and show while there is somewhere to go.
TEST_F(CampConnectionTest, MoreThanThreeRewardsPageBetweenEvenStops) {
  const struct {
    std::int32_t moodPoints;
    std::vector<float> stops;
  } cases[] = {{40, {0.0f, 1.0f}}, {50, {0.0f, 0.5f, 1.0f}}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.moodPoints);
    DragonHouseMenu_Manager::MarkAllRewardsAsUnclaimed();
    // Each case shows its dialog from an empty queue of its own.
    testing_support::OwnPopupQueue caseQueue;
    PopupManager::EnsureInstance();
    DragonHouseManager::SetMaximumMoodPoints(c.moodPoints);
    Claim* claim = Show<Claim>(Claim::k_templateName);
    ASSERT_NE(claim, nullptr);
    EXPECT_EQ(claim->ScrollPositions(), c.stops);
    EXPECT_TRUE(claim->_rightArrow.Get()->activeSelf());
    EXPECT_FALSE(claim->_leftArrow.Get()->activeSelf());
    EXPECT_TRUE(claim->_scrollRect.Get()->horizontal);
    claim->Hide();
    Frames(1);
  }
}

// The camp intro: only in the camp, once a reward is unlocked and neither tip was seen; it waits for
// the beacon, visits it, waits for a showing tip and shows the camp tip; another tip finishing
// leaves the subscription, the camp tip's end opens the entry dialog.
TEST_F(CampConnectionTest, TheCampIntroVisitsTheBeaconShowsTheTipAndEndsWithTheEntryDialog) {
  platform::GameObject* handlerObject = engine.CreateGameObject("Handler");
  auto* handler = handlerObject->AddComponent<RoutineHost>();
  EXPECT_FALSE(DragonHouseManager::TryCampConnectionIntroSequence(*handler)) << "no reward unlocked";
  DragonHouseManager::SetMaximumMoodPoints(10);
  house->camp = false;
  EXPECT_FALSE(DragonHouseManager::TryCampConnectionIntroSequence(*handler)) << "not in the camp";
  house->camp = true;
  ASSERT_TRUE(DragonHouseManager::TryCampConnectionIntroSequence(*handler));
  EXPECT_TRUE(DragonHouseManager::IsListeningForCCTutorial());
  Frames(5);
  EXPECT_TRUE(house->steps.empty()) << "waits for the beacon";
  platform::GameObject* beacon = engine.CreateGameObject("Beacon");
  house->beacon = beacon;
  Frames(3);
  EXPECT_EQ(house->steps, (std::vector<std::string>{"tip DH_CC_Tutorial_InCamp"})) << "a beacon without object: no visit";

  house->bus.RaiseEvent(SystemEventType::TomeTipFinishedShowing, std::string("SD_HomeDustBunnies"));
  for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  EXPECT_TRUE(DragonHouseManager::IsListeningForCCTutorial()) << "another tip leaves it listening";
  house->bus.RaiseEvent(SystemEventType::TomeTipFinishedShowing, std::string("DH_CC_Tutorial_InCamp"));
  for (int pass = 0; pass < 2; ++pass) house->bus.ProcessSystemEvents();
  EXPECT_FALSE(DragonHouseManager::IsListeningForCCTutorial());
  EXPECT_EQ(house->steps.back(), "entry 0 ''");
  EXPECT_FALSE(DragonHouseManager::TryCampConnectionIntroSequence(*handler)) << "the tip was seen";
}

// The counters step a twenty-fifth of the distance up and half of it down (at least 1), only while
// a level plays; the notice shows while rewards wait and goes with the last claim.
TEST_F(CampConnectionTest, TheCountersStepTowardsTheActivePointsAndTheNoticeFollowsTheRewards) {
  platform::GameObject* object = engine.CreateGameObject("MoodPoints");
  platform::GameObject* notice = engine.CreateGameObject("Notice", &object->transform());
  notice->SetActive(false);
  object->SetActive(false);
  auto* bar = object->AddComponent<Component_MoodPointsBar_UGUI>();
  bar->m_valueLabel = engine.CreateGameObject("Label", &object->transform())->AddComponent<platform::TextLabel>();
  bar->m_iconSprite = engine.CreateGameObject("Icon", &object->transform());
  bar->_notificationObj.emplace_back(notice);
  object->SetActive(true);
  Frames(1);
  ASSERT_EQ(bar->DisplayedAmount(), 0);

  const auto run = [&](std::int32_t target, std::size_t take) {
    DragonHouseManager::SetActiveMoodPoints(target);
    std::vector<std::string> shown;
    for (int frame = 0; frame < 200 && bar->DisplayedAmount() != target; ++frame) {
      Frames(1);
      shown.push_back(bar->m_valueLabel.Get()->text());
    }
    EXPECT_EQ(bar->DisplayedAmount(), target);
    if (shown.size() > take) shown.resize(take);
    return shown;
  };
  EXPECT_EQ(run(1000, 4), (std::vector<std::string>{"40", "78", "114", "149"}));
  EXPECT_EQ(bar->m_valueLabel.Get()->text(), "1,000");
  EXPECT_EQ(run(0, 4), (std::vector<std::string>{"500", "250", "125", "63"}));
  EXPECT_EQ(bar->m_valueLabel.Get()->text(), "0");
  house->inLevel = false;
  DragonHouseManager::SetActiveMoodPoints(50);
  Frames(3);
  EXPECT_EQ(bar->DisplayedAmount(), 0) << "outside a level the counter waits";

  EXPECT_FALSE(notice->activeSelf()) << "the notice changes only on the two events";
  DragonHouseManager::SetMaximumMoodPoints(10);
  DragonHouseManager::ChangeMoodPoints(nullptr, 0);
  bar->HandleMPChanged(0, 0, 10);
  EXPECT_TRUE(notice->activeSelf());
  DragonHouseMenu_Manager::MarkCCRewardClaimed("r1");
  EXPECT_FALSE(notice->activeSelf()) << "the last waiting reward claimed";
}

}  // namespace
}  // namespace ashvale
