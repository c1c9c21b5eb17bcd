#pragma once

#include <memory>
#include <string>
#include <vector>

#include "board/data/MatchObjectDefinition.h"
#include "platform/engine/Component.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Object.h"
#include "platform/ui/UICenterOnChild.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/dialogs/ModalDialogDefinition.h"
#include "ui/dialogs/NGUI_ModalDialog.h"

namespace platform {
class Engine;
}

namespace ashvale {

class Component_NGUI_DrawnObjectIcon;
class DragonAttributeViewSet;
class DrawnObject;

enum class DiscoveryMenuTypeID { Discovery = 0, ChainInfo = 1 };

// The items-discovered menu for one object type: its whole chain, as a new discovery or as plain
// chain information.
class DiscoveryMenuDefinition final : public ModalDialogDefinition {
 public:
  static constexpr const char* kPrefabName = "ModalDiscovery";

  DiscoveryMenuDefinition(std::shared_ptr<MatchObjectDefinition> definition, DiscoveryMenuTypeID type);
  static std::shared_ptr<DiscoveryMenuDefinition> Create(std::shared_ptr<MatchObjectDefinition> definition,
                                                         DiscoveryMenuTypeID type);

  std::shared_ptr<MatchObjectDefinition> Definition;
  DiscoveryMenuTypeID Type = DiscoveryMenuTypeID::Discovery;
};

// One member of the chain in the menu: shown as discovered (icon, name, rarity), as just discovered
// (tap to reveal) or hidden behind question marks; the description shows by the member's place in
// the chain. A tap on a just-discovered member reveals it for good.
class ScrollItem_ItemDiscovered final : public platform::Component {
 public:
  static constexpr const char* kPrefabName = "NGUI_ItemDiscovered_Scroll_Item";
  static constexpr float k_jingleReplayMinutes = 5.0f;

  ScrollItem_ItemDiscovered() : platform::Component(platform::Ticks::None) {}

  platform::Handle<platform::GameObject> m_lockedStateContainer;
  platform::Handle<platform::GameObject> m_unlockedStateContainer;
  platform::Handle<platform::UIWidget> m_particleBurstLocatorWidget;
  platform::Handle<Component_NGUI_DrawnObjectIcon> m_drawnIcon_main;
  platform::Handle<platform::UILabel> m_labelName;
  platform::Handle<platform::UILabel> m_itemDesc;
  platform::Handle<platform::UILabel> m_labelLevel;
  platform::Handle<platform::UILabel> m_labelRarity;
  platform::Handle<platform::UILabel> m_questionMarks;
  platform::Handle<platform::GameObject> m_tapToUnlock;
  platform::Handle<platform::GameObject> m_arrow;
  platform::Handle<platform::GameObject> m_rays;
  platform::Handle<platform::GameObject> m_baubelIcon;
  // The bauble's pulse: on while its object is active.
  platform::Handle<platform::GameObject> m_baubelPulser;
  platform::Handle<DragonAttributeViewSet> DragonAttributeViews;

  // Ignored without a definition.
  void SetInfo(const std::shared_ptr<MatchObjectDefinition>& definition, bool isLastInChain);
  void Init();
  void ShowAsDiscovered(bool withRays);
  void UpdateDescriptionState();
  bool ShouldShowDescriptionBasedOnChainPosition() const;
  void Event_Clicked();
  void TriggerUnlock();
  void TryPlayAudioCueForDiscovery();
  void TryCreateDiscoveryBonus() {}

  const std::shared_ptr<MatchObjectDefinition>& Def() const { return m_def; }
  DiscoveryItemStateID DiscoveryState() const { return m_discoveryState; }
  bool IsLastInChain() const { return m_isLastInChain; }

 private:
  void ShowIcon(bool shown);
  std::string DescriptionText() const;

  std::shared_ptr<MatchObjectDefinition> m_def;
  bool m_isLastInChain = false;
  DiscoveryItemStateID m_discoveryState = DiscoveryItemStateID::NONE;
};

// The items-discovered menu: the rows of one chain in chain order, focused on the object it was
// opened for once the grid is laid out. The new-discovery list holds the just-discovered types of
// this run and of the save; the HUD's discovery button shows while it is not empty.
class Menu_ItemsDiscovered final : public NGUI_ModalDialog {
 public:
  static inline std::vector<std::shared_ptr<MatchObjectDefinition>> NewDiscoveryList;

  Menu_ItemsDiscovered() : NGUI_ModalDialog(platform::Ticks::Update) {}

  platform::Handle<platform::UILabel> m_labelChain;
  platform::Handle<platform::UIGrid> m_grid;
  platform::Handle<platform::UICenterOnChild> m_centerOnChild;
  platform::Handle<platform::GameObject> m_headerDiscovery;
  platform::Handle<platform::GameObject> m_headerChainInfo;

  std::vector<platform::Handle<ScrollItem_ItemDiscovered>> GridChildren;

  // A board object of a chain type not seen before becomes just discovered: a green floating text at
  // it, the discovery sound at the HUD's button, and the type joins the new-discovery list. The
  // caller makes sure the current level is playing.
  static void TryItemDiscovered(DrawnObject& drawnObject);
  // Logs an error for a type without a chain instead.
  static void AddToNewDiscoveryList(const std::shared_ptr<MatchObjectDefinition>& definition);
  static bool InNewDiscoveryList(const MatchObjectDefinition& definition);
  // The loaded definition of that type, through which its discovery state changes.
  static std::shared_ptr<MatchObjectDefinition> Mutable(const MatchObjectDefinition& definition);

  void InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) override;
  void AddAllItems(const std::shared_ptr<MatchObjectDefinition>& definition);
  void ClearAllItems();
  void FocusScrollViewOnItem(const MatchObjectDefinition& definition);
  void CloseAndClear();
  void Event_CloseButton() { Hide(); }

  bool NeedsLayoutRefresh() const { return m_needsLayoutRefresh; }

  static void RegisterTemplates(platform::Engine& engine);

 protected:
  void Update() override;

 private:
  bool m_needsLayoutRefresh = false;
  std::shared_ptr<MatchObjectDefinition> m_itemToFocusOnDuringRefresh;
};

}  // namespace ashvale
