#pragma once

#include <memory>

#include "app/EventHandlerList.h"
#include "platform/engine/Component.h"
#include "platform/support/AttributionSdk.h"

namespace ashvale {

class AppsFlyerAdapter;

// The attribution SDK's callback receiver on the adapter's holder object, which it keeps across
// scene loads. When it starts (the frame after it was added) it raises OnInitialize once and then
// clears it. The SDK calls its receiver on the SDK's own thread; the receiver stays alive while a
// call runs and reads as gone to the SDK once the component is destroyed.
class AppsFlyerSceneComponent final : public platform::Component {
 public:
  AppsFlyerSceneComponent();
  ~AppsFlyerSceneComponent() override;

  static EventHandlerList<>& OnInitialize();
  static AppsFlyerAdapter* Adapter();
  static void SetAdapter(AppsFlyerAdapter* adapter);

  // What the SDK is handed as its receiver.
  std::weak_ptr<platform::IAttributionSdkReceiver> Receiver() const { return m_receiver; }

 protected:
  void Awake() override;
  void Start() override;

 private:
  std::shared_ptr<platform::IAttributionSdkReceiver> m_receiver;
};

}  // namespace ashvale
