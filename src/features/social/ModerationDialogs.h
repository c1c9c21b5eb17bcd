#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The dialogs of moderation: the report dialog and its reasons, the confirmation, the warning and
// ban notices, and the block-or-report and block-or-unblock dialogs.
struct ModerationDialogs {
  static void RegisterTemplates(platform::Engine& engine);
  // The templates, and the report manager's reasons and start at the services' start (before the
  // services start).
  static void Install(platform::Engine& engine);
};

}  // namespace ashvale
