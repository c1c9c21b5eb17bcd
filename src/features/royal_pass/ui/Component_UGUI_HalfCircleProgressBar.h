#pragma once

#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {

// A meter along an arc from a start to an end point about a centre, cut into zones: a label at each
// zone's edge and a separator between neighbouring zones, both made from templates and pooled, and
// a fill for the progress.
class Component_UGUI_HalfCircleProgressBar final : public platform::Component {
 public:
  Component_UGUI_HalfCircleProgressBar() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::Image> Fill;
  platform::Handle<platform::RectTransform> CenterPoint, StartPoint, EndPoint;
  platform::Handle<platform::GameObject> ZoneText, ZoneSeperator;

  // z + 1 points from the start to the end; the labels placed off the arc and hidden, the z - 1
  // separators at the inner points turned along the arc and shown.
  void Initialize(int zones);
  void SetText(int index, const std::string& text);
  void SetProgress(float fraction);
  void SetColor(const platform::Color& color);

  const std::vector<platform::Vector2>& Points() const { return points; }
  const std::vector<platform::Handle<platform::TextLabel>>& Labels() const { return TextPool; }
  const std::vector<platform::Handle<platform::GameObject>>& Separators() const { return SeperatorPool; }

 private:
  std::vector<platform::Vector2> points;
  std::vector<platform::Handle<platform::TextLabel>> TextPool;
  std::vector<platform::Handle<platform::GameObject>> SeperatorPool;
};

}  // namespace ashvale
