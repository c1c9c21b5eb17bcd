#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

class QVNakamaGroupService;

// The dialogs of moderation: the report dialog and its reasons, the confirmation, the warning and
// ban notices, and the block-or-report and block-or-unblock dialogs.
struct ModerationDialogs {
  // Answers the den service of the game whose services start.
  using DenGroups = QVNakamaGroupService& (*)();
  static void RegisterTemplates(platform::Engine& engine);
  // The templates, and the report manager's reasons and start at the services' start (before the
  // services start), with the den service the source answers then.
  static void Install(platform::Engine& engine, DenGroups denGroups);
};

}  // namespace ashvale
