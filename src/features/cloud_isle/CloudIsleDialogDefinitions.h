#pragma once

#include <cstdint>

#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// Which face the beacon's information dialog shows: the information, or the paid reset with its
// countdown and gem price.
enum class CloudIsleModalMode : std::int32_t { Info = 0, Reset = 1 };

// What opens the beacon's information and reset dialog "ModalCloudIsle".
class CloudIsleModalDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kTemplate = "ModalCloudIsle";
  explicit CloudIsleModalDefinition(CloudIsleModalMode mode) : ModalDialogDefinition(kTemplate), Mode(mode) {}
  CloudIsleModalMode Mode = CloudIsleModalMode::Info;
};

}  // namespace ashvale
