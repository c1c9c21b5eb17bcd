#pragma once

#include <functional>
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/hooks/UIGameHooks.h"

namespace ashvale {

class IModalDialog;

// Closes its dialog when the back key (or escape) is released, after every per-frame update. The
// frame it first runs in is skipped, so the press that opened a dialog cannot also close it; only
// construction arms that skip, not a later enable.
class CloseWithBackButton final : public platform::Component {
 public:
  CloseWithBackButton() : platform::Component(platform::Ticks::LateUpdate) {}

  // Run before the dialog is hidden, when set.
  std::function<void()> HideCallback;
  // The game's hooks the back key is read through: the maker's, else those the popup queue handed
  // the dialog on this object when it brought it up, else the set of the popup queue in use from
  // the first frame it has one.
  std::shared_ptr<const UIGameHooks> GameHooks;

 protected:
  void OnEnable() override;
  void LateUpdate() override;

 private:
  platform::Handle<platform::Component> _dialog;
  bool _justCreated = true;
};

}  // namespace ashvale
