/*
 * Lays out a meter along an arc: the zone edges are computed first, then labels and separators
 * from two growing pools are moved onto them. Initialize has to run before SetText, because it
 * makes the labels and hides them, and a label appears once its text is set. SetProgress and
 * SetColor touch just the fill image and do not depend on the zones.
 */
#include "features/royal_pass/ui/Component_UGUI_HalfCircleProgressBar.h"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

constexpr float kRadiansToDegrees = 57.29578f;

platform::Vector2 At(const platform::Handle<platform::RectTransform>& rect) {
  return rect.Get() ? rect.Get()->anchoredPosition() : platform::Vector2{};
}

platform::Vector2 Rotated(platform::Vector2 point, platform::Vector2 centre, float radians) {
  const float x = point.x - centre.x, y = point.y - centre.y;
  const float c = std::cos(radians), s = std::sin(radians);
  return {centre.x + x * c - y * s, centre.y + x * s + y * c};
}

// Direction from the centre to the point with length 1, or (0, 0) when the two coincide, which
// avoids a division by zero.
platform::Vector2 UnitFrom(platform::Vector2 centre, platform::Vector2 point) {
  const float x = point.x - centre.x, y = point.y - centre.y;
  const float length = std::sqrt(x * x + y * y);
  return length > 0.0f ? platform::Vector2{x / length, y / length} : platform::Vector2{};
}

}  // namespace

void Component_UGUI_HalfCircleProgressBar::Initialize(int zones) {
  points.clear();
  if (zones < 1) return;
  const platform::Vector2 centre = At(CenterPoint), start = At(StartPoint), end = At(EndPoint);
  const float ax = centre.x - start.x, ay = centre.y - start.y;
  const float bx = centre.x - end.x, by = centre.y - end.y;
  const float lengthSquared = ax * ax + ay * ay;
  // Dividing by the start's squared radius gives the cosine when the end is equally far from the
  // centre. The clamp keeps rounding from leaving the domain of acos; a start on the centre yields
  // an angle of 0.
  const float cosine = lengthSquared > 0.0f ? std::clamp((ax * bx + ay * by) / lengthSquared, -1.0f, 1.0f) : 1.0f;
  const float angle = std::acos(cosine);
  const float step = angle / static_cast<float>(zones);
  points.push_back(start);
  // The negative angle turns clockwise with y up. With centre (0, 0), start (-100, 0), end (100,
  // 0) and 4 zones the step is 45 degrees and the first point is about (-70.7, 70.7).
  for (int i = 1; i <= zones; ++i) points.push_back(Rotated(start, centre, -step * static_cast<float>(i)));

  while (TextPool.size() < points.size()) {
    platform::GameObject* made = ZoneText.Get() ? engine().Instantiate(*ZoneText.Get(), &transform()) : nullptr;
    // Without a template nothing can be made, and the break keeps the loop from running forever.
    if (!made) break;
    TextPool.emplace_back(made->GetComponent<platform::TextLabel>());
  }
  for (std::size_t j = 0; j < TextPool.size(); ++j) {
    platform::TextLabel* label = TextPool[j].Get();
    if (!label) continue;
    if (j < points.size()) {
      const platform::Vector2 d = UnitFrom(centre, points[j]);
      if (auto* rect = label->gameObject().GetComponent<platform::RectTransform>())
        rect->SetAnchoredPosition({points[j].x + d.x * 40.0f, points[j].y + d.y * 25.0f});
    }
    label->gameObject().SetActive(false);
  }

  const std::size_t separators = static_cast<std::size_t>(zones - 1);
  while (SeperatorPool.size() < separators) {
    platform::GameObject* made = ZoneSeperator.Get() ? engine().Instantiate(*ZoneSeperator.Get(), &transform()) : nullptr;
    if (!made) break;
    SeperatorPool.emplace_back(made);
  }
  // Read from the template and not from a pooled copy, so turns do not add up over repeated
  // set-ups.
  const float templateRotation = ZoneSeperator.Get() ? ZoneSeperator.Get()->transform().localRotationZ() : 0.0f;
  for (platform::Handle<platform::GameObject>& separator : SeperatorPool) {
    if (platform::GameObject* object = separator.Get()) {
      // The pool may hold more separators than this zone count needs, so all are hidden before the
      // needed ones are shown.
      object->SetActive(false);
      object->transform().SetLocalRotationZ(templateRotation);
    }
  }
  for (std::size_t j = 1; j + 1 < points.size() && j - 1 < SeperatorPool.size(); ++j) {
    platform::GameObject* object = SeperatorPool[j - 1].Get();
    if (!object) continue;
    auto* rect = object->GetComponent<platform::RectTransform>();
    const float height = rect ? rect->sizeDelta().y : 0.0f;
    const platform::Vector2 d = UnitFrom(centre, points[j]);
    // Moves the separator towards the centre: a height of 40 shifts it by 25.
    if (rect) rect->SetAnchoredPosition({points[j].x - d.x * (height / 1.6f), points[j].y - d.y * (height / 1.6f)});
    object->transform().SetLocalRotationZ(templateRotation - step * static_cast<float>(j) * kRadiansToDegrees);
    object->SetActive(true);
  }
}

void Component_UGUI_HalfCircleProgressBar::SetText(int index, const std::string& text) {
  if (index < 0 || static_cast<std::size_t>(index) >= TextPool.size()) return;
  platform::TextLabel* label = TextPool[static_cast<std::size_t>(index)].Get();
  if (!label) return;
  label->SetText("   " + text + "   ");
  label->gameObject().SetActive(true);
}

void Component_UGUI_HalfCircleProgressBar::SetProgress(float fraction) {
  if (platform::Image* fill = Fill.Get()) fill->SetFillAmount(fraction);
}

void Component_UGUI_HalfCircleProgressBar::SetColor(const platform::Color& color) {
  if (platform::Image* fill = Fill.Get()) fill->SetColor(color);
}

}  // namespace ashvale
