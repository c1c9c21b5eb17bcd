#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/creatures/DragonHouseConfig.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UILabel.h"

namespace ashvale {

class Logger;

// The house's active mood points as a number that counts towards the current value a step a frame
// while a level plays (a twenty-fifth of the distance up, half of it down, at least 1), with a
// sound and a punch of the icon in every frame it moves. The older toolkit's counter.
class Component_MoodPointsBar : public platform::Component {
 public:
  static constexpr const char* k_punchAnimName = "Punch Dust";

  Component_MoodPointsBar() : platform::Component(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> m_valueLabel;
  platform::Handle<platform::GameObject> m_iconSprite;

  // Both are the house's active mood points.
  static std::int32_t MaxValue();
  static std::int32_t CurrencyAmount();
  std::int32_t DisplayedAmount() const { return m_currentDisplayAmount; }

 protected:
  void Awake() override;
  void Update() override;

  std::int32_t m_currentDisplayAmount = 0;
  std::string m_punchAnimName;
};

// The engine-UI counter: the same count, and while it is enabled it follows the mood points and the
// camp-connection rewards, showing its notification objects while rewards wait to be claimed.
class Component_MoodPointsBar_UGUI : public platform::Component {
 public:
  Component_MoodPointsBar_UGUI() : platform::Component(platform::Ticks::Update) {}

  std::vector<platform::Handle<platform::GameObject>> _notificationObj;
  platform::Handle<platform::TextLabel> m_valueLabel;
  platform::Handle<platform::GameObject> m_iconSprite;

  std::int32_t DisplayedAmount() const { return m_currentDisplayAmount; }
  const std::vector<DragonHouseCCRewardsEntryR0>& UnclaimedRewards() const { return _unclaimedRewards; }

  void HandleMPChanged(std::int32_t zoneId, std::int32_t delta, std::int32_t total);
  void HandleRewardsChanged();
  void CheckForUnclaimedRewards();
  void ShowNotification(bool show);

 protected:
  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  static Logger& Log();

  std::int32_t m_currentDisplayAmount = 0;
  std::string m_punchAnimName;
  std::vector<DragonHouseCCRewardsEntryR0> _unclaimedRewards;
  bool m_listening = false;
};

}  // namespace ashvale
