// The inbox tab and the request-count pip: polling, rows, collecting gifts (the first gift ever is
// the friend dragon), answering requests, double presses and the pips.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "support/AnalyticsRecorder.h"
#include "app/FeaturesFlagService.h"
#include "app/ServiceLocator.h"
#include "board/DrawnObject.h"
#include "core/AbstractService.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "features/friends/Component_NGUI_InboxTab.h"
#include "features/friends/FriendGiftGrant.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "platform/ui/UIDump.h"
#include "platform/ui/UIWidget.h"
#include "save/records/SaveData_FeatureFlags.h"
#include "services/QVAnalyticsHelper.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/shell/UIPanelManager.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;
using testing::Not;
using Row = Component_NGUI_FriendScrollItem;
using Tab = Component_NGUI_InboxTab;
using Pip = Component_NGUI_FriendRequestCountPip;

// Id and Name both carry the given text, while NimbrelId puts "n-" before it and Tag puts "T"
// before it. Each field can therefore be told apart in an expectation: sender "from-g1" shows up
// in the analytics lines as "n-from-g1".
std::shared_ptr<QVUserModel::Friend> Sender(const std::string& id) {
  auto user = std::make_shared<QVUserModel::Friend>();
  user->Id = id;
  user->Name = id;
  user->NimbrelId = "n-" + id;
  user->Tag = "T" + id;
  return user;
}

// The request key also names the sender, so Gift("g1", ...) comes from "from-g1". Keys must differ
// within one inbox, because the fake service finds answered entries by key.
std::shared_ptr<QVBaseRequestModel> Gift(const std::string& key, const std::string& giftId) {
  return std::make_shared<QVGiftRequestModel>(Sender("from-" + key), nullptr, key, giftId);
}

// Rows of this kind are known in the tests by their sender and not by their key:
// FriendRequest("r1") reads "req:from-r1" in RowKeys, but "r1" in the service's call log.
std::shared_ptr<QVBaseRequestModel> FriendRequest(const std::string& key) {
  return std::make_shared<QVFriendRequestModel>(Sender("from-" + key), nullptr, key, "INGAME", 0);
}

// The inbox as the friend service keeps it: answers wait until the test lets them through, and an
// answered entry leaves the list as the server deletes it.
class InboxFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  bool IsSocialModuleEnabled() override { return true; }
  // Answers before it returns, unlike the gift and friend-request calls. The call is logged before
  // the failure check, so failed polls are counted too.
  void GetRequestsList(std::int32_t code, RequestsCallback success, Callback error) override {
    calls.push_back("list " + std::to_string(code));
    if (listFails) {
      if (error) error();
      return;
    }
    if (success) success(entries);
  }
  // Counts the live list, gifts and friend requests together, so the number drops as soon as a
  // successful answer has erased its entry.
  std::int32_t GetRequestCount() override { return static_cast<std::int32_t>(entries.size()); }
  // The log line is the key followed by the response code: a collected gift reads "gift g1 1" and
  // a declined one "gift g1 2".
  void RespondGiftRequest(std::string key, std::int32_t response, KeysCallback success, Callback error) override {
    // Logged when the call is made and not when it is answered, so a test can see a second press
    // that sent something even while the first answer is still held.
    calls.push_back("gift " + key + " " + std::to_string(response));
    // The key and the callback are captured by value, since the answer runs long after this call
    // has returned.
    Later({key}, [success, key] { success({key}); }, error);
  }
  // All the keys share one held answer, so a bulk collect succeeds or fails as a whole. With g1,
  // g2 and response 1 the log reads "bulk g1 g2 1".
  void RespondGiftRequestBulk(std::vector<std::string> keys, std::int32_t response, KeysCallback success,
                              Callback error) override {
    std::string line = "bulk";
    for (const std::string& key : keys) line += " " + key;
    calls.push_back(line + " " + std::to_string(response));
    Later(keys, [success, keys] { success(keys); }, error);
  }
  void RespondFriendRequest(std::shared_ptr<QVFriendRequestModel> request, std::int32_t response, KeyCallback success,
                            Callback error) override {
    const std::string key = request->RequestKey;
    calls.push_back("friend " + key + " " + std::to_string(response));
    Later({key}, [success, key] { success(key); }, error);
  }
  // Runs the success callback at once and holds nothing back, so a block needs no AnswerAll of its
  // own. The error callback is never used.
  void BlockPlayer(std::shared_ptr<QVUserModel> user, Callback success, Callback) override {
    calls.push_back("block " + user->Id);
    if (success) success();
  }
  // Every answer held so far: success (the entries leave the list) or error.
  void AnswerAll(bool succeed = true) {
    // The held answers are moved out before any of them runs. A callback may call the service
    // again and add to pending, which would upset the loop if it walked that vector; anything
    // added meanwhile waits for the next AnswerAll.
    auto answers = std::move(pending);
    pending.clear();
    for (auto& answer : answers) answer(succeed);
  }

  std::vector<std::shared_ptr<QVBaseRequestModel>> entries;
  std::vector<std::string> calls;
  bool listFails = false;

 private:
  // Wraps one call's two outcomes into a single function that AnswerAll later runs with true or
  // false.
  void Later(std::vector<std::string> keys, std::function<void()> success, Callback error) {
    pending.push_back([this, keys, success, error](bool succeed) {
      // A refusal leaves the entries in the list, so the same gift or request can be answered
      // again.
      if (!succeed) {
        if (error) error();
        return;
      }
      // The entries are erased before the success callback runs. Code that reads GetRequestCount
      // from inside that callback must already see the smaller number, which is how the pip goes
      // from "2" to "1" at once.
      std::erase_if(entries, [&](const auto& entry) {
        return std::find(keys.begin(), keys.end(), entry->RequestKey) != keys.end();
      });
      if (success) success();
    });
  }
  std::vector<std::function<void(bool)>> pending;
};

// Builds one tab and one pip on a test engine and replaces the static hooks for sounds, drops and
// saves with recorders. A test fills service->entries, calls Open, presses rows, then releases the
// answers with AnswerAll and compares what was recorded.
class InboxTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    // The one term loaded is the text the refusal tests look for in the queued dialog.
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Friend_Generic_Error": {"en": "Generic error"}}})",
                                        "inbox terms"));
    platform::LocalizationRuntime::MarkInitialized();
    Tab::RegisterTemplates(engine);
    Tab::PlaySound = [this](SoundClipId id) { sounds.push_back(id); };
    // Row sounds are swallowed, so the sounds list holds the tab's own sounds and nothing else.
    Row::PlaySound = [](SoundClipId) {};
    orb = engine.CreateGameObject("GiftOrb")->AddComponent<DrawnObject>();
    // Stands in for the camp. One call becomes one entry with its ids joined by "+", so a bulk
    // collect of two gifts shows as a single "a+b" and not as two drops. The returned orb is the
    // pointer later expected in saves and collectedOrbs.
    FriendGiftGrant::DropGifts = [this](const std::vector<std::string>& ids) -> DrawnObject* {
      std::string line;
      for (const std::string& id : ids) line += (line.empty() ? "" : "+") + id;
      drops.push_back(line);
      return orb;
    };
    FriendGiftGrant::SaveWithOrb = [this](DrawnObject* saved) { saves.push_back(saved); };
    // Keeps the events named "friends" and reduces each to its type and the sender's id. The at()
    // calls throw if either field is absent, so an event without them cannot pass unnoticed.
    AnalyticsRecorder::Listen([this](const AnalyticsEvent& event) {
      if (event.name == "friends") friendsEvents.push_back(event.data.at("type") + " " + event.data.at("nimbrel_id"));
    });
    // Under the toolkit root, as in the hub: the rows' world height decides which are shown.
    platform::GameObject* modal = &UIPanelManager::GetNGUIRoot()->gameObject();
    // The pip goes straight under the active root and runs from the first frame, while the tab
    // waits under the hidden holder. The two poll independently of each other.
    platform::GameObject* pipObject = engine.InstantiateTemplate(Pip::kPrefabName, &modal->transform());
    pip = pipObject->GetComponent<Pip>();
    // Made under a hidden holder, so its first poll waits for Open.
    holder = engine.CreateGameObject("InboxHolder", &modal->transform());
    holder->SetActive(false);
    tabObject = engine.InstantiateTemplate(Tab::kPrefabName, &holder->transform());
    tab = tabObject->GetComponent<Tab>();
    // The tab has to know the pip for an answered entry to refresh it without waiting for the
    // pip's own timer.
    tab->Pips.emplace_back(pip);
    tab->SetGiftCollectedCallback([this](DrawnObject* collected) { collectedOrbs.push_back(collected); });
  }
  // The hooks are static and their lambdas capture this fixture, so they must be cleared before it
  // is destroyed. Dialogs still queued would otherwise be found by the next test's QueuedBody.
  void TearDown() override {
    Tab::PlaySound = nullptr;
    Row::PlaySound = nullptr;
    FriendGiftGrant::DropGifts = nullptr;
    FriendGiftGrant::SaveWithOrb = nullptr;
    AnalyticsRecorder::Listen(nullptr);
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }
  // Shows the tab (its first poll) and lets the rows settle.
  void Open() {
    // To poll again, a test hides tabObject and calls Open once more; the holder is already active
    // by then, and re-enabling the tab is what sends the new request.
    holder->SetActive(true);
    tabObject->SetActive(true);
    Step(1);
  }
  // Time here is simulated: Step(59, 1.0) moves the engine on by 59 seconds in 59 frames without
  // any real waiting.
  void Step(int frames, double dt = 1.0 / 60.0) {
    for (int i = 0; i < frames; ++i) engine.Advance(dt);
  }
  // Past every slide-out and re-layout.
  void Settle() { Step(40); }
  // Gives rows in display order, a gift by its request key and a friend request as "req:" plus the
  // sender's id.
  std::vector<std::string> RowKeys() const {
    std::vector<std::string> keys;
    for (Row* row : tab->Rows()) keys.push_back(row->IsGift() ? row->Gift()->GiftRequestKey : "req:" + row->User()->Id);
    return keys;
  }
  std::string Dump() { return platform::UIDump::Text(engine); }
  // Returns the text of the first one-button dialog in the queue, or an empty string when there is
  // none. With several refusals in one test, just the first is seen.
  std::string QueuedBody() const {
    for (const auto& definition : PopupManager::Queue())
      if (auto one = std::dynamic_pointer_cast<ModalGeneric1ButtonDefinition>(definition)) return one->BodyText;
    return {};
  }

  // The options are filled in by a lambda called on the spot, because the engine needs its content
  // folder at construction. The engine is declared ahead of the other members, so it is destroyed
  // after the scene that refers to it.
  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<InboxFriends> service = std::make_shared<InboxFriends>();
  platform::GameObject* holder = nullptr;
  platform::GameObject* tabObject = nullptr;
  Tab* tab = nullptr;
  Pip* pip = nullptr;
  DrawnObject* orb = nullptr;
  std::vector<std::string> drops, friendsEvents;
  std::vector<DrawnObject*> saves, collectedOrbs;
  std::vector<SoundClipId> sounds;
};

TEST_F(InboxTabTest, TheFirstGiftEverIsTheFriendDragonThenTheSentGift) {
  // The two gift ids differ so that the swap is visible: "Dreamflower_1" must never be dropped,
  // because the dragon takes its place.
  service->entries = {Gift("g1", "Dreamflower_1"), Gift("g2", "Dreamflower_2")};
  Open();
  ASSERT_THAT(RowKeys(), ElementsAre("g1", "g2"));
  EXPECT_FALSE(FriendGiftGrant::GiftEverCollected());

  // This local type hides the fixture's Step function within the test body, so frames are advanced
  // through Settle here.
  struct Step {
    const char* key;
    const char* dropped;
  };
  // The front row is read afresh in each pass: once g1 is answered and has slid out, g2 is the
  // front row.
  for (const Step& step : {Step{"g1", FriendGiftGrant::kFriendDragonId}, Step{"g2", "Dreamflower_2"}}) {
    SCOPED_TRACE(step.key);
    Row* row = tab->Rows().front();
    ASSERT_EQ(row->Gift()->GiftRequestKey, step.key);
    row->OnCollectGiftPressed();
    // In the first pass nothing has been dropped yet; in the second the last drop is still the
    // dragon and not "Dreamflower_2".
    EXPECT_TRUE(drops.empty() || drops.back() != step.dropped) << "nothing reaches the camp before the delete";
    service->AnswerAll();
    ASSERT_FALSE(drops.empty());
    EXPECT_EQ(drops.back(), step.dropped);
    EXPECT_TRUE(FriendGiftGrant::GiftEverCollected());
    Settle();
  }
  EXPECT_THAT(Dump(), Not(HasSubstr("InboxRow_")));
  EXPECT_THAT(drops, ElementsAre(FriendGiftGrant::kFriendDragonId, "Dreamflower_2"));
  EXPECT_THAT(saves, ElementsAre(orb, orb)) << "each drop is saved with its orb";
  EXPECT_THAT(collectedOrbs, ElementsAre(orb, orb));
  EXPECT_THAT(friendsEvents, ElementsAre("accept_gift n-from-g1", "accept_gift n-from-g2"));
  EXPECT_EQ(engine.preferences().GetInt(FriendGiftGrant::kGiftEverKey), 1);
  EXPECT_TRUE(tab->Rows().empty());
  EXPECT_TRUE(tab->NoNewMessagesContainer->activeSelf());
}

// The player data as the flag service sees it.
struct PlayerFlags {
  std::shared_ptr<SaveData_FeatureFlags> FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>();
};

TEST_F(InboxTabTest, TheFirstGiftMarkIsInTheSaveThatHoldsTheDragonSoARestartGivesNoSecondOne) {
  PlayerFlags loaded;
  FeaturesFlagService::Instance().OnLoad(loaded);
  std::vector<std::string> atSave;
  // Replaces the fixture's recorder, so that the state of both marks is captured at the moment of
  // the save. The expected "flag, no preference" pins the order: the flag is set before the save,
  // the preference only after it.
  FriendGiftGrant::SaveWithOrb = [&](DrawnObject*) {
    bool saved = false;
    loaded.FeaturesUnlocked->Flags().TryGetValue("FRIEND_GIFT_EVER", saved);
    atSave.push_back(std::string(saved ? "flag" : "no flag") + ", " +
                     (engine.preferences().HasKey(FriendGiftGrant::kGiftEverKey) ? "preference" : "no preference"));
  };
  service->entries = {Gift("g1", "Dreamflower_1")};
  Open();
  tab->Rows().front()->OnCollectGiftPressed();
  service->AnswerAll();
  EXPECT_THAT(drops, ElementsAre(FriendGiftGrant::kFriendDragonId));
  EXPECT_THAT(atSave, ElementsAre("flag, no preference")) << "the mark is written with the orb";

  // A restart that lost the preference still reads the mark from the saved player data.
  engine.preferences().DeleteKey(FriendGiftGrant::kGiftEverKey);
  PlayerFlags restarted;
  // Goes through Export and builds a new object, so the mark is read back from its saved form and
  // not from the flags still in memory.
  restarted.FeaturesUnlocked = std::make_shared<SaveData_FeatureFlags>(loaded.FeaturesUnlocked->Export());
  FeaturesFlagService::Instance().OnLoad(restarted);
  EXPECT_TRUE(FriendGiftGrant::GiftEverCollected());
  FeaturesFlagService::Instance().OnLoad(PlayerFlags{nullptr});
}

TEST_F(InboxTabTest, PressingCollectTwiceBeforeTheAnswerSendsOneRequestAndGrantsOnce) {
  service->entries = {Gift("g1", "Dreamflower_1"), FriendRequest("r1")};
  Open();
  // Rows follow the order of the entries, so index 0 is the gift and index 1 the friend request.
  Row* gift = tab->Rows()[0];
  Row* request = tab->Rows()[1];
  gift->OnCollectGiftPressed();
  gift->OnCollectGiftPressed();
  tab->OnCollectAllClicked();  // the same gift is already on its way
  request->OnAcceptFriendClicked();
  request->OnAcceptFriendClicked();
  // Five presses, Collect All among them, leave just one gift call and one friend call after the
  // poll.
  EXPECT_THAT(service->calls, ElementsAre("list 0", "gift g1 1", "friend r1 0"));
  service->AnswerAll();
  EXPECT_THAT(drops, ElementsAre(FriendGiftGrant::kFriendDragonId));
  EXPECT_THAT(friendsEvents, ElementsAre("accept_gift n-from-g1", "accept_invitation n-from-r1"));
  Settle();
  EXPECT_TRUE(tab->Rows().empty());
}

TEST_F(InboxTabTest, ARefusedCollectFreesTheGiftAndMarksNothing) {
  service->entries = {Gift("g1", "Dreamflower_1")};
  Open();
  Row* row = tab->Rows()[0];
  row->OnCollectGiftPressed();
  // The refusal has to release the row's guard against double presses, or the second press below
  // would send nothing.
  service->AnswerAll(false);
  EXPECT_EQ(QueuedBody(), "Generic error");
  EXPECT_TRUE(drops.empty());
  EXPECT_FALSE(FriendGiftGrant::GiftEverCollected());
  row->OnCollectGiftPressed();
  EXPECT_THAT(service->calls, ElementsAre("list 0", "gift g1 1", "gift g1 1"));
  service->AnswerAll();
  // The dragon still comes on the second try, because the refused one did not use up the
  // first-gift mark.
  EXPECT_THAT(drops, ElementsAre(FriendGiftGrant::kFriendDragonId));
}

// Both cases send the gifts alone in the bulk call and leave the friend request in place. When a
// gift is the first entry, it turns into the dragon and the mark is set; when a request is first,
// both gifts drop as themselves and the mark stays unset.
TEST_F(InboxTabTest, CollectAllGivesOneOrbAndTheFirstGiftRuleOnlyWhenAGiftLeads) {
  struct Case {
    const char* name;
    std::vector<std::shared_ptr<QVBaseRequestModel>> entries;
    const char* bulk;
    const char* dropped;
    bool marked;
    std::vector<std::string> left;
  };
  const std::vector<Case> cases = {
      {"a gift leads", {Gift("g1", "Dreamflower_1"), FriendRequest("r1"), Gift("g2", "Dreamflower_2")},
       "bulk g1 g2 1", "Dragon_Friend_0+Dreamflower_2", true, {"req:from-r1"}},
      {"a request leads", {FriendRequest("r2"), Gift("g3", "Dreamflower_1"), Gift("g4", "Dreamflower_2")},
       "bulk g3 g4 1", "Dreamflower_1+Dreamflower_2", false, {"req:from-r2"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The first case ends with the mark set. Without this the second case would fail its check
    // that the mark is still unset before the answer.
    engine.preferences().DeleteKey(FriendGiftGrant::kGiftEverKey);
    service->entries = c.entries;
    service->calls.clear();
    drops.clear();
    sounds.clear();
    // Hiding the tab first makes Open poll again, which gives the "list 0" expected after the log
    // was cleared.
    tabObject->SetActive(false);
    Open();
    tab->OnCollectAllClicked();
    tab->OnCollectAllClicked();  // every gift is on its way already
    EXPECT_THAT(service->calls, ElementsAre("list 0", c.bulk));
    EXPECT_FALSE(FriendGiftGrant::GiftEverCollected()) << "the mark waits for the answer";
    service->AnswerAll();
    EXPECT_THAT(drops, ElementsAre(c.dropped));
    EXPECT_EQ(FriendGiftGrant::GiftEverCollected(), c.marked);
    // One sound is played for the whole collection, however many gifts it held.
    EXPECT_THAT(sounds, ElementsAre(SoundClipId::SFX_Friend_CollectGift));
    Settle();
    EXPECT_EQ(RowKeys(), c.left);
    // The one remaining row is a friend request, which counts neither for the button nor for the
    // gift counter.
    EXPECT_FALSE(tab->CollectAllButton->isEnabled());
    EXPECT_EQ(tab->GiftLeft->text(), "0/10");
  }
}

TEST_F(InboxTabTest, ARefusedCollectAllLeavesTheDragonStillToCome) {
  service->entries = {Gift("g1", "Dreamflower_1")};
  Open();
  tab->OnCollectAllClicked();
  service->AnswerAll(false);
  EXPECT_TRUE(drops.empty());
  EXPECT_FALSE(FriendGiftGrant::GiftEverCollected());
  tab->OnCollectAllClicked();
  // The retry drops a single id, so the recorded line is the dragon's id without any "+".
  service->AnswerAll();
  EXPECT_THAT(drops, ElementsAre(FriendGiftGrant::kFriendDragonId));
}

TEST_F(InboxTabTest, TenGiftsReadTenOfTenAndOnlyTheRowsInTheVisibleBandAreShown) {
  for (int i = 0; i < 10; ++i) service->entries.push_back(Gift("g" + std::to_string(i), "Dreamflower_1"));
  Open();
  // One more frame, so that the choice of visible rows has run on the final layout.
  Step(1);
  EXPECT_EQ(tab->GiftLeft->text(), "10/10");
  EXPECT_TRUE(tab->CollectAllButton->isEnabled());
  const std::vector<Row*> rows = tab->Rows();
  ASSERT_EQ(rows.size(), 10u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE(i);
    // Rows are 152 apart starting at 245: rows 0 to 3 sit at 245, 93, -59 and -211, and row 4 at
    // -363, just past the lower edge at -360. Hidden rows are inactive but still in Rows(), which
    // is why the size stays ten.
    EXPECT_EQ(rows[i]->transform().localPosition().y, 245.0f - 152.0f * static_cast<float>(i));
    // The UI camera shows 360 toolkit pixels either side: rows 0 to 3.
    EXPECT_EQ(rows[i]->gameObject().activeSelf(), i < 4);
  }
  const std::string dump = Dump();
  EXPECT_THAT(dump, HasSubstr("InboxRow_3"));
  EXPECT_THAT(dump, Not(HasSubstr("InboxRow_4")));
  EXPECT_THAT(dump, HasSubstr("\"10/10\""));
}

TEST_F(InboxTabTest, OnlyRequestsDisableCollectAllAndAnEmptyInboxShowsItsFace) {
  service->entries = {FriendRequest("r1")};
  Open();
  EXPECT_FALSE(tab->CollectAllButton->isEnabled());
  EXPECT_EQ(tab->GiftLeft->text(), "0/10");
  EXPECT_FALSE(tab->NoNewMessagesContainer->activeSelf());
  service->entries.clear();
  tabObject->SetActive(false);
  Open();
  Settle();
  EXPECT_TRUE(tab->Rows().empty());
  EXPECT_TRUE(tab->NoNewMessagesContainer->activeSelf());
  // With no gifts the press must not send an empty bulk call, so the log holds the two polls and
  // nothing more.
  tab->OnCollectAllClicked();
  EXPECT_THAT(service->calls, ElementsAre("list 0", "list 0"));
}

TEST_F(InboxTabTest, TheSixtySecondPollKeepsRowsWhileTheCountHoldsAndSlidesAllOutOnAnEmptyAnswer) {
  service->entries = {Gift("g1", "Dreamflower_1"), Gift("g2", "Dreamflower_2"), FriendRequest("r1")};
  Open();
  // The pointers are kept to prove later that the same row objects survived the poll, and to
  // follow them after they have left Rows().
  const std::vector<Row*> first = tab->Rows();
  ASSERT_EQ(first.size(), 3u);
  // The same number of entries with other contents: the rows stay.
  service->entries = {Gift("g7", "Dreamflower_3"), Gift("g8", "Dreamflower_3"), Gift("g9", "Dreamflower_3")};
  // Together with the frame from Open this makes about 59.02 seconds, just short of the next poll;
  // the two seconds that follow pass the 60-second mark.
  Step(59, 1.0);
  EXPECT_EQ(std::count(service->calls.begin(), service->calls.end(), "list 0"), 1);
  Step(2, 1.0);
  EXPECT_EQ(std::count(service->calls.begin(), service->calls.end(), "list 0"), 2);
  EXPECT_EQ(tab->Rows(), first);
  // The rows still show the old keys although the service now holds g7 to g9, since a poll with an
  // unchanged count rebuilds nothing.
  EXPECT_THAT(RowKeys(), ElementsAre("g1", "g2", "req:from-r1"));

  // An empty answer: every row slides out to the left, then is gone.
  service->entries.clear();
  tab->RequestList();
  // Rows() is empty at once, while the objects are still sliding. The positions below are
  // therefore read through the pointers saved earlier.
  EXPECT_TRUE(tab->Rows().empty());
  Step(6);  // 0.1 s into the 0.2 s slide
  for (Row* row : first) {
    // Halfway through the slide, x must lie strictly between the start at 0 and the negative
    // kSlideOutX, which rules out a row that jumps to the end.
    EXPECT_LT(row->transform().localPosition().x, 0.0f);
    EXPECT_GT(row->transform().localPosition().x, Tab::kSlideOutX);
  }
  Settle();
  EXPECT_THAT(Dump(), Not(HasSubstr("InboxRow_")));
  EXPECT_TRUE(tab->NoNewMessagesContainer->activeSelf());

  // Hidden, the tab polls no more.
  tabObject->SetActive(false);
  const auto polls = std::count(service->calls.begin(), service->calls.end(), "list 0");
  // 130 seconds would hold two more polls if the timer still ran.
  Step(130, 1.0);
  EXPECT_EQ(std::count(service->calls.begin(), service->calls.end(), "list 0"), polls);
}

TEST_F(InboxTabTest, AFailedPollShowsTheErrorFace) {
  // Must be set before Open, because the first poll is sent and answered there.
  service->listFails = true;
  Open();
  EXPECT_TRUE(tab->ErrorMessage->activeSelf());
  EXPECT_FALSE(tab->Spinner->activeSelf());
  // A failed poll must not look like an empty inbox: the error face shows, the empty face stays
  // hidden, and no row list exists.
  EXPECT_FALSE(tab->NoNewMessagesContainer->activeSelf());
  EXPECT_FALSE(tab->HasRowList());
}

TEST_F(InboxTabTest, RequestsAreAnsweredZeroToAcceptOneToDeclineAndBlockingAlsoBlocksThePlayer) {
  service->entries = {FriendRequest("r1"), FriendRequest("r2"), FriendRequest("r3")};
  Open();
  const std::vector<Row*> rows = tab->Rows();
  rows[0]->OnAcceptFriendClicked();
  rows[1]->OnDeclineFriendClicked();
  rows[2]->OnBlockFriendClicked();
  service->AnswerAll();
  // Blocking sends the same response as declining, 1, and additionally a block call with the
  // sender's id. The two outcomes differ in the log by that last entry and in the analytics by
  // their event type.
  EXPECT_THAT(service->calls,
              ElementsAre("list 0", "friend r1 0", "friend r2 1", "friend r3 1", "block from-r3"));
  EXPECT_THAT(friendsEvents, ElementsAre("accept_invitation n-from-r1", "reject_invitation n-from-r2",
                                         "block_invitation n-from-r3"));
  Settle();
  EXPECT_TRUE(tab->Rows().empty());
}

TEST_F(InboxTabTest, ARefusedAnswerKeepsTheRowAndMayBeSentAgain) {
  service->entries = {FriendRequest("r1"), Gift("g1", "Dreamflower_1")};
  Open();
  Row* request = tab->Rows()[0];
  Row* gift = tab->Rows()[1];
  request->OnDeclineFriendClicked();
  gift->OnGiftDeclined();
  gift->OnGiftDeclined();
  service->AnswerAll(false);
  EXPECT_EQ(QueuedBody(), "Generic error");
  Settle();
  // Both rows are still there after the time in which an answered row would have slid out.
  EXPECT_EQ(tab->Rows().size(), 2u);
  gift->OnGiftDeclined();
  service->AnswerAll();
  // The double press before the refusal counts once, and the press after it once more. Declining
  // is 2 for a gift but 1 for a friend request.
  EXPECT_THAT(service->calls, ElementsAre("list 0", "friend r1 1", "gift g1 2", "gift g1 2"));
  // The refused attempts leave no event behind; just the gift decline that went through is
  // reported.
  EXPECT_THAT(friendsEvents, ElementsAre("reject_gift n-from-g1"));
  EXPECT_TRUE(drops.empty());
}

TEST_F(InboxTabTest, ThePipShowsTheCountEveryFiveSeconds) {
  Step(1);
  EXPECT_FALSE(pip->FriendMessagePipContainer->activeSelf());
  service->entries = {FriendRequest("r1"), Gift("g1", "Dreamflower_1")};
  // About 4.02 seconds have passed since the start, so the pip has not asked again yet; two more
  // seconds take it past five.
  Step(4, 1.0);
  EXPECT_FALSE(pip->FriendMessagePipContainer->activeSelf());
  Step(2, 1.0);
  EXPECT_TRUE(pip->FriendMessagePipContainer->activeSelf());
  // The count covers the friend request and the gift alike.
  EXPECT_EQ(pip->FriendMessagePipValueLabel->text(), "2");
  // An answered entry updates the pips at once.
  Open();
  tab->Rows()[0]->OnAcceptFriendClicked();
  service->AnswerAll();
  // No frame is stepped after the answer, so the new number cannot come from the pip's own timer.
  EXPECT_EQ(pip->FriendMessagePipValueLabel->text(), "1");
}

}  // namespace
}  // namespace ashvale
