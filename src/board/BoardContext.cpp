#include "board/BoardContext.h"

#include "board/MergeServices.h"
#include "board/PlacementServices.h"

namespace ashvale {

MergeServices& BoardContext::Merge() const {
  static MergeServices defaults;
  return merge ? *merge : defaults;
}

PlacementServices& BoardContext::Placement() const {
  static PlacementServices defaults;
  return placement ? *placement : defaults;
}

}  // namespace ashvale
