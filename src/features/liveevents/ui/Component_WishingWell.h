#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "features/liveevents/QVEventWishingWell.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"

namespace platform {
class GameObject;
class TextLabel;
class Button;
}  // namespace platform

namespace ashvale {

// The wishing well on the event level's board: it shows whether a boon runs, takes wish coins and
// the chooser (dragged onto it, or pulled from the board with its give button), sells a wish for
// gems, sends the wish and plays the activation. What it needs of the board and the screens comes
// through Scene, filled by the game (and by tests).
class Component_WishingWell : public platform::Component {
 public:
  enum class WWState : std::int32_t { OFF = 0, THROW = 1, NO_COIN = 2, WAITING_FOR_TRANSACTION = 3, ANIMATING = 4, GOAL_ACTIVE = 5 };
  enum class PanelBehavior : std::int32_t { NONE = 0, ACTIVE = 1, INACTIVE = 2 };
  using GoalConfig = QVEventWishingWell::GoalConfig;

  static constexpr const char* EXCLAMATION_MARK_KEY = "WishingWell_ExclamationMark_Visible";
  static constexpr const char* kPrefabName = "Event_WishingWell";

  // What the well asks of the board and the screens. Unset members do nothing and find nothing.
  struct Scene {
    // The live objects of a template on the board, in the board's order.
    std::function<std::vector<platform::GameObject*>(const std::string& templateName)> liveObjectsOf;
    std::function<std::string(platform::GameObject& object)> templateOf;
    // Removes an object thrown into the well.
    std::function<void(platform::GameObject& object)> consume;
    std::function<bool()> playableWishingWellLevel;
    std::function<void(const std::string& sound)> playSound;
    std::function<void(const std::string& effect, const platform::Vector3& at)> createEffect;
    // The goal chooser (its close refreshes the well), the information dialog, the event gacha.
    std::function<void(std::function<void()> onClose)> openGoalChooser;
    std::function<void(std::function<void()> onClose)> openInfoDialog;
    std::function<bool()> isGachaUnlocked;
    std::function<void()> openGacha;
    // The gem purchase's confirmation of the cost; onConfirm runs when the player confirms.
    std::function<void(std::int32_t cost, std::function<void()> onConfirm)> confirmGemWish;
    std::function<bool(std::int32_t gems)> canAffordGems;
    std::function<void()> showNotEnoughGems;
    std::function<void(std::int32_t points)> showBoonPointsBanner;
    std::function<bool()> isSimulationPaused;
    std::function<std::string(const std::string& term)> localize;
    std::function<void(const GoalConfig* goal, const std::optional<LeaderboardRecordMetadata>& record)> setPlinthActive;
    std::function<void()> setPlinthInactive;
    std::function<void()> stopWindLoot;
    // The celebration: the camera swooped to a world point, a cinematic zoom (in over 1 s, ended
    // after 1.5 s keeping the zoom), the victory animation with a text, the floating celebration text.
    std::function<void(float worldX, float worldY)> swoopCamera;
    std::function<void(float zoom)> cinematicZoom;
    std::function<void(const std::string& text)> showVictoryAnimation;
    std::function<void(const platform::Vector3& at)> showCelebrationText;
  };
  // The scene of the game context in use (a test may hold its own with OwnSlot<Scene>).
  static Scene& Hooks();

  // Raised on every state change with the current goal, and when a refresh finds a goal.
  static std::vector<std::function<void(WWState, const GoalConfig*)>>& OnWWStateChange();
  static std::vector<std::function<void(const GoalConfig*)>>& OnGoalUpdated();

  Component_WishingWell() : Component(platform::Ticks::Update) {}

  // The well in the scene whose owner is set.
  static Component_WishingWell* GetWishingWellWithDrawnObject();

  void OnClick_WishingWell();
  bool CanThrowItemIntoWishingWell(platform::GameObject& item) const;
  // With none it is the give button.
  bool TryThrowItemIntoWishingWell(platform::GameObject* item);
  void OnClick_GiveNow() { (void)TryThrowItemIntoWishingWell(nullptr); }
  void OnClick_PayToRefresh();
  void ActivateWishingWell(std::int32_t gemsPaid, std::int32_t coinsThrown, const std::optional<std::string>& chooseGoalId,
                           bool isRetry);
  void Refresh(bool force);
  void SetViewedInfo(int value);
  static bool GetViewedExclamationSymbol();

  std::string GetExpectedThrownItemId() const;
  bool IsActive() const { return wwState == WWState::ANIMATING || wwState == WWState::GOAL_ACTIVE; }
  bool IsWishActive() const;
  bool DoShowLoadingIcon() const { return wwState == WWState::WAITING_FOR_TRANSACTION; }
  bool DoShowGiveNowButton() const {
    return wwState != WWState::WAITING_FOR_TRANSACTION && wwState != WWState::ANIMATING;
  }
  bool DoShowTutorialAnim() const { return wwState == WWState::NO_COIN; }
  bool DoShowExclamationSymbol() const { return wwState == WWState::GOAL_ACTIVE && !GetViewedExclamationSymbol(); }
  WWState State() const { return wwState; }
  PanelBehavior Panel() const { return panelBehavior; }
  bool GiveButtonInteractable() const { return _giveInteractable; }
  bool PayGemsInteractable() const { return _payGemsInteractable; }
  const GoalConfig* ActiveWish() const { return _activeWish; }
  bool WaitingForConsumable() const { return waitingForConsumable > 0; }
  // The celebration of the unlocked den rewards (for the signed-in player's own id).
  void OnUnlockRewards(const std::string& userId, const std::string& ownUserId);
  // The same for every live well.
  static void OnUnlockRewardsForAll(const std::string& userId, const std::string& ownUserId);

  // Template fields.
  platform::Handle<platform::GameObject> _owner;
  platform::Handle<platform::GameObject> _parentActiveWish;
  platform::Handle<platform::GameObject> _parentInactiveWish;
  platform::Handle<platform::GameObject> _activeWellObject;
  platform::Handle<platform::GameObject> _wwSpriteRenderer;
  platform::Handle<platform::GameObject> _loadingIcon;
  platform::Handle<platform::GameObject> _exclamationSymbol;
  platform::Handle<platform::GameObject> _tutorialAnimation;
  platform::Handle<platform::GameObject> _coinFxTarget;
  platform::Handle<platform::TextLabel> _textTimer;
  platform::Handle<platform::TextLabel> _textGoalInfo;
  platform::Handle<platform::TextLabel> _textCostProgress;
  bool _playUnlockAnimation = false;
  float _costFill = 0.0f;

 protected:
  void Start() override;
  void Update() override;

 private:
  void SetWWState(WWState state);
  void SetPanelState(PanelBehavior state);
  void VisualRefresh();
  void CheckBanner();
  std::vector<platform::GameObject*> GetAvailableWishCostItemsInLevel() const;
  void CollectThrownWishItemFromLevel(platform::GameObject* item);
  void FlyToUiAndDie(const std::vector<platform::GameObject*>& items, std::int32_t count, bool complete,
                     std::function<void()> onArrived, bool dragged);
  void ItemConsumedByWell(platform::GameObject& item, bool complete, const std::function<void()>& onArrived);
  void OpenGoalChooser();
  platform::Routine ActivationSequence();
  platform::Routine Flight(platform::Handle<platform::GameObject> item, bool complete, std::function<void()> onArrived);
  platform::Routine Celebrate(std::string text, float zoom);
  platform::Vector3 TargetPoint() const;
  std::int32_t Paid() const;
  std::int32_t Cost() const;

  const GoalConfig* _activeWish = nullptr;
  std::optional<LeaderboardRecordMetadata> _activeScore;
  int waitingForConsumable = 0;
  PanelBehavior panelBehavior = PanelBehavior::NONE;
  WWState wwState = WWState::OFF;
  double _lastUpdateTime = 0.0;
  bool _isTutorialPlaying = false;
  bool _giveInteractable = false;
  bool _payGemsInteractable = false;
  // A wish is sent and not answered yet.
  bool _wishOut = false;
};

}  // namespace ashvale
