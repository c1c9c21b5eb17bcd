#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "board/BoardServices.h"
#include "platform/engine/Component.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Engine;
class GameObject;
class UILabel;
class UISlider;
}  // namespace platform

namespace ashvale {

class Component_SpeedUpButton;

// Something that can let go of what it holds without destroying it.
class IDetachable {
 public:
  virtual ~IDetachable() = default;
  virtual void Detach() = 0;
};

// A progress bar in the board's in-world interface layer that follows a scene object: an instance of
// a bar template (a toolkit slider with an optional label, speed-up button and extra parts) under the
// board's in-world UI root. Each frame it hands its slider and label to the feature's fill callback;
// after the frame's updates it places the bar above the followed object, writing the bar only when
// the place changed. A bar destroyed by someone else takes the meter with it within a frame.
class Component_ProgressMeter final : public platform::Component, public IDetachable {
 public:
  static constexpr float k_meterZAddition = -1.0f;
  static constexpr platform::Vector3 k_NGUItoWorldProgressMeterScale{0.004166667f, 0.004166667f, 1.0f};
  // Added to every caller's vertical displacement.
  static constexpr float k_extraVerticalDisplacement = 0.3f;

  using FillCallback = std::function<void(platform::UISlider* slider, platform::UILabel* label)>;

  Component_ProgressMeter() : Component(platform::Ticks::Both) {}

  // Makes the bar from the named template (false, with an error line, when there is none).
  bool Init(platform::GameObject& positionRelativeTo, std::string_view templateName, float verticalDisplacement,
            bool searchForLabelToUpdate);
  void Init(platform::GameObject& positionRelativeTo, platform::GameObject& barObject, float verticalDisplacement,
            bool searchForLabelToUpdate);
  Component_ProgressMeter* CallOnUpdate(FillCallback callback);
  void UpdateRelativePosition(platform::GameObject& positionRelativeTo);
  void TryInitSpeedUpButton(std::function<void()> onClick);
  void SpeedUpButtonClicked();
  void ActivateSpeedUp();
  void DetachProgressBar();
  void Detach() override;

  platform::GameObject* ProgressBar() const { return m_progressBar.Get(); }
  platform::UISlider* ProgressBarSlider() const { return m_progressBarSlider.Get(); }
  platform::UILabel* OptionalLabel() const { return m_optionalLabel.Get(); }
  Component_SpeedUpButton* SpeedUpComponent() const { return m_speedUpComponent.Get(); }
  // How many times the bar's position was written.
  int PositionWrites() const { return m_positionWrites; }

  // A bar from the template above the followed object, behind the board's meter interface: the bar
  // keeps the values it is given while it has no bar (a template that cannot be made) or after its
  // bar went away.
  static std::unique_ptr<IProgressMeter> Attach(platform::GameObject& follow, std::string_view templateName,
                                                float verticalDisplacement, LabelSearch labelSearch);
  // Registers the board's in-world bar templates the engine does not have yet.
  static void RegisterBarTemplatesFor(platform::Engine& engine);

 protected:
  void Update() override;
  void LateUpdate() override;
  // A meter that goes while it still owns its bar (its object was destroyed) takes the bar with it.
  void OnDestroy() override;

 private:
  bool Verify();
  void UpdatePosition();

  platform::Handle<platform::GameObject> m_progressBar;
  platform::Handle<platform::UISlider> m_progressBarSlider;
  platform::Handle<platform::GameObject> m_positionRelativeTo;
  float m_verticalDisplacement = 0.0f;
  platform::Handle<platform::UILabel> m_optionalLabel;
  platform::Vector3 m_lastPosition{0.0f, 0.0f, 0.0f};
  std::function<void()> m_Event_SpeedUpButtonClicked;
  platform::Handle<Component_SpeedUpButton> m_speedUpComponent;
  FillCallback _callback;
  int m_positionWrites = 0;
};

// The speed-up button on a bar template: shows itself at start only while manual wake and sleep are
// off; a click runs its meter's speed-up action.
class Component_SpeedUpButton final : public platform::Component {
 public:
  Component_SpeedUpButton() : Component(platform::Ticks::None) {}

  platform::Handle<Component_ProgressMeter> m_progressMeter;
  void Clicked();

 protected:
  void Start() override;
};

// Two labels on a bar template that features write into.
class Component_ProgressMeterRider final : public platform::Component {
 public:
  Component_ProgressMeterRider() : Component(platform::Ticks::None) {}

  platform::Handle<platform::UILabel> OptionalLabel_1;
  platform::Handle<platform::UILabel> OptionalLabel_2;
};

}  // namespace ashvale
