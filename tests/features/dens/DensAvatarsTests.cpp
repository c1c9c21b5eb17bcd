// The players' avatars in the dens' rows against the loopback game server, frame by frame: a
// member's camp profile made with the game's own "create_profile" is what the member list and that
// member's chat messages show, and the player's own message carries and shows the player's avatar.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "DensFixture.h"
#include "app/QVNakamaFriendApi.h"
#include "backend/competition/QVNakamaCompetition.h"
#include "backend/dens/chat/ChatRoom.h"
#include "backend/dens/chat/QVDensChat.h"
#include "features/dens/DensChatItem.h"
#include "features/dens/DensViewChat.h"
#include "features/dens/DensViewMembers.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::HasSubstr;
using Panel = DensUI::DensPanelType;
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Hi","blk":null})";
// Handed to AddDenMember as the player's state in the den. The keeper needs no such call, since
// AddDen takes its leader directly.
constexpr int kMember = 2;
constexpr const char* kKeeperDevice = "device-avatar-keeper";

// Sets up a den of two, led by the keeper with the player as a member, and gives the two different
// pictures. A row that shows the wrong person's avatar therefore can't pass by chance.
class DensAvatarsTest : public DensScreensFixture {
 protected:
  void SetUp() override {
    DensScreensFixture::SetUp();
    // The count is static, so without this reset it would carry over from a test run earlier in
    // the same process.
    ChatRoom::ResetRoomCountForTests();
    denChat.emplace();
    QVDensChat::SetSession(session);
    DensViewChat::Services chat;
    // Answers inside the call and passes the text unchanged, so a submitted message goes on to be
    // sent without waiting for a real filter.
    chat.filter = [](const std::string& text, ProfanityFilter::FilterCallback answer) {
      FilterResult result;
      result.Success = true;
      result.FilteredText = text;
      answer(result);
    };
    chat.stackDialog = [](std::shared_ptr<ModalDialogDefinition>) {};
    DensViewChat::SetServices(std::move(chat));

    // The player's avatar as an earlier run left it; the keeper makes its camp profile now, as the
    // game's camp profile dialog does, and leads the den the player is in.
    server.SetUserProfile(playerId, "Me", R"({"dragon_power":20})", "Profile_picture_3");
    // OtherPlayer and SignedIn get the same device name, so both stand for one account: the
    // profile made through the keeper's session belongs to keeperId, the den's leader.
    keeperId = OtherPlayer(kKeeperDevice, 60);
    keeper = SignedIn(kKeeperDevice);
    bool made = false;
    QVNakamaFriendApi(keeper).CreateProfile("Keeper", "Profile_picture_6",
                                            [&made](bool ok, const std::string&) { made = ok; });
    ASSERT_TRUE(Pump([&made] { return made; }));
    denId = server.AddDen(keeperId, "Emberfall", kMeta);
    server.AddDenMember(denId, playerId, kMember);
  }
  void TearDown() override {
    // The order matters: the keeper's rooms close first, then the player's chat, then frames run
    // until no connection is under way. The base fixture goes last, because the server and engine
    // these steps use belong to it.
    for (const auto& room : rooms) room->Disconnect();
    denChat.reset();
    Pump([] { return !QVDensChat::HasConnectionUnderWay(); });
    engine.RunFrames(5, 0.016);
    DensViewChat::SetServices(DensViewChat::DefaultServices());
    DensScreensFixture::TearDown();
  }

  std::shared_ptr<QVNakamaSessionApi> SignedIn(const std::string& device) {
    auto other = std::make_shared<QVNakamaSessionApi>(
        QVNakamaSessionApi::ServerProfile{"key", "127.0.0.1", server.Port(), false});
    other->SetSession(Await(other->client().AuthenticateDeviceAsync(device)));
    return other;
  }

  // Gives a readable text when the handle is empty, so a missing image shows up as a failed
  // comparison instead of a null dereference.
  static std::string SpriteOf(const platform::Handle<platform::Image>& image) {
    return image.Get() ? image.Get()->sprite() : "(no image)";
  }

  std::string keeperId;
  std::string denId;
  std::shared_ptr<QVNakamaSessionApi> keeper;
  std::vector<std::shared_ptr<ChatRoom>> rooms;
  std::optional<testing_support::OwnSlot<QVDensChat>> denChat;
  testing_support::OwnSlot<QVNakamaCompetition> competition;
};

// Joins each name to the sprite in the same row, so two swapped avatars fail even though both
// pictures are on the screen.
TEST_F(DensAvatarsTest, EachMemberRowShowsThatMembersAvatar) {
  DensUI& ui = Opened();
  ui.Event_Button_Tab_Members();
  auto* members = dynamic_cast<DensViewMembers*>(ui.View(Panel::Members));
  ASSERT_NE(members, nullptr);
  // The loop below uses a position in Members() to index Items(), so both rows, the keeper's and
  // the player's, must exist before it starts.
  ASSERT_TRUE(Pump([members] { return members->Items().size() == 2; }));
  std::vector<std::string> rows;
  for (std::size_t i = 0; i < members->Members().size(); ++i)
    rows.push_back(members->Members()[i].User.display_name + " " + SpriteOf(members->Items()[i]->_infoProfileImage));
  EXPECT_THAT(rows, ::testing::ElementsAre("Keeper Profile_picture_6", "Me Profile_picture_3"));
  const std::string dump = Dump();
  EXPECT_THAT(dump, HasSubstr("sprite=Profile_picture_6"));
  EXPECT_THAT(dump, HasSubstr("sprite=Profile_picture_3"));
}

TEST_F(DensAvatarsTest, AMessageShowsItsSendersAvatarAndThePlayersOwnCarriesThePlayers) {
  // The keeper's message names no avatar: the member list's is shown.
  auto room = ChatRoom::Create(keeper, denId, platform::nakama::ChannelType::Group);
  rooms.push_back(room);
  ASSERT_EQ(Await(room->ConnectAsync()), RpcResponseCode::Success);
  ChatMessage said = ChatMessage::Create();
  said.text = "welcome";
  said.username = "Keeper";
  said.profileImage = "";
  said.role = ChatMessage::Rights::SuperAdmin;
  // The message is on the server before the panel opens, so the panel has to load it from the
  // channel's history.
  ASSERT_EQ(Await(room->SendMessageAsync(said)), RpcResponseCode::Success);

  DensUI& ui = Opened();
  ui.Event_Button_Tab_Chat();
  auto* chat = dynamic_cast<DensViewChat*>(ui.View(Panel::Chat));
  ASSERT_NE(chat, nullptr);
  // Searches the current list afresh at each call and gives null until the text is listed, which
  // lets Pump use it as a condition. The cast passes over notices and empty handles.
  const auto itemOf = [chat](const std::string& text) -> DensChatMessageItem* {
    for (const auto& handle : chat->Items())
      if (auto* item = dynamic_cast<DensChatMessageItem*>(handle.Get()); item && item->Message().text == text)
        return item;
    return nullptr;
  };
  ASSERT_TRUE(Pump([&] { return chat->IsConnected() && itemOf("welcome") != nullptr; }));
  EXPECT_EQ(SpriteOf(itemOf("welcome")->_profileImage), "Profile_picture_6");

  chat->_inputField.Get()->SetText("hello");
  chat->Event_SubmitMessage_Button();
  ASSERT_TRUE(Pump([&] { return itemOf("hello") != nullptr; }));
  EXPECT_EQ(SpriteOf(itemOf("hello")->_profileImage), "Profile_picture_3");
  // What the other members read: the content carries the player's avatar.
  const auto channel = server.DenChannel(denId);
  ASSERT_FALSE(channel.empty());
  // The last entry is the player's message, sent after the keeper's. Reading the keys with an
  // empty default turns a missing key into a failed comparison instead of an exception.
  const nlohmann::json content = nlohmann::json::parse(channel.back().second);
  EXPECT_EQ(content.value("m", ""), "hello");
  EXPECT_EQ(content.value("p", ""), "Profile_picture_3");
  EXPECT_EQ(content.value("u", ""), "Me");
  EXPECT_THAT(Dump(), HasSubstr("sprite=Profile_picture_3"));
}

}  // namespace
}  // namespace ashvale::testing_dens
