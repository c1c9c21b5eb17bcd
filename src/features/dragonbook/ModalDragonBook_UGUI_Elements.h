/*
 * Declares the two scroll view elements of the book screen, a breed tab and a dragon card, built
 * to the same plan. Each holds handles to its template's children, the data it shows and,
 * separately, the data it listens to. Render binds and draws, while OnActivate and OnDeactivate
 * open and close the subscription.
 */
#pragma once

#include <string>

#include "features/dragonbook/ModalDragonBook_UGUIData.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/ui/TextLabel.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "ui/scroll/QVScrollView.h"

namespace platform {
// This header names Engine only by reference, so a forward declaration is enough.
class Engine;
}

namespace ashvale {

// One breed tab of the newer book screen, drawn from its bound tab data and redrawn by the data's
// events while it shows that data.
class ModalDragonBook_UGUI_Tab final : public QVScrollViewElement {
 public:
  static constexpr const char* kTemplateName = "ModalDragonBook_UGUI_Tab";
  // SetState gives the power figure this colour on a focused tab and the lighter green below
  // otherwise.
  static constexpr platform::Color focusedDPColor{0.0f, 0.41f, 0.0f, 1.0f};
  static constexpr platform::Color unfocusedDPColor{0.56f, 0.92f, 0.59f, 1.0f};

  // The setters test these handles with Get before use, so a missing child is skipped.
  struct Widgets {
    platform::Handle<platform::GameObject> activeContainer, inactiveContainer, undiscoveredContainer;
    platform::Handle<platform::GameObject> newBadge, eventBadge, dpContainer, mergeIndicator;
    platform::Handle<platform::SpriteRenderer> border, background;
    platform::Handle<Component_UGUI_DrawnObjectIcon> icon;
    platform::Handle<platform::TextLabel> breedNameActive, breedNameInactive, dpAmount, itemCount;
    platform::Handle<platform::GameObject> button;
  };

  explicit ModalDragonBook_UGUI_Tab(Widgets widgets) : m_widgets(std::move(widgets)) {}
  static void RegisterTemplate(platform::Engine& engine);

  void Render() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // The tab's button.
  void OnTap();
  // From here to SetIcon the setters take no arguments, so each can serve both as a step of Render
  // and as the handler of its own data event.
  void SetNewBadge();
  void SetEventBadge();
  void SetIsMergeable();
  void SetBorder();
  void SetBreed();
  void SetItemCount();
  void SetDragonPower();
  void SetState();
  void SetIcon();
  // Must hold before the icon name is dereferenced for LoadIcon, as the name may be absent.
  bool ShouldLoadIcon() const;
  void LoadIcon(const std::string& prefabName);
  void UnloadIcon();

  // A borrowed pointer, null until Render has bound data of the right type.
  ModalDragonBook_UGUI_TabData* TabData() const { return m_data.get(); }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  // The data can outlive the tab, and its handlers point to this tab, so they are removed here
  // too.
  void OnDestroy() override { RemoveAllListeners(); }

 private:
  void RemoveAllListeners();

  Widgets m_widgets;
  std::shared_ptr<ModalDragonBook_UGUI_TabData> m_data;
  // Null while the tab is not subscribed; it may differ from m_data after a new Render.
  std::shared_ptr<ModalDragonBook_UGUI_TabData> m_listenedTo;
};

// One card of the newer book screen, drawn from its bound item data.
class ModalDragonBook_UGUI_Item final : public QVScrollViewElement {
 public:
  static constexpr const char* kTemplateName = "ModalDragonBook_UGUI_Item";
  // The four scales are picked by the step that DragonBookRules::IconScaleStep returns, smallest
  // first.
  static constexpr float k_LEVEL_1_SCALE = 0.4f;
  static constexpr float k_LEVEL_2_SCALE = 0.6f;
  static constexpr float k_LEVEL_3_SCALE = 0.8f;
  static constexpr float k_LEVEL_4_SCALE = 1.0f;

  struct Widgets {
    platform::Handle<platform::GameObject> frameGold, frameSilver;
    platform::Handle<platform::TextLabel> nameLabel, levelLabel, dragonPowerLabel, mergeButtonLabel;
    platform::Handle<platform::GameObject> levelContainer, renameContainer, dragonPowerContainer;
    platform::Handle<Component_UGUI_DrawnObjectIcon> icon;
    platform::Handle<platform::GameObject> infoButton, mergeButton, renameButton;
    platform::Handle<platform::GameObject> onDragonMissionBadge;
    platform::Handle<DragonAttributeViewSet> dragonAttributeViews;
  };

  explicit ModalDragonBook_UGUI_Item(Widgets widgets) : m_widgets(std::move(widgets)) {}
  static void RegisterTemplate(platform::Engine& engine);

  // The icon's scale by the template's visible level: 2 or 8, 3 or 9, 4 or 10, else the smallest.
  static float GetDragonScaleBasedOnLevel(std::int32_t visibleLevel);

  void Render() override;
  void OnActivate() override;
  void OnDeactivate() override;

  // Both the DataDirtied handler and the drawing step of Render.
  void OnDataChanged();
  // The card's three controls.
  void OnInfo();
  void OnMerge();
  void OnRename();

  ModalDragonBook_UGUI_ItemData* ItemData() const { return m_data.get(); }
  const Widgets& widgets() const { return m_widgets; }

 protected:
  // Covers a card destroyed while still active, when OnDeactivate has not yet removed the handler.
  void OnDestroy() override { RemoveListeners(); }

 private:
  void RemoveListeners();

  Widgets m_widgets;
  std::shared_ptr<ModalDragonBook_UGUI_ItemData> m_data;
  // Removal has to reach the object the handler was added to, which need not be m_data any more.
  std::shared_ptr<ModalDragonBook_UGUI_ItemData> m_listenedTo;
};

}  // namespace ashvale
