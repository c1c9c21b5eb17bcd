#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/CurrencyID.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"
#include "platform/ui/ProgressBar.h"
#include "platform/ui/TextLabel.h"
#include "ui/ICurrencyBar.h"

namespace ashvale {

// A HUD bar of one currency: the number counts toward the wallet's amount over frames (a 25th of the
// difference per frame when rising, half when falling), the fill shows the amount against the
// boosted cap, and while the season pass's gold pass is active a tag shows the boost. Each frame
// the number moves first, the fill is redrawn when the number moved or the cap changed, then the cap
// is remembered. A moving number bursts the currency's particles over the icon, plays the hit sound
// and punches the icon. Main thread only.
class Component_CurrencyBar final : public platform::Component, public ICurrencyBar {
 public:
  // The template's bindings.
  struct Widgets {
    platform::Handle<platform::TextLabel> m_valueLabel;
    platform::Handle<platform::GameObject> m_iconSprite;
    platform::Handle<platform::ProgressBar> m_progressBar;
    std::vector<platform::Handle<platform::GameObject>> m_goldPassObjects;
    platform::Handle<platform::TextLabel> m_buffLabel;
  };

  static constexpr float k_punchTime = 1.0f;
  static constexpr float k_punchGrowth = 0.25f;

  Component_CurrencyBar(CurrencyID currencyType, Widgets widgets);

  // The wallet's boosted cap and amount of the bar's currency.
  std::int64_t MaxValue() const;
  std::int64_t CurrencyAmount() const;

  // Moves the displayed number one step; true when it moved.
  bool Update_NumberLabel();
  // Redraws the fill; unless forced only when the number or the cap changed. A cap of 0 or less
  // cannot scale a fill (a wallet without caps yet): the bar is drawn empty, with one warning.
  void Update_Fill(bool forceUpdate);
  // Shows the boost tag and its text while the gold pass is active (coins, stone and chalices only).
  void RefreshGoldPassStatus() override;
  // The boost tag: the season-boost tooltip at the boost label.
  void GoldPassTagClick();

  CurrencyID CurrencyType() const { return m_currencyType; }
  std::int64_t CurrentDisplayAmount() const { return m_currentDisplayAmount; }
  std::int64_t PreviousMax() const { return m_previousMax; }
  const std::string& PunchAnimName() const { return m_punchAnimName; }
  const Widgets& widgets() const { return m_widgets; }

  platform::Vector3 _tooltipOffset{};

 protected:
  void Awake() override;
  void Update() override;

 private:
  void OnNumberMoved();

  Widgets m_widgets;
  CurrencyID m_currencyType;
  std::int64_t m_previousMax = 0;
  std::int64_t m_currentDisplayAmount = 0;
  std::string m_punchAnimName;
  bool m_reportedBadCap = false;
};

}  // namespace ashvale
