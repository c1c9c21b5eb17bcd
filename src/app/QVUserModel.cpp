/*
 * Fills a user model from server data, copies it into friend entries and decides who shows in a
 * list. The header's templates create the model and pass it to Fill, so both server user shapes
 * end in the same field mapping.
 */
#include "app/QVUserModel.h"

#include "app/AshvaleAppConfig.h"

namespace ashvale {

std::string QVUserModel::ToString() const {
  return "Id: " + Id + ", Tag: " + Tag + ", Name: " + Name;
}

bool QVUserModel::ShouldAppear(bool editMode) const {
  (void)editMode;
  return true;
}

QVNakamaFriendApi::Payload::Stats QVUserModel::GetStats() const {
  return QVNakamaFriendApi::Payload::Stats{BestLevelId, DragonPower, DragonsDiscovered, Score, StarCount};
}

void QVUserModel::Fill(const std::string& id, const std::string& displayName, const std::string& avatar,
                       const QVNakamaFriendApi::Payload::UserMetadata& metadata) {
  Id = id;
  Name = displayName;
  // One display name feeds both names, so they start out equal.
  CampName = displayName;
  ProfilePicUrl = avatar;
  Tag = metadata.tag;
  NimbrelId = metadata.nimbrel_id;
  BestLevelId = metadata.best_level;
  DragonPower = metadata.dragon_power;
  DragonsDiscovered = metadata.dragons_discovered;
  Score = metadata.score;
  StarCount = metadata.stars;
  Disabled = metadata.disabled;
}

// Copies field by field, so a new common field must be added here too.
QVUserModel::Friend::Friend(const QVUserModel& user) {
  Id = user.Id;
  ProfilePicUrl = user.ProfilePicUrl;
  Name = user.Name;
  CampName = user.CampName;
  Tag = user.Tag;
  DragonPower = user.DragonPower;
  DragonsDiscovered = user.DragonsDiscovered;
  Score = user.Score;
  StarCount = user.StarCount;
  BestLevelId = user.BestLevelId;
  NimbrelId = user.NimbrelId;
  Disabled = user.Disabled;
}

bool QVUserModel::Friend::ShouldAppear(bool editMode) const {
  if (Disabled) return false;
  if (!editMode) return !IsHidden && !IsBlocked;
  // With reporting on, a blocked friend passes this test but still meets the profile check below:
  // ProfileType 1 stays out even when blocked.
  if (AshvaleAppConfig::FRIEND_REPORTING_ENABLED() && !IsBlocked) return false;
  return ProfileType != kNonPlayerProfileType;
}

}  // namespace ashvale
