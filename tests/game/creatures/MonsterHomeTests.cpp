// Dragon homes on the content camp, frame- and clock-stepped: the sleep length, the sleep queue, the
// catch-up after a load, the speed-up price and purchase, the paid wakes of both strategies, the
// bonuses, the video candidate, the home record, and the manager's registry (removal, waiting
// dragons, best home).

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "../InputSessionTestSupport.h"
#include "board/data/ItemSource.h"
#include "board/data/SaveData_MonsterHome.h"
#include "core/ErrorReporting.h"
#include "core/TermTable.h"
#include "economy/Currencies.h"
#include "game/GameBoardHooks.h"
#include "game/creatures/BeingDefinition.h"
#include "game/creatures/Component_DragonSleepControl.h"
#include "game/creatures/Component_MonsterHome.h"
#include "game/creatures/Component_SleepingBar.h"
#include "game/creatures/CreatureSceneTemplates.h"
#include "game/creatures/Monster.h"
#include "game/creatures/MonsterBailiffs.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/creatures/MonsterHomeManager.h"
#include "game/creatures/MonsterManager.h"
#include "game/creatures/MonsterServices.h"
#include "game/creatures/MonsterTapServices.h"
#include "support/OwnErrorBackend.h"
#include "support/OwnSlot.h"

namespace ashvale::game_test {
namespace {

// A fixed clock reading in Unix seconds. Due times in the tests are written relative to it, such
// as kStart + 600.
constexpr std::int64_t kStart = 1'800'000'000;

// The game as the homes see it: a clock the test sets, the alarm clocks, and what was shown.
class HomeTestServices : public MonsterServices {
 public:
  // Frames do not move this clock. A sleep gets shorter only when a test changes the value,
  // usually through Advance.
  std::int64_t now = kStart;
  // With this off the number of awake dragons is limited: the tap test treats three awake ones as
  // a full board.
  bool autonomy = true;
  std::int32_t alarmReduction = 0;
  std::vector<std::string> infoTexts;
  std::vector<std::string> sounds;

  std::int64_t NowUnixSeconds() const override { return now; }
  bool CampAutonomyOn() const override { return autonomy; }
  bool InLevelOrHome() const override { return true; }
  std::string CurrentLevelID() const override { return "Level_Home"; }
  std::int32_t NumLevelsWon() const override { return 1; }
  std::int32_t AlarmClockSleepReductionPercent() const override { return alarmReduction; }
  void ShowInfoText(DrawnObject& /*over*/, std::string_view text, std::string_view colour) override {
    // Colour and text are joined as "colour:text", so one string comparison checks both.
    infoTexts.push_back(std::string(colour) + ":" + std::string(text));
  }
  void PlaySoundAt(std::string_view clip, const platform::Vector3& /*position*/) override { sounds.emplace_back(clip); }
};

// Base for the home tests: a board with no homes or dragons of its own, a 10-minute test home, and
// services whose clock the test moves. MakeHome, MakeDragon and Sleeping build the scene; Advance
// and Frames then drive it. Registries, loading maps and the chosen strategy are shared static
// state, so SetUp sets what the cases rely on and TearDown clears it for the next test.
class HomeSession : public InputSessionFixture {
 protected:
  void SetUp() override {
    InputSessionFixture::SetUp();
    // MakeDragon creates dragons by their sheet names, so the definitions must be loaded before
    // any case runs.
    ASSERT_TRUE(MonsterDefinition::LoadAllMonsterDefinitions().Ok());
    CreatureSceneTemplates::RegisterFor(engine);
    home = Define("Test_Home", false, 2, 2);
    // Read as the sleep length in minutes: 10 gives the 600 seconds used throughout the cases.
    home->FloatRegister2 = 10.0f;
    home->Strength = 3.0f;
    // The template shares the definition object with the fixture, so a case that changes a value
    // on home afterwards changes it for homes already built too.
    engine.RegisterTemplate("Test_Home", [definition = home](platform::GameObject& go) {
      go.AddComponent<DrawnObject>()->SetDefinition(definition);
      go.AddComponent<Component_MonsterHome>();
    });
    // At a total of 20 the new-player energy bonus is 0, as the bonus table further down shows, so
    // it does not mix into the other cases.
    ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = 20;
    creatures = std::make_shared<HomeTestServices>();
    // Pinned so that the cases do not depend on how the strategy would otherwise be picked.
    // TearDown hands the choice back with nullopt.
    MonsterHomeManager::UseStrategyPair(MonsterHomeManager::StrategyPair::Capped);
    LoadLevel("Level_Home");
    // Board context and data context are copied, changed and then set as a whole, instead of being
    // altered in place. Both copies must be complete before SetContext.
    auto context = std::make_shared<BoardContext>(board->Context());
    auto data = std::make_shared<MatchDataContext>(context->Data());
    data->game.inAHomeArea = [] { return true; };
    context->data = std::move(data);
    context->creatures = creatures;
    board->SetContext(std::move(context));
    // The camp's own dragons and homes are left out: each case makes its own.
    std::vector<DrawnObject*> gone;
    for (const auto& handle : Monster::Monsters())
      if (Monster* monster = handle.Get()) gone.push_back(monster);
    for (const auto& handle : board->Registries().GetAllDrawnObjects())
      if (DrawnObject* object = handle.Get(); object && object->gameObject().GetComponent<Component_MonsterHome>())
        gone.push_back(object);
    // The objects were first gathered in a list, so neither loop above walks a registry while its
    // members are being destroyed.
    for (DrawnObject* object : gone) object->DestroyDrawnObject_Immediate(DeathReasonID::None);
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    // Set a second time because loading the level and destroying its dragons may have changed the
    // total since the first assignment.
    ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = 20;
    Frames(1);
    ErrorReportingBackend backend;
    // Only the error's name is kept. The backend goes in as the last step of SetUp, so errors
    // reported while the level loads do not reach analyticsErrors.
    backend.logErrorToAnalytics = [this](const std::string& name, const std::string&, const std::string&,
                                         const ErrorKeys*) { analyticsErrors.push_back(name); };
    errorBackend.emplace(std::move(backend));
  }

  void TearDown() override {
    // The boost is a static function that a case may have set; left in place it would change
    // speeds and sleep lengths in later tests.
    BeingDefinition::s_seasonSpeedBoost = nullptr;
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    // Restoring a home record fills these two static maps with dragon guids. Entries left over
    // would be met by the next test that loads a record.
    Monster::LoadingSleeperToHomeGuidMap().Clear();
    Monster::LoadingRelaxerToHomeGuidMap().Clear();
    MonsterHomeManager::UseStrategyPair(std::nullopt);
    MonsterManager::Instance().Clear();
    InputSessionFixture::TearDown();
  }

  // A registered home (its first frame has run) at a free 2 x 2 spot.
  Component_MonsterHome* MakeHome() {
    // Tries the spots column by column and takes the first free one, so a second call lands beside
    // or after the first home. The bounds leave a border: on a board 10 cells wide x runs from 1
    // to 7, and a home at 7 covers 7 and 8, leaving columns 0 and 9 free.
    for (int x = 1; x < board->WidthInCells() - 2; ++x)
      for (int y = 1; y < board->HeightInCells() - 2; ++y) {
        const MetaCell cells(*board, x, y, 2, 2);
        if (!cells.HasCell() || cells.Occupied()) continue;
        platform::GameObject* go = engine.InstantiateTemplate("Test_Home", nullptr);
        auto* object = go->GetComponent<DrawnObject>();
        // Position and cells are set before the initialization, so the object starts up already in
        // its place on the grid.
        object->SetRootPosition(cells.Center());
        object->OccupyMetaCell(cells);
        object->MainInitialization();
        Frames(1);
        return go->GetComponent<Component_MonsterHome>();
      }
    // Marks the test as failed but goes on, so callers must check the result for null before using
    // it.
    ADD_FAILURE() << "no room for a home";
    return nullptr;
  }

  // Makes an awake dragon at the board's centre, or returns null after a recorded failure. The
  // check is an EXPECT because gtest's ASSERT macros cannot be used in a function that returns a
  // value. No frame runs here, unlike in MakeHome.
  Monster* MakeDragon(const std::string& kind = "Dragon_Verdant_2") {
    DrawnObject* object = DrawnObject::Create(*board, kind, ItemSource::Untracked);
    Monster* monster = object != nullptr ? object->AsMonster() : nullptr;
    EXPECT_NE(monster, nullptr) << kind;
    if (monster == nullptr) return nullptr;
    monster->SetRootPosition(platform::Vector2{board->CenterX(), board->CenterY()});
    monster->MainInitialization();
    return monster;
  }

  // Puts new dragons straight into the home, without the walk. The order of the returned list is
  // the order in which they will sleep. The first sleep does not start until the home's next
  // frame, so callers that need an appointment run one.
  std::vector<Monster*> Sleeping(Component_MonsterHome& in, int count) {
    std::vector<Monster*> dragons;
    for (int i = 0; i < count; ++i) {
      Monster* dragon = MakeDragon();
      // The last argument is false for an entry during play; the catch-up test passes true for
      // dragons restored from a save.
      in.EnterHome(*dragon, HomeEnterReasonID::Sleep, false);
      dragons.push_back(dragon);
    }
    return dragons;
  }

  // Moves the clock alone. Sleepers whose time is up wake when a frame runs or when the home is
  // told to check its appointment.
  void Advance(std::int64_t seconds) { creatures->now += seconds; }

  std::shared_ptr<MatchObjectDefinition> home;
  std::shared_ptr<HomeTestServices> creatures;
  std::vector<std::string> analyticsErrors;
  std::optional<testing_support::OwnErrorBackend> errorBackend;
};

TEST_F(HomeSession, TheSleepLengthIsTheMinutesLessTheSeasonBoostAndTheAlarmClocks) {
  struct Case {
    float minutes;
    std::optional<float> boost;
    std::int32_t alarmReduction;
    std::int64_t wholeSeconds;
  };
  // The boost takes its part above 1 off the length, and the alarm clocks then take their
  // percentage off the rest. For 10 minutes, a boost of 1.2 and 30 percent: 600 x 0.8 = 480, then
  // 480 x 0.7 = 336. Dividing by 1.2 would give 500 instead of 480.
  const Case cases[] = {{10.0f, std::nullopt, 0, 600}, {10.0f, 1.2f, 30, 336}, {10.0f, std::nullopt, 15, 510},
                        {10.0f, 1.2f, 0, 480},          {0.5f, std::nullopt, 0, 30}};
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.minutes) + " min, reduction " + std::to_string(c.alarmReduction));
    // The length is worked out on each call from the definition, so one home can serve all the
    // cases.
    home->FloatRegister2 = c.minutes;
    const std::optional<float> boost = c.boost;
    // The function is stored in a static and outlives this pass of the loop, so it captures its
    // own copy of the boost.
    BeingDefinition::s_seasonSpeedBoost = [boost] { return boost; };
    creatures->alarmReduction = c.alarmReduction;
    EXPECT_EQ(house->SleepSecondsWhole(), c.wholeSeconds);
  }
}

TEST_F(HomeSession, QueuedSleepersSleepOneAfterAnotherAndComeOutRested) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  const std::vector<Monster*> dragons = Sleeping(*house, 3);
  for (Monster* dragon : dragons) {
    EXPECT_FALSE(dragon->IsActive());
    EXPECT_EQ(dragon->HomeCurrentlyInside(), house);
    // Emptied so that a refill can be told apart from energy the dragon already had.
    dragon->m_workCapacityLeft = 0;
  }
  Frames(1);
  EXPECT_EQ(house->CurrentSleeper(), dragons[0]);
  EXPECT_EQ(house->AppointmentSecondsLeft(), 600);

  // One second short of the 600, to show that the sleep does not end early.
  Advance(599);
  Frames(1);
  EXPECT_EQ(house->CurrentSleeper(), dragons[0]) << "one second is still left";
  EXPECT_TRUE(house->HasProgressMeter());
  // The number in brackets counts everyone asleep in this home, the current sleeper included. The
  // text is the bare term because no translation is loaded.
  EXPECT_EQ(house->ProgressBar_Header(), "(3) Script/Sleeping");
  EXPECT_EQ(house->ProgressBar_Time(), Timer::GetDisplayString(1.0, LeadingZeros::No));
  Advance(1);
  Frames(1);
  EXPECT_TRUE(dragons[0]->IsActive());
  EXPECT_EQ(dragons[0]->HomeCurrentlyInside(), nullptr);
  EXPECT_GT(dragons[0]->m_workCapacityLeft, 0);
  // The frame that wakes a dragon leaves the place empty; the next sleep starts a frame later and
  // gets its full 600 seconds from the clock at that moment.
  EXPECT_EQ(house->CurrentSleeper(), nullptr);
  Frames(1);
  EXPECT_EQ(house->CurrentSleeper(), dragons[1]) << "the second starts the frame after";
  EXPECT_EQ(house->AppointmentSecondsLeft(), 600);
  Advance(600);
  // Two frames are needed: the first wakes the second dragon, the next starts the third one's
  // sleep.
  Frames(2);
  EXPECT_EQ(house->CurrentSleeper(), dragons[2]);
  EXPECT_EQ(house->AppointmentSecondsLeft(), 600);
  // Energy comes back on waking, not on entering the home or on starting to sleep.
  EXPECT_EQ(dragons[2]->m_workCapacityLeft, 0);
}

TEST_F(HomeSession, ALoadTwentyFiveMinutesAfterTheSleepWasDueWakesThreeAndMovesTheAppointmentOn) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  SaveData_MonsterHome record;
  record.m_existsSleepAppt = true;
  // The appointment was due 1500 s ago. The first dragon wakes at that time, the next two at -900
  // s and -300 s, and the fourth would wake at +300 s. Three are therefore rested and the fourth
  // has 5 minutes left.
  record.m_sleepTimeAppointment.m_timestamp = static_cast<std::uint64_t>(kStart - 25 * 60);
  // The record goes in before the dragons do, so the first one to enter can take over the restored
  // appointment instead of starting a new sleep.
  house->InitFromSaveData(record);
  std::vector<Monster*> dragons;
  for (int i = 0; i < 4; ++i) {
    Monster* dragon = MakeDragon();
    dragon->m_workCapacityLeft = 0;
    house->EnterHome(*dragon, HomeEnterReasonID::Sleep, true);
    dragons.push_back(dragon);
  }
  EXPECT_EQ(house->CurrentSleeper(), dragons[0]) << "the first restored sleeper of a restored appointment";
  // Called directly so that the whole catch-up is seen in one step, without a frame in between.
  house->CheckForAppointmentProgress();
  // Dragons that finished their sleep during the catch-up stay in the home as relaxers, while
  // those woken in play come out onto the board.
  EXPECT_EQ(house->Relaxers.Count(), 3U);
  EXPECT_EQ(house->Sleepers.Snapshot(), std::vector<Monster*>{dragons[3]});
  EXPECT_EQ(house->CurrentSleeper(), dragons[3]);
  EXPECT_EQ(house->AppointmentSecondsLeft(), 5 * 60);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(dragons[i]->m_workCapacityLeft, dragons[i]->MonsterDef()->WorkCapacity);
    EXPECT_EQ(dragons[i]->MonsterState, MonsterStateID::Relax);
  }
}

TEST_F(HomeSession, TheHomeRecordRoundTripsAndADuplicateGuidIsWarnedAndRestoredOnce) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  const std::vector<Monster*> sleepers = Sleeping(*house, 2);
  Monster* relaxer = MakeDragon();
  // A relaxer leaves at random (a small chance each frame): the draws are seeded so it stays.
  Globals::SeedRandom(1);
  house->EnterHome(*relaxer, HomeEnterReasonID::Relax, false);
  Frames(1);
  // Exported and read back, so the checks cover the stored form and not just the object in memory.
  const SaveData_MonsterHome saved(house->GetSaveDataObject().Export());
  ASSERT_TRUE(saved.m_sleeperGuids.has_value());
  EXPECT_EQ(*saved.m_sleeperGuids, (std::vector<std::uint64_t>{sleepers[0]->GUID(), sleepers[1]->GUID()}));
  EXPECT_EQ(*saved.m_relaxerGuids, std::vector<std::uint64_t>{relaxer->GUID()});
  EXPECT_TRUE(saved.m_existsSleepAppt);
  // The record holds the moment at which the sleep ends, not the seconds left. That is what lets a
  // later load work out how much time has passed.
  EXPECT_EQ(saved.m_sleepTimeAppointment.m_timestamp, static_cast<std::uint64_t>(kStart + 600));

  SaveData_MonsterHome twice = saved;
  twice.m_sleeperGuids->push_back(sleepers[0]->GUID());
  Component_MonsterHome* other = MakeHome();
  ASSERT_NE(other, nullptr);
  // Cleared so that the count below covers this one restore.
  log.Clear();
  other->InitFromSaveData(twice);
  EXPECT_EQ(log.Count("Tried to add duplicate monster to Monster.LoadingSleeperToHomeGuidMap: " +
                      std::to_string(sleepers[0]->GUID())),
            1);
  // Three sleeper guids went in, one of them twice, and two keys came out: the repeat is logged
  // and left out instead of failing the load.
  EXPECT_EQ(Monster::LoadingSleeperToHomeGuidMap().Count(), 2U);
  EXPECT_EQ(Monster::LoadingRelaxerToHomeGuidMap().Count(), 1U);
  EXPECT_TRUE(other->HasAppointment());

  // With nobody asleep the appointment is not written.
  SaveData_MonsterHome empty = MakeHome()->GetSaveDataObject();
  // An empty home leaves the lists unset, which is not the same as writing empty lists.
  EXPECT_FALSE(empty.m_sleeperGuids.has_value());
  EXPECT_FALSE(empty.m_relaxerGuids.has_value());
  EXPECT_FALSE(empty.m_existsSleepAppt);
}

TEST_F(HomeSession, TheSpeedUpPriceCountsTheCurrentSleepersMinutesAndTheQueuedSleeps) {
  struct Case {
    int sleepers;
    std::int64_t secondsLeft;
    std::int32_t price;
  };
  // The current sleeper pays for the time left, and each one queued behind it adds 10. A full 600
  // s costs 5, so two sleepers cost 5 + 10 = 15. With 250 s left the current part is 2, and three
  // sleepers cost 2 + 20 = 22. Thirty seconds still cost 1.
  for (const Case c : {Case{3, 250, 22}, Case{1, 30, 1}, Case{0, 0, 0}, Case{2, 600, 15}}) {
    SCOPED_TRACE(std::to_string(c.sleepers) + " sleepers, " + std::to_string(c.secondsLeft) + " s left");
    // Each case starts from the same time again, with a home of its own; the price covers that
    // home's sleepers only.
    creatures->now = kStart;
    Component_MonsterHome* house = MakeHome();
    ASSERT_NE(house, nullptr);
    Sleeping(*house, c.sleepers);
    Frames(1);
    Advance(600 - c.secondsLeft);
    // Without a sleeper there is no appointment whose remaining time could be checked.
    if (c.sleepers > 0) ASSERT_EQ(house->AppointmentSecondsLeft(), c.secondsLeft);
    EXPECT_EQ(house->GetSpeedUpCost(), c.price);
  }
}

// Adds a wallet that belongs to the test, holding 100 premium gems, to the home session.
class HomeSpeedUp : public HomeSession {
 protected:
  void SetUp() override {
    HomeSession::SetUp();
    ownWallet.emplace();
    Currencies::Init();
    Currencies::SetCurrencyAmount(CurrencyID::Premium, 100, true);
  }
  void TearDown() override {
    // The wallet goes before the session it was set up on, the reverse of SetUp.
    ownWallet.reset();
    HomeSession::TearDown();
  }

  std::optional<testing_support::OwnSlot<Currencies>> ownWallet;
};

TEST_F(HomeSpeedUp, AConfirmedSpeedUpChargesAtMostTheAgreedPriceAndWakesEveryoneNextFrame) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  const std::vector<Monster*> dragons = Sleeping(*house, 3);
  Frames(1);
  // 600 - 350 leaves 250 s with three sleepers, the 22-gem row of the price table.
  Advance(350);
  house->Event_SpeedUpClicked();
  // The click stores the price as the agreed upper limit; nothing is paid yet.
  EXPECT_EQ(house->AgreedUponSpeedUpCost(), 22);
  // The first sleep ends while the dialog is open: the price drops to 10 and that is what is paid.
  Advance(250);
  Frames(1);
  // The first dragon is out and the next sleep has not started, so the current sleeper's part is 0
  // and one queued sleep is left to pay: 10.
  EXPECT_EQ(house->GetSpeedUpCost(), 10);
  house->Event_SpeedUpConfirmed();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100 - 10);
  // Confirming takes the gems and raises the flag. The waking itself happens in the home's next
  // frame, which also lowers the flag again.
  EXPECT_TRUE(house->SpedUp());
  Frames(1);
  EXPECT_FALSE(house->SpedUp());
  EXPECT_TRUE(house->Sleepers.Empty());
  for (Monster* dragon : dragons) EXPECT_TRUE(dragon->IsActive());
  EXPECT_EQ(creatures->infoTexts.back(), "green:Script/Info_BonusEnergy");
}

// The sleep meter's speed-up button opens the offer; it shows only once the camp has a save file,
// and a bought speed-up hides it and reports the gems spent.
TEST_F(HomeSpeedUp, TheMetersSpeedUpButtonOpensTheOfferAndGoesOnceItIsBought) {
  // Records the gems reported as spent, so the test can compare the report with the wallet.
  struct Spending : HomeTestServices {
    std::vector<std::int32_t> spent;
    void SpendGems_SpeedUpSleep(std::int32_t gems) override { spent.push_back(gems); }
  };
  auto spending = std::make_shared<Spending>();
  // The fixture's pointer is changed along with the board's, so the clock the test moves stays the
  // one the homes read.
  creatures = spending;
  auto context = std::make_shared<BoardContext>(board->Context());
  context->creatures = spending;
  board->SetContext(std::move(context));
  for (const bool campSaved : {false, true}) {
    SCOPED_TRACE(campSaved ? "a saved camp" : "no camp save yet");
    // Set before the home is made, so the meter is built and shown under the condition being
    // tested.
    services->campSaved = campSaved;
    Component_MonsterHome* house = MakeHome();
    ASSERT_NE(house, nullptr);
    Sleeping(*house, 2);
    Frames(2);
    IProgressMeter* meter = house->ProgressMeter();
    ASSERT_NE(meter, nullptr);
    EXPECT_EQ(meter->SpeedUpButtonShown(), campSaved);
    if (!campSaved) continue;
    meter->SpeedUpClicked();
    // Read before the confirmation, since a bought speed-up changes what is left to pay for.
    const std::int32_t price = house->GetSpeedUpCost();
    EXPECT_EQ(house->AgreedUponSpeedUpCost(), price) << "the click took the price for the offer";
    house->Event_SpeedUpConfirmed();
    EXPECT_FALSE(meter->SpeedUpButtonShown());
    EXPECT_EQ(spending->spent, std::vector<std::int32_t>{price});
    EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100 - price);
  }
}

TEST_F(HomeSpeedUp, ASpeedUpConfirmedAfterTheSleepersWokeOrWithoutTheGemsChargesNothing) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  Sleeping(*house, 1);
  Frames(1);
  house->Event_SpeedUpClicked();
  // One sleeper with the full 600 s ahead costs 5.
  ASSERT_EQ(house->AgreedUponSpeedUpCost(), 5);
  Advance(600);
  Frames(1);
  ASSERT_TRUE(house->Sleepers.Empty());
  // The offer of 5 gems is still open but nobody is asleep any more, so the confirmation neither
  // charges nor raises the flag.
  house->Event_SpeedUpConfirmed();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 100);
  EXPECT_FALSE(house->SpedUp());

  Sleeping(*house, 1);
  Frames(1);
  house->Event_SpeedUpClicked();
  // The balance falls to 2 after a price of 5 was agreed. The purchase is refused as a whole and
  // the 2 gems stay.
  Currencies::SetCurrencyAmount(CurrencyID::Premium, 2, true);
  house->Event_SpeedUpConfirmed();
  EXPECT_EQ(Currencies::GetCurrencyAmount(CurrencyID::Premium), 2);
  EXPECT_FALSE(house->SpedUp());
}

TEST_F(HomeSession, APaidWakeLetsOutUpToTheCapAndTheLegacyStrategyLetsOutFour) {
  struct Case {
    MonsterHomeManager::StrategyPair pair;
    bool autonomy;
    int activeDragons;
    int sleepers;
    int out;
    int stayRelaxing;
  };
  // Capped with autonomy off: three tired dragons give up their places, so three of five sleepers
  // come out and two stay as relaxers. Legacy lets out four of six whatever the setting, and again
  // two stay.
  const Case cases[] = {{MonsterHomeManager::StrategyPair::Capped, false, 3, 5, 3, 2},
                        {MonsterHomeManager::StrategyPair::Legacy, true, 0, 6, 4, 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pair == MonsterHomeManager::StrategyPair::Capped ? "capped" : "legacy");
    MonsterHomeManager::UseStrategyPair(c.pair);
    creatures->autonomy = c.autonomy;
    Component_MonsterHome* house = MakeHome();
    // A second home gives the tired dragons somewhere to go; the checks on the first one expect it
    // to hold no sleepers and just its own two relaxers.
    Component_MonsterHome* spare = MakeHome();
    ASSERT_NE(house, nullptr);
    ASSERT_NE(spare, nullptr);
    std::vector<Monster*> active;
    for (int i = 0; i < c.activeDragons; ++i) {
      active.push_back(MakeDragon());
      // They get 0, 1 and 2 units of work left, little enough to count as tired and to be sent in.
      active.back()->m_workCapacityLeft = i;
    }
    const std::vector<Monster*> sleepers = Sleeping(*house, c.sleepers);
    // Starts as true so that the callback's false can be seen to arrive.
    bool spedUp = true;
    // Goes straight to the strategy object, past the price and the wallet.
    house->Bailiff().SpedUp_WakeAllDragons([&spedUp](bool value) { spedUp = value; });
    EXPECT_FALSE(spedUp);
    int out = 0;
    for (Monster* dragon : sleepers) out += dragon->IsActive() ? 1 : 0;
    EXPECT_EQ(out, c.out);
    EXPECT_EQ(house->Relaxers.Count(), static_cast<std::size_t>(c.stayRelaxing));
    EXPECT_TRUE(house->Sleepers.Empty());
    // The tired dragons made room: each went into a home at once.
    for (Monster* dragon : active) {
      EXPECT_FALSE(dragon->IsActive());
      EXPECT_NE(dragon->HomeCurrentlyInside(), nullptr);
    }
    // Removes this case's dragons, so they do not count as awake on the board in the next one.
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
  }
}

TEST_F(HomeSession, TheBonusesSpreadOverTheLevelsDragons) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  struct Case {
    int dragons;
    std::int32_t power;
    std::int32_t paidWake;
    std::int32_t newPlayer;
  };
  // The paid bonus stays at 15 for one, four and five dragons and falls to 10 each for ten. The
  // new-player bonus also shrinks as the level's dragon power grows, and at 20 it is gone.
  const Case cases[] = {{1, 0, 15, 15}, {4, 5, 15, 5}, {5, 20, 15, 0}, {10, 9, 10, 1}};
  int made = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.dragons) + " dragons, power " + std::to_string(c.power));
    // The count carries over between the cases: the second adds three dragons to the first one,
    // the third adds one more, and the last adds five.
    for (; made < c.dragons; ++made) MakeDragon();
    // Set after the dragons are made, so that the case's own figure is the one in force.
    ashvale::GameBoardHooks::Context()->Registries().TotalDragonPower = c.power;
    EXPECT_EQ(house->CalculateBonusWorkCapacityPerDragonForPurchaseWakeAll(1), c.paidWake);
    // With 0 as the argument there is no bonus, however many dragons share the level.
    EXPECT_EQ(house->CalculateBonusWorkCapacityPerDragonForPurchaseWakeAll(0), 0);
    EXPECT_EQ(house->GetNewPlayerBonusEnergyForSingleDragon(), c.newPlayer);
  }
}

TEST_F(HomeSession, TheVideoWakesTheCurrentSleeperInItsLastMinuteAndNeedsNoAppointment) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  EXPECT_EQ(house->GetBestMonster(), nullptr) << "no appointment, nobody asleep";
  Monster* small = MakeDragon("Dragon_Verdant_1");
  Monster* big = MakeDragon("Dragon_Verdant_4");
  ASSERT_LT(small->MonsterDef()->WorkCapacity, big->MonsterDef()->WorkCapacity);
  house->EnterHome(*small, HomeEnterReasonID::Sleep, false);
  house->EnterHome(*big, HomeEnterReasonID::Sleep, false);
  // Both dragons are inside, but no sleep has started, so there is nothing yet for a video to
  // shorten.
  EXPECT_EQ(house->GetBestMonster(), nullptr) << "before the first sleep starts";
  Frames(1);
  // With the full time left the choice is the sleeper with the largest work capacity, even though
  // it is still waiting in the queue.
  EXPECT_EQ(house->GetBestMonster(), big);
  EXPECT_EQ(MonsterHomeManager::GetRewardedVideoCandidateHome(), house);
  // 600 - 540 leaves 60 s. From here the home answers with its current sleeper, and it is no
  // longer offered as the home for a video.
  Advance(540);
  EXPECT_EQ(house->GetBestMonster(), small);
  EXPECT_EQ(MonsterHomeManager::GetRewardedVideoCandidateHome(), nullptr);
  house->WakeDragonAfterVideoReward(*small);
  EXPECT_TRUE(small->IsActive());
  // The next sleeper takes the place within the same call, where a sleep that runs out leaves it
  // empty until the following frame.
  EXPECT_EQ(house->CurrentSleeper(), big);
}

TEST_F(HomeSession, RemovingAHomeMovesItsDragonsByTheDeathReason) {
  Component_MonsterHome* sold = MakeHome();
  Component_MonsterHome* other = MakeHome();
  ASSERT_NE(sold, nullptr);
  ASSERT_NE(other, nullptr);
  Sleeping(*sold, 2);
  MonsterHomeManager::RemoveHome(*sold, DeathReasonID::Sold);
  // One message for the sale, although two dragons moved.
  EXPECT_EQ(creatures->infoTexts, std::vector<std::string>{"blue:Dialogs/House_Sold_Dragon_Move_Notif"});
  EXPECT_EQ(other->Sleepers.Count(), 2U);

  Component_MonsterHome* matched = MakeHome();
  ASSERT_NE(matched, nullptr);
  const std::vector<Monster*> moved = Sleeping(*matched, 2);
  creatures->infoTexts.clear();
  MonsterHomeManager::RemoveHome(*matched, DeathReasonID::MasterMatched);
  // A home used up in a match moves its dragons without a message.
  EXPECT_TRUE(creatures->infoTexts.empty());
  EXPECT_TRUE(matched->Sleepers.Empty());
  for (Monster* dragon : moved) EXPECT_EQ(dragon->HomeCurrentlyInside(), other);

  // The last home goes: its dragons wait and the next home to register takes them all.
  MonsterHomeManager::RemoveHome(*other, DeathReasonID::Replaced);
  // The other home had taken in both pairs, 2 + 2, and with no home left to move to all four go on
  // the waiting list.
  EXPECT_EQ(MonsterHomeManager::NumMonstersAwaitingAHouse(), 4U);
  // MakeHome runs the frame in which the home registers, so the waiting dragons are already inside
  // when it returns.
  Component_MonsterHome* next = MakeHome();
  ASSERT_NE(next, nullptr);
  EXPECT_EQ(MonsterHomeManager::NumMonstersAwaitingAHouse(), 0U);
  EXPECT_EQ(next->Sleepers.Count(), 4U);
}

TEST_F(HomeSession, WaitingDragonsAreDroppedWithTheirLevel) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  Sleeping(*house, 1);
  MonsterHomeManager::RemoveHome(*house, DeathReasonID::Sold);
  ASSERT_EQ(MonsterHomeManager::NumMonstersAwaitingAHouse(), 1U);
  // Clearing the scene empties the waiting list too. Otherwise the next level's first home would
  // be handed dragons that no longer exist.
  Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
  EXPECT_EQ(MonsterHomeManager::NumMonstersAwaitingAHouse(), 0U);
  log.Clear();
}

TEST_F(HomeSession, WithoutHomesATiredDragonFindsNoneAndTheCappedBailiffReportsBadRequests) {
  Monster* dragon = MakeDragon();
  log.Clear();
  EXPECT_EQ(dragon->MonsterSleepBehaviourHandler().TrySendToSleep(*dragon), eSleepRelaxRequestResponse::HomeNotFound);
  EXPECT_TRUE(log.Contains("No monster homes available when searching for a house"));
  log.Clear();

  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  // The dragon was never in this home, so it cannot be let out of it; the request is reported and
  // leaves the home as it was.
  house->ForceDragonOutOfHome(*dragon, Component_MonsterHome::ExitHomeMovementTypeID::OverlapHome, false, true);
  // 7 is cast in to stand outside the reasons the home handles. The dragon is put in neither list.
  house->EnterHome(*dragon, static_cast<HomeEnterReasonID>(7), false);
  // The names arrive in the order of the two calls above, one report for each.
  EXPECT_EQ(analyticsErrors, (std::vector<std::string>{"INVALID_DRAGON_HOME", "DRAGON_INVALID_HOME_ENTRY_REASON"}));
  EXPECT_TRUE(house->Sleepers.Empty());
  EXPECT_TRUE(house->Relaxers.Empty());
}

TEST_F(HomeSession, ATiredDragonWalksToTheHomeAndSleeps) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  Monster* dragon = MakeDragon();
  dragon->m_workCapacityLeft = 0;
  int frames = 0;
  // The limit of 3000 frames, 300 s of walking time, turns a dragon that does not arrive into a
  // failed check instead of an endless loop. The homes' clock stands still meanwhile, so its sleep
  // cannot end here.
  while (dragon->HomeCurrentlyInside() == nullptr && frames < 3000) {
    engine.RunFrames(1, 0.1);
    ++frames;
  }
  EXPECT_EQ(dragon->HomeCurrentlyInside(), house);
  EXPECT_FALSE(dragon->IsActive());
  EXPECT_EQ(dragon->MonsterState, MonsterStateID::Sleep);
  // Arriving puts the dragon in the queue; this frame makes it the current sleeper and starts the
  // 600 s.
  Frames(1);
  EXPECT_EQ(house->CurrentSleeper(), dragon);
  Advance(600);
  Frames(1);
  EXPECT_TRUE(dragon->IsActive());
  EXPECT_EQ(dragon->m_workCapacityLeft, dragon->MonsterDef()->WorkCapacity);
}

TEST_F(HomeSession, TwoDragonsLeavingTheSameHomeInOneFramePlayTheExitSoundOnce) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  Sleeping(*house, 2);
  Frames(1);
  // Drops the sounds made while the dragons went in, so the count covers the way out.
  creatures->sounds.clear();
  // Returns the number of dragons woken. Both leave within this one call, yet the exit sound is
  // asked for once.
  EXPECT_EQ(house->WakeAllSleepers(), 2);
  EXPECT_EQ(std::count(creatures->sounds.begin(), creatures->sounds.end(), "SFX_MonsterExitHome"), 1);
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

TEST_F(HomeSession, TheContentHomeCarriesItsComponentAndItsRecordTravelsWithTheObjectRecord) {
  DrawnObject* object = DrawnObject::Create(*board, "MonsterHouse_1", ItemSource::Untracked);
  ASSERT_NE(object, nullptr);
  auto* house = object->gameObject().GetComponent<Component_MonsterHome>();
  ASSERT_NE(house, nullptr) << "the dragon-house category makes the template a home";
  object->SetRootPosition(platform::Vector2{board->CenterX(), board->CenterY()});
  object->MainInitialization();
  Frames(1);
  EXPECT_TRUE(MonsterHomeManager::IsRegistered(*house));
  EXPECT_EQ(house->SleepSecondsWhole(), 60) << "one minute in the sheet";
  EXPECT_EQ(house->SoftCapacity(), 3);
  EXPECT_EQ(object->Home(), house);

  const std::vector<Monster*> sleepers = Sleeping(*house, 2);
  Frames(1);
  SaveData_DrawnObject record = object->GetSaveDataObject();
  ASSERT_TRUE(record.m_exists_monsterHome);
  // The home's record is stored inside the object's record, so it is unpacked before its guids can
  // be compared.
  const SaveData_MonsterHome written(*record.m_monsterHomeComponent);
  EXPECT_EQ(*written.m_sleeperGuids, (std::vector<std::uint64_t>{sleepers[0]->GUID(), sleepers[1]->GUID()}));

  // Loaded again, the record names its sleepers for the dragons' restore and keeps the appointment.
  record.m_guid = 987654321;
  DrawnObject* loaded = DrawnObject::LoadFromSave_Entity(*board, &record, DrawnObject::FromInstanceLoot::No);
  ASSERT_NE(loaded, nullptr);
  auto* again = loaded->gameObject().GetComponent<Component_MonsterHome>();
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(again->HasAppointment());
  // The map leads from a sleeper's guid to the guid of the home it belongs in, so a dragon
  // restored later can find its place.
  const std::uint64_t* named = Monster::LoadingSleeperToHomeGuidMap().Find(sleepers[1]->GUID());
  ASSERT_NE(named, nullptr);
  EXPECT_EQ(*named, 987654321U);
  log.Clear();
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

TEST_F(HomeSession, ATapOnTheHomeLetsARelaxerOutAndOnAFullBoardSendsATiredDragonInFirst) {
  for (const bool full : {false, true}) {
    SCOPED_TRACE(full ? "full board" : "room on the board");
    // The full board is made of two things: autonomy off, and the three awake dragons added below.
    creatures->autonomy = !full;
    Component_MonsterHome* house = MakeHome();
    ASSERT_NE(house, nullptr);
    Monster* relaxer = MakeDragon();
    house->EnterHome(*relaxer, HomeEnterReasonID::Relax, false);
    std::vector<Monster*> awake;
    if (full)
      for (int i = 0; i < 3; ++i) awake.push_back(MakeDragon());
    house->HomeObject()->Tapped();
    EXPECT_TRUE(relaxer->IsActive());
    // With room on the board the list ends up empty. On a full board the relaxer also leaves, but
    // the dragon sent in to make room now relaxes in its place.
    EXPECT_TRUE(house->Relaxers.Empty() == !full);
    int sentIn = 0;
    for (Monster* dragon : awake) sentIn += dragon->HomeCurrentlyInside() != nullptr ? 1 : 0;
    // One dragon goes in for the one that comes out, so the number awake stays the same.
    EXPECT_EQ(sentIn, full ? 1 : 0);
    Monster::Monster_SceneChangeCleanup(ashvale::GameBoardHooks::Context()->Registries());
    // The next case's home is the only one: a tired dragon is sent to the best home.
    house->HomeObject()->DestroyDrawnObject_Immediate(DeathReasonID::None);
  }
}

TEST_F(HomeSession, TheInfoBarAsksTheHomeForItsSleepLength) {
  Component_MonsterHome* house = MakeHome();
  ASSERT_NE(house, nullptr);
  MonsterTapServices taps;
  EXPECT_EQ(taps.MonsterHomeSleepSeconds(*house->HomeObject()), std::optional<double>(600.0));
  Monster* dragon = MakeDragon();
  // The object is a dragon and not a home, so the answer is an empty optional instead of a length
  // of 0.
  EXPECT_FALSE(taps.MonsterHomeSleepSeconds(*dragon).has_value());
  // The length reads in the event screens' format.
  ASSERT_TRUE(ashvale::TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
      "Script/Time_Minute_Plural": {"en": "{0} minutes "}, "Script/Time_Second_Plural": {"en": "{0} seconds"}}})",
                                               "test terms"));
  // 600 s split into 10 minutes and 0 seconds. The zero part is still written, and the blank
  // between the two comes from the end of the minutes term.
  EXPECT_EQ(taps.FormatTimeSpan(600.0), "10 minutes 0 seconds");
}

}  // namespace
}  // namespace ashvale::game_test

namespace ashvale::game_test {
namespace {

// The wake video's side of the game: videos left, the ads, the dialog and the funnel, recorded.
class VideoServices : public HomeTestServices {
 public:
  // Switches the manual wake and sleep controls on; it is off unless a case asks for it.
  bool manual = false;
  std::vector<std::string> funnel;
  std::vector<std::pair<std::int32_t, std::int32_t>> wakes;
  std::vector<std::int32_t> sleeps;
  // The dialog's and the video's callbacks are kept instead of run, so a test decides when the
  // player confirms and when the video ends.
  std::function<void()> confirm;
  std::function<void(const std::string&)> reward;
  int watched = 0;

  bool ManualWakeSleepEnabled() const override { return manual; }
  bool RewardedVideoEnabled() const override { return true; }
  std::int32_t RvDragonSleepWatchesLeft() const override { return 3; }
  bool CanShowRewardedVideo() const override { return true; }
  // Keeps the confirm callback alone; declining the dialog is not played through here.
  void ShowWakeDragonDialog(Monster&, std::function<void()> onConfirm, std::function<void()>) override {
    confirm = std::move(onConfirm);
  }
  void ShowRewardedVideo(std::string_view, std::function<void(const std::string&)> onReward) override {
    reward = std::move(onReward);
  }
  void IncrementRvDragonSleepCount() override { ++watched; }
  void SendRewardedFunnelEvent(std::string_view type, std::string_view step) override {
    funnel.push_back(std::string(type) + "/" + std::string(step));
  }
  void SendManualWakeEvent(std::int32_t woken, std::int32_t elapsed) override { wakes.emplace_back(woken, elapsed); }
  void SendManualSleepEvent(std::int32_t sent) override { sleeps.push_back(sent); }
};

// Home session with the recording video services in place of the plain ones.
class SleepControls : public HomeSession {
 protected:
  void SetUp() override {
    HomeSession::SetUp();
    video = std::make_shared<VideoServices>();
    // Both pointers lead to the same object, so Advance still moves the clock that the board's
    // homes read.
    creatures = video;
    auto context = std::make_shared<BoardContext>(board->Context());
    context->creatures = video;
    board->SetContext(std::move(context));
  }
  std::shared_ptr<VideoServices> video;
};

TEST_F(SleepControls, WakeEmptiesTheFocusedHomeAndSendToSleepPutsRelaxersToBed) {
  video->manual = true;
  Component_MonsterHome* sleepy = MakeHome();
  Component_MonsterHome* chill = MakeHome();
  ASSERT_NE(sleepy, nullptr);
  ASSERT_NE(chill, nullptr);
  ASSERT_NE(sleepy->SleepControl(), nullptr);
  Sleeping(*sleepy, 3);
  std::vector<Monster*> relaxers;
  // A relaxer leaves at random (a small chance each frame): the draws are seeded so both stay.
  Globals::SeedRandom(1);
  for (int i = 0; i < 2; ++i) {
    relaxers.push_back(MakeDragon());
    chill->EnterHome(*relaxers.back(), HomeEnterReasonID::Relax, false);
  }
  // The controls follow the focus, which depends on who is inside, so they are looked at after the
  // frames have run.
  Frames(2);
  EXPECT_EQ(MonsterHomeManager::FocusedHome(), sleepy) << "the home with the most sleepers";
  EXPECT_TRUE(sleepy->SleepControl()->gameObject().activeSelf());
  // Just the focused home shows its control, although each home has one.
  EXPECT_FALSE(chill->SleepControl()->gameObject().activeSelf());
  EXPECT_TRUE(sleepy->SleepControl()->ForceSleepingEnabled()) << "relaxers count as awake";

  // The button sits on one home but acts on the dragons of the other: its two relaxers go to sleep
  // where they are, and the event reports 2.
  sleepy->SleepControl()->OnForceSleeping();
  EXPECT_EQ(chill->Sleepers.Count(), 2U);
  EXPECT_TRUE(chill->Relaxers.Empty());
  EXPECT_EQ(video->sleeps, std::vector<std::int32_t>{2});
  for (Monster* dragon : relaxers) EXPECT_EQ(dragon->MonsterState, MonsterStateID::Sleep);

  Advance(100);
  sleepy->SleepControl()->OnWake();
  ASSERT_EQ(video->wakes.size(), 1U);
  // Three dragons woken, 100 seconds after their sleep began.
  EXPECT_EQ(video->wakes[0], std::make_pair(3, 100));
  EXPECT_TRUE(sleepy->Sleepers.Empty());
  Frames(1);
  EXPECT_FALSE(sleepy->SleepControl()->WakeEnabled());
}

TEST_F(SleepControls, OnlyOneBarOffersTheVideoWhichWakesTheBestSleeperAndGoesWhenADragonWakes) {
  Component_MonsterHome* first = MakeHome();
  Component_MonsterHome* second = MakeHome();
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  Sleeping(*first, 2);
  Sleeping(*second, 2);
  Frames(2);
  ASSERT_NE(first->SleepingBar(), nullptr);
  ASSERT_NE(second->SleepingBar(), nullptr);
  Component_SleepingBar* active = Component_SleepingBar::ActiveRewardedVideoButton();
  ASSERT_NE(active, nullptr);
  // Adding the two flags checks that exactly one bar shows the button, without saying which home
  // gets it.
  EXPECT_EQ(static_cast<int>(first->SleepingBar()->ButtonShown()) + static_cast<int>(second->SleepingBar()->ButtonShown()),
            1);
  // Which home is offered is left open, so the checks that follow use the one the bar names.
  Component_MonsterHome* home = active->ShowingForHome();
  ASSERT_NE(home, nullptr);

  active->OnRewardedButtonClicked();
  ASSERT_TRUE(video->confirm);
  video->confirm();
  ASSERT_TRUE(video->reward);
  // The reward callback compares the placement name, since a reward may belong to another video.
  video->reward("another_placement");
  EXPECT_EQ(video->watched, 0) << "another placement's reward changes nothing";
  video->reward(Component_SleepingBar::k_placement);
  EXPECT_EQ(video->watched, 1);
  EXPECT_EQ(home->Sleepers.Count(), 1U);
  // The steps appear in the order offer, confirmation, success. The reward for the other placement
  // added none.
  EXPECT_EQ(video->funnel, (std::vector<std::string>{"wake_up/visible", "wake_up/confirm", "wake_up/success"}));
  Frames(1);
  // The woken dragon is now up on the board, which takes the offer away from both bars.
  EXPECT_FALSE(active->ButtonShown()) << "a dragon is awake";
  EXPECT_EQ(Component_SleepingBar::ActiveRewardedVideoButton(), nullptr);

  // A click with nobody left to wake opens no dialog.
  video->confirm = nullptr;
  // The list is emptied by hand, without waking anyone, to get a bar whose home has nobody left to
  // choose.
  home->Sleepers.Clear();
  active->ShowRewardedVideoButton(*home);
  active->OnRewardedButtonClicked();
  EXPECT_FALSE(video->confirm);
  // The active button is static state, so the offer is taken down again before the test ends.
  active->HideRewardedVideoButton();
}

// A video that ends after a dragon woke while it played (the bar hid its button and forgot its home)
// still wakes the best sleeper of the home it was shown for.
TEST_F(SleepControls, AVideoThatEndsAfterADragonWokeStillWakesItsHomesBestSleeper) {
  Component_MonsterHome* home = MakeHome();
  ASSERT_NE(home, nullptr);
  Sleeping(*home, 2);
  Frames(2);
  Component_SleepingBar* bar = Component_SleepingBar::ActiveRewardedVideoButton();
  ASSERT_NE(bar, nullptr);
  // The click ties the video to the home the bar is showing for at this moment.
  bar->OnRewardedButtonClicked();
  ASSERT_TRUE(video->confirm);
  video->confirm();
  ASSERT_TRUE(video->reward);
  // While the video plays a dragon is up on the board: the bar hides its button.
  ASSERT_NE(MakeDragon(), nullptr);
  Frames(1);
  ASSERT_FALSE(bar->ButtonShown());
  // The bar no longer knows its home, so the reward has to rely on what was remembered when the
  // offer was taken up.
  ASSERT_EQ(bar->ShowingForHome(), nullptr);
  video->reward(Component_SleepingBar::k_placement);
  // The watched video still counts, and one of the two sleepers is gone from the home.
  EXPECT_EQ(video->watched, 1);
  EXPECT_EQ(home->Sleepers.Count(), 1U) << "the best sleeper woke";
}

}  // namespace
}  // namespace ashvale::game_test
