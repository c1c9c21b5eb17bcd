#pragma once

#include <string>
#include <string_view>

#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class TextLabel;
}  // namespace platform

namespace ashvale {

class DrawnObject;

// A floating text over a board object (for example "x25" on a currency overflow): its own scene
// object, made from a text template, sits just above the object's drawing and moves with it. It
// keeps the text or term key it was given; the shown text is the localised term of that key, or the
// key itself when there is no such term.
class Component_ObjectLabel : public platform::Component {
 public:
  static constexpr float k_verticalSpacer = 0.05f;
  static constexpr std::string_view k_defaultTemplate = "FloatingTextPro_ObjectLabel1";

  Component_ObjectLabel() : Component(platform::Ticks::None) {}

  // Adds a label to the object (an empty template name uses the default one).
  static Component_ObjectLabel* Create(DrawnObject& object, std::string_view label, std::string_view templateName = {});
  void SetLabel(std::string_view label);
  // The key last set; the text shown.
  const std::string& LocaleKey() const { return _localeKey; }
  std::string Text() const;
  void SetText(const std::string& text);
  // Above the top of the owner's drawing, parented to its animation target.
  void SetPosition();
  // Removes the label object and this component.
  void Destroy();
  DrawnObject* Owner() const { return m_owner.Get(); }
  platform::GameObject* LabelObject() const { return m_labelObject.Get(); }

 protected:
  void OnDestroy() override;

 private:
  platform::Handle<DrawnObject> m_owner;
  platform::Handle<platform::GameObject> m_labelObject;
  platform::Handle<platform::TextLabel> m_textObjectToggler;
  std::string _localeKey;
};

}  // namespace ashvale
