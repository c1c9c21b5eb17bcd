/*
 * Turns a list of gift ids into one dropped orb and makes the result last. Grant works in a fixed
 * order: drop, player-data flag, save, stored preference. GiftEverCollected reads the two marks
 * back, and either one is enough. The drop and the save each go through a replaceable function,
 * with a default used when none is set.
 */
#include "features/friends/FriendGiftGrant.h"

#include <algorithm>
#include <memory>
#include <utility>

#include "app/AFeatureFlagKey.h"
#include "app/FeaturesFlagService.h"
#include "board/DrawnObject.h"
#include "core/QVTaskExtensions.h"
#include "core/TestKillPoint.h"
#include "features/social/QVFriendUtils.h"
#include "game/Game.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LevelSaveSet.h"
#include "game/SaveData_Level.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Preferences.h"
#include "save/facade/QVSaveLoad.h"
#include "save/facade/SaveSet.h"
#include "save/records/SaveData_FeatureFlags.h"

namespace ashvale {
namespace {

// The player-data flag of the first collected gift: "FRIEND_GIFT_EVER".
class FriendGiftFlagKey final : public AFeatureFlagKey {
 public:
  FriendGiftFlagKey() : AFeatureFlagKey("GIFT_EVER") {}
  std::string KeyPrefix() const override { return "FRIEND"; }
};

// A missing record, a missing flag and a stored false all count as not collected.
bool SavedFlag() {
  const SaveData_FeatureFlags* flags = FeaturesFlagService::Instance().FeaturesUnlocked().get();
  bool value = false;
  return flags && flags->TryGetFlagValue(FriendGiftFlagKey(), value) && value;
}

// The camp's board with the orb (listed even while it is still dropping) and the essential files,
// in one save.
void SaveCurrentLevelWithOrb(DrawnObject* orb) {
  if (QVSaveLoad::SAVE_DISABLED()) return;
  Game* game = Game::Instance();
  const Level* level = game ? game->CurrentLevel() : nullptr;
  const LevelData* data = level ? level->Data() : nullptr;
  // Without a current level that has save data there is no board to write, so the essential files
  // are saved alone.
  if (!level || !data || !data->Saves) {
    platform::EngineLog::Log("Friends: saving the essential files after a collected gift");
    QVTaskExtensions::DoNotAwait(QVSaveLoad::SaveEssentials(false));
    return;
  }
  // The level's files join the essential ones in the same set, so the orb and the first-gift flag
  // go out together.
  SaveSet set = QVSaveLoad::GetEssentialSaveObjects();
  AddLevelFilesWithNewObjects(set, *level, {orb});
  platform::EngineLog::Log("Friends: saving " + level->ID() + " with a collected gift");
  QVTaskExtensions::DoNotAwait(QVSaveLoad::TrySaveAsync(std::move(set), true));
}

}  // namespace

bool FriendGiftGrant::GiftEverCollected() {
  if (SavedFlag()) return true;
  // Without an engine the flag alone decides.
  platform::Engine* engine = platform::Engine::Current();
  return engine && engine->preferences().HasKey(kGiftEverKey);
}

DrawnObject* FriendGiftGrant::Grant(const std::vector<std::string>& giftIds, bool marksFirstGift) {
  DrawnObject* orb = DropGifts ? DropGifts(giftIds) : QVFriendUtils::DropGiftsInCamp(GiftBoard, giftIds);
  // With no orb the method leaves before either mark is set, so the player's first gift is still
  // to come.
  if (!orb) {
    platform::EngineLog::LogError("Friends: no collected gift makes an object; nothing is dropped");
    return nullptr;
  }
  // The flag must be set before the save below. Set after it, a restart could find the orb saved
  // but no mark, and the first gift would be granted again.
  if (marksFirstGift)
    if (SaveData_FeatureFlags* flags = FeaturesFlagService::Instance().FeaturesUnlocked().get())
      flags->SetFeatureFlag(FriendGiftFlagKey(), true);
  if (SaveWithOrb)
    SaveWithOrb(orb);
  else
    SaveCurrentLevelWithOrb(orb);
  // Lies between the save call and the preference; here the flag alone already makes
  // GiftEverCollected true.
  TestKillPoint::Reach(kGrantedKillPoint);
  if (marksFirstGift)
    if (platform::Engine* engine = platform::Engine::Current()) {
      engine->preferences().SetInt(kGiftEverKey, 1);
      engine->preferences().SaveSoon();
    }
  return orb;
}

}  // namespace ashvale
