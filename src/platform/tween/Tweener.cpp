/*
 * Moves one property of an object from the value it has when the tween starts to a given end
 * value. Read and Write translate between the property and a common array of numbers, so a single
 * interpolation serves scales, positions and colours. OnStart reads the start value, and each
 * GotoPass writes an interpolated one. An anchored position needs SetRect and a material colour
 * needs SetMaterial before the tween plays, as it otherwise counts as having lost its target.
 */
#include "platform/tween/Tweener.h"

#include <cmath>
#include <utility>

#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"

namespace platform {

Tweener::Tweener(Property property, GameObject& target, Value to, float seconds)
    : m_property(property), m_to(to), m_duration(std::isfinite(seconds) && seconds > 0.0f ? seconds : 0.0f) {
  m_target = &target;
}

Tweener& Tweener::SetEase(Ease ease) {
  m_ease = ease;
  return *this;
}

Tweener& Tweener::SetSnapping(bool snapping) {
  m_snapping = snapping;
  return *this;
}

void Tweener::SetRect(RectTransform& rect) { m_rect = &rect; }

void Tweener::SetMaterial(std::shared_ptr<Material> material, std::string property) {
  m_material = std::move(material);
  m_colorProperty = std::move(property);
}

// Read and Write use the target, rect and material without checking them, so both are called only
// after this has returned false.
bool Tweener::LostTarget() const {
  if (!m_target) return true;
  if (m_property == Property::AnchoredPosition) return !m_rect;
  if (m_property == Property::MaterialColor) return !m_material;
  return false;
}

Tweener::Value Tweener::Read() const {
  GameObject* target = m_target.Get();
  switch (m_property) {
    case Property::LocalScale: {
      const Vector3 v = target->transform().localScale();
      return {v.x, v.y, v.z, 0.0f};
    }
    case Property::Position: {
      const Vector3 v = target->transform().position();
      return {v.x, v.y, v.z, 0.0f};
    }
    case Property::LocalPosition: {
      const Vector3 v = target->transform().localPosition();
      return {v.x, v.y, v.z, 0.0f};
    }
    case Property::AnchoredPosition: {
      const Vector2 v = m_rect->anchoredPosition();
      return {v.x, v.y, 0.0f, 0.0f};
    }
    case Property::MaterialColor: {
      const Color c = m_material->GetColor(m_colorProperty);
      return {c.r, c.g, c.b, c.a};
    }
  }
  return {};
}

void Tweener::Write(const Value& value) {
  GameObject* target = m_target.Get();
  switch (m_property) {
    case Property::LocalScale:
      target->transform().SetLocalScale({value[0], value[1], value[2]});
      return;
    case Property::Position:
      target->transform().SetPosition({value[0], value[1], value[2]});
      return;
    case Property::LocalPosition:
      target->transform().SetLocalPosition({value[0], value[1], value[2]});
      return;
    case Property::AnchoredPosition:
      m_rect->SetAnchoredPosition({value[0], value[1]});
      return;
    case Property::MaterialColor:
      m_material->SetColor(m_colorProperty, {value[0], value[1], value[2], value[3]});
      return;
  }
}

void Tweener::OnStart() {
  // Read here and not in the constructor, so that a delayed or sequenced tween starts from where
  // the object is by then.
  if (!LostTarget()) m_from = Read();
}

void Tweener::GotoPass(float local) {
  if (LostTarget()) return;
  // A tween without length is sent to position 0, so t is set to 1 to give the end value and avoid
  // dividing by 0.
  const float t = m_duration > 0.0f ? Evaluate(m_ease, local / m_duration) : 1.0f;
  Value value;
  for (std::size_t i = 0; i < value.size(); ++i) {
    // From 2 to 6, t = 0.25 gives 3; a curve that overshoots 1 goes past 6 for a while.
    value[i] = m_from[i] + (m_to[i] - m_from[i]) * t;
    // Colour channels are left out, because rounding would turn 0.4 into 0 and 0.6 into 1.
    if (m_snapping && m_property != Property::MaterialColor) value[i] = std::round(value[i]);
  }
  Write(value);
}

}  // namespace platform
