#pragma once

#include <functional>
#include <memory>

namespace ashvale {

class QVFriendCamp;
class QVUserModel;

// What the game root asks of the friend camp, which lives in a feature library above the game. Each
// hook does nothing (or answers false) until the friend camp installs it:
// - loadCamp: the camp scene has loaded; its camp component builds the visited camp (false: the
//   scene has no camp component);
// - campReady: the camp component exists and holds its visited player;
// - hudLoaded: the game state is InFriendCamp; the visit's HUD shows the camp component's player.
struct FriendCampHooks {
  std::function<bool(const std::shared_ptr<QVUserModel>& user, const std::shared_ptr<QVFriendCamp>& camp)> loadCamp;
  std::function<bool()> campReady;
  std::function<void()> hudLoaded;
};

}  // namespace ashvale
