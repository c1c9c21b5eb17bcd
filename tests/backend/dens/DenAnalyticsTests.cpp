// The den analytics over the den service and the loopback game server: which events the service's
// outcomes send, with their keys in order, the chest funnel, and the chat statistics' cooldown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "DenServerFixture.h"
#include "app/ServiceLocator.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "services/QVAnalyticsHelperState.h"
#include "support/AnalyticsProbeDouble.h"
#include "support/AnalyticsServiceDouble.h"
#include "support/OwnSlot.h"

namespace ashvale {
namespace {

using S = QVNakamaGroupService;
using Api = QVNakamaGroupApi;
using Entries = std::vector<AnalyticsEventData::Entry>;
// Compact JSON in the form the server stores with a den; these tests seed their dens with it, so
// no den is hidden, blocks anyone or asks for a minimum dragon power.
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"e1","mo":"","blk":null})";

// Takes the place of the real analytics service and keeps a copy of every tracked event in sending
// order, so a test can compare both which events came and their sequence.
class RecordingService final : public testing_support::AnalyticsServiceDouble {
 public:
  void TrackEvent(const std::string& name, const AnalyticsEventData& data) override { events.push_back({name, data}); }
  std::vector<AnalyticsEvent> events;
};

// The common fields name the den service's den of the player, as the game's probe does.
class DenProbe final : public AnalyticsProbeDouble {
 public:
  // The den is read from the service at each call, not stored, so the common fields follow the
  // player from den to den. Without a den the id is nullopt.
  Den PlayersDen() const override {
    const auto den = S::MyGroup();
    return Den{true, den ? std::optional<std::string>(den->Id) : std::nullopt};
  }
};

class DenAnalytics : public testing_dens::DenServerFixture {
 protected:
  // The base fixture comes first, and the recording service is loaded before any event can be
  // sent. Initialize() is deliberately not called here: each test first puts its dens on the
  // server, then lets the service load them.
  void SetUp() override {
    DenServerFixture::SetUp();
    QVDenAnalyticsHelper::ResetForTests();
    ServiceLocator::Instance().Destroy();
    ServiceBatch batch;
    batch.Add<IAnalyticsService>(service);
    ServiceLocator::Instance().LoadServices(batch);
    QVAnalyticsHelper::SetGameProbe(&probe);
    QVDenAnalyticsHelper::Subscribe(QVNakamaGroupService::Current());
    // Leaving and deleting reach the analytics through these function hooks, in addition to the
    // subscription made above; without them the leave and delete tests would record no such
    // events.
    S::Hooks hooks;
    hooks.trackDenLeave = &QVDenAnalyticsHelper::TrackDenLeave;
    hooks.trackDenDelete = &QVDenAnalyticsHelper::TrackDenDelete;
    S::SetHooks(hooks);
  }
  // The probe is a member of the fixture and was registered by plain pointer, so it must be taken
  // back before the fixture dies.
  void TearDown() override {
    QVAnalyticsHelper::SetGameProbe(nullptr);
    QVDenAnalyticsHelper::ResetForTests();
    ServiceLocator::Instance().Destroy();
    DenServerFixture::TearDown();
  }
  // The event's own keys: its entries without the common fields (which every den event carries);
  // a common field that the event set itself stays where it stands.
  Entries Own(const AnalyticsEvent& event, const std::vector<std::string>& keep = {}) {
    // The common fields are collected afresh, and only their keys are compared, so it does not
    // matter that their values may have changed since the event was sent. A key in keep survives:
    // with {"den_id"}, the den_id of a leave event stays in the result at its own position.
    AnalyticsEventData common;
    QVAnalyticsHelper::addCommonFields(common);
    Entries own;
    for (const auto& entry : event.data) {
      const bool isCommon = common.Contains(entry.first);
      if (!isCommon || std::find(keep.begin(), keep.end(), entry.first) != keep.end()) own.push_back(entry);
    }
    return own;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const AnalyticsEvent& event : service->events) names.push_back(event.name);
    return names;
  }
  // Gives the first event of that name. When there is none it records a failure without stopping
  // the test, and returns a static empty event so that the reference stays valid.
  const AnalyticsEvent& Named(const std::string& name) const {
    for (const AnalyticsEvent& event : service->events)
      if (event.name == name) return event;
    static const AnalyticsEvent none;
    ADD_FAILURE() << "no " << name;
    return none;
  }

  // Shared with the service locator, which is why the test can read the events that the game code
  // tracked through it.
  std::shared_ptr<RecordingService> service = std::make_shared<RecordingService>();
  DenProbe probe;
  // The test's own den utilities: services, switch and listeners go with it.
  testing_support::OwnSlot<QVDenUtils> denUtils;
  // The analytics events' own state (funnel, session id, probe), fresh for each test.
  testing_support::OwnSlot<QVAnalyticsHelperState> analyticsState;
};

TEST_F(DenAnalytics, ACreatedDenSendsCreateThenJoinWithTheirKeysInOrder) {
  QVDenAnalyticsHelper::Subscribe(QVNakamaGroupService::Current());  // a second call adds nothing
  Initialize();
  service->events.clear();
  Api::CreateGroupRequest request;
  request.Name = "Emberfall";
  request.Desc = "Warm";
  request.Language = "en";
  // The values show up in the event below: true becomes join_type "hidden", 500 becomes min_dp, 2
  // becomes den_type and "e7" becomes emblem. The empty fifth value has no key in the event.
  request.Metadata = Api::Metadata{true, 500, 2, "e7", "", std::nullopt};
  Await(S::CreateGroupAsync(request));
  // The exact list also proves the repeated Subscribe harmless: a second listener would send
  // den_create and den_join twice.
  ASSERT_EQ(Names(), (std::vector<std::string>{"den_create", "den_join"}));
  EXPECT_EQ(Own(service->events[0]), (Entries{{"den_name", "Emberfall"},
                                               {"den_description", "Warm"},
                                               {"join_type", "hidden"},
                                               {"den_type", "2"},
                                               {"min_dp", "500"},
                                               {"emblem", "e7"},
                                               {"language", "en"}}));
  // The founder's own entry counts as a join, and member_count is 1 because nobody else is in the
  // den yet.
  EXPECT_EQ(Own(service->events[1]),
            (Entries{{"den_name", "Emberfall"}, {"type", "join"}, {"source", "search"}, {"member_count", "1"}}));
  // Own() strips den_id as a common field, so it is checked on the unfiltered event. It can only
  // match if the service already holds the new den when den_join is sent.
  EXPECT_EQ(*service->events[1].data.Find("den_id"), S::MyGroup()->Id) << "the common fields name the new den";
}

TEST_F(DenAnalytics, LeavingNamesTheDenLeftAndDeletingSendsLeaveAndDelete) {
  const std::string lead = OtherPlayer("device-dens-analytics-lead");
  const std::string joined = server.AddDen(lead, "Open", kMeta);
  server.AddDenMember(joined, playerId, 2);
  Initialize();
  service->events.clear();
  Await(S::LeaveGroupAsync(joined));
  ASSERT_EQ(Names(), (std::vector<std::string>{"den_leave"}));
  const AnalyticsEvent& leave = service->events[0];
  // The count of 2 is the lead and the player, so it is the size from before the departure. The
  // event sets den_id itself, hence the keep list.
  EXPECT_EQ(Own(leave, {"den_id"}), (Entries{{"member_count", "2"}, {"den_id", joined}, {"den_name", "Open"}}));
  EXPECT_EQ(leave.data.Entries().back().first, "den_name") << "the den's name is set after the common fields";

  // This den is put straight on the server, so the service knows nothing of it until the retrieval
  // that follows. Events are cleared after that, leaving only those of the deletion.
  const std::string own = server.AddDen(playerId, "Mine", kMeta);
  (void)Await(S::RetrieveMyGroupAsync());
  service->events.clear();
  Await(S::DeleteGroupAsync(own));
  // One deletion gives two events, the leave first. Its member_count is 1, the player alone, and
  // both events still name the deleted den although it is gone by the time they are checked.
  ASSERT_EQ(Names(), (std::vector<std::string>{"den_leave", "den_delete"}));
  EXPECT_EQ(Own(service->events[0], {"den_id"}),
            (Entries{{"member_count", "1"}, {"den_id", own}, {"den_name", "Mine"}}));
  EXPECT_EQ(*service->events[1].data.Find("den_id"), own);
}

TEST_F(DenAnalytics, TheLoadOfTheDenSendsTheStatusAndAFailureSendsNothing) {
  // Seeded before Initialize(), so the first load finds the den and sends den_status.
  const std::string own = server.AddDen(playerId, "Mine", kMeta);
  Initialize();
  ASSERT_EQ(Names(), (std::vector<std::string>{"den_status"}));
  service->events.clear();
  // The server refuses the deletion, and neither den_leave nor den_delete may appear: the events
  // depend on the outcome, not on the attempt.
  server.InjectFault("group/delete", loopback::GameServerModule::Refuse(500, 13));
  Await(S::DeleteGroupAsync(own));
  EXPECT_TRUE(service->events.empty());
}

TEST_F(DenAnalytics, SearchResultsCarryTheSearchAndEachIdWithAComma) {
  const std::string lead = OtherPlayer("device-dens-analytics-search");
  const std::string first = server.AddDen(lead, "Ash One", kMeta);
  const std::string second = server.AddDen(lead, "Ash Two", kMeta);
  Initialize();
  // The event takes its params from this call, not from the search, so it has to come first and
  // carry the same values. "Ash", "", 0 and 1 are joined to "Ash,,0,1"; the empty text leaves two
  // commas side by side.
  QVDenAnalyticsHelper::SetSearchParams("Ash", "", 0, 1);
  (void)Await(S::SearchForGroupsAsync("Ash", "", 0, 1, 30));
  const AnalyticsEvent& result = Named("den_search_result");
  const Entries own = Own(result);
  ASSERT_EQ(own.size(), 2u);
  EXPECT_EQ(own[0], (AnalyticsEventData::Entry{"params", "Ash,,0,1"}));
  EXPECT_EQ(own[1].first, "result");
  const std::string ids = own[1].second.value_or("");
  // Either order of the two dens is accepted, but the comma after the last id is required.
  EXPECT_TRUE(ids == first + "," + second + "," || ids == second + "," + first + ",") << ids;
}

// One funnel step: what is passed in (type, level, active) and the chest_id expected to come out.
struct FunnelCase {
  const char* name;
  QVDenAnalyticsHelper::DenChestFunnelEventType type;
  std::int32_t level;
  bool active;
  const char* chestId;
};

TEST_F(DenAnalytics, TheChestFunnelNamesTheChestOfItsStepAndNeedsADen) {
  using T = QVDenAnalyticsHelper::DenChestFunnelEventType;
  // Runs before Initialize(), while the service holds no den yet.
  QVDenAnalyticsHelper::SendDenChestFunnelEvent(T::Eligible, false, 1, std::nullopt, true, nullptr);
  EXPECT_TRUE(service->events.empty()) << "without a den nothing is sent";
  server.AddDen(playerId, "Chests", kMeta);
  Initialize();
  service->events.clear();
  // Fixed answers stand in for the chest state, so 420 and "chest_event_7" in the events below can
  // come only from these two functions.
  QVDenUtils::Services services;
  services.chestScoreTotal = [] { return std::int64_t{420}; };
  services.currentChestEventId = [] { return std::string("chest_event_7"); };
  QVDenUtils::SetServices(services);
  // Progress names the chest being worked towards, one above the level, up to the fifth: level 2
  // gives DenChest_3, level 5 stays at DenChest_5. A claim names the chest of its own level, 3
  // giving DenChest_3. Receive at level 0 gives DenChest_0 with an active event and an empty id
  // without one.
  const FunnelCase cases[] = {
      {"progressAtFive", T::Progress, 5, true, "DenChest_5"},
      {"progressAtTwo", T::Progress, 2, true, "DenChest_3"},
      {"receiveWithoutEvent", T::Receive, 0, false, ""},
      {"receiveWithEvent", T::Receive, 0, true, "DenChest_0"},
      {"claim", T::Claim, 3, true, "DenChest_3"},
  };
  for (const FunnelCase& c : cases) {
    SCOPED_TRACE(c.name);
    service->events.clear();
    QVDenAnalyticsHelper::SendDenChestFunnelEvent(c.type, false, c.level, std::nullopt, c.active, nullptr);
    ASSERT_EQ(service->events.size(), 1u);
    const Entries own = Own(service->events[0]);
    // Without a dragon the event has seven own keys, and the checks below go by position: 1 is
    // chest_event_id, 2 is chest_id and 5 is current_amount. A key inserted earlier would shift
    // them.
    ASSERT_EQ(own.size(), 7u);
    EXPECT_EQ(own[2], (AnalyticsEventData::Entry{"chest_id", c.chestId}));
    EXPECT_EQ(own[1].second, c.type == T::Claim ? "" : "chest_event_7") << "a claim names the claimable chest's event";
    // The total of 420 is sent only above level 0, so both Receive cases expect an empty amount.
    EXPECT_EQ(own[5].second, c.level > 0 ? "420" : "");
  }
  service->events.clear();
  // With a dragon, nine more keys follow the usual seven. Names lose their spaces ("Crimson
  // Dragon" becomes "CrimsonDragon"), while the id "Dragon_Crimson_2" is passed on unchanged.
  QVDenAnalyticsHelper::FunnelDragon dragon{{"Crimson Dragon", 2, "Chain Dragons", "Dragon_Crimson_2", 2}, 77,
                                            {"Shop", std::string("basket"), true}};
  QVDenAnalyticsHelper::SendDenChestFunnelEvent(T::Progress, true, 1, 12, true, &dragon);
  ASSERT_EQ(service->events.size(), 1u);
  EXPECT_EQ(Own(service->events[0]), (Entries{{"den_name", "Chests"},
                                              {"chest_event_id", "chest_event_7"},
                                              {"chest_id", "DenChest_2"},
                                              {"type", "Progress"},
                                              {"amount", "12"},
                                              {"current_amount", "420"},
                                              {"is_chat_notified", "True"},
                                              {"item", "CrimsonDragon"},
                                              {"item_level", "2"},
                                              {"item_fid", "ChainDragons"},
                                              {"item_iid", "77"},
                                              {"item_id", "Dragon_Crimson_2"},
                                              {"item_co", "2"},
                                              {"source_type", "Shop"},
                                              {"source_id", "basket"},
                                              {"by_merge", "True"}}));
}

TEST_F(DenAnalytics, TwoApprovedMessagesFiveMinutesApartSendOneStatisticsEvent) {
  // The clock must be past the quiet period at the start, or the first dump would be held back
  // too.
  engine.Advance(12 * 60.0);  // twelve minutes after start
  QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT = 1;
  QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_TOTAL_LENGTH = 5;
  QVDenAnalyticsHelper::TryDumpDenChatStats();
  engine.Advance(5 * 60.0);
  // The first dump has sent 1 and 5 and set the counters back to zero, so these additions leave 1
  // and 3. At minute 17 only five minutes have passed since the last event, so the second dump
  // sends nothing and keeps both values.
  QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT += 1;
  QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_TOTAL_LENGTH += 3;
  QVDenAnalyticsHelper::TryDumpDenChatStats();
  ASSERT_EQ(Names(), (std::vector<std::string>{"den_chat_statistic"}));
  EXPECT_EQ(Own(service->events[0]), (Entries{{"messages", "1"}, {"length", "5"}, {"rejected", "0"}, {"limit", "0"}}));
  EXPECT_EQ(QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT, 1) << "the second message waits for the next event";
  EXPECT_EQ(QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_TOTAL_LENGTH, 3);
}

TEST_F(DenAnalytics, NoStatisticsEventInTheFirstTenMinutes) {
  // A message is waiting, so only the time can hold the event back: nothing is sent at minute 9,
  // while the test above sends at minute 12.
  engine.Advance(9 * 60.0);
  QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT = 1;
  QVDenAnalyticsHelper::TryDumpDenChatStats();
  EXPECT_TRUE(service->events.empty());
}

}  // namespace
}  // namespace ashvale
