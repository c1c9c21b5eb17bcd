#pragma once

#include "core/AnalyticModule.h"
#include "core/SystemEventType.h"
#include "net/SystemEventManager.h"

namespace ashvale {

// Turns the den chest's system events into analytics: the premium opening's gem spend and the
// chest funnel's eligible, progress, receive and claim steps.
class DenChestAnalyticModule final : public AnalyticModule {
 public:
  using Bus = SystemEventManager<SystemEventType>;

  static void OnOpenPremiumChest(Bus::SystemEvent event);
  static void OnBecomeEligible(Bus::SystemEvent event);
  static void OnChestProgress(Bus::SystemEvent event);
  static void OnReceiveNewChestEvent(Bus::SystemEvent event);
  static void OnClaimChest(Bus::SystemEvent event);

 protected:
  void OnInit() override;
  void OnDispose() override;
};

}  // namespace ashvale
