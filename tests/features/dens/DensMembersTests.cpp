// The member list and the member actions against the loopback game server, frame by frame: the
// admin menu by the player's rank over the member's (a leader alone may hand over, a kick reaches
// only a lower rank), the list's order and marks, the handover's three steps, the kick with and
// without its report tick (kept between openings), leaving and deleting, and the message of the
// day's counter and filter.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "DensFixture.h"
#include "features/dens/DensMemberActions.h"
#include "features/dens/DensViewMemberInfo.h"
#include "features/dens/DensViewMembers.h"
#include "features/friends/ProfanityFilter.h"
#include "ui/dialogs/PopupManager.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using Panel = DensUI::DensPanelType;
using Popup = DensUI::DensPopupType;
using Rights = QVNakamaGroupApi::Member::Rights;
// The message editor test relies on the "mo" text: "Old news" has 8 characters, so the counter
// starts at "8/140".
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"b0,1;p0,0;f0,0;s0,0","mo":"Old news","blk":null})";
// The server's member states.
constexpr int kLeader = 0;
// A lower number is a higher rank: 0 leads, 2 is a plain member. The same numbers go over the wire
// as the "value" of a role change, which the handover test matches as text.
constexpr int kAdmin = 1;
constexpr int kMember = 2;

// Each test founds a den on the server with DenWithPlayer, then opens the panel with MembersPanel,
// and only then acts on a member through AdminMenuOf. The den has to exist first, because opening
// the dens loads the player's group and its members.
class DensMembersTest : public DensScreensFixture {
 protected:
  // The check is static and the message test's lambda refers to that test's locals. It is cleared
  // before the base teardown, which still runs frames, so that no later call can reach locals that
  // are gone.
  void TearDown() override {
    DensViewMotd::SetProfanityCheck({});
    DensScreensFixture::TearDown();
  }

  // A den of "Lead" (power 50), the player (power 20) and the others (powers 17, 24, ...): led by
  // "Lead" with the player in the given state, or founded by the player with "Lead" a plain member.
  std::string DenWithPlayer(int playerState, const std::vector<std::pair<std::string, int>>& others = {},
                            bool playerFounded = false) {
    // The list shows this player as "P-device-lead", the device name behind "P-", and the tests
    // look members up by that name.
    const std::string lead = OtherPlayer("device-lead", 50);
    server.SetUserProfile(playerId, "Me", R"({"dragon_power":20})");
    std::string den;
    // With playerFounded set, playerState is not used: the founder leads, and Lead joins as a
    // plain member.
    if (playerFounded) {
      den = server.AddDen(playerId, "Hollow", kMeta);
      server.AddDenMember(den, lead, kMember);
    } else {
      den = server.AddDen(lead, "Hollow", kMeta);
      server.AddDenMember(den, playerId, playerState);
    }
    // Raised by 7 before each use, so the first of the others gets 17 and the second 24, one on
    // each side of the player's 20.
    int power = 10;
    for (const auto& [device, state] : others) server.AddDenMember(den, OtherPlayer(device, power += 7), state);
    return den;
  }

  // The dens opened on the members panel, once its items are built.
  DensViewMembers& MembersPanel(std::size_t count) {
    DensUI& ui = Opened();
    ui.Event_Button_Tab_Members();
    auto* members = dynamic_cast<DensViewMembers*>(ui.View(Panel::Members));
    EXPECT_NE(members, nullptr);
    // The items appear only after the member read has come back, so count must be the whole den:
    // Lead, the player and the others. EXPECT is used because a failing ASSERT returns without a
    // value, which a function returning a reference cannot do.
    EXPECT_TRUE(Pump([members, count] { return members->Items().size() == count; }));
    return *members;
  }
  // The member info of the listed member of that name, with its admin menu open.
  DensViewMemberInfo& AdminMenuOf(DensViewMembers& members, const std::string& name) {
    // Members() and Items() run in parallel, so the index of the name is also the index of the row
    // to click. A name that is not listed clicks nothing, and the check for the shown popup below
    // is what reports it.
    for (std::size_t i = 0; i < members.Members().size(); ++i)
      if (members.Members()[i].User.display_name == name) members.Items()[i]->Event_Select_MemberInfo();
    auto* info = dynamic_cast<DensViewMemberInfo*>(DensUI::Instance()->Popup(Popup::MemberInfo));
    EXPECT_TRUE(Shown(info));
    info->Event_Button_ToggleContextMenu();
    // One frame passes so that a dump taken next sees the menu after the toggle.
    engine.RunFrames(1, 0.016);
    return *info;
  }
  // The admin entries the dump shows, in the menu's order.
  std::string AdminEntries() {
    const std::string dump = Dump();
    // The result follows the order of this list and not the position in the dump, so the expected
    // strings must be written in the same order. The blank after the name keeps a longer name with
    // the same beginning from counting as a match.
    std::string shown;
    for (const char* entry : {"PromoteButton", "DemoteButton", "KickButton", "ReportButton"})
      if (dump.find(std::string(entry) + " ") != std::string::npos) shown += std::string(entry) + ";";
    return shown;
  }
};

// One rank pairing. label becomes the test's name suffix, so it must be unique and made of
// letters, digits or underscores. target is a display name, and shown is the exact string
// AdminEntries returns, with a semicolon after each entry.
struct MenuCase {
  const char* label;
  int playerState;
  std::vector<std::pair<std::string, int>> others;
  const char* target;
  const char* shown;
  bool playerFounded = false;
};

class DensAdminMenuTest : public DensMembersTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(DensAdminMenuTest, TheMenuOffersWhatThePlayersRankReachesOverTheMembers) {
  const MenuCase& c = GetParam();
  DenWithPlayer(c.playerState, c.others, c.playerFounded);
  // Lead and the player make 2, so AdminOverMember with its one other waits for 3 rows.
  DensViewMembers& members = MembersPanel(2 + c.others.size());
  AdminMenuOf(members, c.target);
  EXPECT_EQ(AdminEntries(), c.shown) << Dump();
}

// In SecondLeaderOverLeader the player joins Lead's den with state 0, so two leaders meet and only
// a demotion is offered besides the report. LeaderOverMember sets the last field, so there the
// player is the founder and Lead a plain member.
INSTANTIATE_TEST_SUITE_P(
    Ranks, DensAdminMenuTest,
    ::testing::Values(
        MenuCase{"AdminOverMember", kAdmin, {{"device-plain", kMember}}, "P-device-plain", "KickButton;ReportButton;"},
        MenuCase{"AdminOverAdmin", kAdmin, {{"device-other-admin", kAdmin}}, "P-device-other-admin", "ReportButton;"},
        MenuCase{"AdminOverLeader", kAdmin, {}, "P-device-lead", "ReportButton;"},
        MenuCase{"SecondLeaderOverLeader", kLeader, {}, "P-device-lead", "DemoteButton;ReportButton;"},
        MenuCase{"LeaderOverMember", kLeader, {{"device-plain", kMember}}, "P-device-plain",
                 "PromoteButton;KickButton;ReportButton;", true},
        MenuCase{"MemberOverMember", kMember, {{"device-plain", kMember}}, "P-device-plain", "ReportButton;"}),
    [](const ::testing::TestParamInfo<MenuCase>& info) { return std::string(info.param.label); });

TEST_F(DensMembersTest, TheListIsSortedByPowerAndMarksTheLeaderTheMembersAndThePlayer) {
  // The powers are Lead 50, device-a 17, device-b 24 and the player 20, so the order from the
  // strongest down is Lead, device-b, Me, device-a.
  DenWithPlayer(kAdmin, {{"device-a", kMember}, {"device-b", kMember}});
  DensViewMembers& members = MembersPanel(4);
  std::vector<std::string> names;
  for (const auto& member : members.Members()) names.push_back(member.User.display_name);
  EXPECT_EQ(names, (std::vector<std::string>{"P-device-lead", "P-device-b", "Me", "P-device-a"}));
  // By that order row 0 is the leader, row 2 the player as an admin and row 3 a plain member.
  const std::vector<DensMemberItem*> items = members.Items();
  EXPECT_EQ(items[0]->_rankText.Get()->text(), "1");
  EXPECT_TRUE(items[0]->_leaderObjects[0].Get()->activeSelf());
  EXPECT_FALSE(items[2]->_memberObjects[0].Get()->activeSelf()) << "an Admin shows neither mark";
  EXPECT_FALSE(items[2]->_leaderObjects[0].Get()->activeSelf());
  EXPECT_TRUE(items[2]->_youObjects[0].Get()->activeSelf());
  EXPECT_TRUE(items[3]->_memberObjects[0].Get()->activeSelf());

  members._densPopupGroupOptions.Get()->Event_ToggleSortType();
  names.clear();
  for (const auto& member : members.Members()) names.push_back(member.User.display_name);
  EXPECT_EQ(names, (std::vector<std::string>{"P-device-a", "Me", "P-device-b", "P-device-lead"}));
  // The rank text counts rows from the top: after the toggle the weakest member, with 17, carries
  // the "1".
  EXPECT_EQ(members.Items()[0]->_rankText.Get()->text(), "1");
}

TEST_F(DensMembersTest, HandingOverPromotesThenStepsDownThenReadsTheMembers) {
  DenWithPlayer(kLeader, {}, true);
  DensViewMembers& members = MembersPanel(2);
  DensViewMemberInfo& info = AdminMenuOf(members, "P-device-lead");
  // Loading the panel has already read the members, so the record is emptied to leave only what
  // the handover sends.
  server.Record().Clear();
  info.Event_Button_PromoteUser();
  auto* promote = dynamic_cast<DensViewPromote*>(DensUI::Instance()->Popup(Popup::ConfirmPromote));
  ASSERT_TRUE(Shown(promote));
  EXPECT_THAT(promote->_textDesc.Get()->text(), HasSubstr("P-device-lead"));
  promote->Event_Button_ConfirmPromote();
  ASSERT_TRUE(Pump([promote] { return !Shown(promote); }));
  std::vector<std::string> roles;
  // Every role change sets this back to false, so it ends true only if a member read follows the
  // last of them. A read between the two steps does not count.
  bool readAfter = false;
  for (const std::string& request : Requests()) {
    if (request.starts_with("rpc set_group_user_role")) {
      roles.push_back(request);
      readAfter = false;
    } else if (request.find("/user?limit=30") != std::string::npos) {
      readAfter = true;
    }
  }
  // The promotion must come first: Lead gets 0 while the player still leads, and only then does
  // the player drop to 2, so the den has a leader at every step.
  ASSERT_EQ(roles.size(), 2u);
  EXPECT_THAT(roles[0], HasSubstr(R"("value":0)"));
  EXPECT_THAT(roles[0], HasSubstr(server.UserIdOfDevice("device-lead")));
  EXPECT_THAT(roles[1], HasSubstr(R"("value":2)"));
  EXPECT_THAT(roles[1], HasSubstr(playerId));
  EXPECT_TRUE(readAfter) << "the members are read after both steps";
  // The error popup also carries notices of success, which is why ErrorTitle is read here.
  EXPECT_EQ(ErrorTitle(), Term("Script/Den_Promoted_Confirm"));
  EXPECT_EQ(QVNakamaGroupService::MyMember()->Role, Rights::Member);
}

TEST_F(DensMembersTest, AKickWithoutTheTickNamesTheMemberAndWithItReportsThemInstead) {
  const std::string den = DenWithPlayer(kAdmin, {{"device-first", kMember}, {"device-second", kMember}});
  DensViewMembers& members = MembersPanel(4);
  AdminMenuOf(members, "P-device-first").Event_Button_KickUser();
  auto* kick = dynamic_cast<DensViewKick*>(DensUI::Instance()->Popup(Popup::ConfirmKick));
  ASSERT_TRUE(Shown(kick));
  EXPECT_FALSE(kick->ReportTicked());
  kick->Event_Button_ConfirmKick();
  ASSERT_TRUE(Pump([kick] { return !Shown(kick); }));
  EXPECT_EQ(ErrorTitle(), "P-device-first Removed");
  EXPECT_EQ(ErrorShown(), "P-device-first is no longer in the den.");
  // The den started with 4: Lead, the player and the two others.
  EXPECT_EQ(server.DenMembers(den).size(), 3u);
  EXPECT_FALSE(PopupManager::IsInQueue(std::string_view("Modal_Report")));

  // The rows must be rebuilt without the kicked member before the next menu is opened, since
  // AdminMenuOf pairs names and rows by index.
  ASSERT_TRUE(Pump([&members] { return members.Items().size() == 3; }));
  AdminMenuOf(members, "P-device-second").Event_Button_KickUser();
  // The same popup object serves every opening, so the pointer from the first kick stays in use
  // and the tick can outlive a cancel.
  ASSERT_TRUE(Shown(kick));
  kick->Event_Button_ToggleReport();
  kick->Event_Button_Cancel();
  // Opened again: the tick is as the player left it.
  AdminMenuOf(members, "P-device-second").Event_Button_KickUser();
  ASSERT_TRUE(kick->ReportTicked());
  kick->Event_Button_ConfirmKick();
  ASSERT_TRUE(Pump([kick] { return !Shown(kick); }));
  EXPECT_EQ(ErrorShown(), "") << "a reported kick shows no notice";
  // The frames pumped while the kick ran may already have taken the dialog from the queue to the
  // screen, so either state counts.
  EXPECT_TRUE(PopupManager::IsInQueue(std::string_view("Modal_Report")) || PopupManager::IsShowing("Modal_Report"));
  EXPECT_EQ(server.DenMembers(den).size(), 2u);
}

TEST_F(DensMembersTest, ALeaderWithMembersCannotLeaveAndALeaderAloneDeletesTheDen) {
  const std::string den = DenWithPlayer(kLeader, {}, true);
  DensViewMembers& members = MembersPanel(2);
  DensUI& ui = *DensUI::Instance();
  members._densPopupGroupOptions.Get()->Event_ToggleMenu();
  EXPECT_THAT(Dump(), HasSubstr("Disabled ")) << "the leave entry's cover";
  members._densPopupGroupOptions.Get()->Event_Button_LeaveGroup();
  auto* leave = dynamic_cast<DensViewLeave*>(ui.Popup(Popup::ConfirmLeave));
  ASSERT_TRUE(Shown(leave));
  EXPECT_EQ(leave->_textTitle.Get()->text(), Term("Script/Den_CantLeave"));
  EXPECT_TRUE(leave->_leaveDisabledParent.Get()->activeSelf());
  server.Record().Clear();
  // The refusal comes within the call, without a request to wait for: the notice is read at once
  // and both members are still in the den.
  leave->Event_ConfirmLeaveGroup();
  EXPECT_EQ(ErrorShown(), Term("Script/Friend_Generic_Error"));
  EXPECT_EQ(server.DenMembers(den).size(), 2u);

  // Alone in the den: the leave deletes it and the notice names it.
  AdminMenuOf(members, "P-device-lead").Event_Button_KickUser();
  auto* kick = dynamic_cast<DensViewKick*>(ui.Popup(Popup::ConfirmKick));
  kick->Event_Button_ConfirmKick();
  // This waits on the client's own member list, not the server's, because the leave popup opened
  // next has to find the player alone.
  ASSERT_TRUE(Pump([] { return QVNakamaGroupService::MyGroupMembers() && QVNakamaGroupService::MyGroupMembers()->size() == 1; }));
  ui.ShowLeaveGroupPopup();
  ASSERT_TRUE(Shown(leave));
  EXPECT_EQ(leave->_textTitle.Get()->text(), Term("Script/Den_LeaveConfirm"));
  EXPECT_FALSE(leave->_leaveDisabledParent.Get()->activeSelf());
  server.Record().Clear();
  leave->Event_ConfirmLeaveGroup();
  // The group is cleared first and the notice may follow some frames later, so each has its own
  // wait.
  ASSERT_TRUE(Pump([] { return QVNakamaGroupService::MyGroup() == nullptr; }));
  ASSERT_TRUE(Pump([] { return !ErrorTitle().empty(); }));
  EXPECT_THAT(Requests(), ::testing::Contains("DELETE /v2/group/" + den));
  EXPECT_THAT(ErrorTitle(), HasSubstr("Hollow"));
  EXPECT_EQ(server.DenCount(), 0);
}

TEST_F(DensMembersTest, AMemberAlreadyReportedGetsTheAlreadyReportedNoticeAndAnotherTheReportDialog) {
  DenWithPlayer(kMember, {{"device-plain", kMember}});
  // The profile is rewritten to carry an id under "nimbrel_id". The report double is keyed by that
  // id, so marking "nim-lead" affects Lead and not the plain member. It has to be in place before
  // the panel reads the members.
  server.SetUserProfile(server.UserIdOfDevice("device-lead"), "P-device-lead",
                        R"({"dragon_power":50,"nimbrel_id":"nim-lead"})");
  DensViewMembers& members = MembersPanel(3);
  reportService->reported["nim-lead"] = true;
  AdminMenuOf(members, "P-device-lead").Event_Button_ReportUser();
  EXPECT_EQ(ErrorTitle(), Term("Script/Report_Already_Submitted"));
  EXPECT_EQ(ErrorShown(), ScriptLocalization::Get("Dialogs/Block_Reporting_User_Already_Reported"));
  EXPECT_FALSE(PopupManager::IsInQueue(std::string_view("Modal_Report")));

  // The notice is closed first so that the second report starts without a popup left from the
  // first.
  DensUI::Instance()->CloseActivePopup();
  AdminMenuOf(members, "P-device-plain").Event_Button_ReportUser();
  EXPECT_FALSE(Shown(DensUI::Instance()->Popup(Popup::MemberInfo)));
  EXPECT_TRUE(PopupManager::IsInQueue(std::string_view("Modal_Report")) || PopupManager::IsShowing("Modal_Report"));
}

TEST_F(DensMembersTest, TheMessageOfTheDayCountsItsCharactersAndIsSentOnlyWhenTheFilterPassesIt) {
  DenWithPlayer(kAdmin);
  DensViewMembers& members = MembersPanel(2);
  std::vector<std::string> checked;
  // The lambda below holds this by reference and answers within the call, so each case only has to
  // change the fields before it submits.
  ProfaneIdResult verdict;
  DensViewMotd::SetProfanityCheck([&](const std::string& text, std::function<void(const ProfaneIdResult&)> answer) {
    checked.push_back(text);
    answer(verdict);
  });
  members._densPopupGroupOptions.Get()->Event_ToggleMenu();
  members._densPopupGroupOptions.Get()->Event_Button_Motd();
  auto* motd = dynamic_cast<DensViewMotd*>(DensUI::Instance()->Popup(Popup::EditMotd));
  ASSERT_TRUE(Shown(motd));
  EXPECT_EQ(motd->_inputMessage.Get()->text(), "Old news");
  EXPECT_EQ(motd->_textDescLength.Get()->text(), "8/140");
  motd->_inputMessage.Get()->SetText("");
  motd->_inputMessage.Get()->TypeFromKeyboard("  50% off\tnow ");
  EXPECT_EQ(motd->_inputMessage.Get()->text(), "  50 offnow ") << "the validator keeps out '%' and control characters";
  // Blanks count, at both ends too: 2 blanks, "50", a blank, "offnow" and a last blank make 12.
  EXPECT_EQ(motd->_textDescLength.Get()->text(), "12/140");

  struct Case {
    bool success;
    bool profane;
    const char* notice;
    bool sent;
  };
  // In turn: a check that failed sends nothing and shows no notice, a profane text is refused with
  // a notice, and a text that passes is sent. The popup closes in all three, so its closing alone
  // does not tell them apart.
  const Case cases[] = {{false, false, "", false}, {true, true, "Script/Den_MotD_NotAllowed_Body", false}, {true, false, "", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.success) + std::to_string(c.profane));
    DensUI::Instance()->ShowMotdEditor();
    // The trailing blank is there on purpose: both the filter and the server are expected to get
    // the text without it.
    motd->_inputMessage.Get()->SetText("Dragons at dawn ");
    verdict.Success = c.success;
    verdict.IsProfane = c.profane;
    server.Record().Clear();
    motd->Event_Button_SubmitMessage();
    ASSERT_TRUE(Pump([motd] { return !Shown(motd); }));
    // An empty notice means that no error popup may show, since ErrorShown returns an empty string
    // then.
    EXPECT_EQ(ErrorShown(), c.notice[0] ? Term(c.notice) : "");
    EXPECT_EQ(checked.back(), "Dragons at dawn");
    bool updated = false;
    for (const std::string& request : Requests())
      if (request.starts_with("rpc update_group") && request.find(R"("mo":"Dragons at dawn")") != std::string::npos)
        updated = true;
    EXPECT_EQ(updated, c.sent);
  }
}

}  // namespace
}  // namespace ashvale::testing_dens
