/*
 * Creates the single shared flag holder on the first Instance() call.
 */
#include "app/FeaturesFlagService.h"

namespace ashvale {

FeaturesFlagService& FeaturesFlagService::Instance() {
  static FeaturesFlagService instance;
  return instance;
}

}  // namespace ashvale
