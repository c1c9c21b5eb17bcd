/*
 * Draws one currency of the wallet as a counting number and a fill, with a tag for the gold pass
 * boost. Awake takes over the wallet's amount at once; after that Update polls the wallet every
 * frame, so the bar needs no change event. The fill follows the displayed number, not the wallet,
 * which keeps both in step while counting. The boost tag stands outside this loop and changes only
 * when RefreshGoldPassStatus is called.
 */
#include "game/widgets/Component_CurrencyBar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "assets/PrefabDB.h"
#include "assets/audio/AudioManager.h"
#include "board/Tween.h"
#include "core/GlobalsSceneUtils.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "economy/WalletServices.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/Transform.h"
#include "ui/HUD_UpdatePoints.h"

namespace ashvale {

Component_CurrencyBar::Component_CurrencyBar(CurrencyID currencyType, Widgets widgets)
    : platform::Component(platform::Ticks::Update), m_widgets(std::move(widgets)), m_currencyType(currencyType) {}

std::int64_t Component_CurrencyBar::MaxValue() const { return Currencies::GetCurrencyCapWithBoost(m_currencyType); }

std::int64_t Component_CurrencyBar::CurrencyAmount() const { return Currencies::GetCurrencyAmount(m_currencyType); }

void Component_CurrencyBar::Awake() {
  m_punchAnimName = "Punch " + CurrencyIDName(m_currencyType);
  m_previousMax = MaxValue();
  // Starting at the wallet's amount avoids a count up from 0, with its sound and particles, when
  // the bar appears.
  m_currentDisplayAmount = CurrencyAmount();
  if (auto* label = m_widgets.m_valueLabel.Get()) label->SetText(HUD_UpdatePoints::FormatGrouped(m_currentDisplayAmount));
  Update_Fill(true);
}

void Component_CurrencyBar::Update() {
  const bool moved = Update_NumberLabel();
  Update_Fill(moved);
  // Stored last because Update_Fill compares against it. Stored earlier, a cap going from 500 to
  // 750 with an unchanged amount would not redraw the fill.
  m_previousMax = MaxValue();
}

bool Component_CurrencyBar::Update_NumberLabel() {
  if (!HUD_UpdatePoints::UpdateUINumberIncrementally(m_widgets.m_valueLabel.Get(), m_currentDisplayAmount,
                                                     CurrencyAmount(), true))
    return false;
  OnNumberMoved();
  return true;
}

// Runs on every frame in which the number moved, not once per change of the wallet. Without an
// icon there is no effect at all, sound included.
void Component_CurrencyBar::OnNumberMoved() {
  platform::GameObject* icon = m_widgets.m_iconSprite.Get();
  if (!icon) return;
  const auto& particles = PrefabDB::s_currencyHitUIParticles();
  // A currency without particles still gets the sound and the punch.
  if (const auto it = particles.find(m_currencyType); it != particles.end())
    GlobalsSceneUtils::CreateUIParticles(it->second, *icon);
  AudioManager::PlayAtGui(SoundClipId::SFX_EmblemHitsUI, *icon);
  Tween::PunchScale(*icon, m_punchAnimName, k_punchTime, k_punchGrowth);
}

void Component_CurrencyBar::Update_Fill(bool forceUpdate) {
  const std::int64_t maxValue = MaxValue();
  if (!forceUpdate && m_currentDisplayAmount == CurrencyAmount() && maxValue == m_previousMax) return;
  platform::ProgressBar* bar = m_widgets.m_progressBar.Get();
  if (!bar) return;
  if (maxValue <= 0) {
    // An empty currency without storage (dust, whose cap only grows with what it holds, starts at 0
    // of 0) is drawn empty as it is; a cap below 0, or none while there is something to show, is not.
    const bool emptyWithoutStorage = maxValue == 0 && m_currentDisplayAmount <= 0 && CurrencyAmount() <= 0;
    if (!m_reportedBadCap && !emptyWithoutStorage) {
      // The flag is not reset, so a bar warns once in its life and not on every redraw.
      m_reportedBadCap = true;
      platform::EngineLog::LogWarning("CurrencyBar: " + CurrencyIDName(m_currencyType) + " has no cap above 0 (" +
                                    std::to_string(maxValue) + "); the bar is drawn empty");
    }
    bar->SetValue(0.0f);
    return;
  }
  // The displayed number is held between 0 and the cap: 125 of 500 gives 0.25, and 750 of 500
  // gives a full bar. The division is done in double because a float cannot hold large whole
  // amounts exactly.
  const std::int64_t shown = std::min(std::max<std::int64_t>(m_currentDisplayAmount, 0), maxValue);
  bar->SetValue(static_cast<float>(static_cast<double>(shown) / static_cast<double>(maxValue)));
}

void Component_CurrencyBar::RefreshGoldPassStatus() {
  // For other currencies the tag objects stay as they are.
  if (m_currencyType != CurrencyID::Emblems && m_currencyType != CurrencyID::Stone &&
      m_currencyType != CurrencyID::Energy)
    return;
  // Hidden first, so that a pass that has run out leaves no tag behind.
  for (const auto& object : m_widgets.m_goldPassObjects)
    if (auto* shown = object.Get()) shown->SetActive(false);
  const WalletServices& services = Currencies::Services();
  if (!services.GoldPassActive()) return;
  for (const auto& object : m_widgets.m_goldPassObjects)
    if (auto* shown = object.Get()) shown->SetActive(true);
  platform::TextLabel* label = m_widgets.m_buffLabel.Get();
  if (!label) return;
  // Energy shows the gain as a percentage: a boost of 1.25 reads +25%, and 1.125 gives 12.5, which
  // rounds to +12%.
  if (m_currencyType == CurrencyID::Energy) {
    // Halves go to the even neighbour (the default rounding mode of nearbyint).
    const double percent = std::nearbyint((static_cast<double>(services.Boost(SeasonQuestRewardType::EnergyBoost)) - 1.0) * 100.0);
    label->SetText("+" + std::to_string(static_cast<long long>(percent)) + "%");
  } else {
    // Storage shows the factor itself with one decimal, so 1.5 reads x1.5. The text is cut if it
    // would not fit the buffer.
    char text[32];
    std::snprintf(text, sizeof text, "x%.1f", static_cast<double>(services.Boost(SeasonQuestRewardType::StorageBoost)));
    label->SetText(text);
  }
}

void Component_CurrencyBar::GoldPassTagClick() {
  // Every currency other than Emblems and Stone asks for the energy boost.
  const SeasonQuestRewardType type = (m_currencyType == CurrencyID::Emblems || m_currencyType == CurrencyID::Stone)
                                         ? SeasonQuestRewardType::StorageBoost
                                         : SeasonQuestRewardType::EnergyBoost;
  platform::TextLabel* label = m_widgets.m_buffLabel.Get();
  if (!label) return;
  const platform::Vector3 at = label->gameObject().transform().position();
  const float x = at.x + _tooltipOffset.x;
  const float y = at.y + _tooltipOffset.y;
  const auto& show = Currencies::Services().showSeasonBoostInfoTooltip;
  if (show) {
    show(type, x, y);
  } else {
    platform::EngineLog::Log("CurrencyBar: the season boost tooltip is not in this build");
  }
}

}  // namespace ashvale
