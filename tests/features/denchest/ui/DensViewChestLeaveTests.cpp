// The den chest's leave confirmation in the dens UI over the loopback game server: it names the den
// in the chest's warning and shows the den's emblem; a member's confirmed leave reaches the server
// and ends in the left notice; a leader with members cannot leave (the cover over the button, the
// generic error, nobody leaves); without a den it closes at once.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "../../dens/DensFixture.h"
#include "backend/dens/QVNakamaGroupService.h"
#include "features/denchest/ui/DensViewChestLeave.h"
#include "ui/dialogs/PopupManager.h"
#include "features/dens/emblem/DensEmblemContainer.h"

namespace ashvale::testing_dens {
namespace {

using ::testing::HasSubstr;
using Popup = DensUI::DensPopupType;
constexpr const char* kMeta = R"({"h":false,"dp":0,"pt":1,"em":"b0,1;p0,0;f0,0;s0,0","mo":"","blk":null})";
// The server's member state of a plain member.
constexpr int kMember = 2;

class DensViewChestLeaveTest : public DensScreensFixture {
 protected:
  void SetUp() override {
    DensScreensFixture::SetUp();
    DensViewChestLeave::RegisterTemplate(engine);
  }
  // The popup as the dens UI shows it, once the player's den (when there is one) has loaded.
  DensViewChestLeave* Shown(bool inADen = true) {
    DensUI& ui = Opened();
    if (inADen) EXPECT_TRUE(Pump([] { return QVNakamaGroupService::MyGroupMembers() != nullptr; }));
    ui.ShowPopup(Popup::ChestConfirmLeave);
    auto* popup = dynamic_cast<DensViewChestLeave*>(ui.Popup(Popup::ChestConfirmLeave));
    return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
  }
};

TEST_F(DensViewChestLeaveTest, AMembersConfirmedLeaveReachesTheServerAndEndsInTheLeftNotice) {
  const std::string lead = OtherPlayer("device-lead", 50);
  const std::string den = server.AddDen(lead, "Hollow", kMeta);
  server.AddDenMember(den, playerId, kMember);
  DensViewChestLeave* leave = Shown();
  ASSERT_NE(leave, nullptr);
  EXPECT_EQ(leave->_textTitle.Get()->text(), Term("Dialogs/Warned_Title"));
  std::string warning = Term("Script/Den_Chest_DenChange_LeaveConfirm");
  warning.replace(warning.find("{0}"), 3, "Hollow");
  EXPECT_EQ(leave->_textErrorDesc.Get()->text(), warning);
  EXPECT_FALSE(leave->_leaveDisabledParent.Get()->activeSelf());
  ASSERT_NE(leave->_emblem.Get(), nullptr);
  EXPECT_NE(leave->_emblem.Get()->Emblem(), nullptr) << "the den's emblem";

  server.Record().Clear();
  leave->Event_ConfirmLeaveGroup();
  ASSERT_TRUE(Pump([] { return QVNakamaGroupService::MyGroup() == nullptr; }));
  ASSERT_TRUE(Pump([] { return !ErrorTitle().empty(); }));
  EXPECT_THAT(ErrorTitle(), HasSubstr("Hollow")) << "the left notice names the den";
  EXPECT_EQ(server.DenMembers(den).size(), 1u);
  EXPECT_FALSE(leave->gameObject().activeInHierarchy()) << "the popup closed";
}

TEST_F(DensViewChestLeaveTest, ALeaderWithMembersCannotLeave) {
  const std::string den = server.AddDen(playerId, "Hollow", kMeta);
  server.AddDenMember(den, OtherPlayer("device-member", 10), kMember);
  DensViewChestLeave* leave = Shown();
  ASSERT_NE(leave, nullptr);
  EXPECT_TRUE(leave->_leaveDisabledParent.Get()->activeSelf()) << "the cover over the leave";
  server.Record().Clear();
  leave->Event_ConfirmLeaveGroup();
  EXPECT_EQ(ErrorShown(), Term("Script/Friend_Generic_Error"));
  EXPECT_EQ(server.DenMembers(den).size(), 2u) << "nobody left";
  EXPECT_FALSE(leave->gameObject().activeInHierarchy());
}

TEST_F(DensViewChestLeaveTest, WithoutADenThePopupClosesAtOnce) {
  EXPECT_EQ(Shown(false), nullptr) << "not shown without a den";
}

}  // namespace
}  // namespace ashvale::testing_dens
