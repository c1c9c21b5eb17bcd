#pragma once

#include <array>
#include <memory>
#include <string>

#include "platform/engine/Material.h"
#include "platform/engine/Math.h"
#include "platform/tween/Tween.h"

namespace platform {

class RectTransform;

// A tween of one property toward an end value: a local scale, a world or local position, a rect's
// anchored position or a material's named colour. The start value is taken when the tween begins
// (after its delay), so a tween placed later in a sequence starts from where the earlier ones left.
class Tweener final : public Tween {
 public:
  enum class Property { LocalScale, Position, LocalPosition, AnchoredPosition, MaterialColor };
  using Value = std::array<float, 4>;

  Tweener(Property property, GameObject& target, Value to, float seconds);

  Tweener& SetEase(Ease ease);
  // A whole-number position at every step (positions only).
  Tweener& SetSnapping(bool snapping);
  // The rect of an anchored-position tween, the material and colour name of a colour tween.
  void SetRect(RectTransform& rect);
  void SetMaterial(std::shared_ptr<Material> material, std::string property);

  Property property() const { return m_property; }
  Ease ease() const { return m_ease; }
  const Value& EndValue() const { return m_to; }
  const Value& StartValue() const { return m_from; }
  float Duration() const override { return m_duration; }

 protected:
  void OnStart() override;
  void GotoPass(float local) override;
  bool LostTarget() const override;

 private:
  Value Read() const;
  void Write(const Value& value);

  Property m_property;
  Value m_from{};
  Value m_to{};
  float m_duration;
  Ease m_ease = Ease::OutQuad;
  bool m_snapping = false;
  Handle<RectTransform> m_rect;
  std::shared_ptr<Material> m_material;
  std::string m_colorProperty;
};

}  // namespace platform
