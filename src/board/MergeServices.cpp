/*
 * Holds one shared services object, built with the class defaults on first use; installing null
 * puts a fresh default object back, so Current never dereferences null.
 */
#include "board/MergeServices.h"

#include <utility>

namespace ashvale {
namespace {

std::shared_ptr<MergeServices>& Installed() {
  static std::shared_ptr<MergeServices> services = std::make_shared<MergeServices>();
  return services;
}

}  // namespace

MergeServices& MergeServices::Current() {
  return *Installed();
}

void MergeServices::Install(std::shared_ptr<MergeServices> services) {
  Installed() = services ? std::move(services) : std::make_shared<MergeServices>();
}

}  // namespace ashvale
