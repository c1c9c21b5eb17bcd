#include "board/FXServices.h"

namespace ashvale {

FXServices& FXServices::Installed() {
  static FXServices services;
  return services;
}

}  // namespace ashvale
