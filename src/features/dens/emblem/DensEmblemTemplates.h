#pragma once

namespace platform {
class Engine;
class GameObject;
}  // namespace platform

namespace ashvale {

class DensEmblemContainer;

// The emblem's templates: the emblem item, the no-emblem item and the editor's list entry (a
// container that can be tapped and selected). Registered by every screen family that shows an emblem;
// a name already registered is kept.
struct DensEmblemTemplates {
  static constexpr const char* kEmblem = "Dens-Emblem";
  static constexpr const char* kNoEmblem = "Dens-NoEmblem";
  static constexpr const char* kListEntry = "Dens-EmblemEntry";
  static constexpr const char* kBaseSprite = "DensEmblem_Base";
  static constexpr const char* kNoEmblemSprite = "DensEmblem_None";

  static void Register(platform::Engine& engine);
  // A container object "name" under the parent at (x, y), size by size, making emblem items (and,
  // with noEmblem, the no-emblem item when there is no den).
  static DensEmblemContainer* AddContainer(platform::GameObject& parent, const char* name, float x, float y, float size,
                                           bool noEmblem);
};

}  // namespace ashvale
