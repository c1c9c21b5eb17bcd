/*
 * Writes texts, sprites, colours and states into widgets that may be missing, converts the older
 * toolkit's bracket markup, and measures the notch. Single-widget setters do nothing on null;
 * array setters prepare their value once and apply it to each live handle. Both markup converters
 * share one bracket scanner and differ only in what they emit for a segment. The sprite loader
 * makes a temporary template instance, takes its sprite and destroys it before returning.
 */
#include "ui/widgets/UIUtils.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "app/IAssetBundleService.h"
#include "app/QVServices.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UISpace.h"

namespace ashvale {

namespace {

// Calls segment(begin, end) for every bracketed segment of the text, in order: a "[" up to the next
// "]" with no line break between; the text between segments is handed to plain(begin, end).
template <class Plain, class Segment>
void ForEachBracketedSegment(std::string_view text, Plain plain, Segment segment) {
  // Everything before this index has already been handed on. For "a[ff]b[-]" the calls are
  // plain(0,1), segment(1,5), plain(5,6), segment(6,9) and a final empty plain(9,9), so callbacks
  // must accept an empty range.
  std::size_t copied = 0;
  std::size_t at = text.find('[');
  while (at != std::string_view::npos) {
    const std::size_t close = text.find_first_of("]\n\r", at + 1);
    // With neither a "]" nor a line break ahead, no later "[" can close either, so the rest is
    // plain text.
    if (close == std::string_view::npos) break;
    // A line break came first, so this "[" is ordinary text. The copied index stays put and the
    // next plain run includes it: "[a", a line break and "[b]c" give plain(0,3), segment(3,6),
    // plain(6,7).
    if (text[close] != ']') {
      at = text.find('[', at + 1);
      continue;
    }
    plain(copied, at);
    segment(at, close + 1);
    copied = close + 1;
    at = text.find('[', copied);
  }
  plain(copied, text.size());
}

}  // namespace

std::string UIUtils::RemoveNGUIColorText(std::string_view text) {
  // Text without a "[" has no segments, so the scan is skipped.
  if (text.find('[') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size());
  ForEachBracketedSegment(
      text, [&](std::size_t begin, std::size_t end) { out.append(text.substr(begin, end - begin)); },
      [](std::size_t, std::size_t) {});
  return out;
}

// "[ff0000]Hi[-]" becomes "<color=#ff0000>Hi</color>". An unclosed "[" is copied through
// unchanged.
std::string UIUtils::ConvertNGUIColorText(std::string_view text) {
  if (text.find('[') == std::string_view::npos) return std::string(text);
  std::string out;
  out.reserve(text.size() + 16);
  ForEachBracketedSegment(
      text, [&](std::size_t begin, std::size_t end) { out.append(text.substr(begin, end - begin)); },
      [&](std::size_t begin, std::size_t end) {
        const std::string_view segment = text.substr(begin, end - begin);
        // A "-" anywhere in the segment makes it an end tag, not only the exact "[-]".
        if (segment.find('-') != std::string_view::npos) {
          out += "</color>";
        } else {
          out += "<color=#";
          // Drops the two brackets: the 8 characters of "[ff0000]" give the 6 from index 1.
          out.append(segment.substr(1, segment.size() - 2));
          out += ">";
        }
      });
  return out;
}

void UIUtils::SafeSetText(platform::UILabel* label, std::string_view text) {
  if (label) label->SetText(std::string(text));
}

void UIUtils::SafeSetText(platform::TextLabel* label, std::string_view text) {
  if (label) label->SetText(RemoveNGUIColorText(text));
}

void UIUtils::SafeSetLiteralText(platform::TextLabel* label, std::string_view text) {
  if (!label) return;
  // Without rich text the label reads no tags, so the spans would show up as text themselves.
  if (!label->richText()) {
    label->SetText(std::string(text));
    return;
  }
  // Only "<" can open a tag: each one is shown through its own no-parse span, so nothing the player
  // typed can close the span early.
  std::string shown;
  // Room for the typed length only. Each "<" becomes 20 characters, so the string may still grow:
  // "a<b" turns into "a<noparse><</noparse>b".
  shown.reserve(text.size());
  for (const char c : text) {
    if (c == '<') {
      shown += "<noparse><</noparse>";
    } else {
      shown += c;
    }
  }
  label->SetText(std::move(shown));
}

namespace {

template <class Label>
void SetTextOfEach(const std::vector<platform::Handle<Label>>& labels, const std::string& prepared, bool visible) {
  // Emptiness is judged after preparation. A text of nothing but markup, such as "[ff0000][-]",
  // therefore hides rich-text labels, while toolkit labels, which keep the markup, are shown.
  const bool show = visible && !prepared.empty();
  for (const auto& handle : labels) {
    Label* label = handle.Get();
    if (!label) continue;
    label->gameObject().SetActive(show);
    if (show) label->SetText(prepared);
  }
}

}  // namespace

void UIUtils::SafeSetText(const std::vector<platform::Handle<platform::UILabel>>& labels, std::string_view text,
                          bool visible) {
  SetTextOfEach(labels, std::string(text), visible);
}

void UIUtils::SafeSetText(const std::vector<platform::Handle<platform::TextLabel>>& labels, std::string_view text,
                          bool visible) {
  SetTextOfEach(labels, RemoveNGUIColorText(text), visible);
}

void UIUtils::SafeSetSprite(platform::Image* image, std::shared_ptr<platform::Sprite> sprite) {
  if (image) image->SetSprite(std::move(sprite));
}

void UIUtils::SafeSetSprite(platform::SpriteRenderer* renderer, std::shared_ptr<platform::Sprite> sprite) {
  if (renderer) renderer->SetSprite(std::move(sprite));
}

void UIUtils::SafeSetSprite(const std::vector<platform::Handle<platform::Image>>& images,
                            const std::shared_ptr<platform::Sprite>& sprite, bool visible) {
  // Unlike the single-image setter, which passes a null sprite on, a null sprite here hides the
  // objects and leaves their old sprite in place.
  const bool show = visible && sprite != nullptr;
  for (const auto& handle : images) {
    platform::Image* image = handle.Get();
    if (!image) continue;
    image->gameObject().SetActive(show);
    if (show) image->SetSprite(sprite);
  }
}

void UIUtils::SafeSetOutlineColor(platform::TextLabel* label, const platform::Color& color) {
  if (label) label->SetOutlineColor(color.ToColor32());
}

void UIUtils::SafeSetOutlineColor(const std::vector<platform::Handle<platform::TextLabel>>& labels,
                                  const platform::Color& color) {
  // Goes through the single-label overload, which skips handles whose object is gone.
  for (const auto& label : labels) SafeSetOutlineColor(label.Get(), color);
}

void UIUtils::SafeSetFillAmount(platform::Image* image, float fillAmount) {
  if (image) image->SetFillAmount(fillAmount);
}

void UIUtils::SafeSetFillAmount(const std::vector<platform::Handle<platform::Image>>& images, float fillAmount) {
  for (const auto& image : images) SafeSetFillAmount(image.Get(), fillAmount);
}

void UIUtils::SafeSetSlider(platform::Slider* slider, float value) {
  if (slider) slider->SetValue(std::clamp(value, 0.0f, 1.0f));
}

void UIUtils::SafeSetAlpha(platform::CanvasGroup* cg, float alpha) {
  if (cg) cg->SetAlpha(alpha);
}

void UIUtils::SafeSetInteractable(platform::CanvasGroup* cg, bool interact) {
  if (cg) cg->SetInteractable(interact);
}

void UIUtils::SafeSetState(StateSwitch* stateSwitch, std::string state) {
  if (stateSwitch) stateSwitch->SetState(std::move(state));
}

// Takes the larger side so that a caller can inset both sides equally. On a screen 2400 wide with
// a safe area at x 90 and 2250 wide, the right inset is 2400 - 2250 - 90 = 60, so the result is
// 90.
int UIUtils::NotchOffset() {
  const platform::Engine* engine = platform::Engine::Current();
  if (!engine) return 0;
  const platform::Rect safe = platform::UISpace::SafeArea(*engine);
  const float screenWidth = platform::UISpace::ScreenArea(*engine).width;
  return static_cast<int>(std::trunc(std::max(safe.x, screenWidth - safe.width - safe.x)));
}

void UIUtils::SafeSetSpriteFromGameObjectAsync(std::string_view prefabName, platform::Image* image) {
  if (!image || prefabName.empty()) return;
  ServiceLocator& services = ServiceLocator::Instance();
  // Asked before the service is fetched, so a missing service ends the call quietly with the image
  // unchanged.
  if (!services.HasService<IAssetBundleService>()) return;
  IAssetBundleService& bundles = QVServices::GetAssetBundleService();
  // A template the asset map does not list is a built-in one of that name.
  std::string templateName(prefabName);
  if (bundles.IsAssetBundled(prefabName)) {
    const std::shared_ptr<const BundleAsset> asset = bundles.GetAsset(prefabName, BundleAssetType::Template);
    // The asset's data is used as a template name below, so an asset of another type must stop
    // here.
    if (!asset || asset->type != BundleAssetType::Template) return;
    templateName = asset->data;
  }
  platform::Engine* engine = platform::Engine::Current();
  // Checking the name first means an unknown template is never instantiated.
  if (!engine || !engine->HasTemplate(templateName)) return;
  platform::GameObject* instance = engine->InstantiateTemplate(templateName);
  if (!instance) return;
  // Held outside the instance and filled before the destruction below, so this reference keeps the
  // sprite alive until the image receives it.
  std::shared_ptr<platform::Sprite> sprite;
  if (const auto* renderer = instance->GetComponent<platform::SpriteRenderer>()) sprite = renderer->spriteObject();
  // Only its picture was wanted.
  instance->SetActive(false);
  engine->Destroy(instance);
  // The setter would pass a null sprite on to the image; the check keeps the old picture instead.
  if (sprite) SafeSetSprite(image, std::move(sprite));
}

}  // namespace ashvale
