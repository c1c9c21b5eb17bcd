#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <variant>

#include "app/PictovellStateData.h"
#include "ui/dialogs/ModalDialogDefinition.h"

namespace ashvale {

// What a report names: a den chat message, a player or a den (the wire values).
enum class ReportType : std::int32_t { Message = 0, User = 1, Den = 2 };

// The report dialog ("Modal_Report") for a message, player or den: its id and the name shown.
class ModalReportDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_Report";
  ModalReportDefinition(ReportType type, std::string id, std::string display)
      : ModalDialogDefinition(kPrefabName), displayInfo(std::move(display)), reportedId(std::move(id)),
        reportType(type) {}

  std::string displayInfo;
  std::string reportedId;
  ReportType reportType;
};

// The warning notice ("Modal_ReportReceived") for the player's state or a den's state; `id` is the
// den's id, empty for the player.
class ModalReportReceivedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_ReportReceived";
  using State = std::variant<std::monostate, Pictovell::UserStateData, Pictovell::GroupStateData>;
  ModalReportReceivedDefinition(State state, std::string denId)
      : ModalDialogDefinition(kPrefabName), stateData(std::move(state)), id(std::move(denId)) {}

  State stateData;
  std::string id;
};

// The ban notice ("Modal_BanReceived") for the player's state.
class ModalBanReceivedDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "Modal_BanReceived";
  explicit ModalBanReceivedDefinition(Pictovell::UserStateData state)
      : ModalDialogDefinition(kPrefabName), userStateData(std::move(state)) {}

  Pictovell::UserStateData userStateData;
};

// The confirmation after a report went through ("Modal_ReportOkay"), made from its name.
struct ModalReportOkay {
  static constexpr const char* kPrefabName = "Modal_ReportOkay";
};

}  // namespace ashvale
