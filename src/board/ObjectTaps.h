#pragma once

#include "board/DrawnObject.h"

namespace ashvale {

// Taps on a board object: taps, double taps and the in-world confirmation, the gem payment of its
// tap behaviour under the daily purchase limit, its lock and tap arrows, the bonus drop of merge
// outputs, its info-bar text, and selling or trashing it. DrawnObject's calls of the same names
// forward here.
class ObjectTaps {
 public:
  static void Tapped(DrawnObject& self);
  static void ShowConfirmationPopup(DrawnObject& self);
  static void ConfirmedTap(DrawnObject& self);
  static void TriggerTapBehavior(DrawnObject& self);
  static void DoubleTapped(DrawnObject& self);
  static void TryReplenishTap(DrawnObject& self);
  static void UpdateEverTapped(DrawnObject& self);
  static bool OnTapRequiresPayment(const DrawnObject& self);
  static void TapPaymentConfirmed(DrawnObject& self);
  static void IncPurchaseCounterAndTapPaymentConfirmed(DrawnObject& self);
  static void TryAddLock(DrawnObject& self);
  static void TryRemoveLock(DrawnObject& self, DrawnObject::UnlockEffects playUnlockVFXandAudio);
  static platform::GameObject* CreateTapOverlay(DrawnObject& self, std::string_view templateName, float localZ);
  static void TryAddTapArrow(DrawnObject& self, DrawnObject::EvenIfTappedBefore showEvenIfItemTypeHadArrowBefore);
  static void TryRemoveTapArrow(DrawnObject& self);
  static bool TryAddDoubleTapArrow(DrawnObject& self);
  static void DropBonusPoints(DrawnObject& self);
  static std::string GetDescriptionForInfoBar(const DrawnObject& self);
  static void TrySell(DrawnObject& self, DrawnObject::DisableConfirm disableConfirm,
                      DrawnObject::IgnoreSellable ignoreSellable);
  static void Event_TrySellConfirmed(DrawnObject& self);
};

}  // namespace ashvale
