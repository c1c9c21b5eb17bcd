#pragma once

namespace ashvale {

class GameContext;
class QVNakamaGroupService;

// The den chest's place in the game: registers its point system with the game-system host, fills
// the root's den chest hook (the load step starts the event manager with the game's services and
// the root's retry routine), and answers the competitions' and the den utilities' den chest
// questions. The event and its points follow the den service it is given.
class DenChestFeature {
 public:
  // Answers the den service of the game the den chest plays in.
  using DenGroups = QVNakamaGroupService& (*)();
  static void Install();
  static void Install(GameContext& context, DenGroups denGroups);
};

}  // namespace ashvale
