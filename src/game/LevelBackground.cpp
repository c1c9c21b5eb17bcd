/*
 * Puts the right picture, tint and particle objects behind the board for the level being played.
 * Each of the two components records itself in a static handle in Awake and clears it in
 * OnDestroy, and the static operations that change the scene go through that handle, so outside
 * that span they change nothing. ShowForLevel picks the sprite and tint, from the live event, the
 * dragon house or the defaults captured in Awake. A picture still loading from a bundle is tied to
 * its ShowForLevel call by a shared request counter.
 */
#include "game/LevelBackground.h"

#include <array>
#include <cctype>
#include <utility>

#include "app/IAssetBundleService.h"
#include "app/ServiceLocator.h"
#include "assets/PrefabDB.h"
#include "board/Board.h"
#include "game/Level.h"
#include "game/LevelData.h"
#include "game/LiveEventHooks.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Material.h"
#include "platform/engine/SpriteRenderer.h"

namespace ashvale {
namespace {

// The value of one hex digit in either case, or -1, which ParseHtmlColor takes as a reason to
// refuse the whole text.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  const char* name;
  platform::Color color;
};

// Names must be in lower case, since ParseHtmlColor lowers the text before comparing. The array
// size must match the number of entries: a spare slot would hold a null name, which the comparison
// cannot take.
constexpr std::array<NamedColor, 14> kNamedColors = {{
    {"red", {1.0f, 0.0f, 0.0f, 1.0f}},      {"cyan", {0.0f, 1.0f, 1.0f, 1.0f}},
    {"blue", {0.0f, 0.0f, 1.0f, 1.0f}},     {"darkblue", {0.0f, 0.0f, 160.0f / 255.0f, 1.0f}},
    {"lightblue", {173.0f / 255.0f, 216.0f / 255.0f, 230.0f / 255.0f, 1.0f}},
    {"purple", {128.0f / 255.0f, 0.0f, 128.0f / 255.0f, 1.0f}},
    {"yellow", {1.0f, 1.0f, 0.0f, 1.0f}},   {"lime", {0.0f, 1.0f, 0.0f, 1.0f}},
    {"fuchsia", {1.0f, 0.0f, 1.0f, 1.0f}},  {"white", {1.0f, 1.0f, 1.0f, 1.0f}},
    {"silver", {192.0f / 255.0f, 192.0f / 255.0f, 192.0f / 255.0f, 1.0f}},
    {"grey", {128.0f / 255.0f, 128.0f / 255.0f, 128.0f / 255.0f, 1.0f}},
    {"black", {0.0f, 0.0f, 0.0f, 1.0f}},    {"orange", {1.0f, 165.0f / 255.0f, 0.0f, 1.0f}},
}};

// A sprite known by its name (the scene's resources draw it).
std::shared_ptr<platform::Sprite> NamedSprite(const std::string& name) {
  return std::make_shared<platform::Sprite>(name, nullptr, platform::Rect{}, platform::Vector2{0.5f, 0.5f});
}

// Counts the backgrounds asked for, so a picture arriving late is dropped once another was asked for.
int& BackgroundRequests() {
  static int requests = 0;
  return requests;
}

// The realm's background from its bundle: at once when the bundle is loaded, else once it is.
void ShowArcadiaBackground() {
  ServiceLocator& locator = ServiceLocator::Instance();
  // Returning early leaves the default sprite and colour, which ShowForLevel has set before
  // calling this.
  if (!locator.HasService<IAssetBundleService>()) return;
  IAssetBundleService& bundles = locator.GetService<IAssetBundleService>();
  const std::string path = LevelBackgroundRenderer::k_arcadiaBackground;
  if (!bundles.IsAssetBundled(path)) {
    platform::EngineLog::LogWarning("Level background: no bundle holds " + path + "; the scene's stays");
    return;
  }
  // Taken by value before the request, so the callback compares the count of its own call with the
  // current one. If this is request 5 and another level is shown meanwhile, the counter is 6 and
  // the late picture is dropped.
  const int request = BackgroundRequests();
  bundles.GetAssetAsync(
      path, nullptr,
      [request](const std::string& name, std::shared_ptr<const BundleAsset> asset) {
        if (!asset || request != BackgroundRequests()) return;
        LevelBackgroundRenderer::SetSprite(NamedSprite(name));
        platform::EngineLog::Log("Level background: " + name);
      },
      BundleAssetType::Image);
}

// Looked up afresh on each call, and null both without a live component and when its renderer
// handle no longer resolves; callers must test it.
platform::SpriteRenderer* Renderer() {
  LevelBackgroundRenderer* instance = LevelBackgroundRenderer::Instance();
  return instance ? instance->_backgroundRenderer.Get() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// LevelBackgroundRenderer

void LevelBackgroundRenderer::Awake() {
  _instance = this;
  // The defaults have to be read here, before anything swaps the sprite or tint, because
  // SetDefaultSprite and SetDefaultColor restore exactly these values. Without a material the
  // shader name is kept as empty.
  if (platform::SpriteRenderer* renderer = _backgroundRenderer.Get()) {
    _originalBackgroundSprite = renderer->spriteObject();
    _originalBackgroundShader = renderer->sharedMaterial() ? renderer->sharedMaterial()->shader() : std::string();
    _originalBackgroundColor = renderer->color();
  }
  if (!_backgroundParticlesPrefab.empty()) PrefabDB::Instantiate(_backgroundParticlesPrefab, &transform());
}

void LevelBackgroundRenderer::OnDestroy() {
  // Cleared only while it still names this component: if a second one has awoken before this one
  // goes, the handle already belongs to the newer one and must stay.
  if (_instance.Get() == this) _instance.Reset();
}

void LevelBackgroundRenderer::SetSprite(std::shared_ptr<platform::Sprite> sprite) {
  if (platform::SpriteRenderer* renderer = Renderer()) renderer->SetSprite(std::move(sprite));
}

void LevelBackgroundRenderer::SetDefaultSprite() {
  // Instance() cannot be null here, as Renderer() has just gone through it.
  if (platform::SpriteRenderer* renderer = Renderer()) renderer->SetSprite(Instance()->_originalBackgroundSprite);
}

std::optional<platform::Color> LevelBackgroundRenderer::ParseHtmlColor(std::string_view text) {
  if (text.empty()) return std::nullopt;
  if (text.front() == '#') {
    const std::string_view hex = text.substr(1);
    std::array<int, 8> digits{};
    for (std::size_t i = 0; i < hex.size(); ++i) {
      // The bound is tested before the digit is stored, so a ninth character ends the parse
      // instead of writing past the array.
      if (i >= digits.size() || (digits[i] = HexDigit(hex[i])) < 0) return std::nullopt;
    }
    // A short form repeats its digit, which is the same as times 17: 'f' is 15 * 17 = 255 and '8'
    // is 136 (0x88). The long form joins two digits, so "80" is 8 * 16 + 0 = 128. Both are then
    // scaled to 0..1.
    const auto channel = [&digits](std::size_t at, bool shortForm) {
      const int value = shortForm ? digits[at] * 17 : digits[at] * 16 + digits[at + 1];
      return static_cast<float>(value) / 255.0f;
    };
    // The length alone picks the form; a lone '#' or 5 or 7 digits is no colour. Forms without
    // alpha are opaque.
    switch (hex.size()) {
      case 3:
        return platform::Color{channel(0, true), channel(1, true), channel(2, true), 1.0f};
      case 4:
        return platform::Color{channel(0, true), channel(1, true), channel(2, true), channel(3, true)};
      case 6:
        return platform::Color{channel(0, false), channel(2, false), channel(4, false), 1.0f};
      case 8:
        return platform::Color{channel(0, false), channel(2, false), channel(4, false), channel(6, false)};
      default:
        return std::nullopt;
    }
  }
  std::string lower(text);
  // The cast to unsigned char matters: tolower is undefined for the negative values a plain char
  // can hold.
  for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  for (const NamedColor& named : kNamedColors)
    if (lower == named.name) return named.color;
  return std::nullopt;
}

bool LevelBackgroundRenderer::SetColor(std::string_view backdropShade) {
  platform::SpriteRenderer* renderer = Renderer();
  if (!renderer) return false;
  const std::optional<platform::Color> color = ParseHtmlColor(backdropShade);
  // A text that is no colour keeps the background as it is, instead of turning it transparent.
  if (!color) return false;
  // Reached only with a parsed colour, so shader and tint change together. A renderer without a
  // material still gets its colour.
  if (const auto& material = renderer->sharedMaterial()) material->SetShader(k_tintShader);
  renderer->SetColor(*color);
  return true;
}

void LevelBackgroundRenderer::SetDefaultColor() {
  platform::SpriteRenderer* renderer = Renderer();
  if (!renderer) return;
  // SetColor changes both shader and colour, so both are put back.
  if (const auto& material = renderer->sharedMaterial()) material->SetShader(Instance()->_originalBackgroundShader);
  renderer->SetColor(Instance()->_originalBackgroundColor);
}

void LevelBackgroundRenderer::ShowForLevel(const LevelData* data, const LiveEventHooks& events) {
  // Counted first, on every path, so that a picture still loading for an earlier level cannot
  // replace what this call shows.
  ++BackgroundRequests();
  if (data && data->IsEventLevel()) {
    const std::optional<LiveEventInfo> event = events.currentEvent ? events.currentEvent() : std::nullopt;
    // Every condition must hold; a level whose event is over, or whose event names another level
    // or no backdrop, falls through to the choices below.
    if (event && event->State == LiveEventState::Live && event->LevelId == data->LevelID &&
        !event->BackdropSprite.empty()) {
      SetSprite(NamedSprite(event->BackdropSprite));
      // Without a shade (or with one that is no colour) the scene's own tint.
      if (event->BackdropShade.empty() || !SetColor(event->BackdropShade)) SetDefaultColor();
      return;
    }
  }
  if (data && data->IsDragonHouseLevel()) {
    SetSprite(NamedSprite(k_dragonHouseSky));
    SetDefaultColor();
    return;
  }
  // The defaults go in first, so the realm's level shows the scene's picture until its own
  // arrives, and keeps it if that never comes.
  SetDefaultSprite();
  SetDefaultColor();
  if (data && data->LevelID == Board::k_arcadiaLevelId) ShowArcadiaBackground();
}

// ---------------------------------------------------------------------------------------------
// LevelBackgroundParticleManager

void LevelBackgroundParticleManager::Awake() {
  _instance = this;
}

void LevelBackgroundParticleManager::OnDestroy() {
  if (_instance.Get() == this) _instance.Reset();
}

// The first match wins, so a home area that is also an event level counts as Camp. The realm is
// tested by the level's own id and so is recognised without data; other levels without data are
// NormalLevel.
CurrentLevelState LevelBackgroundParticleManager::KindOf(const Level& level) {
  const LevelData* data = level.Data();
  if (data && data->IsAHomeArea) return CurrentLevelState::Camp;
  if (data && data->IsDragonHouseLevel()) return CurrentLevelState::DragonHouse;
  if (level.ID() == Board::k_arcadiaLevelId) return CurrentLevelState::Arcadia;
  if (data && data->IsEventLevel()) return CurrentLevelState::EventLevel;
  return CurrentLevelState::NormalLevel;
}

void LevelBackgroundParticleManager::UpdateBackgroundParticles(const Level* currentLevel) {
  LevelBackgroundParticleManager* instance = Instance();
  if (!instance) return;
  // Everything goes off in a pass of its own. In a single pass, an object listed under both Camp
  // and Arcadia would be switched on by its first entry and off again by the second.
  for (const auto& entry : instance->backgroundParticleData)
    if (platform::GameObject* particles = entry.particleObject.Get()) particles->SetActive(false);
  // Without a level the particles stay off, while CurrentState() keeps the kind of the last level.
  if (!currentLevel || !currentLevel->Data()) return;
  _currentLevelState = KindOf(*currentLevel);
  for (const auto& entry : instance->backgroundParticleData) {
    if (entry.level != _currentLevelState) continue;
    if (platform::GameObject* particles = entry.particleObject.Get()) particles->SetActive(true);
  }
}

}  // namespace ashvale
