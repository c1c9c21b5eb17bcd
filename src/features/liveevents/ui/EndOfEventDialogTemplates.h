#pragma once

namespace platform {
class Engine;
}

namespace ashvale {

// The templates of the dialogs after an event ended: the reward doubler, the upsell and the end of a
// den competition. Their discs and dividers are the live event dialog's (registered with it).
void RegisterEndOfEventDialogTemplates(platform::Engine& engine);

}  // namespace ashvale
