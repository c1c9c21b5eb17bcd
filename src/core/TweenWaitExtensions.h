#pragma once

#include "platform/engine/Routine.h"
#include "platform/tween/Tween.h"

namespace ashvale {

class TweenWaitExtensions {
 public:
  // A routine that waits frame by frame until the tween has completed. The tween's completion action
  // is replaced (at this call) by one that marks the wait done; a killed tween never ends the wait.
  static platform::Routine Wait(platform::Tween& tween);
};

}  // namespace ashvale
