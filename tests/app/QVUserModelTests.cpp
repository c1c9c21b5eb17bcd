// The friend features' picture of a player: who appears in a friend list, and how models are built.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/AshvaleAppConfig.h"
#include "app/QVUserModel.h"
#include "platform/engine/Engine.h"
#include "support/LogCapture.h"

namespace ashvale {
namespace {

using Friend = QVUserModel::Friend;
using Player = QVUserModel::Player;

// The settings record with friend reporting on or off, as a cached copy gives it.
class UserModelTest : public ::testing::Test {
 protected:
  // Writes a settings record such as {"ReportingEnabled":true} where the cached copy is kept and
  // loads it again. The ASSERT makes sure the switch took effect before a test relies on it.
  void Reporting(bool on) {
    engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey,
                                   std::string(R"({"ReportingEnabled":)") + (on ? "true" : "false") + "}");
    AshvaleAppConfig::InitApplicationSettings();
    ASSERT_EQ(AshvaleAppConfig::FRIEND_REPORTING_ENABLED(), on);
  }
  // The loaded settings are static and outlive the fixture. Deleting the cached record is not
  // enough, so they are also loaded again without it, or the next test would inherit this one's
  // values.
  void TearDown() override {
    engine.preferences().DeleteKey(AshvaleAppConfig::SettingsCacheDbKey);
    AshvaleAppConfig::InitApplicationSettings();
  }

  platform::Engine engine;
};

TEST_F(UserModelTest, WhoAppearsInAFriendList) {
  struct Case {
    const char* name;
    bool disabled;
    bool hidden;
    bool blocked;
    int profileType;
    bool reporting;
    bool inList;      // editMode false
    bool inEditList;  // editMode true
  };
  // A disabled friend appears in neither list. Otherwise the normal list leaves out hidden and
  // blocked friends, whatever the reporting switch says. The edit list takes only profile type 0:
  // with reporting on just the blocked ones, with reporting off hidden, blocked and plain friends
  // alike. For example, a plain friend is in the edit list with reporting off but not with it on.
  const Case cases[] = {
      {"plain friend, reporting on", false, false, false, 0, true, true, false},
      {"plain friend, reporting off", false, false, false, 0, false, true, true},
      {"disabled friend", true, false, false, 0, false, false, false},
      {"disabled blocked friend, reporting on", true, false, true, 0, true, false, false},
      {"hidden friend", false, true, false, 0, false, false, true},
      {"hidden friend, reporting on", false, true, false, 0, true, false, false},
      {"blocked friend, reporting on", false, false, true, 0, true, false, true},
      {"blocked friend, reporting off", false, false, true, 0, false, false, true},
      {"non-player friend, reporting off", false, false, false, 1, false, true, false},
      {"blocked non-player friend, reporting on", false, false, true, 1, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reporting(c.reporting);
    Friend model;
    model.Disabled = c.disabled;
    model.IsHidden = c.hidden;
    model.IsBlocked = c.blocked;
    model.ProfileType = c.profileType;
    // Calling through the base type checks that the friend's own rule is reached when the caller
    // only knows a QVUserModel.
    const QVUserModel& asBase = model;
    EXPECT_EQ(asBase.ShouldAppear(false), c.inList);
    EXPECT_EQ(asBase.ShouldAppear(true), c.inEditList);
  }

  Player me;
  const QVUserModel& meAsBase = me;
  // The player's own entry belongs in the normal list but not in the edit list.
  EXPECT_TRUE(meAsBase.ShouldAppear(false));
  EXPECT_FALSE(meAsBase.ShouldAppear(true));
  QVUserModel suggestion;
  // The base model does not look at Disabled, so a suggestion shows in both lists; the flag counts
  // for a Friend.
  suggestion.Disabled = true;
  EXPECT_TRUE(suggestion.ShouldAppear(false));
  EXPECT_TRUE(suggestion.ShouldAppear(true));
}

TEST_F(UserModelTest, ModelsAreBuiltFromGameServerUsersAndFriendRecords) {
  testing_support::LogCapture log;
  platform::nakama::User user;
  user.Id = "u-1";
  user.DisplayName = "Ember Camp";
  user.AvatarUrl = "pic_4";
  // The metadata is a JSON text inside the user record. Its fields are spread over the model,
  // while id, name and picture come from the record itself.
  user.Metadata =
      R"({"tag":"EMB1","nimbrel_id":"nb-9","best_level":"L12","dragon_power":8,"dragons_discovered":5,)"
      R"("score":300,"stars":21,"disabled":true,"muted":true})";
  const std::shared_ptr<Player> me = QVUserModel::FromApiUser<Player>(user);
  EXPECT_EQ(me->Id, "u-1");
  EXPECT_EQ(me->Name, "Ember Camp");
  // The display name fills both Name and CampName.
  EXPECT_EQ(me->CampName, "Ember Camp");
  EXPECT_EQ(me->ProfilePicUrl, "pic_4");
  EXPECT_EQ(me->Tag, "EMB1");
  EXPECT_EQ(me->NimbrelId, "nb-9");
  EXPECT_EQ(me->BestLevelId, "L12");
  EXPECT_EQ(me->DragonPower, 8);
  EXPECT_EQ(me->DragonsDiscovered, 5);
  EXPECT_EQ(me->Score, 300);
  EXPECT_EQ(me->StarCount, 21);
  EXPECT_TRUE(me->Disabled);
  EXPECT_TRUE(me->IsCreated());
  EXPECT_TRUE(me->GiftRecipients.empty());
  EXPECT_EQ(me->GiftsSent(), 0);
  // The text is compared whole, so the order of the keys counts as well as their values. Identity
  // fields and the disabled flag are not part of the stats.
  EXPECT_EQ(platform::DumpJson(OrderedJson(me->GetStats())),
            R"({"best_level":"L12","dragon_power":8,"dragons_discovered":5,"score":300,"stars":21})");
  EXPECT_EQ(me->ToString(), "Id: u-1, Tag: EMB1, Name: Ember Camp");

  // A friend copies the common fields of any model; its own fields keep their defaults.
  const Friend copied(*me);
  EXPECT_EQ(copied.Tag, "EMB1");
  EXPECT_EQ(copied.StarCount, 21);
  EXPECT_TRUE(copied.Disabled);
  EXPECT_FALSE(copied.IsBlocked);
  EXPECT_EQ(copied.ProfileType, 0);

  // Unreadable metadata leaves the metadata fields empty.
  user.Metadata = "{broken";
  const std::shared_ptr<QVUserModel> unread = QVUserModel::FromApiUser<QVUserModel>(user);
  EXPECT_EQ(unread->Id, "u-1");
  EXPECT_EQ(unread->Tag, "");
  EXPECT_EQ(unread->DragonPower, 0);
  // Counts over the whole test: the broken metadata logs one error, and the readable metadata
  // before it logged none.
  EXPECT_EQ(log.Errors().size(), 1u);

  // A friend record brings its metadata already as fields, so no JSON is parsed on this path.
  QVNakamaFriendApi::Payload::User record{"u-2", "Moss", "pic_5", {}};
  record.metadata.tag = "MOSS";
  record.metadata.stars = 4;
  const std::shared_ptr<Friend> fromRecord = QVUserModel::FromNakamaUser<Friend>(record);
  EXPECT_EQ(fromRecord->ToString(), "Id: u-2, Tag: MOSS, Name: Moss");
  EXPECT_EQ(fromRecord->CampName, "Moss");
  EXPECT_EQ(fromRecord->StarCount, 4);
}

TEST_F(UserModelTest, TheFriendFeaturesStayOffWhateverTheSettingsSay) {
  engine.preferences().SetString(AshvaleAppConfig::SettingsCacheDbKey,
                                 R"({"Friends":{"Enabled":true,"NotificationPollingInterval":12}})");
  AshvaleAppConfig::InitApplicationSettings();
  // The 12 proves that the cached record was read, as the default checked below is 30. Enabled
  // nevertheless stays false although the same record says true.
  EXPECT_EQ(AshvaleAppConfig::FRIENDS_NOTIFICATIONS_POLLING_INTERVAL(), 12);
  EXPECT_FALSE(AshvaleAppConfig::Settings().Friends.Enabled());
  EXPECT_EQ(FriendsConfig{}.NotificationPollingInterval, 30);
}

}  // namespace
}  // namespace ashvale
