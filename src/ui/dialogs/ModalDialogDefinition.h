#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "assets/audio/SoundIds.h"
#include "core/CurrencyID.h"

namespace ashvale {

class MatchObjectDefinition;

// What a modal dialog is before it exists on screen: the name of its template and the behaviour
// flags the popup queue and the dialog bases honour, its two callbacks and its opening sound.
// Features fill one through the chained setters or take one from the presets and hand it to the
// popup queue; the dialog component reads what it understands when it opens. Definitions are shared
// (the feature, the queue and the dialog may all hold one) and never copied when queued. Plain data:
// an empty callback is never invoked.
class ModalDialogDefinition {
 public:
  explicit ModalDialogDefinition(std::string prefabName);
  virtual ~ModalDialogDefinition() = default;

  // A new definition of the template with the defaults below.
  static std::shared_ptr<ModalDialogDefinition> Create(std::string prefabName);

  ModalDialogDefinition& SetObscureScreen(bool value);
  ModalDialogDefinition& SetExternalTapClose(bool value);
  ModalDialogDefinition& SetHideCloseButton(bool value);
  ModalDialogDefinition& SetIsFullScreen(bool value);
  ModalDialogDefinition& SetEnableGameRendering(bool value);
  ModalDialogDefinition& SetPersist(bool value);
  // Replaces both callbacks (either may be empty).
  ModalDialogDefinition& SetCallbacks(std::function<void()> confirmCallback, std::function<void()> closeCallback);
  ModalDialogDefinition& SetSoundOverride(SoundClipId clipId);

  // The template object's name; also the key under which a persisted dialog is kept.
  std::string PrefabName;
  // The queue darkens the screen behind the dialog.
  bool ObscureScreen = true;
  bool CloseWithBackButton = true;
  // Closing by a tap outside the dialog, where the dialog base supports it.
  bool CloseWithExternalTap = true;
  // The older-toolkit one-button dialog hides its close button.
  bool HideCloseButton = false;
  bool IsFullScreen = true;
  // False: the queue asks for the freeze frame while the dialog shows.
  bool EnableGameRendering = true;
  // Closed, the dialog's object is kept hidden for its next showing instead of being destroyed.
  bool Persist = false;
  std::function<void()> ConfirmCallback;
  std::function<void()> CloseCallback;
  // Played when the dialog opens instead of the page-flip sounds, unless Undefined.
  SoundClipId SoundClipOverride = SoundClipId::Undefined;

  // The purchase confirmations; texts are passed in already localised.
  struct Presets {
    // The one-button notice that purchases are barred (the terms of the no-purchase mode).
    static std::shared_ptr<ModalDialogDefinition> NoPurchaseModeNotice();
    // A confirmation of the price (closing by an outside tap on); a gem price while purchases are
    // barred gives the one-button no-purchase notice instead, whose callbacks are empty.
    static std::shared_ptr<ModalDialogDefinition> PurchaseConfirmation(
        std::string headerText, std::string bodyText, CurrencyID currencyType, std::int32_t cost, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
        std::function<void()> eventPlayerConfirmed, std::function<void()> eventCancelled,
        std::function<void()> eventCantAfford);
    // A confirmation of the starter pack at its displayed price (closing by an outside tap on); while
    // purchases are barred, the no-purchase notice.
    static std::shared_ptr<ModalDialogDefinition> StarterPackPurchaseConfirmation(
        std::string headerText, std::string bodyText, std::string localizedCost, bool obscureScreen,
        std::shared_ptr<const MatchObjectDefinition> focalObject, bool showSpinningRaysForFocalObject,
        std::function<void()> eventPlayerConfirmed, std::function<void()> eventPlayerCancelled);
  };
};

}  // namespace ashvale
