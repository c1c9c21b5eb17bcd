#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "features/liveevents/QVEventWishingWell.h"
#include "features/liveevents/ui/Component_WishingWell.h"
#include "platform/engine/Component.h"
#include "platform/engine/Object.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/UGUI_ModalDialog.h"

namespace platform {
class Engine;
class GameObject;
class TextLabel;
class Slider;
}  // namespace platform

namespace ashvale {

// The information dialog of a running boon.
class Component_WishingWell_ModalDefinition final : public ModalDialogDefinition {
 public:
  explicit Component_WishingWell_ModalDefinition(std::function<void()> callback)
      : ModalDialogDefinition("ModalDialog_WishingWell"), Callback(std::move(callback)) {}
  std::function<void()> Callback;
};

// The goal chooser, opened when a chooser object reached the well.
class Component_MergeGoals_ModalDefinition final : public ModalDialogDefinition {
 public:
  explicit Component_MergeGoals_ModalDefinition(std::function<void()> callback)
      : ModalDialogDefinition("ModalDialog_MergeGoals"), Callback(std::move(callback)) {}
  std::function<void()> Callback;
};

// A goal's text: its localised LocId, or its GoalId when the term has no translation.
std::string WishingWellGoalText(const QVEventWishingWell::GoalConfig& goal);

// The information dialog: the goal with its time left on a carousel of pages, the player's den
// points on a slider, and every goal of the well grouped by the event points that unlock it.
class Component_WishingWell_Modal final : public UGUI_UpgradedModalDialog {
 public:
  struct CarouselPage {
    platform::Handle<platform::GameObject> Page;
    platform::Handle<platform::GameObject> Image;
    std::int32_t Index = 0;
    bool IsActive = false;
  };

  Component_WishingWell_Modal() : UGUI_UpgradedModalDialog(platform::Ticks::Update) {}

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void OnClick_NextCarouselPage() { MovePage(+1); }
  void OnClick_PreviousCarouselPage() { MovePage(-1); }

  std::int32_t CurrentPage() const { return _currentActivePageIndex; }
  std::int64_t MyDenScore() const { return _myDenScore; }

  platform::Handle<platform::TextLabel> _goalText;
  platform::Handle<platform::TextLabel> _imageGoalIcon;  // the template drawn as the goal's icon
  platform::Handle<platform::TextLabel> _goalTimerText;
  std::vector<CarouselPage> _carouselPages;
  platform::Handle<platform::GameObject> _leftPageArrow;
  platform::Handle<platform::GameObject> _rightPageArrow;
  platform::Handle<platform::Slider> _slider;
  platform::Handle<platform::TextLabel> _sliderText;
  platform::Handle<platform::GameObject> _goalsGridRoot;

 protected:
  void Update() override;

 private:
  void SetUpCarousel();
  void SetUpDenPoints();
  void SetUpGoalsGrid();
  void Restyle(CarouselPage& page);
  void SetArrows();
  void MovePage(std::int32_t step);

  std::function<void()> _callback;
  std::int32_t _currentActivePageIndex = 0;
  std::int64_t _myDenScore = 0;
  double _lastUpdateTime = -10.0;
};

// The goal chooser: up to three goals other than the current one; choosing one wishes for it,
// cancelling gives the chooser object back.
class Component_MergeGoals_Modal final : public UGUI_UpgradedModalDialog {
 public:
  struct ItemSelection {
    std::string GoalId;
    platform::Handle<platform::GameObject> Root;
    platform::Handle<platform::TextLabel> TextGoalInfo;
    platform::Handle<platform::TextLabel> ImageGoalIcon;
  };

  // Gives the chooser object back at the well (the origin without one). Unset: nothing.
  static std::function<void(const std::string& templateName, const platform::Vector3& at)>& ReturnChooser();

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void Hide() override;
  void HandleFrogReachesTarget();
  void OnClick_SelectOkay(std::int32_t buttonIndex);
  void OnClick_SelectOne() { OnClick_SelectOkay(1); }
  void OnClick_SelectTwo() { OnClick_SelectOkay(2); }
  void OnClick_SelectThree() { OnClick_SelectOkay(3); }
  void OnClick_CancelButton();

  ItemSelection SelectionItems[3];

 private:
  std::function<void()> _callback;
};

// The event level's HUD piece of the well: its state and the current goal; hidden while a
// full-screen dialog is open.
class Component_WishingWell_HUD final : public platform::Component {
 public:
  static constexpr const char* kResourceName = "HUDWishingWell";
  Component_WishingWell_HUD() : Component(platform::Ticks::None) {}

  void HandleState(Component_WishingWell::WWState state, const QVEventWishingWell::GoalConfig* goal);
  void HandleGoalUpdated(const QVEventWishingWell::GoalConfig* goal);
  const std::string& StateName() const { return _state; }

  platform::Handle<platform::GameObject> _root;
  platform::Handle<platform::TextLabel> _textGoal;
  platform::Handle<platform::TextLabel> _iconGoal;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void OnFullscreenEnabled();
  void OnFullscreenDisabled();
  void ShowInfo(const std::string& iconTemplate, const std::string& term, bool localizeGoal,
                const QVEventWishingWell::GoalConfig* goal);
  void SetState(const std::string& state);
  std::string _state = "Off";
  bool _listening = false;
};

// Puts the well's HUD piece under itself once the level plays in an event level with a well.
class Component_WishingWell_Anchor final : public platform::Component {
 public:
  Component_WishingWell_Anchor() : Component(platform::Ticks::Update) {}
  // Whether the game state is in-level (unset: no).
  static std::function<bool()>& InLevel();

 protected:
  void Update() override;
};

// Visual-effect settings by score range; nothing reads them in this build.
class WishingWellVFXDataAsset {
 public:
  struct ObjectTransformData {
    float xMovement = -0.5f;
    float yMovement = 1.3f;
    float duration = 1.25f;
    float size = 1.0f;
  };
  struct TextData : ObjectTransformData {
    std::string textPrefab;
    float delay = 0.0f;
  };
  struct WWRangeData {
    std::int32_t minScore = 0;
    std::int32_t maxScore = 0;
    std::string trailPrefab;
    std::int32_t trailsNumber = 1;
    bool isBonus = false;
    ObjectTransformData iconData;
    TextData merge5bonusText;
    TextData wwGoalBonusText;
    std::string mergePrefab;
  };
  // The first entry with minScore <= score < maxScore and the same isBonus, else the first entry;
  // none for an empty list.
  const WWRangeData* GetData(std::int32_t score, bool isBonus) const;
  const std::vector<WWRangeData>& DataItems() const { return _dataItems; }
  std::vector<WWRangeData> _dataItems;
};

class WishingWellScreens {
 public:
  static void RegisterTemplates(platform::Engine& engine);
  // The templates, and the well's dialogs opened through the popup queue.
  static void Install(platform::Engine& engine);
};

}  // namespace ashvale
