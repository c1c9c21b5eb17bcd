#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "board/DrawnObject.h"

namespace ashvale {

class DrawnObjectManager;

// Re-creates saved board objects. The factory is made on first use and kept for the process.
class ADrawnObjectFactory {
 public:
  // Makes an unplaced object of a template: (template name, source, particle template, particle z push).
  using Create = std::function<DrawnObject*(std::string_view, const ItemSource&, std::string_view, float)>;

  virtual ~ADrawnObjectFactory() = default;

  static ADrawnObjectFactory& Factory();

  // The object of the record under the template name, made at the site (which may differ from the record's own after a
  // template was retired); never loses the record: it comes back as the object, a placeholder of its
  // footprint, or a loot orb holding it.
  virtual DrawnObject* TryInitialise(const BoardSite& site, SaveData_DrawnObject& saveData, std::string_view prefabName,
                                     DrawnObject::FromInstanceLoot droppedFromInstanceLoot, const Create& create,
                                     DrawnObjectManager& manager) = 0;
};

// The factory of the game: the template when it can be made, a placeholder when its definition is
// known and the record has a footprint (or creature data), a loot orb otherwise.
class LegacyDrawnObjectFactory final : public ADrawnObjectFactory {
 public:
  DrawnObject* TryInitialise(const BoardSite& site, SaveData_DrawnObject& saveData, std::string_view prefabName,
                             DrawnObject::FromInstanceLoot droppedFromInstanceLoot, const Create& create,
                             DrawnObjectManager& manager) override;
};

}  // namespace ashvale
