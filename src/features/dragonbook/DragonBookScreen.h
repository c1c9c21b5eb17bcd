#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace platform {
class GameObject;
}

namespace ashvale {

class DragonBookItemView;
class DragonBookTabView;

// What the older book screen's controller draws on: the screen's tab and card views, its statistics
// and strip, and which tab is active. The screen implements it and owns the controller.
class DragonBookScreen {
 public:
  static constexpr const char* kTemplateName = "ModalDragonBook_v2";

  virtual ~DragonBookScreen() = default;

  // New tab views, one per breed, replacing those made before.
  virtual std::vector<DragonBookTabView*> InstantiateTabs(std::size_t count) = 0;
  virtual std::vector<DragonBookItemView*> RefreshItems(std::size_t count) = 0;
  virtual void SetStats(std::int32_t dragonPower, std::int32_t discovered) = 0;
  // Makes the tab active when it is a discovered tab that is not active yet; the active tab after.
  virtual DragonBookTabView* SwitchTab(DragonBookTabView& tab) = 0;
  // The active tab is the view now showing that breed; none when no view shows it.
  virtual void KeepActiveBreed(const std::string& breedId) = 0;
  virtual void SetStrip(const std::string& sprite) = 0;

  virtual std::vector<DragonBookTabView*> GetTabs() const = 0;
  virtual DragonBookTabView* GetActiveTab() const = 0;
  virtual std::vector<DragonBookItemView*> GetItems() const = 0;
  // The screen's own object.
  virtual platform::GameObject& ScreenObject() const = 0;
};

}  // namespace ashvale
