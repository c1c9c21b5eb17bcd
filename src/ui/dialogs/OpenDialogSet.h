#pragma once

#include <unordered_set>

namespace ashvale {

class ModalDialogCounter;

// The dialogs counted as on screen in one popup queue: its enabled dialog counters, by identity
// only (never read through). The queue shares it with the dialogs it makes, whose counters join it.
using OpenDialogSet = std::unordered_set<const ModalDialogCounter*>;

}  // namespace ashvale
