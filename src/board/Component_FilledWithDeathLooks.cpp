// The dead land's looks: the tint of the root's sprites, the flash after a heal, the heal meter and
// the immune label, and the life particles that healing beyond 0 leaves behind.

#include <algorithm>
#include <cmath>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardPrefabs.h"
#include "board/BoardRegistries.h"
#include "board/BoardServices.h"
#include "board/Component_FilledWithDeath.h"
#include "board/DeadLevel.h"
#include "board/DrawnObject.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/HSV.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIWidget.h"

namespace ashvale {

// ---------------------------------------------------------------------------------------------
// Tint

platform::Color Component_FilledWithDeath::TintFor(const platform::Color& defaultColor, const ashvale::DeadLevel* level,
                                                   float hue) {
  if (!level) return defaultColor;
  // Red takes the hue, green the saturation and blue the brightness. White at hue 0.25, saturation
  // 0.5 and brightness 0.8 becomes (0.75, 0.5, 0.8), with alpha unchanged.
  return {defaultColor.r * (1.0f - hue), defaultColor.g * level->DeadSaturation(),
          defaultColor.b * level->DeadBrightness(), defaultColor.a};
}

void Component_FilledWithDeath::UpdateRendererSetAndAlignVisuals() {
  CollectRenderers();
  AlignVisuals();
}

void Component_FilledWithDeath::CollectRenderers() {
  platform::GameObject* root = m_root.Get();
  if (!root) return;
  const std::vector<platform::SpriteRenderer*> found =
      root->GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes);
  // Renderers gone since the last collection lose their default colour, so a new renderer made at the
  // same address is met as new.
  std::erase_if(m_defaultColors, [&found](const auto& entry) {
    return std::find(found.begin(), found.end(), entry.first) == found.end();
  });
  m_spriteRenderers.clear();
  for (platform::SpriteRenderer* renderer : found) {
    m_spriteRenderers.emplace_back(renderer);
    // emplace leaves an existing entry alone, and that matters: on a second collection the
    // renderer already wears its tint. Recording that as the default would darken it again each
    // time, 1.0 to 0.5 to 0.25 at a factor of 0.5, and the revival would restore the wrong colour.
    m_defaultColors.emplace(renderer, renderer->color());
  }
  if (!m_originalSharedMaterial && !found.empty()) m_originalSharedMaterial = found.front()->sharedMaterial();
  // Also set when the root has no sprites, so such land can still return to life; without a root
  // it stays unset and ReturnToLife does nothing.
  m_renderersCollected = true;
}

void Component_FilledWithDeath::AlignVisuals() {
  if (!m_deadLevel || m_spriteRenderers.empty()) return;
  // The hue of the HSV tint material the first sprite draws with, else the one remembered.
  if (const platform::SpriteRenderer* first = m_spriteRenderers.front().Get()) {
    const std::shared_ptr<platform::Material>& material = first->sharedMaterial();
    if (material && material->HasFloat(HSV::k_PROPERTYNAME_HSV_VALUE))
      m_hue = material->GetFloat(HSV::k_PROPERTYNAME_HSV_HUE);
  }
  ColourAllRenderers(m_deadLevel);
}

void Component_FilledWithDeath::ColourAllRenderers(const ashvale::DeadLevel* level) {
  for (const auto& handle : m_spriteRenderers) {
    platform::SpriteRenderer* renderer = handle.Get();
    if (!renderer) continue;
    // A sprite already drawn with this level's own tint material is tinted by the material itself.
    if (level && level->UsesMaterial(renderer->sharedMaterial().get())) continue;
    // The tint starts from the recorded default, not from the colour now shown, so repeated calls
    // do not add up.
    const auto it = m_defaultColors.find(renderer);
    const platform::Color base = it != m_defaultColors.end() ? it->second : renderer->color();
    renderer->SetColor(TintFor(base, level, m_hue));
  }
}

// ---------------------------------------------------------------------------------------------
// Flash

void Component_FilledWithDeath::Flash() {
  m_currentFlashDeadLevel = 0;
  // A zero time lets the next UpdateFlash colour the sprites without waiting a full step.
  m_flashFrameTimer.Set(0.0f);
}

void Component_FilledWithDeath::UpdateFlash(float deltaTime) {
  if (!m_deadLevel) {
    // Logged once: the warning would otherwise repeat every frame of the land's life.
    if (!m_warnedMissingLevel)
      platform::EngineLog::LogWarning(
          "m_deadLevel is null in Component_FilledWithDeath::UpdateFlash(). This should never be possible. It's "
          "attached to: " +
          gameObject().Name());
    m_warnedMissingLevel = true;
    return;
  }
  // For level 3 the steps 0, 1, 2 and 3 are painted 0.25 s apart, and the counter then stands at
  // 4, which ends the flash. A step whose number is not in the table paints the default colours.
  // The level is read anew on each call, so if MoveHP lowers it meanwhile the flash stops at the
  // lower one. The counter also begins at 0, so newly set-up land runs through the steps once
  // without a heal.
  if (m_deadLevel->Level() < m_currentFlashDeadLevel) return;
  if (m_flashFrameTimer.Done()) {
    ColourAllRenderers(DeadLevel::GetDeadLevel(m_currentFlashDeadLevel));
    ++m_currentFlashDeadLevel;
    m_flashFrameTimer.Set(k_flashStepSeconds);
  }
  m_flashFrameTimer.Update(deltaTime);
}

// ---------------------------------------------------------------------------------------------
// Hit effect

void Component_FilledWithDeath::PlayHitEffect(std::int32_t itemLevel) {
  platform::GameObject* effect = BoardPrefabs::CreateFromPrefabAt(k_hitEffect, Position());
  if (!effect) return;
  // Item level 1 leaves the emission rate as it is, level 2 triples it, and the level 8 used for
  // an infinite heal gives 15 times the rate.
  const auto factor = static_cast<float>(2 * itemLevel - 1);
  for (platform::ParticleSystem* system :
       effect->GetComponentsInChildren<platform::ParticleSystem>(platform::IncludeInactive::Yes))
    system->SetEmissionRateMultiplier(system->emissionRateMultiplier() * factor);
}

// ---------------------------------------------------------------------------------------------
// Heal meter

bool Component_FilledWithDeath::isShowingInfoPopup() const {
  return m_meterBar.Get() != nullptr || m_immuneLabel.Get() != nullptr;
}

platform::GameObject* Component_FilledWithDeath::ShowImmuneTemplate(const char* templateName, float rise) {
  platform::GameObject* shown = BoardPrefabs::CreateFromPrefab(templateName);
  if (!shown) return nullptr;
  // At the component's x and the top of the object's sprites.
  float top = Position().y;
  bool any = false;
  for (const auto& handle : m_spriteRenderers) {
    const platform::SpriteRenderer* renderer = handle.Get();
    if (!renderer) continue;
    const float rendererTop = renderer->bounds().max().y;
    // The first live sprite replaces the component's own height instead of competing with it. With
    // the component at 5 and sprite tops at 3 and 4 the result is 4; the 5 counts only when there
    // is no live sprite.
    top = any ? std::max(top, rendererTop) : rendererTop;
    any = true;
  }
  shown->transform().SetLocalScale(k_inWorldInterfaceScale);
  shown->transform().SetPosition({Position().x, top + rise, Position().z});
  return shown;
}

void Component_FilledWithDeath::TryShowMeter() {
  BoardServices& services = BoardContextOf(*this).Services();
  if (!services.InLevelInterfaceExists()) return;
  if (isShowingInfoPopup()) {
    // A meter on show is kept and only loses its time-out, so it stays until TargetHPReached or a
    // touch starts a new one.
    StopMeterTimeout();
    return;
  }
  if (IsImmune()) {
    m_immuneLabel = ShowImmuneTemplate(k_immuneLabelTemplate, 0.0f);
    return;
  }
  platform::GameObject* bar = services.TakeHealMeterBar();
  if (!bar) return;
  // Deeper land shows a wider bar: from the narrowest width up to the bar's own at the highest level.
  if (auto* widget = bar->GetComponentInChildren<platform::UIWidget>(platform::IncludeInactive::Yes);
      widget && DeadLevel::s_MaxDeadLevel > 0) {
    // A widget 200 wide with a highest level of 10 gives a step of 10, so land that started at
    // level 3 gets 130. The integer division drops any remainder, which can leave the widest bar
    // slightly short.
    const std::int32_t step = (widget->width() - k_minHealMeterWidth) / DeadLevel::s_MaxDeadLevel;
    widget->SetWidth(k_minHealMeterWidth + step * m_startingDeadLevel);
  }
  // Switching off first makes the activation a real change even if the bar arrives already active.
  bar->SetActive(false);
  bar->SetActive(true);
  m_meterBar = bar;
  // Places and fills the bar now, so it does not show a previous user's position and numbers until
  // the next Update.
  UpdateMeter();
  StopMeterTimeout();
}

void Component_FilledWithDeath::UpdateMeter() {
  platform::GameObject* bar = m_meterBar.Get();
  if (!bar) return;
  const platform::Vector3 at = Position();
  bar->transform().SetPosition({at.x, at.y + k_meterVerticalOffset, at.z});
  // The bar shows the healed share: HP 15 of 20 gives 0.25 and the label 5/20. A full HP of 0
  // counts as fully healed, which avoids dividing by zero.
  const float value = m_maxHP > 0.0f ? 1.0f - m_HP / m_maxHP : 1.0f;
  if (auto* slider = bar->GetComponentInChildren<platform::ProgressBar>(platform::IncludeInactive::Yes);
      slider && std::fabs(slider->value() - value) > 1e-4f)
    slider->SetValue(value);
  if (auto* label = bar->GetComponentInChildren<platform::TextLabel>(platform::IncludeInactive::Yes)) {
    const std::string text = BoardContextOf(*this).Services().LocalisedTerm(k_healingLabelTerm) + " " +
                             std::to_string(static_cast<std::int32_t>(std::trunc(m_maxHP - m_HP))) + "/" +
                             std::to_string(static_cast<std::int32_t>(std::trunc(m_maxHP)));
    if (label->text() != text) label->SetText(text);
  }
}

void Component_FilledWithDeath::TryDestroyMeter() {
  BoardServices& services = BoardContextOf(*this).Services();
  if (!services.InLevelInterfaceExists() || !isShowingInfoPopup()) return;
  if (platform::GameObject* bar = m_meterBar.Get()) services.ReturnHealMeterBar(*bar);
  // The bar lives on after it is given back, so a handle kept here would let UpdateMeter go on
  // moving it, even under another owner. The reset also makes isShowingInfoPopup false at once,
  // which clears the way for the revival.
  m_meterBar.Reset();
  if (platform::GameObject* label = m_immuneLabel.Get()) engine().Destroy(label);
  m_immuneLabel.Reset();
  StopMeterTimeout();
}

void Component_FilledWithDeath::TryShowMeterFromPlayerTouch() {
  if (!BoardContextOf(*this).Services().InLevelInterfaceExists()) return;
  if (IsImmune()) {
    if (isShowingInfoPopup()) TryDestroyMeter();
    // This popup is not stored in m_immuneLabel, so it neither counts as a shown label nor holds
    // back the revival, and TryDestroyMeter does not remove it.
    ShowImmuneTemplate(k_immunePopupTemplate, k_immunePopupRise);
    return;
  }
  TryShowMeter();
  // Must follow TryShowMeter, which cancels any running time-out.
  StartMeterTimeout(k_meterTimeoutAfterTouch);
}

// ---------------------------------------------------------------------------------------------
// Overheal

void Component_FilledWithDeath::ReleaseOverhealAsLifeParticles() {
  const Board* board = BoardOf(*this);
  const bool released =
      BoardContextOf(*this).Services().GameStateIsInLevel() || !board || !board->HasDeadCells();
  // Outside a level, a board that still has dead cells gets no particles, and the overheal goes
  // with the component.
  if (!released || m_HPOverheal <= 0.0f) return;

  std::int32_t budget = k_maxLifeParticlesBeforeDynamic;
  if (const DrawnObject::ObjectList* particles = BoardContextOf(*this).Registries().categoryObjects.Find(CategoryID::LifeParticles)) {
    const auto live = static_cast<std::int32_t>(std::count_if(
        particles->begin(), particles->end(), [](const auto& handle) { return handle.Get() != nullptr; }));
    // The budget counts the particles still allowed, with the last place kept for the dynamic one.
    // With 38 alive it is 2: one ordinary particle, then a dynamic one for the rest. With 45 alive
    // it is 1, so the dynamic one comes at once.
    if (live > 0) budget = std::max(1, k_maxLifeParticlesBeforeDynamic - live);
  }

  const platform::Vector3 at = Position();
  while (m_HPOverheal > 0.0f) {
    if (budget == 1) {
      if (DrawnObject* dynamic = DrawnObject::Create(BoardSiteOf(*this), k_dynamicLifeParticleTemplate, ItemSource::Untracked)) {
        dynamic->SetRootPosition(at);
        dynamic->SetStrength(m_HPOverheal);
        // The logarithm keeps large amounts in bounds: a strength of 10 scales by 4.5 and 100 by
        // 5.5.
        dynamic->ScaleRestingScale(std::log10(m_HPOverheal) + 3.5f);
      }
      break;
    }
    const char* strongest = nullptr;
    float strength = 0.0f;
    for (const char* name : k_lifeParticleTemplates) {
      const auto* definition = BoardContextOf(*this).Definitions().Find(std::string(name));
      if (!definition || !*definition) continue;
      const float candidate = (*definition)->Strength;
      // Stopping here relies on the templates being listed weakest first. If the strengths were 1,
      // 3 and 9, an overheal of 13 would leave as 9, 3 and 1.
      if (candidate > m_HPOverheal) break;
      strongest = name;
      strength = candidate;
    }
    // Without a particle weak enough (or one without strength, which would never end) the rest is lost.
    if (!strongest || strength <= 0.0f) break;
    if (DrawnObject* particle = DrawnObject::Create(BoardSiteOf(*this), strongest, ItemSource::Untracked)) particle->SetRootPosition(at);
    // Subtracted even when no particle could be created, so that the loop still comes to an end.
    m_HPOverheal -= strength;
    --budget;
  }
  m_HPOverheal = 0.0f;
}

}  // namespace ashvale
