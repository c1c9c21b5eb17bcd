#pragma once

// The engine-UI pieces the dragon missions' meters are built of.

#include <string>

#include "game/widgets/TemplatePieces.h"
#include "platform/engine/GameObject.h"
#include "platform/ui/Graphic.h"

namespace ashvale::meter_pieces {

// A named child with its rect, anchored at `at`, of the size.
inline platform::GameObject& Part(platform::GameObject& parent, const char* name, platform::Vector2 at,
                                  platform::Vector2 size) {
  return template_pieces::EngineChild(parent, name, at.x, at.y, size.x, size.y);
}

// A named picture of the sprite, anchored at `at`, of the size.
inline platform::Image& Picture(platform::GameObject& parent, const char* name, platform::Vector2 at,
                                platform::Vector2 size, const char* sprite) {
  auto* image = Part(parent, name, at, size).AddComponent<platform::Image>();
  image->SetSprite(std::string(sprite));
  return *image;
}

}  // namespace ashvale::meter_pieces
