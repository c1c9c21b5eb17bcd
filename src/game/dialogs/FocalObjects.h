#pragma once

#include "platform/engine/GameObject.h"

namespace ashvale {

class MatchObjectDefinition;

// What the plain dialogs do to the picture of their focal object: a creature's idle animation on
// it is switched off (the picture stands still in the dialog).
class FocalObjects {
 public:
  static bool IsCreature(const MatchObjectDefinition& definition);
  static void StillCreatureIdle(platform::GameObject& picture, const MatchObjectDefinition& definition);
};

}  // namespace ashvale
