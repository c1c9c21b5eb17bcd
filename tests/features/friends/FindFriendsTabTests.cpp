// The find-friends tab: suggestions, the tag search and friend requests with the slide-out.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/ServiceLocator.h"
#include "core/AbstractService.h"
#include "core/TermTable.h"
#include "features/friends/Component_NGUI_FindFriendsTab.h"
#include "features/friends/Component_NGUI_FriendScrollItem.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/LocalizationRuntime.h"
#include "support/DialogScene.h"
#include "support/FriendServiceDouble.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale {
namespace {

using testing::ElementsAre;
using Tab = Component_NGUI_FindFriendsTab;
using Row = Component_NGUI_FriendScrollItem;
using ViewState = Tab::ScrollViewState;

// The camp name is separate from the name because the tab gives rows only to suggestions that have
// one; pass "" for a suggestion without a row.
std::shared_ptr<QVUserModel> Player(const std::string& id, const std::string& camp) {
  auto user = std::make_shared<QVUserModel>();
  user->Id = id;
  user->Tag = "TAG" + id;
  user->Name = id;
  user->CampName = camp;
  return user;
}

// Suggestions and tag look-ups as the test sets them; requests succeed.
class FindFriends final : public AbstractService, public testing_support::FriendServiceDouble {
 public:
  bool IsSocialModuleEnabled() override { return true; }
  std::shared_ptr<QVUserModel::Player> GetMyUserModel() override { return me; }
  // Answers inside the call with the whole prepared list. The requested count is recorded but does
  // not shorten it.
  void GetFindFriendsList(std::int32_t count, UsersCallback success, Callback) override {
    asked.push_back(count);
    success(suggestions);
  }
  bool IsSuggestionsCacheExpired() override { return false; }
  std::string GetFormattedFindFriendsCooldown() override { return "3h"; }
  // Gives three outcomes: the player's own model, a found player, or an error for any other tag.
  // Tags are compared exactly, so a look-up succeeds only if the tab has normalised the text
  // first.
  void GetUserByTag(std::string tag, UserCallback success, Callback error) override {
    tags.push_back(tag);
    if (tag == me->Tag) {
      success(me);
    } else if (tag == "TAGFOUND") {
      success(Player("found", "Found Camp"));
    } else if (error) {
      error();
    }
  }
  void InviteFriend(std::shared_ptr<QVUserModel> user, std::string source, FriendRequestCallback success,
                    Callback) override {
    invites.push_back(user->Id + "|" + source);
    // Success comes with a null request, so the row must mark the friend as added without reading
    // the result.
    if (success) success(nullptr);
  }

  std::shared_ptr<QVUserModel::Player> me = [] {
    auto player = std::make_shared<QVUserModel::Player>();
    player->Id = "me";
    player->Tag = "MYTAG";
    player->CampName = "Mine";
    return player;
  }();
  std::vector<std::shared_ptr<QVUserModel>> suggestions{Player("a", "A"), Player("b", "B"), Player("c", "")};
  std::vector<std::int32_t> asked;
  std::vector<std::string> tags, invites;
};

// The tab is created directly from its template and not through the popup manager. Creating it
// already loads the suggestions, so services, terms and sound hooks have to be in place first.
class FindFriendsTabTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ServiceBatch batch;
    batch.Add<ISocialModuleFriendService>(service);
    ASSERT_TRUE(ServiceLocator::Instance().LoadServices(batch));
    ASSERT_TRUE(TermTable::LoadFromJson(R"({"languages": ["en"], "terms": {
        "Script/Friend_List_Refresh": {"en": "Refresh in {0}"}}})",
                                        "find terms"));
    platform::LocalizationRuntime::MarkInitialized();
    Tab::RegisterTemplates(engine);
    Tab::PlaySound = [this](SoundClipId id) { sounds.push_back(id); };
    // Row sounds are muted, so sounds holds only what the tab itself plays.
    Row::PlaySound = [](SoundClipId) {};
    tab = engine.InstantiateTemplate(Tab::kPrefabName)->GetComponent<Tab>();
    ASSERT_NE(tab, nullptr);
  }
  void TearDown() override {
    // Both hooks are static, and the tab's captures this fixture, so they are cleared before it is
    // destroyed.
    Tab::PlaySound = nullptr;
    Row::PlaySound = nullptr;
    PopupManager::CloseAll();
    ServiceLocator::Instance().Destroy();
  }

  platform::Engine engine{[] {
    platform::EngineOptions options;
    options.contentDir = ASHVALE_CONTENT_DIR;
    return options;
  }()};
  testing_support::DialogScene scene{engine};
  std::shared_ptr<FindFriends> service = std::make_shared<FindFriends>();
  Tab* tab = nullptr;
  std::vector<SoundClipId> sounds;
};

// Blanks inside the tag go as well as those around it: "  ab cd\n" becomes "ABCD". Input made only
// of blanks or line feeds becomes an empty tag, which the search does not send.
TEST(FindFriendsTagTest, TheSearchTextIsTrimmedStrippedOfSpacesAndLineFeedsAndUpperCased) {
  struct Case {
    const char* typed;
    const char* sent;
  };
  const Case cases[] = {
      {"  ab cd\n", "ABCD"}, {"\tx y z \n", "XYZ"}, {"AbC", "ABC"}, {"    ", ""}, {"\n", ""}, {"a\nb", "AB"},
  };
  for (const Case& c : cases) EXPECT_EQ(Tab::NormalisedTag(c.typed), c.sent) << c.typed;
}

TEST_F(FindFriendsTabTest, SuggestionsWithACampNameGetRowsAt160StepsAndTheCountdown) {
  // Showing the tab loads five suggestions.
  EXPECT_THAT(service->asked, ElementsAre(5));
  EXPECT_EQ(tab->State(), ViewState::Normal);
  EXPECT_EQ(tab->MyTagLabel->text(), "MYTAG");
  EXPECT_EQ(tab->RefreshLabel->text(), "Refresh in 3h");
  const std::vector<Row*> rows = tab->SuggestionRows();
  ASSERT_EQ(rows.size(), 2u);  // "c" has no camp name
  // The first row sits at 160 and the second at 8, which is 152 lower.
  EXPECT_EQ(rows[0]->transform().localPosition().y, 160.0f);
  EXPECT_EQ(rows[1]->transform().localPosition().y, 8.0f);
  EXPECT_TRUE(rows[0]->AddButton->activeSelf());
  // The search row exists from the start but stays inactive until a search finds someone.
  ASSERT_NE(tab->SearchRow(), nullptr);
  EXPECT_FALSE(tab->SearchRow()->gameObject().activeSelf());
}

TEST_F(FindFriendsTabTest, TheSearchSendsTheNormalisedTagAndShowsTheOwnRowOrNotFound) {
  // Normalised to "MYTAG", the player's own tag, so the result is the own row: its own tint and no
  // add button.
  tab->FriendTagInput->SetValue("  my tag\n");
  tab->OnSearchClicked();
  EXPECT_THAT(service->tags, ElementsAre("MYTAG"));
  EXPECT_EQ(tab->State(), ViewState::InvitedFriend);
  Row* search = tab->SearchRow();
  ASSERT_NE(search, nullptr);
  EXPECT_TRUE(search->gameObject().activeSelf());
  EXPECT_EQ(search->RowSprite->spriteName(), "YourProfileTint");
  EXPECT_FALSE(search->AddFriendContainer->activeSelf());
  EXPECT_EQ(search->transform().localPosition().y, 155.0f);
  EXPECT_TRUE(std::count(sounds.begin(), sounds.end(), SoundClipId::SFX_Friend_SearchTriggered) == 1);

  tab->FriendTagInput->SetValue("nobody");
  tab->OnSearchClicked();
  EXPECT_EQ(tab->State(), ViewState::FriendNotFound);
  // Blanks normalise to an empty tag and no look-up is made, so the count stays at two, from
  // "MYTAG" and "NOBODY".
  tab->FriendTagInput->SetValue("   ");
  tab->OnSearchClicked();
  EXPECT_EQ(service->tags.size(), 2u);

  // Becomes "TAGFOUND", the one foreign tag the service knows.
  tab->FriendTagInput->SetValue("tag found");
  tab->OnSearchClicked();
  ASSERT_EQ(tab->State(), ViewState::InvitedFriend);
  // The invitation carries the found player's id and the source "INGAME", and the row shows its
  // added graphic at once because the service answers inside the call.
  tab->SearchRow()->OnAddFriendClicked();
  EXPECT_THAT(service->invites, ElementsAre("found|INGAME"));
  EXPECT_TRUE(tab->SearchRow()->FriendAddedGraphic->activeSelf());

  tab->OnClearClicked();
  EXPECT_EQ(tab->State(), ViewState::Normal);
  EXPECT_EQ(tab->FriendTagInput->value(), "");
}

TEST_F(FindFriendsTabTest, RequestsToEverySuggestionSlideTheRowsOutAndEndInComeBackSoon) {
  // Both players have camp names, so each gets a row and can be invited. The new list takes effect
  // only with the Refresh below.
  service->suggestions = {Player("a", "A"), Player("b", "B")};
  tab->Refresh();
  for (int i = 0; i < 2; ++i) {
    std::vector<Row*> rows = tab->SuggestionRows();
    ASSERT_FALSE(rows.empty());
    // The rows are fetched anew in each pass because the invited one has left the list; the front
    // is "a" first, then "b".
    rows.front()->OnAddFriendClicked();
    // The row leaves the list at once and slides out to the left.
    EXPECT_EQ(tab->SuggestionRows().size(), rows.size() - 1);
    // Twenty frames of 1/30 second are about 0.67 seconds, which lets the slide-out finish before
    // the next request.
    engine.RunFrames(20, 1.0 / 30.0);
  }
  EXPECT_THAT(service->invites, ElementsAre("a|INGAME", "b|INGAME"));
  EXPECT_TRUE(tab->PotentialFriends().empty());
  // With the last potential friend invited, the tab changes state by itself, without another
  // refresh.
  EXPECT_EQ(tab->State(), ViewState::ComeBackSoon);
}

TEST_F(FindFriendsTabTest, AnEmptyListShowsComeBackSoonAndNamelessSuggestionsStillCountAsSuggestions) {
  service->suggestions = {};
  tab->Refresh();
  EXPECT_EQ(tab->State(), ViewState::ComeBackSoon);
  EXPECT_TRUE(tab->ComebackSoonContainer->activeSelf());
  // The countdown stays visible in this state, so the player can see when new suggestions are due.
  EXPECT_TRUE(tab->RefreshLabel->gameObject().activeSelf());

  // The state follows the suggestions received, not the rows shown: one nameless player gives no
  // row but still keeps the tab in Normal.
  service->suggestions = {Player("x", "")};
  tab->Refresh();
  EXPECT_TRUE(tab->SuggestionRows().empty());
  EXPECT_EQ(tab->State(), ViewState::Normal);
}

}  // namespace
}  // namespace ashvale
