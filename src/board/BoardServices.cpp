#include "board/BoardServices.h"

#include <utility>

namespace ashvale {
namespace {

// A meter that only keeps its value: the board's own logic (time-outs, per-frame work) runs the same
// whether or not an interface shows the bar.
class ValueOnlyProgressMeter final : public IProgressMeter {
 public:
  float Value() const override { return m_value; }
  void SetValue(float value) override { m_value = value; }
  void DetachProgressBar() override {}

 private:
  float m_value = 0.0f;
};

std::shared_ptr<BoardServices>& Installed() {
  static std::shared_ptr<BoardServices> services = std::make_shared<BoardServices>();
  return services;
}

}  // namespace

BoardServices& BoardServices::Current() {
  return *Installed();
}

void BoardServices::Install(std::shared_ptr<BoardServices> services) {
  Installed() = services ? std::move(services) : std::make_shared<BoardServices>();
}

std::unique_ptr<IProgressMeter> BoardServices::AttachProgressMeter(platform::GameObject& /*follow*/,
                                                                   std::string_view /*barTemplateName*/,
                                                                   float /*verticalDisplacement*/,
                                                                   LabelSearch /*labelSearch*/) {
  return std::make_unique<ValueOnlyProgressMeter>();
}

}  // namespace ashvale
