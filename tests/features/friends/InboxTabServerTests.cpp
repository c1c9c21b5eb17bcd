// The inbox tab against the loopback game server, stepped frame by frame: what the player sees in
// the UI dump, what reaches the camp and what the server was asked.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "backend/FriendServiceFixture.h"
#include "board/DrawnObject.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_InboxTab.h"
#include "features/friends/FriendGiftGrant.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIWidget.h"
#include "support/DialogScene.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale::testing_friends {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::Not;
using Row = Component_NGUI_FriendScrollItem;
using Tab = Component_NGUI_InboxTab;

// Runs the inbox tab against a loopback server: notifications are placed on the server, Open waits
// for the tab's poll to turn them into rows, and the collect buttons send real delete requests.
// The two FriendGiftGrant hooks stand between the tab and the camp, so the dropped ids land in a
// list instead of on a board. Most effects need frames, so the tests wait for a condition, settle
// the slides and only then count requests or read the UI dump. This helper builds a gift's JSON
// body and puts the id in unescaped.
std::string GiftContent(const std::string& giftId) { return R"({"gift_id":")" + giftId + R"("})"; }

class InboxTabServerTest : public FriendServiceFixture {
 protected:
  void SetUp() override {
    // The base comes first because it provides the service that is registered below.
    FriendServiceFixture::SetUp();
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {}})", "inbox terms"));
    platform::LocalizationRuntime::MarkInitialized();
    scene.emplace(engine);
    Tab::RegisterTemplates(engine);
    Tab::PlaySound = [](SoundClipId) {};
    Row::PlaySound = [](SoundClipId) {};
    orb = engine.CreateGameObject("GiftOrb")->AddComponent<DrawnObject>();
    // One entry is logged per call with its ids joined by "+", so the length of the list is the
    // number of orbs. The same orb is returned each time.
    FriendGiftGrant::DropGifts = [this](const std::vector<std::string>& ids) -> DrawnObject* {
      std::string line;
      for (const std::string& id : ids) line += (line.empty() ? "" : "+") + id;
      drops.push_back(line);
      return orb;
    };
    FriendGiftGrant::SaveWithOrb = [](DrawnObject*) {};
    fern = MakeFriend("device-fern-0001", "Fern", R"({"tag":"FERN1"})");
    sage = MakePlayer("device-sage-0001", "Sage", R"({"tag":"SAGE1"})");
    // Creating the two players talks to the server as well; clearing the record leaves only what
    // the test causes.
    server.Record().Clear();
  }
  void TearDown() override {
    Tab::PlaySound = nullptr;
    Row::PlaySound = nullptr;
    FriendGiftGrant::DropGifts = nullptr;
    FriendGiftGrant::SaveWithOrb = nullptr;
    PopupManager::CloseAll();
    // The scene is optional so that it can be ended here, before the base fixture is torn down.
    scene.reset();
    FriendServiceFixture::TearDown();
  }
  // The tab under the toolkit root, shown: its first poll, until the rows are there.
  void Open(std::size_t rows) {
    platform::GameObject* root = &UIPanelManager::GetNGUIRoot()->gameObject();
    tab = engine.InstantiateTemplate(Tab::kPrefabName, &root->transform())->GetComponent<Tab>();
    ASSERT_TRUE(RunUntil([&] { return tab->HasRowList() && tab->Rows().size() == rows; }));
    RunFrames(2);
  }
  std::string Dump() { return platform::UIDump::Text(engine); }
  // Counts the requests that begin with this method and path, not the notifications they remove:
  // one request for two gifts counts once.
  int Deletes() {
    int count = 0;
    for (const std::string& line : ServiceRequests()) count += line.rfind("DELETE /v2/notification", 0) == 0 ? 1 : 0;
    return count;
  }
  // Frames until the slides and re-layouts are over.
  void Settle() { RunFrames(30); }

  std::optional<testing_support::DialogScene> scene;
  OtherPlayer fern, sage;
  Tab* tab = nullptr;
  DrawnObject* orb = nullptr;
  std::vector<std::string> drops;
};

TEST_F(InboxTabServerTest, TheFirstGiftIsTheFriendDragonThenTheSentGiftAndADoublePressDeletesOnce) {
  Notify(10, fern.id, GiftContent("Dreamflower_1"));
  Notify(10, fern.id, GiftContent("Dreamflower_2"));
  Open(2);
  EXPECT_THAT(Dump(), HasSubstr("InboxRow_0"));
  EXPECT_THAT(Dump(), HasSubstr("InboxRow_1"));
  EXPECT_EQ(tab->GiftLeft->text(), "2/10");

  struct Step {
    const char* dropped;
    int deletes;
    const char* rowGone;
  };
  // Dreamflower_1 was sent first, but the friend dragon is dropped in its place; the second gift
  // comes as sent. The delete counts are running totals.
  const Step steps[] = {{FriendGiftGrant::kFriendDragonId, 1, "InboxRow_0"}, {"Dreamflower_2", 2, "InboxRow_1"}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dropped);
    // The collected row has left the list, so the front is a new row in each step, though it keeps
    // the name it was given at first.
    Row* row = tab->Rows().front();
    row->OnCollectGiftPressed();
    row->OnCollectGiftPressed();
    ASSERT_TRUE(RunUntil([&] { return drops.size() == static_cast<std::size_t>(step.deletes); }));
    EXPECT_EQ(drops.back(), step.dropped);
    Settle();
    // Counted after settling, so a late request from the second press would be included.
    EXPECT_EQ(Deletes(), step.deletes) << "two presses, one request";
    EXPECT_THAT(Dump(), Not(HasSubstr(step.rowGone)));
  }
  EXPECT_THAT(drops, ElementsAre(FriendGiftGrant::kFriendDragonId, "Dreamflower_2"));
  EXPECT_EQ(service->GetRequestCount(), 0);
  EXPECT_TRUE(tab->NoNewMessagesContainer->activeSelf());
}

// The service lists the gifts before the requests, so the first row is a gift and the collect-all
// drops the friend dragon in its place (a request in first place is in the inbox tab's own tests).
TEST_F(InboxTabServerTest, CollectAllGivesOneOrbWithTheFriendDragonFirstAndKeepsTheRequest) {
  Notify(-2, sage.id);
  Notify(10, fern.id, GiftContent("Dreamflower_1"));
  Notify(10, fern.id, GiftContent("Dreamflower_2"));
  Open(3);
  ASSERT_TRUE(tab->Rows().front()->IsGift());
  tab->OnCollectAllClicked();
  // The second press must add neither an orb nor a request.
  tab->OnCollectAllClicked();
  ASSERT_TRUE(RunUntil([&] { return !drops.empty(); }));
  Settle();
  // Two gifts give one entry, with Dreamflower_1 replaced by the dragon.
  EXPECT_THAT(drops, ElementsAre("Dragon_Friend_0+Dreamflower_2")) << "one orb";
  EXPECT_EQ(Deletes(), 1);
  EXPECT_TRUE(FriendGiftGrant::GiftEverCollected());
  ASSERT_EQ(tab->Rows().size(), 1u);
  EXPECT_FALSE(tab->Rows().front()->IsGift());
  EXPECT_THAT(Dump(), Not(HasSubstr("InboxRow_0")));
  // The request was third and keeps its name after moving to the top; rows are not renumbered.
  EXPECT_THAT(Dump(), HasSubstr("InboxRow_2"));
  EXPECT_FALSE(tab->CollectAllButton->isEnabled());
  // The request that is left does not count as a gift.
  EXPECT_EQ(tab->GiftLeft->text(), "0/10");
}

TEST_F(InboxTabServerTest, AnEmptyAnswerSlidesEveryRowOut) {
  Notify(10, fern.id, GiftContent("Dreamflower_1"));
  Notify(10, fern.id, GiftContent("Dreamflower_2"));
  Notify(-2, sage.id);
  Open(3);
  std::vector<std::string> keys;
  for (const auto& entry : service->GetCachedNotificationsList(0, 10)) keys.push_back(entry->RequestKey);
  ASSERT_EQ(keys.size(), 3u);
  // Answered elsewhere: the inbox is empty at the next poll, a minute later.
  platform::Task<void> consumed = service->ConsumeNotifications(keys);
  ASSERT_TRUE(RunUntil([&] { return consumed.IsCompleted(); }));
  // The fixture's own time and the engine's both move 61 seconds, just past the one-minute poll.
  now += std::chrono::seconds(61);
  for (int i = 0; i < 61; ++i) engine.Advance(1.0);
  ASSERT_TRUE(RunUntil([&] { return tab->Rows().empty(); }));
  Settle();
  EXPECT_THAT(Dump(), Not(HasSubstr("InboxRow_")));
  EXPECT_TRUE(tab->NoNewMessagesContainer->activeSelf());
  // Rows removed by a poll must not grant their gifts.
  EXPECT_TRUE(drops.empty());
}

}  // namespace
}  // namespace ashvale::testing_friends
