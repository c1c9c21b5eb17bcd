// The world map's friend node: at most three pictures in a collapsed row, fanned out by a tap and
// brought back by a second one; a node of one friend ignores taps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "features/worldmap/Component_NGUI_FriendNode.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "ui/widgets/Component_NGUI_CampProfilePic.h"

namespace ashvale {
namespace {

// Creates friend nodes in a bare engine, taps them and reads the row back as the local x of each
// picture. SetUp points the resources at the content folder before Node creates anything. Xs
// samples positions at the moment of the call, so a tap must be followed by frames before the row
// is measured.
class FriendNodeTest : public ::testing::Test {
 protected:
  void SetUp() override { engine.resources().SetRoot(ASHVALE_CONTENT_DIR); }

  Component_NGUI_FriendNode& Node(const std::vector<std::string>& pictures) {
    auto* node = engine.CreateGameObject("FriendNode")->AddComponent<Component_NGUI_FriendNode>();
    node->Init(pictures);
    return *node;
  }
  std::vector<float> Xs(const Component_NGUI_FriendNode& node) {
    std::vector<float> xs;
    for (const auto& picture : node.ProfilePics()) xs.push_back(picture.Get()->transform().localPosition().x);
    return xs;
  }

  platform::Engine engine{platform::EngineOptions{}};
};

TEST_F(FriendNodeTest, FiveFriendsShowThreePicturesThatATapFansOutAndASecondTapBringsBack) {
  // Five names go in, yet FriendCount reports the three pictures made, not the names passed.
  Component_NGUI_FriendNode& node =
      Node({"Profile_picture_1", "", "https://pictures.example.invalid/c.png", "Profile_picture_4", "Profile_picture_5"});
  ASSERT_EQ(node.FriendCount(), 3);
  ASSERT_EQ(node.ProfilePics().size(), 3u);
  // Collapsed pictures sit 8 apart from x 0, so the third is at 2 * 8 = 16.
  EXPECT_EQ(Xs(node), (std::vector<float>{0.0f, 8.0f, 16.0f}));
  EXPECT_EQ(node.ProfilePics()[1].Get()->PictureUrl(), "Profile_picture_9") << "an empty name is the default picture";
  EXPECT_FALSE(node.IsExpanded());

  node.OnNodeTapped();
  // Ten frames of 0.05 give the row half a second of engine time to spread.
  engine.RunFrames(10, 0.05);
  EXPECT_TRUE(node.IsExpanded());
  const std::vector<float> expanded = Xs(node);
  // Fanned out, the step is 43, so the third picture lands at 2 * 43 = 86.
  EXPECT_NEAR(expanded[1], 43.0f, 1e-3f);
  EXPECT_NEAR(expanded[2], 86.0f, 1e-3f);

  node.OnNodeTapped();
  engine.RunFrames(10, 0.05);
  EXPECT_FALSE(node.IsExpanded());
  const std::vector<float> back = Xs(node);
  EXPECT_NEAR(back[1], 8.0f, 1e-3f);
  EXPECT_NEAR(back[2], 16.0f, 1e-3f);
}

TEST_F(FriendNodeTest, ANodeOfOneFriendIgnoresTapsAndOfNoneShowsNothing) {
  Component_NGUI_FriendNode& one = Node({"Profile_picture_2"});
  one.OnNodeTapped();
  engine.RunFrames(10, 0.05);
  EXPECT_FALSE(one.IsExpanded());
  EXPECT_EQ(Xs(one), (std::vector<float>{0.0f}));
  // An empty list yields a node without pictures, not one default picture as an empty name does.
  Component_NGUI_FriendNode& none = Node({});
  EXPECT_EQ(none.FriendCount(), 0);
  EXPECT_TRUE(none.ProfilePics().empty());
}

}  // namespace
}  // namespace ashvale
