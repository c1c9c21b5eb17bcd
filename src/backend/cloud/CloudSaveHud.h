#pragma once

#include <functional>
#include <map>
#include <string>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class QVCloudSaveManager;

// The manager the HUD widgets poll; none reads as no back end and cloud save off.
using CloudSaveManagerSource = std::function<const QVCloudSaveManager*()>;

// The cloud-settings button's look: connected, disconnected, a spinner while work runs, a failure
// mark after a failed upload. It polls the manager every frame and changes nothing; the press is
// bound where the button is built.
class HUD_Button_CloudSettings final : public platform::Component {
 public:
  enum class eCloudSaveDisplayState { Disconnected = 0, Connected = 1, Saving = 2, SavingFailed = 3 };

  HUD_Button_CloudSettings() : platform::Component(platform::Ticks::Update) {}

  static eCloudSaveDisplayState GetState(const QVCloudSaveManager* manager);

  CloudSaveManagerSource Manager;
  platform::Handle<platform::GameObject> Container_Connected;
  platform::Handle<platform::GameObject> Container_Disconnected;
  platform::Handle<platform::GameObject> Container_Spinner;
  platform::Handle<platform::GameObject> Container_SyncFailed;

 protected:
  void Update() override;
};

// The cloud indicator: the state in words on one label.
class HUD_CloudIndicator final : public platform::Component {
 public:
  enum class CloudSaveDisplayState { Disconnected = 0, Connected = 1, Saving = 2, SavingFailed = 3 };

  HUD_CloudIndicator() : platform::Component(platform::Ticks::Update) {}

  static CloudSaveDisplayState GetState(const QVCloudSaveManager* manager);

  CloudSaveManagerSource Manager;
  platform::Handle<platform::GameObject> Container_Connected;
  platform::Handle<platform::GameObject> Container_Uploading;
  platform::Handle<platform::GameObject> Container_SyncFailed;
  platform::Handle<platform::UILabel> Label_State;

 protected:
  // Hides the three icons and builds the tables; the labels are translated here, once.
  void Start() override;
  void Update() override;

 private:
  std::map<CloudSaveDisplayState, platform::Handle<platform::GameObject>> _stateIcons;
  std::map<CloudSaveDisplayState, std::string> _stateLabels;
};

}  // namespace ashvale
