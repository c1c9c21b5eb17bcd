#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "core/IService.h"

namespace ashvale {

// A player as the friends service knows them; the player's own model carries their camp stats.
struct QVUserModel {
  std::int32_t Score = 0;
  std::int32_t StarCount = 0;
  std::int32_t DragonPower = 0;
  std::int32_t DragonsDiscovered = 0;
  std::string BestLevelId;
};

// The friends service over the game-server session. Until the session's friends are in this build a
// service answers that the player has no camp profile and sends nothing.
class ISocialModuleFriendService : public IService {
 public:
  using Callback = std::function<void()>;

  // True when the player's own user model has a camp name.
  virtual bool HasCampProfileBeenSet() const { return false; }
  // The player's own user model.
  virtual QVUserModel GetMyUserModel() const { return {}; }
  // Sends the player's stats to the backend without waiting.
  virtual void SetUserStats(std::int32_t dragonPower, std::int32_t starCount, std::int32_t score,
                            std::int32_t dragonsDiscovered, const std::string& bestLevelId, Callback onSuccess,
                            Callback onError) {
    (void)dragonPower;
    (void)starCount;
    (void)score;
    (void)dragonsDiscovered;
    (void)bestLevelId;
    (void)onSuccess;
    (void)onError;
  }
};

}  // namespace ashvale
