// The den chest panel's member rows and chest sprites: a row shows its rank's image (the last image
// for every rank beyond the images), the rank number, the avatar, the name, the points grouped in
// thousands and the marks of the member's rights, and its tap reports the row's rank; the panel lists
// one row per member in their order and logs a selection off the list; a chest sprite is the
// level's, held to the sprites there are.

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "features/denchest/ui/DensChestMemberItem.h"
#include "features/denchest/ui/DensViewChest.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Member = QVNakamaGroupApi::Member;
using Rights = Member::Rights;

Member MemberNamed(const std::string& name, Rights role) {
  Member member;
  member.User.id = "id-" + name;
  member.User.display_name = name;
  member.User.avatar_url = "Profile_picture_3";
  member.Role = role;
  return member;
}

TEST(DensChestMemberItem, ARowShowsItsRanksImageTheMemberAndThePointsAndItsTapReportsTheRank) {
  platform::Engine engine;
  DensChestMemberItem::RegisterTemplate(engine);
  const struct {
    std::size_t rank;
    Rights role;
    std::int32_t points;
    std::size_t image;  // the one rank image shown
    const char* pointsText;
    bool memberMark, leaderMark;
  } cases[] = {
      {0, Rights::SuperAdmin, 1234567, 0, "1,234,567", false, true},
      {1, Rights::Member, 0, 1, "0", true, false},
      {2, Rights::Admin, 999, 2, "999", false, false},
      {3, Rights::Member, 1000, 3, "1,000", true, false},
      {11, Rights::Member, 5, 3, "5", true, false},
      {29, Rights::Member, 5, 3, "5", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE("rank " + std::to_string(c.rank));
    platform::GameObject* object = engine.InstantiateTemplate(DensChestMemberItem::kTemplateName);
    auto* item = object ? object->GetComponent<DensChestMemberItem>() : nullptr;
    ASSERT_NE(item, nullptr);
    std::optional<std::size_t> tapped;
    item->SetInfo(MemberNamed("Ember", c.role), c.rank, c.points, [&](std::size_t rank) { tapped = rank; });
    ASSERT_EQ(item->_rankImage.size(), static_cast<std::size_t>(DensChestMemberItem::kRankImages));
    for (std::size_t i = 0; i < item->_rankImage.size(); ++i)
      EXPECT_EQ(item->_rankImage[i].Get()->activeSelf(), i == c.image) << "rank image " << i;
    EXPECT_EQ(item->_rankText.Get()->text(), std::to_string(c.rank + 1));
    EXPECT_EQ(item->_infoProfileImage.Get()->sprite(), "Profile_picture_3");
    EXPECT_EQ(item->_infoNameText.Get()->text(), "Ember");
    EXPECT_EQ(item->_infoDragonPowerText.Get()->text(), c.pointsText);
    EXPECT_EQ(item->_memberObjects[0].Get()->activeSelf(), c.memberMark);
    EXPECT_EQ(item->_leaderObjects[0].Get()->activeSelf(), c.leaderMark);
    item->Event_Select_MemberInfo();
    EXPECT_EQ(tapped, c.rank);
  }
}

TEST(DensViewChestRows, ThePanelListsAMemberItemPerMemberInTheirOrderAndAnIndexOffTheListIsLogged) {
  platform::Engine engine;
  DensViewChest::RegisterTemplate(engine);
  platform::GameObject* object = engine.InstantiateTemplate(DensViewChest::kTemplateName);
  auto* panel = object ? object->GetComponent<DensViewChest>() : nullptr;
  ASSERT_NE(panel, nullptr);
  Member strong = MemberNamed("Strong", Rights::SuperAdmin);
  strong.User.metadata.dragon_power = 90;
  Member weak = MemberNamed("Weak", Rights::Member);
  weak.User.metadata.dragon_power = 10;
  panel->RefreshMembers({weak, strong});
  std::vector<std::string> names;
  for (DensChestMemberItem* item : engine.FindObjectsOfType<DensChestMemberItem>())
    names.push_back(item->gameObject().Name() + " " + item->_infoNameText.Get()->text());
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"Row_0 Strong", "Row_1 Weak"})) << "no points: the stronger first";

  testing_support::LogCapture log;
  panel->OnSelectMemberItem(1);
  EXPECT_FALSE(log.Contains("[DensUI] Selected invalid member item!"));
  panel->OnSelectMemberItem(2);
  EXPECT_TRUE(log.Contains("[DensUI] Selected invalid member item!"));
}

TEST(DensViewChestRules, AChestSpriteIsTheLevelsHeldToTheSpritesThereAre) {
  const std::vector<std::string> sprites{"DenChest_1", "DenChest_2", "DenChest_3"};
  const struct {
    std::int32_t level;
    const char* sprite;
  } cases[] = {{1, "DenChest_1"}, {3, "DenChest_3"}, {4, "DenChest_3"}, {0, "DenChest_1"}, {-2, "DenChest_1"}};
  for (const auto& c : cases) EXPECT_EQ(DensViewChest::ChestSprite(sprites, c.level), c.sprite) << c.level;
  EXPECT_EQ(DensViewChest::ChestSprite({}, 2), "");
}

}  // namespace
}  // namespace ashvale
