#include "board/BoardServices.h"

#include "board/BoardContext.h"
#include "platform/engine/Camera.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"

namespace ashvale {
namespace {

// A meter that only keeps its value: the board's own logic (time-outs, per-frame work) runs the same
// whether or not an interface shows the bar.
class ValueOnlyProgressMeter final : public IProgressMeter {
 public:
  explicit ValueOnlyProgressMeter(LabelSearch labelSearch) : m_hasLabel(labelSearch == LabelSearch::On) {}
  float Value() const override { return m_value; }
  void SetValue(float value) override { m_value = value; }
  void DetachProgressBar() override {}
  bool HasLabel() const override { return m_hasLabel; }
  std::string Label() const override { return m_label; }
  void SetLabel(std::string_view text) override {
    if (m_hasLabel) m_label = std::string(text);
  }
  int Width() const override { return m_width; }
  void SetWidth(int width) override { m_width = width; }

 private:
  float m_value = 0.0f;
  bool m_hasLabel = false;
  std::string m_label;
  int m_width = 0;
};

}  // namespace

std::unique_ptr<IProgressMeter> BoardServices::AttachProgressMeter(platform::GameObject& /*follow*/,
                                                                   std::string_view /*barTemplateName*/,
                                                                   float /*verticalDisplacement*/,
                                                                   LabelSearch labelSearch) {
  return std::make_unique<ValueOnlyProgressMeter>(labelSearch);
}

float BoardServices::MinDragonPowerMultiplierToDropT2ProxyChest(const BoardContext& context) const {
  // LOCKED_CHEST_TIER_CONST defaults to 2.
  return 2.0f * context.Settings().LOCKED_CHEST_APPEARANCE_MULTIPLIER();
}

platform::Vector3 BoardServices::GetWorldPositionOfGUI(platform::GameObject& uiObject) const {
  return uiObject.transform().position();
}

float BoardServices::ScreenWidthHeightFactorInWorldCoords() const {
  const platform::Camera* camera = platform::Camera::Main();
  if (!camera) return 1.0f;
  // An orthographic camera sees 2 x size high and aspect times that wide.
  const float height = 2.0f * camera->orthographicSize();
  return (height * camera->aspect() + height) * 0.5f;
}

// The context's board services, the defaults when it was given none.
BoardServices& BoardContext::Services() const {
  static BoardServices defaults;
  return services ? *services : defaults;
}

}  // namespace ashvale
