/*
 * Keeps the one driver pointer that Install replaces and Current returns, null until installed.
 */
#include "board/IDragAndDropDriver.h"

namespace ashvale {
namespace {

IDragAndDropDriver* s_driver = nullptr;

}  // namespace

IDragAndDropDriver* IDragAndDropDriver::Current() {
  return s_driver;
}

void IDragAndDropDriver::Install(IDragAndDropDriver* driver) {
  s_driver = driver;
}

}  // namespace ashvale
