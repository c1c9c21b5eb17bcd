/*
 * Builds the meshes of UI graphics and works out the sizes that text asks of a layout. A change
 * marks the mesh dirty and queues the graphic once; the registry's pre-render phase, or an earlier
 * read through mesh(), then has the graphic fill its mesh and the enabled modifiers alter it. Text
 * uses one fixed cell per character, half the font size wide and 1.2 times the font size high, in
 * both measuring and drawing, so those factors must change together.
 */
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <optional>
#include <string_view>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/RichTextWalk.h"
#include "platform/ui/TextLayout.h"

namespace platform {

// A disabled canvas does not end the climb; the search goes on above it.
Canvas* Graphic::canvas() const {
  for (Transform* at = &transform(); at; at = at->parent())
    if (Canvas* found = at->gameObject().GetComponent<Canvas>(); found && found->enabled()) return found;
  return nullptr;
}

RectTransform* Graphic::rectTransform() const { return gameObject().GetComponent<RectTransform>(); }

// Before the first enable only the flag is set, and OnEnable calls this again to queue the
// graphic. The registry does not look for duplicates among graphics, so m_rebuildQueued is what
// keeps it to one entry.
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
  // Cleared before filling, so a modifier that dirties the graphic again leaves the flag set for
  // another rebuild instead of having it wiped at the end.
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
  // Cleared first so that a change made during the rebuild can queue the graphic for the next
  // pass. If mesh() was read earlier, the mesh is already current and is not built twice.
  m_rebuildQueued = false;
  if (m_verticesDirty) UpdateGeometry();
}

void RawImage::OnPopulateMesh(VertexHelper& vertexHelper) {
  vertexHelper.AddQuad(GetPixelAdjustedRect(), Color32::From(color()), m_uvRect);
}

// The copy shares the sprite object. Mesh, dirty, queued and attached state are not copied, so the
// copy starts dirty and queues itself when enabled.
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
  std::string out;
  out.reserve(text.size());
  // The second callback discards what it is given, so only characters passed to the first reach
  // the result.
  rich_text::WalkRichText(text, [&out](char c) { out.push_back(c); }, [](std::string_view) {});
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
  // A line break opens a line even with nothing after it: "ab" followed by a break measures 2
  // lines, longest 2, while empty text has 0 lines.
  lines = text.empty() ? 0 : 1;
  longest = 0;
  int current = 0;
  for (const char c : text) {
    if (c == '\n') {
      ++lines;
      longest = std::max(longest, current);
      current = 0;
    } else if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) {
      // A two-byte character such as C3 A9 counts once: C3 masks to C0 and is counted, A9 masks to
      // 80 and is skipped.
      ++current;
    }
  }
  // The last line has no break to close it, so it is compared here.
  longest = std::max(longest, current);
}

}  // namespace

float TextLabel::PreferredWidth() const {
  int lines = 0;
  int longest = 0;
  Measure(GetParsedText(), lines, longest);
  // With font size 20, a longest line of 8 characters gives 80.
  return static_cast<float>(longest) * m_fontSize * 0.5f;
}

float TextLabel::PreferredHeight() const {
  // Asked by layout groups and fitters on every pass they make: the places go into a kept buffer.
  thread_local std::vector<TextLayout::Placed> placed;
  int lines = 0;
  TextLayout::LayOut(*this, placed, &lines);
  return static_cast<float>(lines) * m_fontSize * 1.2f;
}

void TextLabel::OnPopulateMesh(VertexHelper& vertexHelper) {
  const Rect area = GetPixelAdjustedRect();
  const float width = m_fontSize * 0.5f;
  const float height = m_fontSize * 1.2f;
  const Color32 tint = Color32::From(color());
  // A label is drawn again whenever its text changes (a countdown's, as it runs): its places go into
  // a buffer kept for that.
  thread_local std::vector<TextLayout::Placed> placed;
  TextLayout::LayOut(*this, placed);
  for (const TextLayout::Placed& character : placed) {
    if (character.blank) continue;
    const float x = area.x + static_cast<float>(character.column) * width;
    const float top = area.y + area.height - static_cast<float>(character.line) * height;
    vertexHelper.AddQuad({x, top - height, width, height}, tint);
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
