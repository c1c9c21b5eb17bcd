/*
 * Declares a breed tab that keeps its own breed id, look, icon name and tap callback beside
 * handles to its widgets. After the template builds it, Init gives it an identity and a tap
 * receiver, and the setters then fill in what it shows.
 */
#pragma once

#include <functional>
#include <string>

#include "features/dragonbook/ModalDragonBook_UGUIData.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"

namespace platform {
class Engine;
}

namespace ashvale {

// One breed tab of the older book screen. Its controller decides what it shows; the tab renders it
// and forwards a tap. An undiscovered tab shows only its undiscovered look and border.
class DragonBookTabView final : public platform::Component {
 public:
  using State = DragonBookTabValues::State;
  static constexpr const char* kTemplateName = "DragonBookTabView";
  static constexpr platform::Color focusedDPColor{0.0f, 0.41f, 0.0f, 1.0f};
  static constexpr platform::Color unfocusedDPColor{0.56f, 0.92f, 0.59f, 1.0f};

  // Filled once by the template and moved into the tab. These are handles rather than raw
  // pointers, so each use has to test Get() for null.
  struct Widgets {
    platform::Handle<platform::GameObject> activeContainer, inactiveContainer, undiscoveredContainer;
    platform::Handle<platform::GameObject> newBadge, eventBadge, dpContainer, mergeIndicator;
    platform::Handle<platform::SpriteRenderer> border, background;
    platform::Handle<Component_NGUI_DrawnObjectIcon> icon;
    platform::Handle<platform::TextLabel> breedName, dpAmount, itemCount;
  };

  explicit DragonBookTabView(Widgets widgets) : platform::Component(platform::Ticks::None), m_widgets(std::move(widgets)) {}
  static void RegisterTemplate(platform::Engine& engine);

  // Until this runs the id is empty, so a lookup by breed cannot find the tab, and taps do
  // nothing. It changes no widget.
  void Init(std::string breedId, std::function<void(DragonBookTabView&)> callback) {
    id = std::move(breedId);
    tapCallback = std::move(callback);
  }
  void SetIcon(const std::string& prefabName);
  bool ShouldLoadIcon() const;
  void LoadIcon(const std::string& prefabName);
  void SetBorder(const std::string& sprite);
  void SetBreed(const std::string& text, const platform::Color& color);
  void SetItemCount(std::int32_t count);
  void SetDragonPower(std::int32_t power);
  void SetEventBadge(bool on);
  void SetNewBadge(bool on);
  void SetIsMergeable(bool on);
  void SetState(State value);
  // The tab's button.
  void OnTap();

  const std::string& Id() const { return id; }
  State GetState() const { return state; }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  void Awake() override;
  void OnEnable() override;
  // Dropping the callback releases whatever it captured and turns a late OnTap into a no-op.
  void OnDestroy() override { tapCallback = nullptr; }

 private:
  Widgets m_widgets;
  std::string id;
  // Starting as Undiscovered holds back icon loading until SetState reports a discovered look.
  State state = State::Undiscovered;
  // Empty means no icon has been named; the name is kept even while it cannot be drawn yet.
  std::string iconName;
  std::function<void(DragonBookTabView&)> tapCallback;
};

}  // namespace ashvale
