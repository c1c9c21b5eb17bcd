#pragma once

#include <climits>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/engine/Component.h"
#include "platform/engine/Math.h"

namespace ashvale {

class XmlDataItem;

// An editor annotation a scene object can carry; it has no effect in the game. It is written to and
// read from an XML element "Note" whose character data is the text.
class Note : public platform::Component {
 public:
  static constexpr std::string_view k_prefabLabel = "[Prefab] ";

  Note() : Component(platform::Ticks::None) {}

  std::string defaultIcon;
  bool expanded = true;
  float height = 45.0f;
  // The icon loaded from iconPath (its name; empty: none).
  std::string icon;
  std::string iconPath;
  bool isPrefab = false;
  bool lockHeight = false;
  float managerHeight = 45.0f;
  platform::Vector2 managerScrollPos{0.0f, 0.0f};
  float maxHeight = 800.0f;
  platform::Vector2 scrollPos{0.0f, 0.0f};
  std::vector<std::string> tags;
  std::string tagsStr;
  std::string text;
  bool wordWrap = false;

  // The scene object's name, with the template label in front for a template's note.
  std::string title() const;
  // The scene object's instance id, read once.
  std::int64_t instanceID();

  // The element "Note" as XML text.
  std::string GetNode();
  // Takes the values of an element "Note" (its text from the element's plain text); booleans and
  // numbers that do not parse keep their values.
  void SetNode(const XmlDataItem& element);
  // The same from the element's XML text, whose character-data sections make the note's text (the
  // plain tree reader passes them over); false when the text is not such an element.
  bool SetNodeFromXml(std::string_view xml);

 private:
  std::int64_t _instanceID = INT_MIN;
};

}  // namespace ashvale
