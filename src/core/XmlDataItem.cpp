/*
 * Builds and reads a tree of XML nodes held in two ways: m_children owns the nodes in document
 * order, and DataItems points at the same nodes by name. AddChild fills both, name lookups read
 * DataItems, and the text and integer readers go through those lookups.
 */
#include "core/XmlDataItem.h"

#include "core/SheetTextUtils.h"

namespace ashvale {

XmlDataItem::~XmlDataItem() {
  // Each node is detached from its children before it is freed, so every destructor frees a leaf.
  std::vector<std::unique_ptr<XmlDataItem>> pending = std::move(m_children);
  while (!pending.empty()) {
    std::unique_ptr<XmlDataItem> node = std::move(pending.back());
    pending.pop_back();
    for (auto& child : node->m_children) pending.push_back(std::move(child));
    node->m_children.clear();
  }
}

XmlDataItem& XmlDataItem::AddChild(std::string name) {
  auto child = std::make_unique<XmlDataItem>();
  // The reference stays good after the unique_ptr moves into m_children, because the node itself
  // stays at its heap address.
  XmlDataItem& node = *child;
  node.Parent = this;
  node.Name = std::move(name);
  m_children.push_back(std::move(child));
  // Two children named a share one list of two pointers; a first b opens a list of its own.
  if (ChildList* list = DataItems.Find(node.Name)) {
    list->push_back(&node);
  } else {
    DataItems.Add(node.Name, ChildList{&node});
  }
  return node;
}

const XmlDataItem* XmlDataItem::GetFirstElementWithName(std::string_view elementName) const {
  const ChildList* list = DataItems.Find(std::string(elementName));
  return list && !list->empty() ? list->front() : nullptr;
}

XmlDataItem* XmlDataItem::GetFirstElementWithName(std::string_view elementName) {
  const ChildList* list = DataItems.Find(std::string(elementName));
  return list && !list->empty() ? list->front() : nullptr;
}

std::string XmlDataItem::GetTextFromFirstElementWithName(std::string_view elementName) const {
  const XmlDataItem* child = GetFirstElementWithName(elementName);
  return child ? child->Text : std::string();
}

std::int32_t XmlDataItem::GetTextAsIntFromFirstElementWithName(std::string_view elementName) const {
  const std::string text = GetTextFromFirstElementWithName(elementName);
  // A missing child arrives here as the empty text, so it ends in the same exception as malformed
  // digits.
  if (const auto value = SheetTextUtils::ParseInt32(text)) return *value;
  throw XmlNumberFormatError("The text of <" + std::string(elementName) + "> in <" + Name +
                             "> is not a decimal integer: '" + text + "'");
}

const std::string* XmlDataItem::Attribute(std::string_view attribute) const {
  return Attributes.Find(std::string(attribute));
}

std::int32_t XmlDataItem::AttributeInt32(std::string_view attribute) const {
  const std::string* value = Attribute(attribute);
  // Absence is allowed and reads as 0, but a malformed value that is present throws.
  if (!value) return 0;
  if (const auto number = SheetTextUtils::ParseInt32(*value)) return *number;
  throw XmlNumberFormatError("The attribute '" + std::string(attribute) + "' of <" + Name +
                             "> is not a decimal integer: '" + *value + "'");
}

}  // namespace ashvale
