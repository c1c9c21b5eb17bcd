/*
 * Puts an emblem config onto four layer images. SetEmblem stores the config and calls Draw, which
 * looks up sprites and colours in DensEmblemDefinition and applies them through Layer. If the
 * definition throws, control returns to SetEmblem, which hides the layers.
 */
#include "features/dens/emblem/DensEmblemItem.h"

#include <string>

#include "features/dens/emblem/DensEmblemDefinition.h"
#include "platform/engine/EngineLog.h"

namespace ashvale {
namespace {

// An empty image handle is skipped. A null sprite or colour leaves that property as it was, so the
// base keeps its template's sprite while its colour changes.
void Layer(const platform::Handle<platform::Image>& image, bool shown, const std::string* sprite,
           const platform::Color* color) {
  platform::Image* present = image.Get();
  if (!present) return;
  present->gameObject().SetActive(shown);
  if (!shown) return;
  if (sprite) present->SetSprite(*sprite);
  if (color) present->SetColor(*color);
}

}  // namespace

void DensEmblemItem::SetEmblem(const DensEmblemConfig& config) {
  // Stored before drawing, so EmblemConfig() gives the requested emblem even when the draw fails.
  _emblemConfig = config;
  try {
    Draw(config);
  } catch (const DensEmblemDefinitionError& error) {
    // Without the emblem's data nothing can be drawn: the screen goes on with the layers hidden.
    platform::EngineLog::LogError(std::string("[Dens] The emblem cannot be drawn: ") + error.what());
    // Some layers may still show the previous emblem when the lookup throws, so all four are
    // hidden.
    for (auto* layer : {&_imageBase, &_imagePattern, &_imageFrame, &_imageSymbol})
      Layer(*layer, false, nullptr, nullptr);
  }
}

void DensEmblemItem::Draw(const DensEmblemConfig& config) {
  // The base has no sprite index, so its colour index decides whether it is shown.
  if (config.baseColor >= 0) {
    const platform::Color color = DensEmblemDefinition::GetBaseColor(config.baseColor);
    Layer(_imageBase, true, nullptr, &color);
  } else {
    Layer(_imageBase, false, nullptr, nullptr);
  }
  const auto draw = [](const platform::Handle<platform::Image>& image, int index, int colorIndex,
                       std::string (*sprite)(int), platform::Color (*color)(int)) {
    if (index < 0) {
      Layer(image, false, nullptr, nullptr);
      return;
    }
    // Both lookups finish before the image is touched. A shown layer with a bad colour index, say
    // pattern 2 with patternColor -1, gets the first palette colour.
    const std::string name = sprite(index);
    const platform::Color tint = color(colorIndex);
    Layer(image, true, &name, &tint);
  };
  draw(_imagePattern, config.pattern, config.patternColor, &DensEmblemDefinition::GetPatternSprite,
       &DensEmblemDefinition::GetPatternColor);
  draw(_imageFrame, config.frame, config.frameColor, &DensEmblemDefinition::GetFrameSprite,
       &DensEmblemDefinition::GetFrameColor);
  draw(_imageSymbol, config.symbol, config.symbolColor, &DensEmblemDefinition::GetSymbolSprite,
       &DensEmblemDefinition::GetSymbolColor);
}

void DensEmblemItem::ShowHighlight(bool show) {
  platform::GameObject* highlight = _highlight.Get();
  if (highlight && highlight->activeSelf() != show) highlight->SetActive(show);
}

void DensEmblemItem::PlaySheen() {
  if (platform::Animator* animator = _sheenAnimation.Get()) animator->SetTrigger(kSheenTrigger);
}

}  // namespace ashvale
