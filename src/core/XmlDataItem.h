#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "core/UberDictionary.h"

namespace ashvale {

// A text of an XML node that should hold a decimal integer but does not.
class XmlNumberFormatError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One element of an XML document read into a plain tree (level maps, tilesets): its name, text,
// attributes and children grouped by element name. The root of a tree has no name and holds the
// document element as its child. A node owns its children; nodes are neither copied nor moved, so
// the pointers of DataItems and Parent stay valid for the life of the tree.
class XmlDataItem {
 public:
  using ChildList = std::vector<XmlDataItem*>;

  XmlDataItem() = default;
  // Frees the subtree without recursion, so no depth of tree can exhaust the stack.
  ~XmlDataItem();
  XmlDataItem(const XmlDataItem&) = delete;
  XmlDataItem& operator=(const XmlDataItem&) = delete;

  // The enclosing node; none for the root.
  XmlDataItem* Parent = nullptr;
  // Element name -> the child nodes of that name, in document order.
  UberDictionary<std::string, ChildList> DataItems{"DataItems", "XmlDataItem.cs"};
  // Attribute name -> value text, in document order.
  UberDictionary<std::string, std::string> Attributes{"Attributes", "XmlDataItem.cs"};
  // The element name; empty for the root.
  std::string Name;
  // The element's text; empty when it has none.
  std::string Text;

  // Appends a new child node of that name (last in its name's list) and answers it.
  XmlDataItem& AddChild(std::string name);

  // The first child of that name, or none.
  const XmlDataItem* GetFirstElementWithName(std::string_view elementName) const;
  XmlDataItem* GetFirstElementWithName(std::string_view elementName);
  // That child's text, or the empty text when there is no such child.
  std::string GetTextFromFirstElementWithName(std::string_view elementName) const;
  // That text as a decimal integer (optional sign and surrounding white space); a text that is not
  // one, or a missing child, raises XmlNumberFormatError.
  std::int32_t GetTextAsIntFromFirstElementWithName(std::string_view elementName) const;
  // The attribute's value, or none when the node has no such attribute.
  const std::string* Attribute(std::string_view attribute) const;
  // The value as a decimal integer; 0 for a missing attribute; a value that is not one raises
  // XmlNumberFormatError.
  std::int32_t AttributeInt32(std::string_view attribute) const;

 private:
  std::vector<std::unique_ptr<XmlDataItem>> m_children;  // in document order
};

}  // namespace ashvale
