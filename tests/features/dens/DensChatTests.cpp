// The den chat panel and its items against the loopback game server, frame by frame: the
// connection checks with their back-off and give-up on the game clock, the newest page listed oldest
// first one item a frame, a reconnect after the server drops the sockets, who an item says sent it
// (the member list over what a message claims), paging and trimming, sending through the filter
// and the echo, mutes, the missed-message limit and the removal from the den.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "DensFixture.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/QVDenAnalyticsHelper.h"
#include "backend/dens/chat/ChatRoom.h"
#include "backend/dens/chat/QVDensChat.h"
#include "features/dens/DensChatItem.h"
#include "features/dens/DensViewChat.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;
using Panel = DensUI::DensPanelType;
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Hi","blk":null})";
// The states a den member can have in these tests. Den() doesn't pass kLeader to the server: it
// makes the player the den's leader through AddDen instead.
constexpr int kLeader = 0;
constexpr int kAdmin = 1;
constexpr int kMember = 2;

// Runs the real panel and chat against the loopback server and replaces the word filter and the
// dialog stack with recorders. A test calls Den() first, lets other members speak through
// MemberRoom or the server directly, then opens the panel with Chat().
class DensChatTest : public DensScreensFixture {
 protected:
  void SetUp() override {
    DensScreensFixture::SetUp();
    ChatRoom::ResetRoomCountForTests();
    denChat.emplace();
    QVDensChat::SetSession(session);
    // These counters are static, so they start from zero here to let the tests compare them with
    // exact numbers.
    QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT = 0;
    QVDenAnalyticsHelper::REJECTED_CHAT_MESSAGE_COUNT = 0;
    QVDenAnalyticsHelper::CHAT_MESSAGE_LENGTH_LIMIT_HIT = 0;
    server.SetUserProfile(playerId, "Me", R"({"dragon_power":20})");
    DensViewChat::Services chat;
    // Records each text it is asked about, then answers at once or, with holdFilter set, keeps the
    // answer for the test to give. A failed answer carries no filtered text.
    chat.filter = [this](const std::string& text, ProfanityFilter::FilterCallback answer) {
      filtered.push_back(text);
      FilterResult result;
      result.Success = filterWorks;
      if (filterWorks) result.FilteredText = text;
      if (holdFilter) {
        // Copies the callback and the result, because the test calls this after the filter call
        // has returned and its locals are gone.
        heldAnswer = [answer, result] { answer(result); };
      } else {
        answer(result);
      }
    };
    chat.stackDialog = [this](std::shared_ptr<ModalDialogDefinition> definition) { dialogs.push_back(definition); };
    DensViewChat::SetServices(std::move(chat));
    DensViewChatNotificationItem::SetCurrentEventName([] { return std::string("Harvest"); });
  }
  void TearDown() override {
    for (const auto& room : rooms) room->Disconnect();
    denChat.reset();  // closes the player's room
    // Closing the chat may leave a connection attempt in flight. Frames run until it has ended,
    // while the server and engine still exist.
    Pump([] { return !QVDensChat::HasConnectionUnderWay(); });
    engine.RunFrames(5, 0.016);
    DensViewChat::SetServices(DensViewChat::DefaultServices());
    DensViewChatNotificationItem::SetCurrentEventName({});
    DensScreensFixture::TearDown();
  }

  // "Emberfall", led by "Keeper", with the player in the given state; or led by the player.
  void Den(int playerState) {
    // Fills keeperId and denId, which MemberRoom and the tests read, so it has to run before them.
    // With kLeader the roles swap: the player owns the den and the keeper is a plain member.
    keeperId = OtherPlayer("device-chat-keeper");
    if (playerState == kLeader) {
      denId = server.AddDen(playerId, "Emberfall", kMeta);
      server.AddDenMember(denId, keeperId, kMember);
    } else {
      denId = server.AddDen(keeperId, "Emberfall", kMeta);
      server.AddDenMember(denId, playerId, playerState);
    }
  }

  // A session of another device, signed in.
  std::shared_ptr<QVNakamaSessionApi> SignedIn(const std::string& device) {
    // Signing in with a device that OtherPlayer already registered gives that same user, so a room
    // opened for "device-chat-keeper" speaks as the keeper.
    auto other = std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    other->SetSession(Await(other->client().AuthenticateDeviceAsync(device)));
    return other;
  }

  // Another member's room on the den's channel, connected.
  std::shared_ptr<ChatRoom> MemberRoom(const std::string& device) {
    auto room = ChatRoom::Create(SignedIn(device), denId, platform::nakama::ChannelType::Group);
    // Kept so that TearDown can disconnect it; a test may drop its own pointer earlier.
    rooms.push_back(room);
    // An EXPECT, since gtest's ASSERT macros return without a value and can't be used in a
    // function that returns one.
    EXPECT_EQ(Await(room->ConnectAsync()), RpcResponseCode::Success);
    return room;
  }

  // The name, role and avatar are what the message claims about its sender. Tests set them apart
  // from the member list to see which of the two an item shows.
  static ChatMessage Says(const std::string& text, const std::string& name = "Someone",
                          ChatMessage::Rights role = ChatMessage::Rights::Member, const std::string& avatar = "") {
    ChatMessage message = ChatMessage::Create();
    message.text = text;
    message.username = name;
    message.profileImage = avatar;
    message.role = role;
    return message;
  }

  // The dens opened on the chat tab.
  DensViewChat& Chat() {
    DensUI& ui = Opened();
    ui.Event_Button_Tab_Chat();
    auto* chat = dynamic_cast<DensViewChat*>(ui.View(Panel::Chat));
    EXPECT_NE(chat, nullptr);
    return *chat;
  }

  // Being connected isn't enough, because received messages wait in a queue and are listed one a
  // frame. The queue must be empty as well, and count is a minimum, not an exact number.
  bool Listed(DensViewChat& chat, std::size_t count) {
    return Pump([&] { return chat.IsConnected() && chat.QueuedCount() == 0 && chat.Items().size() >= count; });
  }

  // The texts of the listed items, top to bottom.
  static std::vector<std::string> Texts(const DensViewChat& chat) {
    // Walks the children of the list's parent, so the result is the order on the screen. A message
    // without text appears as its type, for example "#-3" for a notice with code -3.
    std::vector<std::string> texts;
    for (platform::Transform* child : chat._messageListParent.Get()->transform().children())
      if (const auto* item = child->gameObject().GetComponent<DensChatItem>())
        texts.push_back(item->Message().text.value_or("#" + std::to_string(item->Message().type)));
    return texts;
  }

  // Gives the first item with exactly this text, or null while none is listed, so it also serves
  // as a Pump condition.
  static DensChatItem* ItemOf(const DensViewChat& chat, const std::string& text) {
    for (const auto& handle : chat.Items())
      if (DensChatItem* item = handle.Get(); item && item->Message().text == text) return item;
    return nullptr;
  }

  static bool On(const platform::Handle<platform::GameObject>& object) { return object.Get()->activeSelf(); }

  // The dump's lines of the list item that shows the text: from its item line to the next item's.
  static std::string ItemBlock(const std::string& dump, const std::string& text) {
    // Splits the dump into one block per list item. Lines before the first item are dropped, and
    // the last block runs to the end of the dump.
    std::vector<std::string> blocks;
    std::size_t at = 0;
    while (at < dump.size()) {
      std::size_t end = dump.find('\n', at);
      // The last line may have no line break; its end is then the end of the dump, and the step
      // below moves past it and stops the loop.
      if (end == std::string::npos) end = dump.size();
      const std::string line = dump.substr(at, end - at);
      const bool item = line.find("Dens-ChatMessageItem(Clone)") != std::string::npos ||
                        line.find("Dens-ChatMyMessageItem(Clone)") != std::string::npos ||
                        line.find("Dens-ChatNotificationItem(Clone)") != std::string::npos;
      if (item) blocks.emplace_back();
      if (!blocks.empty()) blocks.back() += line + "\n";
      at = end + 1;
    }
    // Matches the text with its quotes, so "first" doesn't find an item that says "first one".
    // With no match the result is empty and the caller's substring checks fail.
    for (const std::string& block : blocks)
      if (block.find("\"" + text + "\"") != std::string::npos) return block;
    return {};
  }

  // Counts the warning lines that contain the fragment, not how often it occurs within a line.
  int Count(const std::string& fragment) const {
    return static_cast<int>(std::count_if(warnings.begin(), warnings.end(), [&](const std::string& line) {
      return line.find(fragment) != std::string::npos;
    }));
  }

  void Type(DensViewChat& chat, const std::string& text) { chat._inputField.Get()->SetText(text); }

  std::string keeperId;
  std::string denId;
  std::vector<std::shared_ptr<ChatRoom>> rooms;
  std::vector<std::string> filtered;
  bool filterWorks = true;
  bool holdFilter = false;
  // Set when a text is filtered with holdFilter on; calling it delivers the kept answer.
  std::function<void()> heldAnswer;
  std::vector<std::shared_ptr<ModalDialogDefinition>> dialogs;
  // The test's own den chat and competition service: what they keep goes with them.
  std::optional<testing_support::OwnSlot<QVDensChat>> denChat;
  testing_support::OwnSlot<QVNakamaCompetition> competition;
};

// Follows one text typed offline from submit to give-up. It is kept while the checks go on, and
// after the sixth failure it is released back to the input without reaching the filter.
TEST_F(DensChatTest, WithoutANetworkTheChecksBackOffGiveUpOnTheSixthAndDropTheTextKeptOffline) {
  Den(kMember);
  DensViewChat& chat = Chat();
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  Type(chat, "hello while offline");
  chat.Event_SubmitMessage_Button();
  EXPECT_TRUE(chat.IsSendingMessage());
  EXPECT_TRUE(On(chat._submitLoadingParent));
  EXPECT_FALSE(On(chat._submitButtonParent));

  // Each failed check but the last starts a connection, which finds no network.
  std::vector<double> checks;
  // At most 300 steps of half a second, 150 seconds in all, more than twice the 65 seconds the
  // gaps add up to. A check shows as a new warning or, for the last one, as the next check time
  // turning to kNever.
  for (int frame = 0; frame < 300 && chat.NextConnectionCheckTime() != DensViewChat::kNever; ++frame) {
    const int before = Count("Network not reachable.");
    engine.Advance(0.5);
    if (Count("Network not reachable.") > before || chat.NextConnectionCheckTime() == DensViewChat::kNever)
      checks.push_back(engine.clock().time());
  }
  // Six checks but five warnings: the sixth gives up without starting a connection, so it adds
  // none.
  ASSERT_EQ(checks.size(), 6u);
  EXPECT_EQ(Count("Network not reachable."), 5);
  std::vector<double> gaps;
  for (std::size_t i = 1; i < checks.size(); ++i) gaps.push_back(checks[i] - checks[i - 1]);
  const auto near = [](double seconds) { return ::testing::DoubleNear(seconds, 1e-6); };
  // The gap after failure n is n times n plus 2 seconds: 1+2, 4+2, 9+2, 16+2 and 25+2. Half-second
  // steps land on each of these times, which is why the tolerance can be so small.
  EXPECT_THAT(gaps, ElementsAre(near(3.0), near(6.0), near(11.0), near(18.0), near(27.0)));
  // Much longer than the largest gap of 27 seconds, so a check still scheduled would show here.
  engine.Advance(100.0);
  EXPECT_EQ(Count("Network not reachable."), 5) << "no check after giving up";
  EXPECT_EQ(chat.NextConnectionCheckTime(), DensViewChat::kNever);
  EXPECT_TRUE(On(chat._connectFailedParent));
  EXPECT_FALSE(On(chat._connectLoadingParent));
  EXPECT_EQ(ErrorTitle(), Term("Script/NoNetwork_Header"));
  EXPECT_EQ(ErrorShown(), Term("Dialogs/Friends_Connection_Error"));
  // The text typed offline is not sent: sending ends and it stays in the input.
  EXPECT_FALSE(chat.IsSendingMessage());
  EXPECT_TRUE(chat.QueuedMessage().empty());
  EXPECT_TRUE(On(chat._submitButtonParent));
  EXPECT_EQ(chat._inputField.Get()->text(), "hello while offline");
  EXPECT_TRUE(filtered.empty());
}

// Covers the first load and the reload after a lost socket. The second load fetches messages
// already listed, so the final count shows whether duplicates are left out.
TEST_F(DensChatTest, TheNewestPageIsListedOldestFirstOneAFrameAndADroppedSocketIsReconnected) {
  Den(kMember);
  auto keeper = MemberRoom("device-chat-keeper");
  for (const char* text : {"first", "second", "third"})
    ASSERT_EQ(Await(keeper->SendMessageAsync(Says(text))), RpcResponseCode::Success);
  DensViewChat& chat = Chat();
  ASSERT_TRUE(Pump([&] { return chat.IsConnected(); }));
  // Keeps the largest growth of the list in a single frame. A result of exactly 1 also shows that
  // something was listed during the loop, since an empty queue would leave it at 0.
  std::size_t most = 0;
  while (chat.QueuedCount() > 0) {
    const std::size_t before = chat.Items().size();
    engine.Advance(0.016);
    most = std::max(most, chat.Items().size() - before);
  }
  EXPECT_EQ(most, 1u);
  EXPECT_THAT(Texts(chat), ElementsAre("first", "second", "third"));

  // The server drops every socket: the next check finds the chat closed and connects anew; the
  // page it loads again adds nothing already listed.
  server.DropSockets();
  ASSERT_TRUE(Pump([&] { return !QVDensChat::IsConnectedToChatServer(); }));
  ASSERT_TRUE(Pump([&] { return chat.IsConnected() && QVDensChat::IsConnectedToChatServer(); }));
  // The drop closed the keeper's socket too, so the keeper needs a new room before it can speak
  // again.
  keeper = MemberRoom("device-chat-keeper");
  ASSERT_EQ(Await(keeper->SendMessageAsync(Says("after the drop"))), RpcResponseCode::Success);
  // Three messages from before the drop and the new one. Listing the reloaded page a second time
  // would take the count past 4.
  ASSERT_TRUE(Pump([&] { return chat.Items().size() == 4 && chat.QueuedCount() == 0; }));
  EXPECT_THAT(Texts(chat), ElementsAre("first", "second", "third", "after the drop"));
  // The attempts after the drop leave no failures behind: once the panel is connected, the
  // back-off starts from the beginning again.
  EXPECT_EQ(chat.ConnectionFailures(), 0);
  EXPECT_THAT(log.Errors(), ::testing::IsEmpty());
}

// Each sender's message claims something that may differ from the den's member list. The cases
// below check the name, frame and badge on the item's fields and again in the screen's dump.
TEST_F(DensChatTest, AnItemTakesItsSenderFromTheMemberListAndANoticeItsBarFromItsCode) {
  Den(kLeader);
  server.SetUserProfile(keeperId, "Keeper", "{}");
  const std::string admin = OtherPlayer("device-chat-admin");
  server.SetUserProfile(admin, "Ash", "{}");
  server.AddDenMember(denId, admin, kAdmin);
  const std::string departed = OtherPlayer("device-chat-departed");
  server.SetUserProfile(departed, "Bramble", "{}");
  server.AddDenMember(denId, departed, kMember);
  // Sent while Bramble is still a member, and claims the leader's role. After the kick the list
  // has no entry to go by, so the name and avatar come from the message, yet the item gets the
  // plain member frame.
  ASSERT_EQ(Await(MemberRoom("device-chat-departed")
                      ->SendMessageAsync(Says("I lead here", "Bramble", ChatMessage::Rights::SuperAdmin, "Avatar_7"))),
            RpcResponseCode::Success);
  // The message says "Not Ash", but the row must show "Ash", the name in the member list.
  ASSERT_EQ(Await(MemberRoom("device-chat-admin")->SendMessageAsync(Says("admin here", "Not Ash"))),
            RpcResponseCode::Success);
  ASSERT_EQ(Await(MemberRoom("device-chat-keeper")->SendMessageAsync(Says("member here", "Keeper"))),
            RpcResponseCode::Success);
  // A second session on the player's own device, so the kick is made with the leader's rights. It
  // also leaves a notice in the channel, the red one checked further down.
  const auto me = SignedIn(kPlayerDevice);
  Await(me->client().KickGroupUsersAsync(*me->session(), denId, {departed}));
  server.AddDenChannelMessage(denId, -3, R"({"u":"Fern"})");
  // The raw string is cut in two to put the player's id in as the owner. The event id "ev-1" is
  // the one the hook below reports as live.
  const std::string score = R"({"e":"ev-1","o":")" + playerId + R"(","s":50,"t":50})";
  server.AddDenChannelMessage(denId, 1001, score);
  DensViewChat& chat = Chat();
  // Five are the three messages, the notice of the kick and Fern's join. The score notice isn't
  // counted, as no event is live yet.
  ASSERT_TRUE(Listed(chat, 5));

  // The player's own message shows once the server echoes it.
  Type(chat, "  leader here  ");
  chat.Event_SubmitMessage_Button();
  EXPECT_THAT(filtered, ElementsAre("leader here"));
  // Nothing is added locally on submit, so right after the press the list can't hold the message
  // yet.
  EXPECT_EQ(ItemOf(chat, "leader here"), nullptr);
  ASSERT_TRUE(Pump([&] { return ItemOf(chat, "leader here") != nullptr && !chat.IsSendingMessage(); }));
  EXPECT_EQ(chat._inputField.Get()->text(), "");
  EXPECT_EQ(QVDenAnalyticsHelper::APPROVED_CHAT_MESSAGE_COUNT, 1);

  // The frames are separate from the badge: the player's own row has the "you" frame plus the
  // leader badge, not the leader frame. An admin's row has none of the three frames.
  struct Case {
    const char* text;
    const char* name;
    bool member, leader, you, badge;
    const char* templateName;
  };
  const Case cases[] = {
      {"I lead here", "Bramble", true, false, false, false, DensChatMessageItem::kTemplateName},
      {"admin here", "Ash", false, false, false, false, DensChatMessageItem::kTemplateName},
      {"member here", "Keeper", true, false, false, false, DensChatMessageItem::kTemplateName},
      {"leader here", "Me", false, false, true, true, DensChatMessageItem::kMyTemplateName},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    auto* item = dynamic_cast<DensChatMessageItem*>(ItemOf(chat, c.text));
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->_nameText.Get()->text(), c.name);
    EXPECT_EQ(On(item->_frameMember), c.member);
    EXPECT_EQ(On(item->_frameLeader), c.leader);
    EXPECT_EQ(On(item->_frameYou), c.you);
    EXPECT_EQ(On(item->_profileLeader), c.badge);
    EXPECT_THAT(item->gameObject().Name(), HasSubstr(c.templateName));
    // What the player sees of it.
    const std::string block = ItemBlock(Dump(), c.text);
    EXPECT_THAT(block, HasSubstr(std::string(c.templateName) + "(Clone)"));
    EXPECT_THAT(block, HasSubstr("\"" + std::string(c.name) + "\""));
    EXPECT_EQ(block.find(" FrameMember ") != std::string::npos, c.member) << block;
    EXPECT_EQ(block.find(" FrameLeader ") != std::string::npos, c.leader) << block;
    EXPECT_EQ(block.find(" FrameYou ") != std::string::npos, c.you) << block;
    EXPECT_EQ(block.find(" LeaderBadge ") != std::string::npos, c.badge) << block;
  }
  EXPECT_EQ(dynamic_cast<DensChatMessageItem*>(ItemOf(chat, "I lead here"))->_profileImage.Get()->sprite(), "Avatar_7");

  // The notices: a join in green, the departure in red; the score notice without a live event is
  // listed nowhere.
  std::vector<std::string> bars;
  for (const auto& handle : chat.Items())
    if (auto* notice = dynamic_cast<DensViewChatNotificationItem*>(handle.Get())) {
      // A notice shows one of its two bars, so if the red one is inactive the text is read from
      // the green one.
      const bool red = notice->RedBar.Get()->gameObject().activeSelf();
      DensViewChatNotificationBar* bar = red ? notice->RedBar.Get() : notice->GreenBar.Get();
      bars.push_back((red ? "red " : "green ") + bar->NameLabel.Get()->text() + ": " + bar->MessageLabel.Get()->text());
    }
  EXPECT_THAT(bars, ElementsAre("red Bramble: left Emberfall.", "green Fern: joined Emberfall!"));
  const std::string dump = Dump();
  EXPECT_THAT(dump, HasSubstr("\"joined Emberfall!\""));
  EXPECT_THAT(dump, Not(HasSubstr("scored")));

  // While an event is live the same notice names the player, who scored.
  QVNakamaCompetition::Hooks hooks;
  hooks.currentEvent = [] {
    QVNakamaCompetition::CurrentEvent event;
    event.id = "ev-1";
    event.state = QVNakamaCompetition::EventState::Live;
    return std::optional<QVNakamaCompetition::CurrentEvent>(event);
  };
  QVNakamaCompetition::SetHooks(hooks);
  // Sent again, because the first notice came while no event was live and was passed over.
  server.AddDenChannelMessage(denId, 1001, score);
  ASSERT_TRUE(Pump([&] { return Dump().find("\"scored 50 points!\"") != std::string::npos; }));
  EXPECT_EQ(Term("Script/Chat_Note_Scored"), "scored {0} points!");
}

// The panel opens with the newest 20 of 45 messages, m26 to m45. One more page adds m6 to m25
// above them, and m1 to m5 stay on the server.
TEST_F(DensChatTest, APageOfOlderMessagesIsListedWholeAboveTheListOldestOnTop) {
  Den(kMember);
  for (int i = 1; i <= 45; ++i)
    server.AddDenChannelMessage(denId, 0, R"({"v":"0","m":"m)" + std::to_string(i) + R"(","u":"Old","p":"","r":"1"})");
  DensViewChat& chat = Chat();
  ASSERT_TRUE(Listed(chat, 20));
  EXPECT_EQ(Texts(chat).front(), "m26");
  // The cursor marks where the next older page starts; an empty one would mean that there is
  // nothing more to load.
  ASSERT_FALSE(chat.HistoryCursor().empty());
  chat.LoadMoreHistory();
  // The page arrives from the server some frames later, so the test waits for the queue to fill
  // before it counts how many items each frame lists.
  ASSERT_TRUE(Pump([&] { return chat.QueuedCount() > 0; }));
  std::size_t most = 0;
  while (chat.QueuedCount() > 0) {
    const std::size_t before = chat.Items().size();
    engine.Advance(0.016);
    most = std::max(most, chat.Items().size() - before);
  }
  EXPECT_EQ(most, 1u);
  std::vector<std::string> expected;
  for (int i = 6; i <= 45; ++i) expected.push_back("m" + std::to_string(i));
  EXPECT_EQ(Texts(chat), expected) << "the page's oldest message is listed too";
}

TEST_F(DensChatTest, The201stItemEndsPagingAndShowingAgainKeepsTheNewest20) {
  Den(kMember);
  DensViewChat& chat = Chat();
  // Connected before the messages are sent, so all 201 arrive live instead of in a page of 20.
  ASSERT_TRUE(Pump([&] { return chat.IsConnected(); }));
  for (int i = 1; i <= 201; ++i)
    server.AddDenChannelMessage(denId, 0,
                                R"({"v":"0","m":"live )" + std::to_string(i) + R"(","u":"Old","p":"","r":"1"})");
  ASSERT_TRUE(Listed(chat, 201));
  // More than 200 items clear the cursor, so the request below ends at the log line.
  EXPECT_TRUE(chat.HistoryCursor().empty());
  chat.LoadMoreHistory();
  EXPECT_TRUE(log.Contains("[DensUI] Reached the end of history."));

  DensUI& ui = *DensUI::Instance();
  // Leaving the chat tab and coming back triggers the trim. Of 201 messages the newest 20 stay,
  // and 201 - 20 + 1 makes "live 182" the first.
  ui.ShowMainPanel(Panel::Members);
  ui.Event_Button_Tab_Chat();
  ASSERT_EQ(chat.Items().size(), DensViewChat::MIN_OLD_MESSAGES);
  EXPECT_EQ(Texts(chat).front(), "live 182");
  EXPECT_EQ(Texts(chat).back(), "live 201");
  // The trim allows paging again, but the cursor comes from the server with the newest page, hence
  // the wait.
  ASSERT_TRUE(Pump([&] { return !chat.HistoryCursor().empty(); })) << "the newest page's cursor";
}

// Runs through the ways a submit can be refused. Two counts tell where each text stopped: filtered
// grows when the filter is asked, and the channel grows when the server accepts a message.
TEST_F(DensChatTest, SendingRefusesRepeatsBlanksFailedFiltersAndMutes) {
  Den(kMember);
  DensViewChat& chat = Chat();
  ASSERT_TRUE(Pump([&] { return chat.IsConnected(); }));
  // Asks the server afresh at each call, so it counts what has arrived and not what the panel
  // believes it sent.
  const auto channel = [&] { return server.DenChannel(denId).size(); };
  const std::size_t before = channel();

  // Blanks change nothing; a failed filter sends nothing and keeps the text.
  Type(chat, "    ");
  chat.Event_SubmitMessage_Button();
  EXPECT_TRUE(filtered.empty());
  filterWorks = false;
  Type(chat, "rejected words");
  chat.Event_SubmitMessage_Button();
  EXPECT_EQ(QVDenAnalyticsHelper::REJECTED_CHAT_MESSAGE_COUNT, 1);
  EXPECT_FALSE(chat.IsSendingMessage());
  EXPECT_EQ(chat._inputField.Get()->text(), "rejected words");

  // A second press while the first is filtered is ignored.
  filterWorks = true;
  // With the answer held back the first message stays in sending, which is the state the second
  // press has to meet.
  holdFilter = true;
  Type(chat, "once");
  chat.Event_SubmitMessage_Button();
  chat.Event_SubmitMessage_Button();
  EXPECT_EQ(log.Count("[DensUI] already sending a message, submit button ignored..."), 1);
  heldAnswer();
  holdFilter = false;
  ASSERT_TRUE(Pump([&] { return !chat.IsSendingMessage(); }));
  // The two are "rejected words" and "once". The blank text and the second press didn't get as far
  // as the filter.
  EXPECT_EQ(filtered.size(), 2u);
  EXPECT_EQ(channel(), before + 1);

  // Emoji go as the emoji sheet's sprite tags, in the preview as in what is sent.
  Type(chat, "love \u2764\ufe0f");
  // The heart is two code points, the sign and a variation selector, and both together become a
  // single tag.
  EXPECT_EQ(chat._textInputEmoji.Get()->text(), "love <sprite name=e16_0>");
  chat.Event_SubmitMessage_Button();
  ASSERT_TRUE(Pump([&] { return !chat.IsSendingMessage() && channel() == before + 2; }));
  EXPECT_EQ(filtered.back(), "love <sprite name=e16_0>");

  // Muted on the server: its refusal ends the sending and keeps the text.
  server.MuteDenMember(denId, playerId);
  Type(chat, "refused by the server");
  chat.Event_SubmitMessage_Button();
  ASSERT_TRUE(Pump([&] { return !chat.IsSendingMessage(); }));
  EXPECT_EQ(chat._inputField.Get()->text(), "refused by the server");
  // Still the two accepted messages, "once" and the one with the heart.
  EXPECT_EQ(channel(), before + 2);

  // Muted by moderation: refused before the filter, with the mute panel and its time left.
  reportService->Answer(Pictovell::UserStateData("MUTED", DateTimeUtils::GetCurrentEpochSeconds() + 3600));
  PictovellReportManager::Instance().RequestStateRefresh();
  // Taken just before the submit, so an unchanged count shows that the filter wasn't asked.
  const std::size_t asked = filtered.size();
  Type(chat, "muted words");
  chat.Event_SubmitMessage_Button();
  EXPECT_EQ(filtered.size(), asked);
  EXPECT_TRUE(chat.IsMuted());
  EXPECT_TRUE(On(chat._mutePanel));
  EXPECT_EQ(chat._muteLabel.Get()->text(), Term("Script/Warned_Muted_Description"));
  EXPECT_FALSE(chat._muteExpireLabel.Get()->text().empty());
}

// First the panel disconnects itself after too many messages arrive unseen, then it connects
// again, and then the den's leader removes the player while the chat is open.
TEST_F(DensChatTest, The51stMessageWhileHiddenEmptiesTheListAndTheRemovalShowsTheKickedDialog) {
  Den(kMember);
  server.AddDenChannelMessage(denId, 0, R"({"v":"0","m":"before","u":"Old","p":"","r":"1"})");
  DensViewChat& chat = Chat();
  // One message is listed before the panel is hidden; otherwise the empty list below would prove
  // nothing.
  ASSERT_TRUE(Listed(chat, 1));
  DensUI& ui = *DensUI::Instance();
  ui.ShowMainPanel(Panel::Members);
  // One more than the 50 allowed while hidden, so the last of them sets off the disconnect.
  for (int i = 1; i <= 51; ++i) server.AddDenChannelMessage(denId, 0, R"({"v":"0","m":"x","u":"Old","p":"","r":"1"})");
  ASSERT_TRUE(Pump([&] { return Count("Player is not active in chat -- disconnect") == 1; }));
  EXPECT_TRUE(chat.Items().empty());
  EXPECT_EQ(chat.QueuedCount(), 0u);
  EXPECT_FALSE(chat.IsConnected());

  // Shown again, a check is due at once and connects; the leader's kick then shows the dialog.
  ui.Event_Button_Tab_Chat();
  EXPECT_LE(chat.NextConnectionCheckTime(), engine.clock().time());
  ASSERT_TRUE(Pump([&] { return chat.IsConnected() && QVDensChat::IsConnectedToChatServer(); }));
  const auto keeper = SignedIn("device-chat-keeper");
  // The keeper leads this den, so its session may remove the player. The panel hears of it from
  // the server and not from a local call.
  Await(keeper->client().KickGroupUsersAsync(*keeper->session(), denId, {playerId}));
  ASSERT_TRUE(Pump([&] { return !dialogs.empty(); }));
  const auto* kicked = dynamic_cast<const ModalGeneric1ButtonDefinition*>(dialogs[0].get());
  ASSERT_NE(kicked, nullptr);
  EXPECT_EQ(kicked->HeaderText, "Removed from Emberfall");
  EXPECT_EQ(kicked->BodyText, "You are no longer a member of Emberfall.");
  EXPECT_FALSE(chat.IsConnected());
  // The removal's leave, and the look-up of the player's den after it, end before the server goes.
  ASSERT_TRUE(Pump([&] { return !QVNakamaGroupService::MyGroup(); }));
  // Uses the real clock and not the game's, because the remaining requests take real time on the
  // network. The condition turns true after half a second, and frames keep running until then.
  const auto settled = std::chrono::steady_clock::now() + std::chrono::milliseconds(500);
  Pump([&] { return std::chrono::steady_clock::now() > settled; });
}

TEST_F(DensChatTest, APauseDisconnectsAndTheResumeChecksASecondLater) {
  Den(kMember);
  DensViewChat& chat = Chat();
  ASSERT_TRUE(Pump([&] { return chat.IsConnected(); }));
  // The pause closes both the panel's connection and the chat beneath it within the call; no frame
  // runs before the checks.
  DensUI::Instance()->OnAppPauseChanged(true);
  EXPECT_FALSE(chat.IsConnected());
  EXPECT_FALSE(QVDensChat::IsConnectedToChatServer());
  DensUI::Instance()->OnAppPauseChanged(false);
  // No frame runs between the resume and this line, so the clock hasn't moved and the second can
  // be compared exactly.
  EXPECT_DOUBLE_EQ(chat.NextConnectionCheckTime(), engine.clock().time() + 1.0);
  EXPECT_TRUE(On(chat._connectLoadingParent));
  ASSERT_TRUE(Pump([&] { return chat.IsConnected(); }));
}

TEST_F(DensChatTest, TheTextTypedOfflineIsFilteredAndSentOnceConnectedAndAFullInputIsCounted) {
  Den(kMember);
  DensViewChat& chat = Chat();
  // The network goes before the test waits for a connection, so the text is kept instead of
  // filtered.
  engine.application().internetReachability = platform::NetworkReachability::NotReachable;
  Type(chat, " typed offline ");
  chat.Event_SubmitMessage_Button();
  // Five seconds offline, far short of the 65 seconds of back-off after which the panel gives up
  // and stops sending the kept text.
  for (int i = 0; i < 10; ++i) engine.Advance(0.5);
  EXPECT_TRUE(chat.IsSendingMessage());
  EXPECT_TRUE(filtered.empty());
  engine.application().internetReachability = platform::NetworkReachability::ReachableViaLocalAreaNetwork;
  ASSERT_TRUE(Pump([&] { return ItemOf(chat, "typed offline") != nullptr && !chat.IsSendingMessage(); }));
  // The spaces around the text are gone before the filter sees it, and it is asked once even
  // though several checks passed in between.
  EXPECT_THAT(filtered, ElementsAre("typed offline"));
  EXPECT_EQ(chat._inputField.Get()->text(), "");

  // Text as long as the input takes is counted, and sent.
  Type(chat, std::string(DensViewChat::kCharacterLimit, 'a'));
  chat.Event_SubmitMessage_Button();
  EXPECT_EQ(QVDenAnalyticsHelper::CHAT_MESSAGE_LENGTH_LIMIT_HIT, 1);
  ASSERT_TRUE(Pump([&] { return chat.Items().size() == 2 && !chat.IsSendingMessage(); }));
}

TEST_F(DensChatTest, ALongPressOpensTheReportPanelAndAReportedMessageSaysSo) {
  Den(kMember);
  ASSERT_EQ(Await(MemberRoom("device-chat-keeper")->SendMessageAsync(Says("rude words", "Keeper"))),
            RpcResponseCode::Success);
  DensViewChat& chat = Chat();
  ASSERT_TRUE(Listed(chat, 1));
  engine.Advance(0.016);
  auto* item = dynamic_cast<DensChatMessageItem*>(ItemOf(chat, "rude words"));
  ASSERT_NE(item, nullptr);
  EXPECT_FALSE(On(item->_parentReport));
  item->OnLongPress();
  EXPECT_TRUE(On(item->_parentReport));
  EXPECT_EQ(item->_reportLabel.Get()->text(), "Also report this player");
  // Marks this message's id as already reported, so the button must show the notice and send no
  // second report, which the empty list below confirms.
  reportService->reported[item->Message().id] = true;
  item->Event_Button_Report();
  EXPECT_EQ(ErrorTitle(), Term("Script/Report_Already_Submitted"));
  EXPECT_EQ(ErrorShown(), Term("Script/Message_Already_Reported_Desc"));
  EXPECT_FALSE(On(item->_parentReport));
  EXPECT_TRUE(reportService->reports.empty());

  // A tap on the sender opens the member's information.
  DensUI::Instance()->CloseActivePopup();
  item->Event_SelectProfile();
  EXPECT_TRUE(Shown(DensUI::Instance()->Popup(DensUI::DensPopupType::MemberInfo)));
}

TEST_F(DensChatTest, WhileMutedThePanelShowsTheMuteAndNeitherConnectsNorListsAndTheMutesEndBringsItBack) {
  Den(kMember);
  // Set before the panel opens, so it starts out muted. A permanent mute has no end time, which is
  // why the expiry label stays hidden.
  reportService->Answer(Pictovell::UserStateData("MUTED_PERMANENTLY", std::nullopt));
  DensViewChat& chat = Chat();
  EXPECT_TRUE(chat.IsMuted());
  EXPECT_TRUE(On(chat._mutePanel));
  EXPECT_EQ(chat._muteLabel.Get()->text(), Term("Script/Permanently_Muted"));
  EXPECT_FALSE(chat._muteExpireLabel.Get()->gameObject().activeSelf());
  // Ten seconds of game time, in which the muted panel must not start a connection.
  for (int i = 0; i < 20; ++i) engine.Advance(0.5);
  EXPECT_FALSE(chat.IsConnected());
  EXPECT_FALSE(QVDensChat::IsConnectedToChatServer());

  // The mute lifted: within 1.1 s the panel hides it, checks at once and connects.
  reportService->Answer(Pictovell::UserStateData("CLEAR", std::nullopt));
  PictovellReportManager::Instance().RequestStateRefresh();
  // Just over the 1.1 seconds within which the panel has to notice that the mute is gone.
  engine.Advance(1.2);
  EXPECT_FALSE(chat.IsMuted());
  EXPECT_FALSE(On(chat._mutePanel));
  ASSERT_TRUE(Pump([&] { return chat.IsConnected(); }));
}

TEST_F(DensChatTest, ANoticeTakesItsBarAndLabelsFromItsCodeAndAMessagesTimeRefreshesEvery21Seconds) {
  Den(kMember);
  // The items take the member names and the den's name from the opened dens, so this has to come
  // before any notice is made.
  Opened();
  // With an owner, the notice carries a score of 70 as its payload; without one the payload stays
  // unset and the username is the only name it has.
  const auto notice = [](std::int32_t code, const std::string& owner, const std::string& username) {
    ChatMessage message = ChatMessage::Create();
    message.type = code;
    message.username = username;
    if (!owner.empty()) {
      QVNakamaCompetitionApi::ScoreNotificationMetadata score;
      score.OwnerId = owner;
      score.Score = 70;
      message.payload = score;
    }
    return message;
  };
  struct Case {
    ChatMessage message;
    const char* shown;  // "green NAME: TEXT", "red NAME: TEXT"
  };
  // Codes 1001 and 1003 look up the name by the owner's id, while -3 and -5 use the username. Code
  // 1002 leaves both labels of the green bar empty, even with a username given.
  const Case cases[] = {
      {notice(1001, keeperId, ""), "green P-device-chat-keeper: scored 70 points!"},
      {notice(1001, playerId, ""), "green Me: scored 70 points!"},
      {notice(1003, keeperId, ""), "green P-device-chat-keeper: joined Harvest!"},
      {notice(-3, "", "Fern"), "green Fern: joined Emberfall!"},
      {notice(-5, "", "Fern"), "red Fern: left Emberfall."},
      {notice(1002, "", "Fern"), "green : "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    // A new item for each case, so no bar or label is left over from the one before.
    platform::GameObject* object = engine.InstantiateTemplate(DensViewChatNotificationItem::kTemplateName);
    auto* item = object->GetComponent<DensViewChatNotificationItem>();
    item->SetMessage(c.message);
    const bool red = item->RedBar.Get()->gameObject().activeSelf();
    // Exactly one of the two bars is active; both or neither would fail.
    EXPECT_NE(red, item->GreenBar.Get()->gameObject().activeSelf());
    DensViewChatNotificationBar* bar = red ? item->RedBar.Get() : item->GreenBar.Get();
    EXPECT_EQ((red ? "red " : "green ") + bar->NameLabel.Get()->text() + ": " + bar->MessageLabel.Get()->text(),
              c.shown);
  }

  platform::GameObject* object = engine.InstantiateTemplate(DensChatMessageItem::kTemplateName);
  auto* item = object->GetComponent<DensChatMessageItem>();
  ChatMessage message = Says("no time");
  item->SetMessage(message);
  EXPECT_EQ(item->_timeText.Get()->text(), "") << "the zero create time";
  message.createTime = DateTimeUtils::DeviceUtcNow() - std::chrono::hours(3);
  item->SetMessage(message);
  const double next = item->NextUpdateTime();
  EXPECT_DOUBLE_EQ(next, engine.clock().time() + DensChatMessageItem::kTimeRefreshSeconds);
  EXPECT_FALSE(item->_timeText.Get()->text().empty());
  // Ten seconds on, the planned refresh is still ahead and its time must not have moved.
  for (int i = 0; i < 10; ++i) engine.Advance(1.0);
  EXPECT_DOUBLE_EQ(item->NextUpdateTime(), next) << "no refresh before 21 s";
  // Twelve more make 22 seconds, past the 21. The refresh falls on second 21 or 22 depending on
  // rounding and plans the next one 21 seconds later, so the new time lies 21 to 22 after the old
  // one.
  for (int i = 0; i < 12; ++i) engine.Advance(1.0);
  EXPECT_GT(item->NextUpdateTime(), next + 20.0) << "refreshed once, 21 s on from then";
  EXPECT_LE(item->NextUpdateTime(), next + 22.0 + 1e-6);
}

// Two parties use the same den chat. The panel may close a connection it made itself, but not one
// the den service started while the panel was hidden.
TEST_F(DensChatTest, APanelThatNeverConnectedLeavesTheDenServicesConnectionToANewDenAlone) {
  Den(kMember);
  DensUI& ui = Opened();
  ui.Event_Button_Tab_Chat();
  auto& chat = *dynamic_cast<DensViewChat*>(ui.View(Panel::Chat));
  ui.ShowMainPanel(Panel::Members);
  chat.DisconnectFromChat();
  ASSERT_FALSE(QVDensChat::IsConnectedToChatServer());
  // As after a join: the den service connects its chat, and the shell clears the den's views.
  Keep(QVDensChat::ConnectToChat());
  // The attempt must still be under way here, so that the panel's disconnect below meets a
  // connection in progress.
  ASSERT_TRUE(QVDensChat::IsConnectingToChatServer());
  chat.DisconnectFromChat();
  chat.ClearAllMessages();
  // The attempt ends by itself, and the chat must then be connected: neither the panel's
  // disconnect nor the clearing of its messages has stopped it.
  ASSERT_TRUE(Pump([] { return !QVDensChat::HasConnectionUnderWay(); }));
  EXPECT_TRUE(QVDensChat::IsConnectedToChatServer());
  // A pause still closes it.
  ui.OnAppPauseChanged(true);
  EXPECT_FALSE(QVDensChat::IsConnectedToChatServer());
}

}  // namespace
}  // namespace ashvale::testing_dens
