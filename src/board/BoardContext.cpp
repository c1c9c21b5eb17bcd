#include "board/BoardContext.h"

#include "board/MergeServices.h"

namespace ashvale {

MergeServices& BoardContext::Merge() const {
  static MergeServices defaults;
  return merge ? *merge : defaults;
}

}  // namespace ashvale
