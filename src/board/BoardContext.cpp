#include "board/BoardContext.h"

#include "board/BoardServices.h"
#include "board/FogServices.h"
#include "board/CustomCallServices.h"
#include "board/MergeServices.h"
#include "board/PlacementServices.h"
#include "board/TapServices.h"

namespace ashvale {

MergeServices& BoardContext::Merge() const {
  static MergeServices defaults;
  return merge ? *merge : defaults;
}

PlacementServices& BoardContext::Placement() const {
  static PlacementServices defaults;
  return placement ? *placement : defaults;
}

BoardServices& BoardContext::Services() const {
  static BoardServices defaults;
  return services ? *services : defaults;
}

TapServices& BoardContext::Taps() const {
  static TapServices defaults;
  return taps ? *taps : defaults;
}

FogServices& BoardContext::Fog() const {
  static FogServices defaults;
  return fog ? *fog : defaults;
}

CustomCallServices& BoardContext::CustomCalls() const {
  static CustomCallServices defaults;
  return customCalls ? *customCalls : defaults;
}

}  // namespace ashvale
