#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ashvale {

class DrawnObject;
class GameRoot;

// The game root's view of the dragon shrine, which lives in a feature library above the game: its
// configuration's read during the game-data load.
class IDragonShrineManager {
 public:
  virtual ~IDragonShrineManager() = default;
  virtual void Init() = 0;
};

// How the game root makes its dragon shrine (a member of the root's feature hooks), and the made
// manager, which the root's context keeps for the root's life; without a maker the root has none
// and the shrine's load step only logs that it is not in this build.
struct DragonShrineHooks {
  std::function<std::unique_ptr<IDragonShrineManager>(GameRoot& root)> create;
  std::unique_ptr<IDragonShrineManager> made;
  // The one save of a bought chest: the charge, the chest made this frame and the player data
  // together. Unset: the game's save of a paid grant.
  std::function<void(GameRoot& root, const std::string& reason, const std::vector<const DrawnObject*>& newObjects)>
      saveBoughtChest;
  // Whether the shrine keeps the sparks of the loot table from dropping; unset: none is kept.
  std::function<bool(std::string_view lootTableName)> blocksSparksFor;
  // A spark's tap behaviour ran (the player's tap or its own automatic tap): it is collected.
  std::function<void(DrawnObject& spark)> sparkTapped;
};

}  // namespace ashvale
