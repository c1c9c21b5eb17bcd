// Finding and joining a den against the loopback game server: the device-side rules on the server's
// answer (a hidden den only to its exact name, the minimum dragon power with only-joinable on and
// off), the search's wire form and its refusal while one runs, items that hide themselves for a full
// den or a failed member fetch, the shared fetch that fills one item a frame, the den information's
// paging and leader, the join refusals in order and the welcome popup.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DensFixture.h"
#include "features/dens/DensViewDenInfo.h"
#include "features/dens/DensViewHeader.h"
#include "features/dens/DensViewSearch.h"
#include "features/dens/DensViewMembers.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using Panel = DensUI::DensPanelType;
using Popup = DensUI::DensPopupType;

std::string Meta(bool hidden, int minDp, int playType = 0) {
  return std::string(R"({"h":)") + (hidden ? "true" : "false") + R"(,"dp":)" + std::to_string(minDp) +
         R"(,"pt":)" + std::to_string(playType) + R"(,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Welcome","blk":null})";
}

// The den function's answer listing these dens in this order, whatever was asked: a server that
// leaves the filtering to the device.
loopback::GameServerModule::RpcHandler Listing(std::vector<std::pair<std::string, std::string>> dens) {
  return [dens](const loopback::GameServerModule::RpcCall&) {
    std::string results;
    for (const auto& [id, meta] : dens) {
      if (!results.empty()) results += ",";
      results += R"({"id":")" + id + R"(","name":"Den )" + id.substr(0, 4) +
                 R"(","description":"d","lang_tag":"en","create_time":{"seconds":1},"metadata":)" +
                 nlohmann::json(meta).dump() + "}";
    }
    return loopback::GameServerModule::Reply(R"({"status_code":1,"payload":{"searchResults":[)" + results +
                                             R"(],"cursor":null}})");
  };
}

class DensSearchTest : public DensScreensFixture {
 protected:
  DensViewSearch& Search(DensUI& ui) {
    auto* search = dynamic_cast<DensViewSearch*>(ui.View(Panel::Search));
    EXPECT_NE(search, nullptr);
    EXPECT_TRUE(Pump([search] { return !search->IsBusy(); }));
    return *search;
  }
  // Types the name and searches, then waits for the answer and every item's member fetch.
  void SearchFor(DensViewSearch& search, const std::string& name) {
    DensUI::Instance()->CloseActivePopup();
    search._searchInputName.Get()->SetText("");
    search._searchInputName.Get()->TypeFromKeyboard(name);
    search.Event_Button_Search();
    ASSERT_TRUE(Pump([&search] { return !search.IsBusy(); }));
    ASSERT_TRUE(Pump([&search] {
      for (const DensSearchItem* item : search.Items())
        if (item->gameObject().activeSelf() && !item->Members()) return false;
      return true;
    }));
  }
  static std::vector<std::string> Listed(const DensViewSearch& search) {
    std::vector<std::string> names;
    for (const auto& group : search.SearchResults()) names.push_back(group.Name);
    return names;
  }
  // A den led by a new player of that dragon power.
  std::string Den(const std::string& name, const std::string& meta, int leaderPower = 300) {
    return server.AddDen(OtherPlayer("device-leader-" + name, leaderPower), name, meta);
  }
};

TEST_F(DensSearchTest, TheDeviceListsAHiddenDenOnlyByItsExactNameAndAMinimumOnlyWhenAskedTo) {
  Den("Moonfall", Meta(true, 0));
  Den("Ridge", Meta(false, 500));
  DensUI& ui = Opened();
  DensViewSearch& search = Search(ui);
  EXPECT_TRUE(search.IsRecommendedSearch());
  struct Case {
    const char* typed;
    int campPower;
    bool onlyJoinable;
    std::vector<std::string> listed;
  };
  const Case cases[] = {
      {"Moonfall", 1000, true, {"Moonfall"}},
      {"moonfall", 1000, true, {}},
      {"MOONFALL", 1000, false, {}},
      {"Ridge", 499, true, {}},
      {"Ridge", 500, true, {"Ridge"}},
      {"Ridge", 499, false, {"Ridge"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.typed) + " " + std::to_string(c.campPower) + (c.onlyJoinable ? " on" : " off"));
    campPower = c.campPower;
    if (c.onlyJoinable != search.FilterOnlyShow()) search.Event_Button_Filter_OnlyShow();
    SearchFor(search, c.typed);
    EXPECT_EQ(Listed(search), c.listed);
    EXPECT_EQ(ErrorShown(), c.listed.empty() ? Term("Script/Den_Search_NoResults") : "");
  }
  EXPECT_FALSE(search.IsRecommendedSearch()) << "a filter change turns the list into search results";

  // A server that lists a hidden den for any name: the device still keeps it out.
  const std::string hidden = Den("Shade", Meta(true, 0));
  server.SetRpc("search_group", Listing({{hidden, Meta(true, 0)}}));
  SearchFor(search, "Sha");
  EXPECT_THAT(Listed(search), IsEmpty());
}

TEST_F(DensSearchTest, TheSearchAsksWithItsFixedLimitsAndASecondTapWhileOneRunsIsRefused) {
  DensUI& ui = Opened();
  DensViewSearch& search = Search(ui);
  server.Record().Clear();
  search._searchInputName.Get()->TypeFromKeyboard("Ash");
  search.Event_Button_Search();
  search.Event_Button_Search();
  EXPECT_TRUE(log.Contains("[DensUI] Tried to search but we are busy."));
  ASSERT_TRUE(Pump([&search] { return !search.IsBusy(); }));
  std::vector<std::string> searches;
  for (const std::string& request : Requests())
    if (request.starts_with("rpc search_group")) searches.push_back(request);
  ASSERT_EQ(searches.size(), 1u);
  EXPECT_THAT(searches[0], HasSubstr(R"("dp":0)"));
  EXPECT_THAT(searches[0], HasSubstr(R"("pt":-1)"));
  EXPECT_THAT(searches[0], HasSubstr(R"("limit":30)"));
}

TEST_F(DensSearchTest, AFullDenAndAFailedMemberFetchHideTheirItemsButStayInThePagedList) {
  const std::string failing = Den("Broken", Meta(false, 0));
  const std::string full = Den("Crowded", Meta(false, 0));
  const std::string open = Den("Haven", Meta(false, 0), 1234);
  server.AddDenMember(open, OtherPlayer("device-haven-member", 766), 2);
  for (int i = 1; i < loopback::GameServerModule::kDenCapacity; ++i)
    server.AddDenMember(full, OtherPlayer("device-crowd-" + std::to_string(i)), 2);
  server.SetRpc("search_group", Listing({{failing, Meta(false, 0)}, {full, Meta(false, 0)}, {open, Meta(false, 0)}}));
  // The first member fetch (the first listed den's) fails.
  server.InjectFault("group/user", loopback::GameServerModule::Refuse(500, 13));
  DensUI& ui = Opened();
  DensViewSearch& search = Search(ui);
  ASSERT_TRUE(Pump([&search] { return search.Items().size() == 3 && search.Items()[2]->Members().has_value(); }));
  const std::vector<DensSearchItem*> items = search.Items();
  EXPECT_FALSE(items[0]->gameObject().activeSelf()) << "the failed fetch";
  EXPECT_FALSE(items[1]->gameObject().activeSelf()) << "thirty members";
  ASSERT_TRUE(items[2]->gameObject().activeSelf());
  EXPECT_EQ(items[2]->_textTotalMembers.Get()->text(), "2/30 ");
  EXPECT_EQ(items[2]->_textTotalDp.Get()->text(), "2,000");
  EXPECT_EQ(ErrorShown(), "") << "hidden items are no empty search";

  // A hidden item takes no tap; the listed one opens the information, which pages over all three.
  items[0]->Event_Select_DenInfo();
  EXPECT_FALSE(Shown(ui.Popup(Popup::DenInfo)));
  items[2]->Event_Select_DenInfo();
  auto* info = dynamic_cast<DensViewDenInfo*>(ui.Popup(Popup::DenInfo));
  ASSERT_TRUE(Shown(info));
  EXPECT_EQ(info->Index(), 2u);
  EXPECT_EQ(info->_textLeaderName.Get()->text(), "P-device-leader-Haven");
  info->Event_Button_NextGroup();
  EXPECT_EQ(info->Index(), 0u) << "next on the last wraps to the first";
  EXPECT_TRUE(log.Contains("[DensUI] Leader not found for group!")) << "the failed den has no cached members";
  info->Event_Button_PrevGroup();
  info->Event_Button_PrevGroup();
  EXPECT_EQ(info->Index(), 1u);
  EXPECT_EQ(info->_header.Get()->_textMemberCount.Get()->text(), "30/30 Members");
}

TEST_F(DensSearchTest, ThirtyItemsFillOneAFrameFromTheSharedFetch) {
  std::vector<std::pair<std::string, std::string>> dens;
  for (int i = 0; i < 30; ++i) dens.emplace_back(Den("Den" + std::to_string(100 + i), Meta(false, 0)), Meta(false, 0));
  server.SetRpc("search_group", Listing(dens));
  DensUI& ui = Opened();
  DensViewSearch& search = Search(ui);
  const auto filled = [&search] {
    std::size_t count = 0;
    for (const DensSearchItem* item : search.Items()) count += item->Members().has_value() ? 1 : 0;
    return count;
  };
  ASSERT_TRUE(Pump([&] { return filled() == 30; })) << "the first pass asks the server, one den at a time";

  // The second search: the member lists come from the service's cache, so the routine's pace shows.
  search.Event_Button_Search();
  ASSERT_TRUE(Pump([&search] { return !search.IsBusy(); }));
  ASSERT_EQ(search.Items().size(), 30u);
  // The answer's frame already filled the first; then one more each frame, and never two.
  std::vector<std::size_t> perFrame{filled()};
  while (perFrame.back() < 30 && perFrame.size() < 100) {
    engine.RunFrames(1, 0.016);
    perFrame.push_back(filled());
  }
  ASSERT_EQ(perFrame.back(), 30u);
  EXPECT_LE(perFrame.front(), 1u);
  for (std::size_t i = 1; i < perFrame.size(); ++i) EXPECT_EQ(perFrame[i], perFrame[i - 1] + 1) << "frame " << i;
  EXPECT_EQ(perFrame.size(), 31u - perFrame.front());
}

TEST_F(DensSearchTest, JoiningIsRefusedInOrderAndASuccessShowsTheWelcomeAndTheMembers) {
  const std::string high = Den("Summit", Meta(false, 5000));
  const std::string open = Den("Meadow", Meta(false, 0, 2));
  server.SetRpc("search_group", Listing({{high, Meta(false, 5000)}, {open, Meta(false, 0, 2)}}));
  DensUI& ui = Opened();
  DensViewSearch& search = Search(ui);
  search.Event_Button_Filter_OnlyShow();
  search.Event_Button_Search();
  ASSERT_TRUE(Pump([&search] { return !search.IsBusy(); }));
  ASSERT_TRUE(Pump([&search] { return search.Items().size() == 2 && search.Items()[1]->Members().has_value(); }));
  DensViewDenInfo* info = nullptr;

  // Below the minimum: the cover shows, and the join is refused before any request.
  search.Items()[1]->Event_Select_DenInfo();
  info = dynamic_cast<DensViewDenInfo*>(ui.Popup(Popup::DenInfo));
  ASSERT_NE(info, nullptr);
  info->Event_Button_PrevGroup();
  EXPECT_TRUE(info->_joinButtonDisabledParent.Get()->activeSelf());
  server.Record().Clear();
  info->Event_Button_Join();
  EXPECT_EQ(ErrorShown(), Term("Script/Den_CantJoin_MinDp"));
  EXPECT_EQ(ErrorTitle(), Term("Script/CloudSave_Upload_UploadFail_Header"));
  EXPECT_THAT(Requests(), IsEmpty());

  // No den shown: the generic error.
  info->DoJoinGroup(nullptr);
  EXPECT_EQ(ErrorShown(), Term("Script/Friend_Generic_Error"));

  search.Items()[1]->Event_Select_DenInfo();
  ASSERT_TRUE(Shown(info));
  EXPECT_FALSE(info->_joinButtonDisabledParent.Get()->activeSelf());
  info->Event_Button_Join();
  ASSERT_TRUE(Pump([&ui] { return Shown(ui.Popup(Popup::OnJoin)); }));
  auto* welcome = dynamic_cast<DensViewOnJoin*>(ui.Popup(Popup::OnJoin));
  EXPECT_THAT(welcome->_textDenName.Get()->text(), HasSubstr("<color=#ffdd15>Meadow</color>"));
  EXPECT_EQ(welcome->_textPlayType.Get()->text(), Term("Script/Den_Joined_Body_Hardcore1"));
  EXPECT_EQ(ui.CurrentPanel(), Panel::Members);
  auto* members = dynamic_cast<DensViewMembers*>(ui.View(Panel::Members));
  ASSERT_NE(members, nullptr);
  ASSERT_TRUE(Pump([members] { return members->Items().size() == 2; }));

  // Already in a den: refused first, whatever the den.
  info->DoJoinGroup(nullptr);
  EXPECT_EQ(ErrorShown(), Term("Script/Den_CantJoin_AlreadyJoined"));
}

}  // namespace
}  // namespace ashvale::testing_dens
