/*
 * Records newly discovered objects and shows their discovery chain as a scrolling row of cards. An
 * object seen on the board moves its definition to JustDiscoveredAndUnlockable and into the static
 * NewDiscoveryList. Opening the menu creates one card per chain member, and the next two Updates
 * lay the cards out and then centre the requested one. Tapping an unlockable card marks the
 * definition Discovered and takes it off the list. The state lives on the shared definition, while
 * each card works from its own copy taken in SetInfo, so an unlock has to write both. The HUD
 * button is refreshed after the list changes.
 */
#include "game/hud/Menu_ItemsDiscovered.h"

#include <algorithm>
#include <string>
#include <utility>

#include "board/DrawnObject.h"
#include "board/Tween.h"
#include "board/data/DiscoveryChain.h"
#include "core/GlobalsSceneUtils.h"
#include "core/Rarity.h"
#include "game/Level.h"
#include "game/creatures/MonsterDefinition.h"
#include "game/effects/FloatingText.h"
#include "game/hud/HUDButtonSpotManager.h"
#include "game/hud/HudSound.h"
#include "game/hud/HudText.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/DragonAttributeViewSet.h"
#include "game/widgets/TemplatePieces.h"
#include "net/Logger.h"
#include "net/UiAnalytics.h"
#include "platform/engine/Engine.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIScrollView.h"
#include "platform/ui/UIToolkit.h"
#include "ui/dialogs/CloseWithBackButton.h"
#include "ui/dialogs/CloseWithExternalTap.h"

namespace ashvale {
namespace {

// Created on first use and then kept for the life of the program.
Logger& Log() {
  static Logger& logger = Logger::Factory::Create("ashvale.Menu_ItemsDiscovered");
  return logger;
}

constexpr const char* k_unlockParticles = "ParticleRoot_ChestUnlock";
constexpr const char* k_discoverPunch = "ObjectDiscover";

// A handle whose object is gone is skipped, so the callers below need no checks of their own.
void SetShown(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* o = object.Get()) o->SetActive(shown);
}

void SetShown(const platform::Handle<platform::UILabel>& label, bool shown) {
  if (platform::UILabel* l = label.Get()) l->gameObject().SetActive(shown);
}

void SetText(const platform::Handle<platform::UILabel>& label, std::string text) {
  if (platform::UILabel* l = label.Get()) l->SetText(std::move(text));
}

// Plain substitution instead of TextFormat: stray braces in a translation or an object name cannot
// throw here. Text without the placeholder comes back unchanged, and only the first match is
// replaced.
std::string ReplaceFirst(std::string text, std::string_view what, std::string_view with) {
  const std::size_t at = text.find(what);
  if (at != std::string::npos) text.replace(at, what.size(), with);
  return text;
}

// Prefers the chain registered under the definition's ChainLocID and falls back to the
// definition's own pointer when the entry is missing or empty. The result is not owned by the
// caller and may be null.
DiscoveryChain* ChainOf(const MatchObjectDefinition& definition) {
  if (const auto* found = DiscoveryChain::DiscoveryChains.Find(definition.ChainLocID()); found && *found)
    return found->get();
  return definition.ChainObj;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The definition

DiscoveryMenuDefinition::DiscoveryMenuDefinition(std::shared_ptr<MatchObjectDefinition> definition,
                                                 DiscoveryMenuTypeID type)
    : ModalDialogDefinition(kPrefabName), Definition(std::move(definition)), Type(type) {}

std::shared_ptr<DiscoveryMenuDefinition> DiscoveryMenuDefinition::Create(
    std::shared_ptr<MatchObjectDefinition> definition, DiscoveryMenuTypeID type) {
  return std::make_shared<DiscoveryMenuDefinition>(std::move(definition), type);
}

// ---------------------------------------------------------------------------------------------
// The new-discovery list

std::shared_ptr<MatchObjectDefinition> Menu_ItemsDiscovered::Mutable(const MatchObjectDefinition& definition) {
  // Finds the shared, changeable definition behind a const reference by looking up its prefab
  // name. The address is compared too, so a different definition registered under the same name is
  // rejected and its state is not changed by mistake.
  if (const auto* found = MatchObjectDefinition::Definitions.Find(definition.PrefabName);
      found && found->get() == &definition)
    return *found;
  return nullptr;
}

// Runs the whole first-sighting step: state, floating text, sound, list and HUD button. Objects
// without a definition or a chain are ignored.
void Menu_ItemsDiscovered::TryItemDiscovered(DrawnObject& drawnObject) {
  const MatchObjectDefinition* seen = drawnObject.Definition();
  if (!seen || !seen->HasChain) return;
  const DiscoveryItemStateID state = seen->DiscoveryState();
  // An object already found, whether unlocked or not, stops here, so further objects of the same
  // kind on the board give no second message or list entry.
  if (state == DiscoveryItemStateID::JustDiscoveredAndUnlockable || state == DiscoveryItemStateID::Discovered) return;
  const std::shared_ptr<MatchObjectDefinition> definition = Mutable(*seen);
  if (!definition) {
    Log().Error("TryItemDiscovered: {0} is not a loaded definition", seen->PrefabName);
    return;
  }
  // Set before anything is announced, so that the check above already holds for the next object of
  // this kind.
  definition->SetDiscoveryState(DiscoveryItemStateID::JustDiscoveredAndUnlockable);
  FloatingText::CreateInfoText(ReplaceFirst(HudText("Script/Info_ObjectDiscovered"), "{0}", definition->Name()),
                               InfoTextColorID::Green, drawnObject);
  HudSound::PlayAtGui(SoundClipId::SFX_JustDiscoveredItem, HUDButtonSpotManager::DiscoveryButtonObj());
  AddToNewDiscoveryList(definition);
  // Must follow the list change, as the button's visibility is worked out anew here.
  HUDButtonSpotManager::UpdateButtonVisibility();
}

// Takes only definitions with a chain. Duplicates are not looked for: the state check in
// TryItemDiscovered keeps entries single, and TriggerUnlock removes one entry per unlock.
void Menu_ItemsDiscovered::AddToNewDiscoveryList(const std::shared_ptr<MatchObjectDefinition>& definition) {
  if (!definition) return;
  if (!definition->HasChain) {
    Log().Error("AddToNewDiscoveryList: {0} has no discovery chain", definition->PrefabName);
    return;
  }
  NewDiscoveryList.push_back(definition);
}

// Compares addresses, not names, so the caller must pass the loaded definition itself and not a
// copy.
bool Menu_ItemsDiscovered::InNewDiscoveryList(const MatchObjectDefinition& definition) {
  return std::any_of(NewDiscoveryList.begin(), NewDiscoveryList.end(),
                     [&definition](const auto& listed) { return listed.get() == &definition; });
}

// ---------------------------------------------------------------------------------------------
// The menu

void Menu_ItemsDiscovered::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Closing by a tap outside or by the back key takes the rows with it.
  const platform::Handle<Menu_ItemsDiscovered> self(this);
  // Holds a handle rather than the raw pointer, so a callback that outlives the menu finds it gone
  // and does nothing.
  const auto clear = [self] {
    if (Menu_ItemsDiscovered* menu = self.Get()) menu->ClearAllItems();
  };
  if (auto* outside = gameObject().GetComponent<Component_NGUI_CloseWithExternalTap>())
    outside->Event_ToCallWhenHideIsActivated = clear;
  if (auto* back = gameObject().GetComponent<CloseWithBackButton>()) back->HideCallback = clear;

  // With another kind of definition, or an empty one, both headers stay hidden as the template
  // built them and no cards are added.
  const auto* discovery = dynamic_cast<const DiscoveryMenuDefinition*>(definition.get());
  if (!discovery || !discovery->Definition) return;
  // The two headers share one place on the screen, and the type selects which of them is visible.
  SetShown(m_headerChainInfo, discovery->Type == DiscoveryMenuTypeID::ChainInfo);
  SetShown(m_headerDiscovery, discovery->Type == DiscoveryMenuTypeID::Discovery);
  SetText(m_labelChain, discovery->Definition->ChainName());
  AddAllItems(discovery->Definition);
}

// Creates the cards in chain order under the grid and leaves layout and scrolling to Update. It
// appends to GridChildren without clearing it, so the list must be empty beforehand for the focus
// index to fit.
void Menu_ItemsDiscovered::AddAllItems(const std::shared_ptr<MatchObjectDefinition>& definition) {
  platform::UIGrid* grid = m_grid.Get();
  if (!grid || !definition) return;
  grid->SetEnabled(true);
  const DiscoveryChain* chain = ChainOf(*definition);
  if (!chain) return;
  platform::Engine& engine = gameObject().engine();
  // Chain positions count from 1 and the array from 0, so a chain of 4 runs through positions 1 to
  // 4 and indexes 0 to 3. The upper limit stops a larger ChainSize from reading past the planned
  // length.
  const std::int32_t size = std::min<std::int32_t>(chain->ChainSize, DiscoveryChain::k_MAX_CHAIN_PLANNED_FOR);
  for (std::int32_t position = 1; position <= size; ++position) {
    const std::shared_ptr<MatchObjectDefinition>& member = chain->Chain[static_cast<std::size_t>(position - 1)];
    // A gap ends the list; nothing is focused then.
    if (!member) return;
    platform::GameObject* row = engine.InstantiateTemplate(ScrollItem_ItemDiscovered::kPrefabName, &grid->transform());
    auto* item = row ? row->GetComponent<ScrollItem_ItemDiscovered>() : nullptr;
    if (!item) {
      Log().Error("AddAllItems: no row template {0}", ScrollItem_ItemDiscovered::kPrefabName);
      return;
    }
    // The last card is told so, because it has no successor for its arrow to point to.
    item->SetInfo(member, position == size);
    // The card for chain position n must land at index n - 1, which FocusScrollViewOnItem relies
    // on.
    GridChildren.emplace_back(item);
  }
  // Only noted here: the cards have no final positions yet, so centring now would aim at the wrong
  // place.
  m_itemToFocusOnDuringRefresh = definition;
  m_needsLayoutRefresh = true;
}

// Spreads the work over two frames. The first Update after AddAllItems repositions the grid and
// returns; the next one centres the requested card and forgets it, so the view is not pulled back
// while the player scrolls.
void Menu_ItemsDiscovered::Update() {
  if (m_needsLayoutRefresh) {
    m_needsLayoutRefresh = false;
    if (platform::UIGrid* grid = m_grid.Get()) grid->Reposition();
    return;
  }
  if (m_itemToFocusOnDuringRefresh) {
    FocusScrollViewOnItem(*m_itemToFocusOnDuringRefresh);
    m_itemToFocusOnDuringRefresh.reset();
  }
}

void Menu_ItemsDiscovered::FocusScrollViewOnItem(const MatchObjectDefinition& definition) {
  // ChainPosition 3 gives index 2. A position of 0, or one beyond the cards that exist, falls
  // outside the range and leaves the view where it is. That also covers a focus still pending
  // after the cards were cleared.
  const std::int32_t index = definition.ChainPosition - 1;
  if (index < 0 || index >= static_cast<std::int32_t>(GridChildren.size())) return;
  ScrollItem_ItemDiscovered* row = GridChildren[static_cast<std::size_t>(index)].Get();
  platform::UICenterOnChild* centre = m_centerOnChild.Get();
  if (!row || !centre) return;
  centre->SetEnabled(true);
  centre->CenterOn(row->transform());
  // From here on the player scrolls freely.
  centre->SetEnabled(false);
}

// Removes the cards but does not hide the menu. It may run on an already empty list, so closing by
// more than one route does no harm.
void Menu_ItemsDiscovered::ClearAllItems() {
  if (platform::UIGrid* grid = m_grid.Get()) grid->SetEnabled(true);
  platform::Engine& engine = gameObject().engine();
  for (const auto& handle : GridChildren) {
    ScrollItem_ItemDiscovered* row = handle.Get();
    if (!row) continue;
    // Detached first, so the grid no longer counts this card in its next layout, even if the
    // engine destroys it only later.
    row->transform().SetParent(nullptr);
    // The icon releases its drawn object while the card still exists.
    if (Component_NGUI_DrawnObjectIcon* icon = row->m_drawnIcon_main.Get()) icon->ClearDrawnObject();
    engine.Destroy(&row->gameObject());
  }
  GridChildren.clear();
  // Lets the next Update lay out the grid without the removed cards.
  m_needsLayoutRefresh = true;
}

// Clears before hiding. Taps outside and the back key do not come through here; they clear through
// the callbacks set in InitFromDefinition.
void Menu_ItemsDiscovered::CloseAndClear() {
  ClearAllItems();
  Hide();
}

// ---------------------------------------------------------------------------------------------
// A row

void ScrollItem_ItemDiscovered::SetInfo(const std::shared_ptr<MatchObjectDefinition>& definition, bool isLastInChain) {
  // Init and the methods after it use m_def unchecked, so a null definition must end here. The
  // card then stays as the template built it.
  if (!definition) return;
  m_def = definition;
  m_isLastInChain = isLastInChain;
  m_discoveryState = definition->DiscoveryState();
  Init();
}

void ScrollItem_ItemDiscovered::ShowIcon(bool shown) {
  if (Component_NGUI_DrawnObjectIcon* icon = m_drawnIcon_main.Get()) icon->gameObject().SetActive(shown);
}

// Draws the card for the state it had when SetInfo ran. A discovered object takes the short way
// through ShowAsDiscovered; the others get the locked look, with the tap prompt, rays and pulser
// only when they can be unlocked.
void ScrollItem_ItemDiscovered::Init() {
  SetShown(m_arrow, !m_isLastInChain);
  // Drawn even for a locked card, where ShowIcon hides it below. An unlock then only has to switch
  // it on, and the drawn object is there for the punch animation.
  if (Component_NGUI_DrawnObjectIcon* icon = m_drawnIcon_main.Get()) icon->DrawObject(m_def->PrefabName, false);

  // The order decides which text wins: an egg that also has a visible level shows the egg text,
  // and the wonder text appears only without a visible level. Objects matching none of these lose
  // the label.
  if (m_def->IsEgg) {
    SetShown(m_labelLevel, true);
    SetText(m_labelLevel, HudText("Script/Egg"));
  } else if (m_def->HasVisibleLevel()) {
    SetShown(m_labelLevel, true);
    SetText(m_labelLevel, HudText("Script/ObjectLevelLabel") + " " + std::to_string(m_def->VisibleLevel));
  } else if (m_def->IsWonder()) {
    SetShown(m_labelLevel, true);
    SetText(m_labelLevel, HudText("Script/HeroItem"));
  } else {
    SetShown(m_labelLevel, false);
  }

  if (m_discoveryState == DiscoveryItemStateID::Discovered) {
    ShowAsDiscovered(false);
    return;
  }
  if (m_discoveryState == DiscoveryItemStateID::JustDiscoveredAndUnlockable)
    SetText(m_questionMarks, HudText("Script/Discovery_YouDiscovered"));
  const bool unlockable = m_discoveryState == DiscoveryItemStateID::JustDiscoveredAndUnlockable;
  SetShown(m_tapToUnlock, unlockable);
  SetShown(m_rays, unlockable);
  SetShown(m_baubelPulser, unlockable);
  SetShown(m_unlockedStateContainer, false);
  SetShown(m_lockedStateContainer, true);
  // The rarity label and the icon hang on the card itself, not in the unlocked container, so
  // hiding that container does not cover them.
  SetShown(m_labelRarity, false);
  ShowIcon(false);
  SetShown(m_baubelIcon, true);
  UpdateDescriptionState();
}

// Used both for cards that open as discovered, without rays, and for the moment of unlocking, with
// rays.
void ScrollItem_ItemDiscovered::ShowAsDiscovered(bool withRays) {
  ShowIcon(true);
  SetShown(m_tapToUnlock, false);
  SetShown(m_rays, withRays);
  SetShown(m_unlockedStateContainer, true);
  // The question marks, tap prompt and both baubel parts are children of this container and vanish
  // with it.
  SetShown(m_lockedStateContainer, false);
  SetShown(m_labelRarity, true);
  SetText(m_labelName, m_def->Name());
  // An object without a rarity leaves the label text untouched. A rarity named Rare would read
  // "(Rare)".
  if (platform::UILabel* rarity = m_labelRarity.Get(); rarity && m_def->Rarity)
    m_def->Rarity->FormatRarityLabel(*rarity, "(" + HudText(m_def->Rarity->m_locKey_Name) + ")");
  if (DragonAttributeViewSet* attributes = DragonAttributeViews.Get())
    attributes->TryRenderMatchObjectDragonAttributes(*m_def);
  UpdateDescriptionState();
  // Comes last, when the icon is visible; without a drawn object there is simply no animation.
  if (Component_NGUI_DrawnObjectIcon* icon = m_drawnIcon_main.Get())
    if (DrawnObject* drawn = icon->DrawnObj()) Tween::PunchScale(drawn, k_discoverPunch);
}

// Decides whether an undiscovered card may already tell what it is. The first three positions
// always do, and wonders further along never do.
bool ScrollItem_ItemDiscovered::ShouldShowDescriptionBasedOnChainPosition() const {
  const std::int32_t position = m_def->ChainPosition;
  if (position >= 1 && position <= 3) return true;
  if (m_def->IsWonder()) return false;
  // Later positions need one of the two before them discovered: position 5 asks for 4 and then 3,
  // and either one is enough. A sibling that does not exist counts as undiscovered.
  for (std::int32_t back : {1, 2}) {
    const MatchObjectDefinition* earlier = DiscoveryChain::GetChainSiblingAtIndex(m_def.get(), position - back);
    if (earlier && earlier->DiscoveryState() == DiscoveryItemStateID::Discovered) return true;
  }
  return false;
}

// Dragons get two lines, power and work capacity, each number in its own colour; everything else
// uses its short description. Each "[-]" ends only the innermost colour, so the text returns to
// the dark one that UpdateDescriptionState puts around it.
std::string ScrollItem_ItemDiscovered::DescriptionText() const {
  if (const MonsterDefinition* dragon = m_def->AsMonsterDef()) {
    return HudText("Script/DragonPower") + ": [FFF858]" + std::to_string(m_def->DragonPower) + "[-]\n" +
           HudText("Script/CampActionsLabel") + ": [EDAEFF]" + std::to_string(dragon->WorkCapacity) + "[-]";
  }
  return m_def->DescriptionShort_Base();
}

void ScrollItem_ItemDiscovered::UpdateDescriptionState() {
  const bool shown =
      m_discoveryState == DiscoveryItemStateID::Discovered || ShouldShowDescriptionBasedOnChainPosition();
  SetShown(m_itemDesc, shown);
  if (shown) SetText(m_itemDesc, "[2B2B2B]" + DescriptionText() + "[-]");
}

// Every tap is reported, also on locked or discovered cards. Only an unlockable one goes on, and
// since TriggerUnlock changes the state, a second tap does not unlock again.
void ScrollItem_ItemDiscovered::Event_Clicked() {
  UiAnalytics::SendUIEvent("Discover", "Item");
  if (m_discoveryState == DiscoveryItemStateID::JustDiscoveredAndUnlockable) TriggerUnlock();
}

void ScrollItem_ItemDiscovered::TriggerUnlock() {
  TryPlayAudioCueForDiscovery();
  ShowIcon(true);
  ShowAsDiscovered(true);
  // The burst needs both the locator widget and the rays, and is left out if either is gone.
  if (platform::UIWidget* locator = m_particleBurstLocatorWidget.Get(); locator && m_rays.Get())
    GlobalsSceneUtils::CreateParticlesOverUI(k_unlockParticles, *locator, &m_rays.Get()->transform());
  // Both copies change: the card's own stops another unlock on this card, and the definition's is
  // what cards and board checks read from now on.
  m_discoveryState = DiscoveryItemStateID::Discovered;
  m_def->SetDiscoveryState(DiscoveryItemStateID::Discovered);
  auto& list = Menu_ItemsDiscovered::NewDiscoveryList;
  // Finds the entry by pointer identity. The HUD button is refreshed only if something was
  // removed, as otherwise the list is unchanged.
  const auto listed = std::find(list.begin(), list.end(), m_def);
  if (listed != list.end()) {
    list.erase(listed);
    HUDButtonSpotManager::UpdateButtonVisibility();
  }
}

// The unlock sound plays each time, but the longer reveal sound is held back while the timer kept
// on Level is running. Unlocking several cards in a row therefore gives one reveal and several
// unlock sounds.
void ScrollItem_ItemDiscovered::TryPlayAudioCueForDiscovery() {
  HudSound::Play(SoundClipId::SFX_Unlock);
  std::optional<Timer>& replay = Level::TimeUntilCanReplayDiscoverySound;
  if (replay && replay->Going()) return;
  const Component_NGUI_DrawnObjectIcon* icon = m_drawnIcon_main.Get();
  const DrawnObject* drawn = icon ? icon->DrawnObj() : nullptr;
  // The object drawn in the icon decides which reveal plays; the definition answers only when
  // nothing is drawn.
  const bool dragon = drawn ? drawn->IsAMonster() : m_def->IsAMonsterDef();
  HudSound::Play(dragon ? SoundClipId::SFX_DiscoverNewDragonReveal : SoundClipId::SFX_DiscoverNewObjectReveal);
  // The timer is created at the first reveal and restarted at later ones. It starts only when a
  // reveal has played, so unlocks during the wait do not lengthen it.
  if (replay) {
    replay->Reset();
  } else {
    replay.emplace(0, static_cast<int>(k_jingleReplayMinutes), 0);
  }
}

// ---------------------------------------------------------------------------------------------
// The templates

namespace {

// Base depth of the menu: the panel takes 60, card frames and the close button 61, icons 62 and
// labels 63, so text lies on top.
constexpr int kDialogDepth = 60;
// Laid out in the older toolkit's units: the screen shows 720 of them on its height and at least 350
// on its width, so the menu keeps inside 320 x 460 around the screen's centre; its scroll view
// shows two of the chain's cards at a time, the one it opens on in the middle.
constexpr int kCardWidth = 140;
constexpr int kCardHeight = 200;
constexpr float kCardGap = 10.0f;
// A card and its gap take 140 + 10 = 150 units, so a width of 300 holds two. The height of 220
// leaves room for a cell of 200 + 10.
constexpr platform::Vector2 kWindow{300.0f, 220.0f};
constexpr float kHeaderY = 200.0f;
// Centred at x 135 and y 200, the button reaches 135 + 22 = 157 and 200 + 22 = 222, inside the
// limits of 160 and 230. A larger button or a higher header has to respect these.
constexpr int kCloseSize = 44;

// The default width of 130 leaves 5 units on each side of a 140-wide card.
platform::UILabel* AddLabel(platform::GameObject& parent, const char* name, float x, float y, int width = 130) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* label = child.AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 3);
  label->SetDimensions(width, 20);
  return label;
}

// Parts passed as inactive stay hidden until the menu or card code switches them on.
platform::GameObject& AddPart(platform::GameObject& parent, const char* name, float x, float y, bool active = true) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  child.SetActive(active);
  return child;
}

// Builds one card and fills all the handles that ScrollItem_ItemDiscovered uses. Parts needed in
// only one state go into the locked or unlocked container; parts needed in both, or switched on
// their own, hang directly on the card.
void BuildRow(platform::GameObject& go) {
  auto* row = go.AddComponent<ScrollItem_ItemDiscovered>();
  // The card is the tap target.
  auto* frame = go.AddComponent<platform::UISprite>();
  // Size first, then the collider, so that the tap area covers the whole card.
  frame->SetDepth(kDialogDepth + 1);
  frame->SetDimensions(kCardWidth, kCardHeight);
  platform::UIToolkit::AddWidgetCollider(go);
  go.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&ScrollItem_ItemDiscovered::Event_Clicked>(row));
  platform::GameObject& locked = AddPart(go, "LockedState", 0.0f, 0.0f);
  row->m_lockedStateContainer = &locked;
  row->m_questionMarks = AddLabel(locked, "QuestionMarks", 0.0f, -10.0f);
  row->m_questionMarks.Get()->SetText("???");
  row->m_tapToUnlock = &AddPart(locked, "TapToUnlock", 0.0f, -50.0f, false);
  row->m_baubelIcon = &AddPart(locked, "BaubelIcon", 0.0f, 40.0f);
  row->m_baubelPulser = &AddPart(locked, "BaubelPulser", 0.0f, 40.0f, false);
  platform::GameObject& unlocked = AddPart(go, "UnlockedState", 0.0f, 0.0f, false);
  row->m_unlockedStateContainer = &unlocked;
  row->m_labelName = AddLabel(unlocked, "LabelName", 0.0f, -10.0f);
  row->m_labelRarity = AddLabel(go, "LabelRarity", 0.0f, -30.0f);
  row->m_labelLevel = AddLabel(go, "LabelLevel", 0.0f, 85.0f);
  row->m_itemDesc = AddLabel(go, "ItemDesc", 0.0f, -75.0f);
  // Higher than the usual 20, since a dragon's description has two lines.
  row->m_itemDesc.Get()->SetHeight(36);
  row->m_rays = &AddPart(go, "Rays", 0.0f, 40.0f, false);
  platform::GameObject& locator = AddPart(go, "ParticleBurstLocator", 0.0f, 40.0f);
  row->m_particleBurstLocatorWidget = locator.AddComponent<platform::UIWidget>();
  // 140 / 2 + 10 / 2 = 75, the middle of the gap between this card's edge at 70 and the next
  // card's at 80.
  row->m_arrow = &AddPart(go, "Arrow", kCardWidth * 0.5f + kCardGap * 0.5f, 40.0f);
  row->m_drawnIcon_main =
      Component_NGUI_DrawnObjectIcon::AddWithFrame(AddPart(go, "DrawnIcon_Main", 0.0f, 40.0f), 70.0f, kDialogDepth + 2);
  row->DragonAttributeViews =
      DragonAttributeViewSet::AddTo(AddPart(go, "DragonAttributes", 0.0f, -50.0f), AttributeBadgeToolkit::Toolkit);
}

void BuildMenu(platform::GameObject& go) {
  go.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
  auto* menu = go.AddComponent<Menu_ItemsDiscovered>();
  // Both headers start hidden, and InitFromDefinition shows the one that fits the type.
  menu->m_headerDiscovery = &AddPart(go, "HeaderDiscovery", 0.0f, kHeaderY, false);
  menu->m_headerChainInfo = &AddPart(go, "HeaderChainInfo", 0.0f, kHeaderY, false);
  menu->m_labelChain = AddLabel(go, "LabelChain", 0.0f, kHeaderY - 40.0f, 280);
  platform::GameObject& view = AddPart(go, "ScrollView", 0.0f, 0.0f);
  auto* scroll = view.AddComponent<platform::UIScrollView>();
  scroll->clipSize = kWindow;
  platform::GameObject& gridObject = AddPart(view, "Grid", 0.0f, 0.0f);
  auto* grid = gridObject.AddComponent<platform::UIGrid>();
  // The cell includes the gap, 150 by 210, so the spacing comes from the grid and not from the
  // cards.
  grid->cellWidth = static_cast<float>(kCardWidth) + kCardGap;
  grid->cellHeight = static_cast<float>(kCardHeight) + kCardGap;
  menu->m_grid = grid;
  // Sits on the grid's own object because the cards to be centred are that object's children.
  menu->m_centerOnChild = gridObject.AddComponent<platform::UICenterOnChild>();
  platform::GameObject& close = AddPart(go, "CloseButton", 135.0f, kHeaderY);
  auto* closeSprite = close.AddComponent<platform::UISprite>();
  closeSprite->SetDepth(kDialogDepth + 1);
  closeSprite->SetDimensions(kCloseSize, kCloseSize);
  platform::UIToolkit::AddWidgetCollider(close);
  close.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&Menu_ItemsDiscovered::Event_CloseButton>(menu));
}

}  // namespace

// Has to run before the menu is opened: AddAllItems creates each card by its template name, and
// logs an error and stops if the name is unknown.
void Menu_ItemsDiscovered::RegisterTemplates(platform::Engine& engine) {
  engine.RegisterTemplate(DiscoveryMenuDefinition::kPrefabName, BuildMenu);
  engine.RegisterTemplate(ScrollItem_ItemDiscovered::kPrefabName, BuildRow);
}

}  // namespace ashvale
