#pragma once

#include <functional>
#include <string>

#include "app/ForceCloudIdPreference.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UIInput.h"
#include "platform/ui/UILabel.h"

namespace platform {
class Engine;
}

namespace ashvale {

class QVCloudSaveManager;

// The developer panel of cloud save: the live state of the manager once a frame, and a login with a
// custom cloud id. It exists only in a development build: Open builds nothing in a release build,
// and a panel that wakes in one removes itself (a release build also ignores a stored
// "force_cloud_id").
class CloudDebugUi final : public platform::Component {
 public:
  using ManagerSource = std::function<QVCloudSaveManager*()>;

  static constexpr const char* kResourceName = "cloud_debug_ui";
  static constexpr const char* kForceCloudIdPreference = kForceCloudIdPreferenceKey;
  static constexpr std::size_t kMinCloudIdLength = 6;

  CloudDebugUi() : platform::Component(platform::Ticks::Update) {}

  // The panel in the scene (built from "cloud_debug_ui" when there is none), shown; none in a
  // release build.
  static CloudDebugUi* Open(platform::Engine& engine, ManagerSource manager);
  // Builds the panel's widgets on its root object.
  static void RegisterTemplate(platform::Engine& engine);

  ManagerSource Manager;

  platform::Handle<platform::UILabel> _textCloudName;
  platform::Handle<platform::UILabel> _textActive;
  platform::Handle<platform::UILabel> _textSyncing;
  platform::Handle<platform::UILabel> _textPendingFiles;
  platform::Handle<platform::UILabel> _textFailedFiles;
  platform::Handle<platform::UILabel> _textCloudPriority;
  platform::Handle<platform::UILabel> _textLastSync;
  platform::Handle<platform::UILabel> _textConnected;
  platform::Handle<platform::UILabel> _textFacebookLogin;
  platform::Handle<platform::UILabel> _textAppleLogin;
  platform::Handle<platform::UILabel> _textAuthType;
  platform::Handle<platform::UILabel> _textDebug;
  platform::Handle<platform::UILabel> _textConf;
  platform::Handle<platform::UIInput> _textCloudID;
  platform::Handle<platform::UIInput> _loginCloudId;
  platform::Handle<platform::GameObject> _loginPanel;
  platform::Handle<platform::GameObject> _loginButton;
  platform::Handle<platform::GameObject> _deactivateButton;

  void SetTextState();
  void DestroyUi();
  void OnClick_Login();
  void OnClick_LoginCancel();
  void OnClick_LoginLogin();
  void OnClick_NextConf() {}
  void OnClick_Deactivate() {}

 protected:
  void Awake() override;
  void Update() override { SetTextState(); }
};

}  // namespace ashvale
