/*
 * Turns a note into one XML element and back. GetNode writes the fields as attributes and the text
 * as CDATA; SetNode reads them from a parsed element, and SetNodeFromXml parses raw XML, calls
 * SetNode, then takes the text from the CDATA sections it finds by scanning the string. The id
 * attribute is written but not read back.
 */
#include "board/Note.h"

#include <charconv>
#include <cctype>
#include <optional>
#include <sstream>

#include "core/LoadedXmlData.h"
#include "core/XmlDataItem.h"
#include "platform/engine/GameObject.h"

namespace ashvale {
namespace {

// Each input character is looked at once, so the ampersand of an entity already written is not
// escaped again.
std::string EscapeAttribute(std::string_view value) {
  std::string out;
  for (const char c : value) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Character data that may itself hold "]]>": the section is closed and reopened around it.
std::string CData(std::string_view text) {
  std::string out = "<![CDATA[";
  std::size_t at = 0;
  for (std::size_t end = text.find("]]>"); end != std::string_view::npos; end = text.find("]]>", at)) {
    // The cut falls after the two brackets: "a]]>b" puts "a]]" in the first section and ">b" in
    // the next, so neither contains the full end mark.
    out.append(text.substr(at, end - at + 2));
    out += "]]><![CDATA[";
    at = end + 2;
  }
  out.append(text.substr(at));
  out += "]]>";
  return out;
}

std::string BoolText(bool value) {
  return value ? "True" : "False";
}

std::string FloatText(float value) {
  char buffer[32];
  // Without a precision, to_chars writes the shortest text that reads back as the same float, so
  // 45.0f becomes "45". It adds no terminator, hence the length taken from result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
  return std::string(buffer, result.ptr);
}

std::optional<bool> ParseBool(const std::string* text) {
  if (text == nullptr) return std::nullopt;
  std::string lower;
  // Whitespace is dropped and case ignored, so " True " parses; "1" or an empty string gives no
  // value.
  for (const char c : *text)
    if (!std::isspace(static_cast<unsigned char>(c))) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return std::nullopt;
}

std::optional<float> ParseFloat(const std::string* text) {
  if (text == nullptr || text->empty()) return std::nullopt;
  float value = 0.0f;
  const char* begin = text->data();
  const char* end = begin + text->size();
  const auto result = std::from_chars(begin, end, value);
  // The number must use up the whole string: "12px" is rejected although from_chars reads 12 from
  // it.
  if (result.ec != std::errc() || result.ptr != end) return std::nullopt;
  return value;
}

void Take(bool& field, const XmlDataItem& element, std::string_view name) {
  if (const auto parsed = ParseBool(element.Attribute(name))) field = *parsed;
}

void Take(float& field, const XmlDataItem& element, std::string_view name) {
  if (const auto parsed = ParseFloat(element.Attribute(name))) field = *parsed;
}

}  // namespace

std::string Note::title() const {
  const std::string& name = gameObject().Name();
  return isPrefab ? std::string(k_prefabLabel) + name : name;
}

std::int64_t Note::instanceID() {
  // INT_MIN marks an id not yet fetched; afterwards the stored value is returned.
  if (_instanceID == INT_MIN) _instanceID = gameObject().InstanceId();
  return _instanceID;
}

std::string Note::GetNode() {
  std::string joined;
  for (std::size_t i = 0; i < tags.size(); ++i) joined += (i ? ";" : "") + tags[i];
  std::ostringstream out;
  out << "<Note id=\"" << instanceID() << "\" expanded=\"" << BoolText(expanded) << "\" height=\""
      << FloatText(height) << "\" icon=\"" << EscapeAttribute(iconPath) << "\" lockHeight=\"" << BoolText(lockHeight)
      << "\" managerHeight=\"" << FloatText(managerHeight) << "\" managerScrollPosX=\""
      << FloatText(managerScrollPos.x) << "\" managerScrollPosY=\"" << FloatText(managerScrollPos.y)
      << "\" scrollPosX=\"" << FloatText(scrollPos.x) << "\" scrollPosY=\"" << FloatText(scrollPos.y)
      << "\" wordWrap=\"" << BoolText(wordWrap) << "\" tags=\"" << EscapeAttribute(joined) << "\">" << CData(text)
      << "</Note>";
  return out.str();
}

void Note::SetNode(const XmlDataItem& element) {
  text = element.Text;
  if (const std::string* newIcon = element.Attribute("icon"); newIcon != nullptr && *newIcon != iconPath) {
    // The loaded icon belongs to the old path, so it is dropped when the path changes and kept
    // when it is the same.
    icon.clear();
    iconPath = *newIcon;
  }
  Take(expanded, element, "expanded");
  Take(height, element, "height");
  Take(lockHeight, element, "lockHeight");
  Take(managerHeight, element, "managerHeight");
  Take(managerScrollPos.x, element, "managerScrollPosX");
  Take(managerScrollPos.y, element, "managerScrollPosY");
  Take(scrollPos.x, element, "scrollPosX");
  Take(scrollPos.y, element, "scrollPosY");
  Take(wordWrap, element, "wordWrap");
  // Cleared before the attribute is looked up, so an element with missing or empty tags leaves the
  // note with none.
  tags.clear();
  if (const std::string* joined = element.Attribute("tags"); joined != nullptr && !joined->empty()) {
    std::size_t at = 0;
    while (true) {
      const std::size_t end = joined->find(';', at);
      // For "a;b" the first pass takes "a" and moves past the separator; the second finds no more
      // and takes "b" to the end. "a;" yields "a" and an empty tag.
      tags.push_back(joined->substr(at, end == std::string::npos ? std::string::npos : end - at));
      if (end == std::string::npos) break;
      at = end + 1;
    }
  }
  tagsStr.clear();
  for (std::size_t i = 0; i < tags.size(); ++i) tagsStr += (i ? "; " : "") + tags[i];
}

bool Note::SetNodeFromXml(std::string_view xml) {
  XmlDataItem root;
  if (!LoadedXmlData::BuildLoadedXmlData(xml, root).Ok()) return false;
  const XmlDataItem* element = root.GetFirstElementWithName("Note");
  if (element == nullptr) return false;
  // This has to run before the scan, since it overwrites the text with the element's plain text.
  // The failure returns above leave the note unchanged.
  SetNode(*element);
  // The character data of the element, section after section.
  std::string data;
  // Kept apart from the data so that an empty section still empties the text, while XML without
  // sections keeps what SetNode stored.
  bool found = false;
  for (std::size_t at = xml.find("<![CDATA["); at != std::string_view::npos; at = xml.find("<![CDATA[", at)) {
    at += 9;
    const std::size_t end = xml.find("]]>", at);
    if (end == std::string_view::npos) break;
    // Sections are joined with nothing between them, which restores an end mark that CData split
    // across two.
    data.append(xml.substr(at, end - at));
    found = true;
    at = end + 3;
  }
  if (found) text = data;
  return true;
}

}  // namespace ashvale
