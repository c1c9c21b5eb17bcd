#include "platform/ui/Graphic.h"

#include <algorithm>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"

namespace platform {

Canvas* Graphic::canvas() const {
  for (Transform* at = &transform(); at; at = at->parent())
    if (Canvas* found = at->gameObject().GetComponent<Canvas>(); found && found->enabled()) return found;
  return nullptr;
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

void Graphic::SetVerticesDirty() {
  m_verticesDirty = true;
  if (!m_attached || m_rebuildQueued) return;
  m_rebuildQueued = true;
  CanvasUpdateRegistry::RegisterCanvasElementForGraphicRebuild(engine(), *this);
}

const VertexHelper& Graphic::mesh() {
  if (m_verticesDirty) UpdateGeometry();
  return m_mesh;
}

Rect Graphic::GetPixelAdjustedRect() const {
  const RectTransform* rect = m_attached ? rectTransform() : nullptr;
  return rect ? rect->rect() : Rect{};
}

void Graphic::OnPopulateMesh(VertexHelper& vertexHelper) {
  vertexHelper.AddQuad(GetPixelAdjustedRect(), Color32::From(m_color));
}

void Graphic::UpdateGeometry() {
  m_verticesDirty = false;
  ++m_meshRebuilds;
  m_mesh.Clear();
  OnPopulateMesh(m_mesh);
  if (!m_attached) return;
  gameObject().ForEachComponent<Component>([this](Component& component) {
    auto* modifier = dynamic_cast<IMeshModifier*>(&component);
    if (modifier && component.isActiveAndEnabled()) modifier->ModifyMesh(m_mesh);
  });
}

void Graphic::Rebuild(CanvasUpdate executing) {
  if (executing != CanvasUpdate::PreRender) return;
  m_rebuildQueued = false;
  if (m_verticesDirty) UpdateGeometry();
}

void RawImage::OnPopulateMesh(VertexHelper& vertexHelper) {
  vertexHelper.AddQuad(GetPixelAdjustedRect(), Color32::From(color()), m_uvRect);
}

std::unique_ptr<Component> Image::CloneComponent() const {
  auto copy = std::make_unique<Image>();
  CopyGraphicStateTo(*copy);
  copy->m_spriteName = m_spriteName;
  copy->m_sprite = m_sprite;
  copy->m_overrideSpriteName = m_overrideSpriteName;
  copy->m_type = m_type;
  copy->m_fillAmount = m_fillAmount;
  copy->m_preserveAspect = m_preserveAspect;
  return copy;
}

std::unique_ptr<Component> RawImage::CloneComponent() const {
  auto copy = std::make_unique<RawImage>();
  CopyGraphicStateTo(*copy);
  copy->m_texture = m_texture;
  copy->m_renderTexture = m_renderTexture;
  copy->m_uvRect = m_uvRect;
  return copy;
}

std::string TextLabel::StripRichText(std::string_view text) {
  static constexpr std::string_view kNoParse = "<noparse>";
  static constexpr std::string_view kNoParseEnd = "</noparse>";
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text.substr(i, kNoParse.size()) == kNoParse) {
      // Shown as it is up to the closing tag (or the end).
      const std::size_t begin = i + kNoParse.size();
      const std::size_t end = std::min(text.find(kNoParseEnd, begin), text.size());
      out.append(text.substr(begin, end - begin));
      i = end == text.size() ? end : end + kNoParseEnd.size() - 1;
      continue;
    }
    if (text[i] == '<') {
      // A tag is "<" + a letter, '/' or '#' + anything but angle brackets + ">"; other brackets are text.
      const std::size_t close = text.find('>', i + 1);
      const std::size_t reopen = text.find('<', i + 1);
      const char first = i + 1 < text.size() ? text[i + 1] : '\0';
      const bool starts = (first >= 'a' && first <= 'z') || (first >= 'A' && first <= 'Z') || first == '/' || first == '#';
      if (starts && close != std::string_view::npos && (reopen == std::string_view::npos || reopen > close)) {
        i = close;
        continue;
      }
    }
    out.push_back(text[i]);
  }
  return out;
}

std::string TextLabel::GetParsedText() const { return m_richText ? StripRichText(m_text) : m_text; }

bool TextLabel::IsWorldText() const {
  return rectTransform() == nullptr;
}

namespace {

// Lines of the shown text and the longest line's length in characters (UTF-8 continuation bytes
// are not counted).
void Measure(const std::string& text, int& lines, int& longest) {
  lines = text.empty() ? 0 : 1;
  longest = 0;
  int current = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      ++current;
    }
  }
  longest = std::max(longest, current);
}

}  // namespace

float TextLabel::PreferredWidth() const {
  int lines = 0;
  int longest = 0;
  Measure(GetParsedText(), lines, longest);
  return static_cast<float>(longest) * m_fontSize * 0.5f;
}

float TextLabel::PreferredHeight() const {
  int lines = 0;
  int longest = 0;
  Measure(GetParsedText(), lines, longest);
  return static_cast<float>(lines) * m_fontSize * 1.2f;
}

void TextLabel::OnPopulateMesh(VertexHelper& vertexHelper) {
  const Rect area = GetPixelAdjustedRect();
  const float width = m_fontSize * 0.5f;
  const float height = m_fontSize * 1.2f;
  const Color32 tint = Color32::From(color());
  const std::string shown = GetParsedText();
  int column = 0;
  int line = 0;
  for (const char c : shown) {
    if (c == '\n') {
      ++line;
      column = 0;
      continue;
    }
    if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;  // inside a character
    if (c != ' ' && c != '\t') {
      const float x = area.x + static_cast<float>(column) * width;
      const float top = area.y + area.height - static_cast<float>(line) * height;
      vertexHelper.AddQuad({x, top - height, width, height}, tint);
    }
    ++column;
  }
}

std::unique_ptr<Component> TextLabel::CloneComponent() const {
  auto copy = std::make_unique<TextLabel>(m_text);
  CopyGraphicStateTo(*copy);
  copy->m_richText = m_richText;
  copy->m_fontSize = m_fontSize;
  copy->m_fontSizeMax = m_fontSizeMax;
  copy->m_alignment = m_alignment;
  copy->m_outlineColor = m_outlineColor;
  return copy;
}

}  // namespace platform
