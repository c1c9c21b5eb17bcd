/*
 * Runs the egg bank's dialog, the decision egg dialog in both UI kinds and the bank's HUD button,
 * and registers the dialog templates. The state belongs to QVEggBankManager and
 * QVDecisionEggManager: a tap calls a manager, and the views redraw from it when its Updated event
 * arrives. Handlers are bound to plain component pointers, so a component that subscribes has to
 * unsubscribe before it goes. Buying the bank runs in a fixed order: make and fill the chest,
 * charge, empty the bank, save, and then play the effects.
 */
#include "game/hud/EggBankScreens.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <utility>

#include "board/DrawnObject.h"
#include "board/LootBundle.h"
#include "board/Tween.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "core/ContextSlot.h"
#include "core/GlobalsSceneUtils.h"
#include "core/TestKillPoint.h"
#include "core/TextFormat.h"
#include "economy/Currencies.h"
#include "game/CameraManager.h"
#include "game/QVCinematicController.h"
#include "game/effects/FloatingText.h"
#include "game/eggbank/QVDecisionEggManager.h"
#include "game/eggbank/QVEggBankItemDropManager.h"
#include "game/hud/HudSound.h"
#include "game/hud/HudText.h"
#include "game/shop/AnalyticsItems.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIToolkit.h"
#include "platform/ui/UIWidget.h"
#include "services/QVAnalyticsHelper.h"
#include "ui/InLevel_UIEventHandler.h"
#include "ui/dialogs/ModalGeneric1ButtonDefinition.h"
#include "ui/dialogs/PopupManager.h"
#include "ui/dialogs/ToolkitDialogLayout.h"
#include "ui/widgets/fitting/CanvasSafeArea.h"

namespace ashvale {
namespace {

using Slot = QVEggBankExperiment::EggContentSlot;
using Selector = QVEggBankExperiment::SpecialSelector;
using Handler = EventHandlerList<>::Handler;

constexpr const char* kJeweledEggRevealFx = "JeweledEgg_RevealFX";
constexpr const char* kDecisionEggRevealFx = "DecisionEgg_RevealFX";

// Null for an empty name and for an unknown one alike, so callers need a single test.
std::shared_ptr<MatchObjectDefinition> DefinitionOf(const std::string& name) {
  std::shared_ptr<MatchObjectDefinition> definition;
  if (!name.empty()) MatchObjectDefinition::Definitions.TryGetValue(name, definition);
  return definition;
}

void SetActive(const platform::Handle<platform::GameObject>& object, bool active) {
  if (platform::GameObject* target = object.Get()) target->SetActive(active);
}

// A translated text with a broken placeholder must not stop the dialog from opening: it is logged
// and shown unformatted. "{0} more" with 2 gives "2 more".
std::string Formatted(const std::string& text, int value) {
  try {
    return TextFormat::Format(text, {value});
  } catch (const std::exception& error) {
    platform::EngineLog::LogWarning("Egg bank: the text \"" + text + "\" does not format: " + error.what());
    return text;
  }
}

// An unopened egg's reveal: the content drawn for the slot, as a template name; none leaves it shut.
std::string RevealName() {
  // The result comes from the current egg contents and can differ between calls, so a caller that
  // needs the name twice has to keep it.
  const auto content =
      QVEggBankItemDropManager::GetEggContent(Slot::Unopened, QVEggBankItemDropManager::EggContents());
  if (!content) return {};
  // This selector repeats an egg already in the bank. With none collected it falls through, and
  // the content's type is used like any other.
  if (static_cast<Selector>(content->Selector) == Selector::Dupe && QVEggBankManager::GetCollectedEggsCount() > 0)
    return QVEggBankManager::GetRandomEggName();
  // A type that is itself a template name wins; otherwise it is read as a comma-separated list of
  // categories.
  if (MatchObjectDefinition::Definitions.ContainsKey(content->Type)) return content->Type;
  std::vector<std::string> categories;
  std::string part;
  // The added comma makes the loop flush the last part too. "Eggs, Rare eggs ,," yields "Eggs" and
  // "Rare eggs": spaces go from the ends but not from the middle, and blank parts are dropped.
  for (char c : content->Type + ",") {
    if (c != ',') {
      part += c;
      continue;
    }
    const auto first = part.find_first_not_of(' ');
    if (first != std::string::npos) categories.push_back(part.substr(first, part.find_last_not_of(' ') - first + 1));
    part.clear();
  }
  const auto candidates = MatchObjectDefinition::GetDefinitionsForCategories(categories);
  const auto chosen = Globals::RandomElement(candidates);
  // No candidate becomes an empty name, which Component_EggBankItem::OnClick takes as leaving the
  // egg shut.
  return chosen ? chosen->PrefabName : std::string();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Decision eggs

void Component_DecisionEggSelection::Awake() {
  // Subscribed from Awake to OnDestroy, so the tile also hears of changes while it is disabled.
  // Remove has to bind the same method and object as Add for the two to match.
  QVDecisionEggManager::Updated.Add(Handler::Bind<&Component_DecisionEggSelection::OnSelectionUpdated>(this));
}

void Component_DecisionEggSelection::OnDestroy() {
  QVDecisionEggManager::Updated.Remove(Handler::Bind<&Component_DecisionEggSelection::OnSelectionUpdated>(this));
}

// Runs whenever the tile is activated, so an egg or selection that changed in the meantime is
// picked up before the tile is seen.
void Component_DecisionEggSelection::OnEnable() {
  UpdateItem();
  OnSelectionUpdated();
}

// An egg name without a definition is shown raw as the title, with the icon cleared and the rarity
// blank; this also wipes what an earlier egg left there.
void Component_DecisionEggSelection::UpdateItem() {
  const std::string name = QVDecisionEggManager::GetEgg(Slot);
  const auto definition = DefinitionOf(name);
  if (platform::UILabel* title = Title.Get()) title->SetText(definition ? definition->Name() : name);
  if (Component_NGUI_DrawnObjectIcon* icon = ItemIcon.Get()) {
    if (definition) {
      (void)icon->DrawObject(name, true);
    } else {
      icon->ClearDrawnObject();
    }
  }
  if (platform::UILabel* rarity = Rarity.Get())
    rarity->SetText(definition && definition->Rarity ? HudText(definition->Rarity->m_locKey_Name) : std::string());
}

// Every tile compares its own slot with the one shared selection, so a single event lights the new
// tile and darkens the old one.
void Component_DecisionEggSelection::OnSelectionUpdated() {
  const bool selected = Slot == QVDecisionEggManager::SelectedSlot;
  SetActive(SelectionBackground, selected);
  SetActive(SpinningRays, selected);
}

namespace {

// A tile's tap, alike in both UI kinds: the pick reported (the bank's, the shrine's or the season
// egg's event), the slot selected, its sound, and "PunchDecisionSlot": a second's punch of a tenth
// in x and y from the scale the tile rests at.
void PickDecisionSlot(QVEggBankExperiment::EggContentSlot slot, platform::GameObject& tile,
                      std::optional<platform::Vector3>& restScale, int& punchTween) {
  // Null when the slot's egg has no known definition; the reports below are sent all the same.
  const std::shared_ptr<const MatchObjectDefinition> picked = DefinitionOf(QVDecisionEggManager::GetEgg(slot));
  if (QVDecisionEggManager::IsSelectingEggBank()) {
    EggBankScreens::SendEggBankEvent("select", picked.get(), -1);
  } else if (QVDecisionEggManager::IsSelectingDragonShrine()) {
    QVAnalyticsHelper::SendDragonShrineDecisionEggEvent(AnalyticsView(AnalyticsItems::Of(picked.get())));
  } else {
    QVAnalyticsHelper::SendSeasonDecisionEggEvent(AnalyticsView(AnalyticsItems::Of(picked.get())));
  }
  QVDecisionEggManager::Select(slot);
  HudSound::Play(SoundClipId::SelectedEgg);
  // Taken at the first tap, before a punch has distorted the tile, and kept. Reading the scale
  // again on a later tap could catch it in mid-punch, and quick taps would make the tile drift in
  // size.
  if (!restScale) restScale = tile.transform().localScale();
  // The running punch is cancelled before the scale is reset, or it would go on writing its own
  // scale over the rest scale. A negative id means that none was started.
  if (punchTween >= 0) platform::Tweening::Cancel(punchTween);
  tile.transform().SetLocalScale(*restScale);
  // From a rest scale of (2, 2, 1) the punch aims at (2.2, 2.2, 1) and swings back.
  punchTween = platform::Tweening::Scale(tile, {restScale->x * 1.1f, restScale->y * 1.1f, restScale->z}, 1.0f,
                                         platform::Ease::Punch);
}

}  // namespace

// The rest scale and tween id are passed by reference, so each tile remembers its own between
// taps.
void Component_DecisionEggSelection::OnClick() { PickDecisionSlot(Slot, gameObject(), m_restScale, m_punchTween); }

// --- The engine-UI tile and dialog

void Component_DecisionEggSelection_UGUI::Awake() {
  // Same lifetime as in the other UI kind: subscribed while the tile exists, enabled or not.
  QVDecisionEggManager::Updated.Add(Handler::Bind<&Component_DecisionEggSelection_UGUI::OnSelectionUpdated>(this));
}

void Component_DecisionEggSelection_UGUI::OnDestroy() {
  QVDecisionEggManager::Updated.Remove(Handler::Bind<&Component_DecisionEggSelection_UGUI::OnSelectionUpdated>(this));
}

void Component_DecisionEggSelection_UGUI::OnEnable() {
  UpdateItem();
  OnSelectionUpdated();
}

// The counterpart of Component_DecisionEggSelection::UpdateItem for the engine UI, with the same
// fallbacks; here an unknown egg unloads the icon.
void Component_DecisionEggSelection_UGUI::UpdateItem() {
  const std::string name = QVDecisionEggManager::GetEgg(slot);
  const auto definition = DefinitionOf(name);
  if (platform::TextLabel* label = title.Get()) label->SetText(definition ? definition->Name() : name);
  if (Component_UGUI_DrawnObjectIcon* icon = itemIcon.Get()) {
    if (definition) {
      (void)icon->CreateLayeredObject(name, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                      Component_UGUI_DrawnObjectIcon::Tweens::Keep);
    } else {
      icon->Unload();
    }
  }
  if (platform::TextLabel* label = rarity.Get())
    label->SetText(definition && definition->Rarity ? HudText(definition->Rarity->m_locKey_Name) : std::string());
}

void Component_DecisionEggSelection_UGUI::OnSelectionUpdated() {
  const bool selected = slot == QVDecisionEggManager::SelectedSlot;
  SetActive(selectionBackground, selected);
  SetActive(spinningRays, selected);
  // This kind has one more part that follows the selection.
  SetActive(selectButton, selected);
}

void Component_DecisionEggSelection_UGUI::BT_OnClick() { PickDecisionSlot(slot, gameObject(), m_restScale, m_punchTween); }

void Modal_DecisionEgg_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_UpgradedModalDialog::InitFromDefinition(definition);
  // A definition of another type gives null here. The error is logged and the setup stops, with
  // the base class already initialised.
  m_definition = std::dynamic_pointer_cast<ModalDecisionEggDefinition_UGUI>(definition);
  if (!m_definition) {
    platform::EngineLog::LogError("ERROR::Modal_DecisionEgg_UGUI: ModalDecisionEggDefinition_UGUI is null");
    return;
  }
  // A missing header icon is logged but not fatal; the dialog goes on without it.
  if (m_definition->headerIcon.empty() || !DefinitionOf(m_definition->headerIcon)) {
    platform::EngineLog::LogError("ERROR::Modal_DecisionEgg_UGUI: " + m_definition->headerIcon + " is either null or empty");
  } else if (Component_UGUI_DrawnObjectIcon* icon = headerIcon.Get()) {
    (void)icon->CreateLayeredObject(m_definition->headerIcon, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep,
                                    Component_UGUI_DrawnObjectIcon::Tweens::Keep);
  }
  // Hidden until Update finds a slot selected, so the dialog cannot be confirmed before a choice
  // is made.
  SetActive(okayButton, false);
  HudSound::Play(SoundClipId::SFX_MediumCelebration_4);
}

void Modal_DecisionEgg_UGUI::Update() {
  // Polled from the manager and not driven by its event, so the button follows the selection
  // however it was changed.
  SetActive(okayButton, QVDecisionEggManager::SelectedSlot != Slot::None);
}

void Modal_DecisionEgg_UGUI::BT_OnConfirmClick() {
  if (QVDecisionEggManager::SelectedSlot == Slot::None) return;
  // The local copy keeps the definition alive while its callback runs, even if the callback causes
  // the dialog to let go of it.
  const auto definition = m_definition;
  // Runs before Hide and while the slot is still selected; the egg bank's callback reads that
  // selection to know which egg to open.
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
  Hide();
  HudSound::Play(SoundClipId::ConfirmEggDecision);
}

void Modal_DecisionEgg::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  m_definition = std::dynamic_pointer_cast<ModalDecisionEggDefinition>(definition);
  // Unlike the engine-UI dialog, this one stops without logging when the definition has another
  // type.
  if (!m_definition) return;
  // An empty name simply leaves the header without a picture.
  if (Component_NGUI_DrawnObjectIcon* icon = HeaderIcon.Get(); icon && !m_definition->HeaderIcon.empty())
    (void)icon->DrawObject(m_definition->HeaderIcon, true);
  SetActive(OkayButton, false);
  HudSound::Play(SoundClipId::SFX_MediumCelebration_4);
}

void Modal_DecisionEgg::Update() {
  SetActive(OkayButton, QVDecisionEggManager::SelectedSlot != Slot::None);
}

void Modal_DecisionEgg::OnConfirmClick() {
  // Checked here as well as through the button's visibility, so a call without a selection cannot
  // reach the callback.
  if (QVDecisionEggManager::SelectedSlot == Slot::None) return;
  const auto definition = m_definition;
  if (definition && definition->ConfirmCallback) definition->ConfirmCallback();
  Hide();
  HudSound::Play(SoundClipId::ConfirmEggDecision);
}

// ---------------------------------------------------------------------------------------------
// Egg positions

void Component_EggBankItem::SetData(QVEggBankManager::Egg egg) {
  // Called for all slots on every bank update, changed or not. The icon is redrawn, and a reveal
  // played, just when the name differs from the one drawn last.
  _data = std::move(egg);
  const std::string name = _data ? _data->Name : std::string();
  if (Component_NGUI_DrawnObjectIcon* icon = ItemIcon.Get()) icon->gameObject().SetActive(_data != nullptr);
  // Updated ahead of the early return below, so the label follows the data even if the icon stays
  // the same.
  UpdateTapLabelState();
  if (name == _iconName) return;
  // The old name decides whether this is a reveal. From Unopened to another egg plays the effect;
  // from an empty slot, as when the dialog first fills, the egg is drawn without one.
  const std::string previous = _iconName;
  _iconName = name;
  Component_NGUI_DrawnObjectIcon* icon = ItemIcon.Get();
  if (!icon) return;
  const std::shared_ptr<MatchObjectDefinition> definition = name.empty() ? nullptr : DefinitionOf(name);
  // An emptied slot or an unknown template ends up here. The name has already been stored, so the
  // next update with the same name returns early.
  if (!definition) {
    icon->ClearDrawnObject();
    return;
  }
  DrawnObject* shown = icon->DrawObject(name, true);
  // The egg just opened: its reveal over the icon.
  if (previous == QVEggBankItemDefinition::Unopened) {
    (void)GlobalsSceneUtils::CreateParticlesOverUI(kJeweledEggRevealFx, *icon, &icon->gameObject().transform());
    HudSound::Play(SoundClipId::SplitOpenJeweledEggShort);
    // The text needs a drawn object to appear over, so it is left out when the icon drew none.
    if (shown) {
      std::string found = HudText("Script/FoundItem");
      // If the translated text does not format, it is shown as it stands; the reveal goes on
      // either way.
      try {
        found = TextFormat::Format(found, {definition->Name()});
      } catch (const FormatError&) {
      }
      FloatingText::CreateInfoText(found, InfoTextColorID::Green, *shown);
    }
  } else if (QVEggBankItemDefinition::IsDecision(previous)) {
    (void)GlobalsSceneUtils::CreateParticlesOverUI(kDecisionEggRevealFx, *icon, &icon->gameObject().transform());
    // A decision egg gets its own effect and sound but no "found" text.
    HudSound::Play(SoundClipId::DecisionEggOpened);
  }
}

// Marks the two kinds that a tap opens. Other eggs still react to a tap, with an information
// dialog.
void Component_EggBankItem::UpdateTapLabelState() {
  const bool tappable = _data && (QVEggBankItemDefinition::IsUnopened(_data->Name) ||
                                  QVEggBankItemDefinition::IsDecision(_data->Name));
  SetActive(TapLabel, tappable);
}

void Component_EggBankItem::OnClick() {
  if (!_data) return;
  // The tap is reported with the egg as it was tapped (opening changes it).
  const std::shared_ptr<MatchObjectDefinition> tapped = DefinitionOf(_data->Name);
  if (QVEggBankItemDefinition::IsUnopened(_data->Name)) {
    // The name may be empty when nothing could be drawn; the egg then stays unopened and can be
    // tapped again.
    const std::string name = RevealName();
    if (!name.empty()) QVEggBankManager::Open(*_data, name);
  } else if (QVEggBankItemDefinition::IsDecision(_data->Name)) {
    // Remembered in the manager because the dialog answers later, through a callback that captures
    // nothing.
    QVEggBankManager::ProcessedEgg = _data;
    // The cache id and data source are set before the dialog is shown, because its tiles ask the
    // manager for their eggs as soon as they wake.
    QVDecisionEggManager::SetCacheId(QVDecisionEggManager::EggBankCacheId);
    QVDecisionEggManager::SetDataSource(QVEggBankItemDropManager::EggContents());
    auto definition = std::make_shared<ModalDecisionEggDefinition>(QVEggBankItemDefinition::Decision);
    definition->SetCallbacks(
        [] {
          // The remembered egg may be gone by the time the player confirms; then nothing is
          // opened, but the cache is still cleared.
          if (QVEggBankManager::Egg egg = QVEggBankManager::ProcessedEgg)
            QVEggBankManager::Open(*egg, QVDecisionEggManager::GetEgg(QVDecisionEggManager::SelectedSlot));
          // Comes last, after GetEgg and SelectedSlot have been used to open the egg.
          QVDecisionEggManager::ClearCache();
        },
        nullptr);
    PopupManager::Show(definition, PopupAdditionMode::STACK);
  } else {
    ShowRevealedEggInfo(_data->Name);
  }
  // Sent for any tap on a filled slot, including one that left the egg shut.
  EggBankScreens::SendEggBankEvent("tap", tapped.get(), -1);
}

// The closing case of a tap: the egg is already revealed, so its name, short description and
// rarity are shown. An unknown name opens nothing.
void Component_EggBankItem::ShowRevealedEggInfo(const std::string& name) {
  const std::shared_ptr<MatchObjectDefinition> definition = DefinitionOf(name);
  if (!definition) return;
  std::string body = definition->DescriptionShort_Base();
  if (const std::shared_ptr<const Rarity>& rarity = definition->Rarity) {
    // The rarity's name in its colour, in the older toolkit's colour markup.
    char colour[7];
    // Clamps before scaling, so a colour outside 0 to 1 still fits two hex digits: 0.5 becomes
    // 127.5, rounds to 128 and prints as 80, while 1.7 prints as FF.
    const auto channel = [](float value) { return static_cast<unsigned>(std::lround(std::clamp(value, 0.0f, 1.0f) * 255.0f)); };
    // Six digits and the terminator fill the buffer exactly. Red 1, green 0.5 and blue 0 give
    // "FF8000".
    std::snprintf(colour, sizeof colour, "%02X%02X%02X", channel(rarity->TextColor.r), channel(rarity->TextColor.g),
                  channel(rarity->TextColor.b));
    // With that colour and a rarity named "Rare" the last line reads "[FF8000]Rare[-]", set off by
    // a blank line; the closing mark ends the colour.
    body += "\n\n[" + std::string(colour) + "]" + HudText(rarity->m_locKey_Name) + "[-]";
  }
  PopupManager::Show(ModalGeneric1ButtonDefinition::Presets::Simple1Button(definition->Name(), body, HudText("Script/Button_Okay"),
                                                                          true, definition, false, nullptr, nullptr),
                     PopupAdditionMode::STACK);
}

// ---------------------------------------------------------------------------------------------
// The bank dialog

void Modal_EggBank::OnEnable() {
  // Listens while enabled, unlike the decision tiles. Changes made while the dialog is disabled
  // are not heard, so InitFromDefinition fills it from the current state.
  QVEggBankManager::Updated.Add(Handler::Bind<&Modal_EggBank::OnEggBankUpdated>(this));
}

void Modal_EggBank::OnDisable() {
  QVEggBankManager::Updated.Remove(Handler::Bind<&Modal_EggBank::OnEggBankUpdated>(this));
}

void Modal_EggBank::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // The template is looked up first, so a missing mystery egg leaves the icon undrawn and the rest
  // of the dialog intact.
  if (Component_NGUI_DrawnObjectIcon* icon = MysteryEggIcon.Get(); icon && DefinitionOf(kMysteryEggTemplate))
    (void)icon->DrawObject(kMysteryEggTemplate, true);
  HudSound::Play(SoundClipId::OpenedEggBank);
  OnEggBankUpdated();
}

// Redraws everything from the manager and keeps no state between updates. With four eggs of six,
// marks 0 to 3 are on and 4 and 5 are off.
void Modal_EggBank::OnEggBankUpdated() {
  const std::size_t count = QVEggBankManager::GetCollectedEggsCount();
  for (std::size_t i = 0; i < QVEggBankManager::MaxEggs; ++i) {
    // Empty positions are passed on too, because SetData with no egg is what clears a slot.
    if (Component_EggBankItem* item = EggList[i].Get()) item->SetData(QVEggBankManager::GetEggAt(i));
    SetActive(ProgressBarList[i], i < count);
  }
  // The effect and the label ask separate questions: the first whether the mystery egg is earned,
  // the second whether the bank is full.
  SetActive(MysteryEggFx, QVEggBankManager::CanGetMysteryEgg());
  if (platform::UILabel* label = mysteryEggLabel.Get())
    label->SetText(QVEggBankManager::IsFull()
                       ? HudText("Script/EggBank_Modal_MysteryBody_B")
                       : Formatted(HudText("Script/EggBank_Modal_MysteryBody_A"),
                                   QVEggBankManager::GetRemainingEggCountForMysteryEgg()));
  if (platform::UILabel* cost = openBankCostLabel.Get()) cost->SetText(std::to_string(QVEggBankManager::GetCost()));
  // The bank cannot be bought while an egg is unopened or undecided. The chest is filled from the
  // eggs' names as they stand, so they have to be final.
  if (platform::UIButton* button = openBankButton.Get())
    button->SetIsEnabled(!QVEggBankManager::HasDecisionEggs() && !QVEggBankManager::HasUnopenedEggs());
}

void Modal_EggBank::OnOpenBank() {
  const auto focal = DefinitionOf(kChestTemplate);
  // The text carries a named placeholder, replaced by hand; 6 is the length of "{NAME}". Without
  // the chest's definition its template name is inserted.
  std::string body = HudText("Script/Dialog_ConfirmPurchase_Body");
  if (const auto at = body.find("{NAME}"); at != std::string::npos)
    body.replace(at, 6, focal ? focal->Name() : std::string(kChestTemplate));
  // The confirm callback captures nothing and calls a static method, so the purchase does not
  // depend on this dialog still existing when the player agrees.
  PopupManager::Show(ModalDialogDefinition::Presets::PurchaseConfirmation(
                         HudText("Script/Dialog_ConfirmPurchase_Header"), body, CurrencyID::Premium,
                         QVEggBankManager::GetCost(), true, focal, true,
                         [] { Modal_EggBank::CompletePurchase(); },
                         nullptr, nullptr),
                     PopupAdditionMode::REPLACE);
}

void Modal_EggBank::CompletePurchase() {
  // Read again at confirmation, then used unchanged for the check, the charge and the spending
  // report, so the three agree.
  const std::int32_t cost = QVEggBankManager::GetCost();
  // Tested before anything is made, so the usual shortage of gems ends in the offer dialog with no
  // chest to take back.
  if (!Currencies::CanAfford(CurrencyID::Premium, cost)) {
    Currencies::ShowNotEnoughPremiumCurrency(true);
    return;
  }
  const EggBankScreens::Hooks& hooks = EggBankScreens::Current();
  const BoardSite site = hooks.board.Site();
  // The template must exist before the board is touched; the bank and the currency are still
  // unchanged at this point.
  if (!DefinitionOf(kChestTemplate)) {
    platform::EngineLog::LogError(std::string("Egg bank: no template ") + kChestTemplate);
    return;
  }
  // The chest is made and filled from the bank's eggs first: a chest that cannot be made charges
  // nothing and keeps the bank; a refused charge takes the chest away again.
  const std::vector<std::string> eggs = QVEggBankManager::EggNames();
  // The eggs and this flag are read now, because OpenBank further down empties the bank they come
  // from.
  const bool rewardMysteryEgg = QVEggBankManager::CanGetMysteryEgg();
  const ItemSource eggSource = ItemSource::Custom(ItemSource::CustomSourceEggBank);
  // The chest itself is created untracked, while the loot put into it carries the egg bank as its
  // source.
  DrawnObject* chest = DrawnObject::CreateInFreeCell(site, kChestTemplate, ItemSource::Untracked);
  if (!chest) {
    platform::EngineLog::LogError("Egg bank: the chest could not be made; nothing is charged");
    return;
  }
  LootBundle& loot = chest->CustomLootBundle();
  // Drops whatever the bundle already holds, so the chest contains just the eggs added here.
  loot.Clear();
  for (const std::string& name : eggs) (void)loot.AddLoot(name, eggSource);
  if (rewardMysteryEgg) {
    const QVEggBankMysteryEggLoot drawn = QVEggBankItemDropManager::GetRandomMysteryEggLoot();
    // The mystery egg is built as a real object so that it can have loot of its own. Its save data
    // goes into the chest, after which the temporary object is destroyed.
    DrawnObject* mystery = DrawnObject::Create(site, kMysteryEggTemplate, eggSource);
    // If it cannot be made, the purchase continues and the chest holds the other eggs.
    if (mystery) {
      LootBundle& inner = mystery->CustomLootBundle();
      inner.Clear();
      // An empty draw leaves the mystery egg with an empty bundle.
      if (!drawn.prefabId.empty()) (void)inner.AddLoot(drawn.prefabId, drawn.count, eggSource);
      loot.AddLoot(mystery->GetSaveDataObject());
      mystery->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    }
  }
  // Charged once the chest is complete. The earlier CanAfford check does not replace this result:
  // a refusal here still destroys the chest and leaves the bank as it was.
  if (!Currencies::Charge(CurrencyID::Premium, cost).charged) {
    platform::EngineLog::LogError("Egg bank: the charge of " + std::to_string(cost) +
                                  " gems was refused; the chest is taken back");
    chest->DestroyDrawnObject(DeathReasonID::PurposeFulfilled);
    return;
  }
  (void)QVEggBankManager::OpenBank();
  // The two kill points bracket the save. Between them the gems are spent and the bank is empty,
  // but the save has not been requested yet, so nothing that can return early belongs here.
  TestKillPoint::Reach("egg_bank_charged");
  // The charge, the emptied bank and the chest on the board are written as one save.
  if (const auto& save = hooks.saveNow) save("the egg bank's purchase", {chest});
  TestKillPoint::Reach("egg_bank_saved");
  {
    // The camera follows the chest in a short close-up; a second later it is celebrated.
    CameraManager::SetFollowTarget(chest, true, false);
    // The end is requested only if this zoom started, so a cinematic begun elsewhere is not cut
    // short from here.
    if (QVCinematicController::TryStartCinematicZoom({}, 1.0f, 3.5f)) QVCinematicController::EndCinematic(1.5f, true, {});
    // The chest can be opened or removed within the second, so the delayed step holds a handle and
    // checks it again instead of keeping the raw pointer.
    const platform::Handle<DrawnObject> landed(chest);
    GlobalsSceneUtils::WaitThenDo(1.0f, [landed] {
      DrawnObject* shown = landed.Get();
      if (!shown || shown->IsDying()) return;
      FloatingText::CreateCelebrationText(shown->DrawnCenter());
      GlobalsSceneUtils::PlayFireworks(2);
    }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
  }
  // The purchase is complete by now; the remaining lines are effects and reports and change
  // neither the bank nor the currency.
  Tween::ShakeCamera_VerticalImpact();
  HudSound::Play(SoundClipId::BuyingEggBankContents);
  EggBankScreens::SendEggBankEvent("get_eggs", nullptr, -1);
  QVAnalyticsHelper::SendEggBankEconSpendEvent(cost, CurrencyID::Premium);
}

// ---------------------------------------------------------------------------------------------
// The HUD button

void Component_NGUI_EggBankButton::Awake() { gameObject().SetActive(false); }

// Undoes the subscription made in OnLevelReady, not in Awake, where the button merely hides
// itself.
void Component_NGUI_EggBankButton::OnDestroy() {
  QVEggBankManager::Updated.Remove(Handler::Bind<&Component_NGUI_EggBankButton::OnEggBankUpdated>(this));
}

void Component_NGUI_EggBankButton::OnLevelReady(std::function<bool()> inAwayLevel) {
  m_inAwayLevel = std::move(inAwayLevel);
  const Handler handler = Handler::Bind<&Component_NGUI_EggBankButton::OnEggBankUpdated>(this);
  // Removing first keeps a single subscription when the level becomes ready more than once.
  QVEggBankManager::Updated.Remove(handler);
  // The subscription does not depend on the object being active. It must not, since this handler
  // is what switches the hidden button on.
  QVEggBankManager::Updated.Add(handler);
  OnEggBankUpdated();
}

void Component_NGUI_EggBankButton::OnEggBankUpdated() {
  // Visible with at least one egg, the feature active and the player not in an away level. An
  // empty m_inAwayLevel counts as not being away.
  gameObject().SetActive(QVEggBankManager::GetCollectedEggsCount() > 0 && QVEggBankManager::IsFeatureActive() &&
                         !(m_inAwayLevel && m_inAwayLevel()));
  SetActive(UnopenedEggsIndicator, QVEggBankManager::HasUnopenedEggs());
  UpdateStatusLabel();
}

void Component_NGUI_EggBankButton::UpdateStatusLabel() {
  platform::UILabel* label = StatusLabel.Get();
  if (!label) return;
  // Two eggs of six read "2/6"; a full bank shows the ready text in place of "6/6".
  label->SetText(QVEggBankManager::IsFull() ? HudText("Script/EggBank_HUD_Ready")
                                            : std::to_string(QVEggBankManager::GetCollectedEggsCount()) + "/" +
                                                  std::to_string(QVEggBankManager::MaxEggs));
}

// Shows the full text and the tip for FullStatusShowTime, after which HideFullStatus restores the
// normal label.
void Component_NGUI_EggBankButton::ShowFullStatus() {
  if (platform::UILabel* label = StatusLabel.Get()) label->SetText(HudText("Script/EggBank_HUD_Full"));
  SetActive(TapToOpenTip, true);
  // A handle, because the button may be destroyed before the delay ends; the wait is also dropped
  // when the scene changes.
  const platform::Handle<Component_NGUI_EggBankButton> self(this);
  GlobalsSceneUtils::WaitThenDo(FullStatusShowTime, [self] {
    if (Component_NGUI_EggBankButton* button = self.Get()) button->HideFullStatus();
  }, GlobalsSceneUtils::AbortIfSceneChanges::Yes);
}

void Component_NGUI_EggBankButton::HideFullStatus() {
  // Worked out from the bank again and not restored from a saved text, so eggs gained or spent
  // during the delay show correctly.
  UpdateStatusLabel();
  SetActive(TapToOpenTip, false);
}

void Component_NGUI_EggBankButton::OnPressed() {
  // Without a HUD instance the press does nothing.
  if (InLevel_UIEventHandler* hud = InLevel_UIEventHandler::Instance()) hud->ShowEggBank();
}

// ---------------------------------------------------------------------------------------------
// Templates

namespace {

// Base depth of the bank dialog: slot and button sprites sit one above it, labels and egg icons
// two above.
constexpr int kDialogDepth = 50;

// The dialogs are laid out in the older toolkit's units (ToolkitDialogLayout.h): the bank's six eggs
// and the decision egg's three tiles keep inside the narrowest phone's 350 of width.
constexpr float kEggPitch = 52.0f;
// Leaves 4 units between neighbours at a pitch of 52. Six eggs span 5 * 52 + 48 = 308, inside the
// 350 named above.
constexpr int kEggSize = 48;
// With tiles 92 wide, three of them span 2 * 100 + 92 = 292.
constexpr float kTilePitch = 100.0f;

// The label is created without text; the dialogs write it when they are filled.
platform::UILabel* Label(platform::GameObject& parent, const char* name, float x, float y,
                         int width = toolkit_dialog::kLabelWidth) {
  auto* label = template_pieces::ToolkitChild(parent, name, x, y).AddComponent<platform::UILabel>();
  label->SetDepth(kDialogDepth + 2);
  label->SetDimensions(width, toolkit_dialog::kLabelHeight);
  return label;
}

// Builds the sprite, the collider and the button on one child, so hiding that object also removes
// its touch area.
platform::UIButton* Button(platform::GameObject& parent, const char* name, float x, float y,
                           platform::SerialEvent<>::Listener onClick, int width = toolkit_dialog::kButtonWidth,
                           int height = toolkit_dialog::kButtonHeight) {
  platform::GameObject& child = template_pieces::ToolkitChild(parent, name, x, y);
  auto* sprite = child.AddComponent<platform::UISprite>();
  sprite->SetDepth(kDialogDepth + 1);
  sprite->SetDimensions(width, height);
  platform::UIToolkit::AddWidgetCollider(child);
  auto* button = child.AddComponent<platform::UIButton>();
  button->onClick().AddListener(onClick);
  return button;
}

}  // namespace

namespace {
// Install and Current both go through here, so they reach the same slot.
EggBankScreens::Hooks& InstalledHooks() { return ContextSlot<EggBankScreens::Hooks>::Current(); }
}  // namespace

// Replaces all hooks at once; one left empty in the new set is gone.
void EggBankScreens::Install(Hooks hooks) { InstalledHooks() = std::move(hooks); }

void EggBankScreens::SendEggBankEvent(const std::string& step, const MatchObjectDefinition* definition,
                                      std::int64_t instanceId) {
  const auto& level = Current().currentLevelId;
  // An unset level hook is reported as an empty level id, so events can be sent before hooks are
  // installed.
  QVAnalyticsHelper::SendEggBankEvent(step, level ? level() : std::string(), AnalyticsView(AnalyticsItems::Of(definition)),
                                      instanceId);
}
const EggBankScreens::Hooks& EggBankScreens::Current() { return InstalledHooks(); }

void EggBankScreens::RegisterTemplates(platform::Engine& engine) {
  using template_pieces::Bound;
  // The check lets this method be called again for the same engine; a template that is already
  // there is skipped, each of the three on its own.
  if (!engine.HasTemplate(Modal_EggBank::kPrefabName)) {
    engine.RegisterTemplate(Modal_EggBank::kPrefabName, [](platform::GameObject& root) {
      using namespace toolkit_dialog;
      root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth);
      auto* dialog = root.AddComponent<Modal_EggBank>();
      for (std::size_t i = 0; i < QVEggBankManager::MaxEggs; ++i) {
        // Centres the row on 0. With six eggs the first is at 52 * (0 - 2.5) = -130 and the last
        // at +130.
        const float x = kEggPitch * (static_cast<float>(i) - (QVEggBankManager::MaxEggs - 1) * 0.5f);
        const std::string name = "Egg" + std::to_string(i);
        platform::GameObject& slot = template_pieces::ToolkitChild(root, name.c_str(), x, 10.0f);
        auto* item = slot.AddComponent<Component_EggBankItem>();
        auto* sprite = slot.AddComponent<platform::UISprite>();
        sprite->SetDepth(kDialogDepth + 1);
        sprite->SetDimensions(kEggSize, kEggSize);
        platform::UIToolkit::AddWidgetCollider(slot);
        slot.AddComponent<platform::UIButton>()->onClick().AddListener(Bound<&Component_EggBankItem::OnClick>(item));
        // The icon is 40 in a slot of 48, so the slot's sprite stays visible as a border.
        item->ItemIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
            template_pieces::ToolkitChild(slot, "ItemIcon", 0.0f, 0.0f), 40.0f, kDialogDepth + 2);
        platform::GameObject& tap = template_pieces::ToolkitChild(slot, "TapLabel", 0.0f, -32.0f);
        auto* tapLabel = tap.AddComponent<platform::UILabel>();
        tapLabel->SetText("Tap!");
        tapLabel->SetDimensions(kEggSize, 16);
        item->TapLabel = &tap;
        // The index ties the slot to the bank's position: OnEggBankUpdated uses the same i for the
        // egg, this entry and the mark under it.
        dialog->EggList[i] = item;
        const std::string mark = "Mark" + std::to_string(i);
        dialog->ProgressBarList[i] = &template_pieces::ToolkitChild(root, mark.c_str(), x, -40.0f);
      }
      platform::GameObject& container =
          template_pieces::ToolkitChild(root, "MysteryEggContainer", 0.0f, kPictureY + 40.0f);
      dialog->mysteryEggContainer = &container;
      dialog->MysteryEggIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
          template_pieces::ToolkitChild(container, "MysteryEggIcon", 0.0f, 0.0f), 60.0f, kDialogDepth + 1);
      platform::GameObject& fx = template_pieces::ToolkitChild(container, "EggBankMysteryActive_InBankFX", 0.0f, 0.0f);
      dialog->MysteryEggFx = &fx;
      dialog->mysteryEggLabel = Label(root, "MysteryEggLabel", 0.0f, kPictureY - 5.0f);
      // Stored before the cost label is made, since that label becomes a child of this button.
      dialog->openBankButton =
          Button(root, "OpenBankButton", 0.0f, kButtonY, Bound<&Modal_EggBank::OnOpenBank>(dialog));
      dialog->openBankCostLabel =
          Label(dialog->openBankButton.Get()->gameObject(), "OpenBankCostLabel", 0.0f, 0.0f, kButtonWidth - 10);
      // The cast matches the class named in the member pointer, because Hide is bound as a method
      // of the base dialog.
      Button(root, "CloseBox", kCloseBoxX, kCloseBoxY,
             Bound<&NGUI_ModalDialog::Hide>(static_cast<NGUI_ModalDialog*>(dialog)), kCloseBoxSize, kCloseBoxSize);
    });
  }
  if (!engine.HasTemplate(ModalDecisionEggDefinition::kPrefabName)) {
    engine.RegisterTemplate(ModalDecisionEggDefinition::kPrefabName, [](platform::GameObject& root) {
      // Ten above the bank dialog, because a tap on a decision egg stacks this one on top of it.
      root.AddComponent<platform::UIPanel>()->SetDepth(kDialogDepth + 10);
      auto* dialog = root.AddComponent<Modal_DecisionEgg>();
      using namespace toolkit_dialog;
      dialog->HeaderIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
          template_pieces::ToolkitChild(root, "HeaderIcon", 0.0f, kHeaderY - 10.0f), 60.0f, kDialogDepth + 11);
      // Index, slot and position go together: Decision1 at -100, Decision2 at 0 and Decision3 at
      // +100.
      const Slot slots[] = {Slot::Decision1, Slot::Decision2, Slot::Decision3};
      for (int i = 0; i < 3; ++i) {
        const std::string name = "Selection" + std::to_string(i + 1);
        platform::GameObject& tile =
            template_pieces::ToolkitChild(root, name.c_str(), kTilePitch * static_cast<float>(i - 1), 10.0f);
        // The slot is set before the tile wakes, so its first draw is of its own slot.
        tile.SetActive(false);
        auto* selection = tile.AddComponent<Component_DecisionEggSelection>();
        selection->Slot = slots[i];
        auto* sprite = tile.AddComponent<platform::UISprite>();
        sprite->SetDepth(kDialogDepth + 11);
        sprite->SetDimensions(92, 150);
        platform::UIToolkit::AddWidgetCollider(tile);
        tile.AddComponent<platform::UIButton>()->onClick().AddListener(
            Bound<&Component_DecisionEggSelection::OnClick>(selection));
        selection->Title = Label(tile, "Title", 0.0f, 55.0f, 86);
        selection->Rarity = Label(tile, "Rarity", 0.0f, -55.0f, 86);
        selection->ItemIcon = Component_NGUI_DrawnObjectIcon::AddWithFrame(
            template_pieces::ToolkitChild(tile, "ItemIcon", 0.0f, 0.0f), 60.0f, kDialogDepth + 12);
        selection->SelectionBackground = &template_pieces::ToolkitChild(tile, "SelectionBackground", 0.0f, 0.0f);
        selection->SpinningRays = &template_pieces::ToolkitChild(tile, "SpinningRays", 0.0f, 0.0f);
        // Woken once all its parts are wired, because waking runs OnEnable, which writes the
        // title, rarity, icon and highlight.
        tile.SetActive(true);
      }
      platform::UIButton* okay =
          Button(root, "OkayButton", 0.0f, kButtonY, Bound<&Modal_DecisionEgg::OnConfirmClick>(dialog));
      dialog->OkayButton = &okay->gameObject();
    });
  }
  if (!engine.HasTemplate(ModalDecisionEggDefinition_UGUI::kPrefabName)) {
    engine.RegisterTemplate(ModalDecisionEggDefinition_UGUI::kPrefabName, [](platform::GameObject& root) {
      using template_pieces::EngineChild;
      // This dialog has its own, larger units; the pitch and size constants of the older toolkit
      // do not apply here.
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({800.0f, 900.0f});
      auto* dialog = root.AddComponent<Modal_DecisionEgg_UGUI>();
      dialog->headerIcon =
          EngineChild(root, "HeaderIcon", 0.0f, 320.0f, 160.0f, 160.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
      const Slot slots[] = {Slot::Decision1, Slot::Decision2, Slot::Decision3};
      for (int i = 0; i < 3; ++i) {
        const std::string name = "Selection" + std::to_string(i + 1);
        // The tiles sit at -240, 0 and 240. At 220 wide they leave gaps of 20 and span 700 of the
        // dialog's 800.
        platform::GameObject& tile = EngineChild(root, name.c_str(), -240.0f + 240.0f * i, 40.0f, 220.0f, 300.0f);
        // The slot is set before the tile wakes, so its first draw is of its own slot.
        tile.SetActive(false);
        auto* selection = tile.AddComponent<Component_DecisionEggSelection_UGUI>();
        selection->slot = slots[i];
        tile.AddComponent<platform::Image>();
        tile.AddComponent<platform::Button>()->onClick().AddListener(
            Bound<&Component_DecisionEggSelection_UGUI::BT_OnClick>(selection));
        selection->title = EngineChild(tile, "Title", 0.0f, 110.0f, 200.0f, 50.0f).AddComponent<platform::TextLabel>();
        selection->rarity = EngineChild(tile, "Rarity", 0.0f, -110.0f, 200.0f, 50.0f).AddComponent<platform::TextLabel>();
        selection->itemIcon =
            EngineChild(tile, "ItemIcon", 0.0f, 0.0f, 140.0f, 140.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
        selection->selectionBackground = &EngineChild(tile, "SelectionBackground", 0.0f, 0.0f, 220.0f, 300.0f);
        selection->spinningRays = &EngineChild(tile, "SpinningRays", 0.0f, 0.0f, 220.0f, 300.0f);
        selection->selectButton = &EngineChild(tile, "SelectButton", 0.0f, -150.0f, 160.0f, 60.0f);
        // As in the other dialog, waking comes last so that the first draw finds its labels and
        // icon.
        tile.SetActive(true);
      }
      platform::GameObject& okay = EngineChild(root, "OkayButton", 0.0f, -300.0f, 300.0f, 100.0f);
      okay.AddComponent<platform::Image>();
      okay.AddComponent<platform::Button>()->onClick().AddListener(Bound<&Modal_DecisionEgg_UGUI::BT_OnConfirmClick>(dialog));
      dialog->okayButton = &okay;
    });
  }
}

// Returns the button's object. It shows itself after OnLevelReady has been called and the bank
// holds an egg.
platform::GameObject* EggBankScreens::BuildHudButton(platform::Engine& /*engine*/, platform::GameObject& hud) {
  // In the HUD's left column, above the shop's button in the lower left corner of the safe area.
  platform::GameObject& safeArea = Component_NGUI_CanvasSafeArea::AddFrame(hud, "SafeArea_EggBank")->gameObject();
  platform::GameObject& object = template_pieces::ToolkitChild(hud, "Egg_Bank", 0.0f, 0.0f);
  auto* sprite = object.AddComponent<platform::UISprite>();
  sprite->SetDepth(20);
  // All four edges are measured from the safe area's lower left corner: 20 to 140 across and 150
  // to 240 up, a button of 120 by 90.
  sprite->SetAnchor(platform::UIWidget::Edge::Left, &safeArea, 0.0f, 20.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Right, &safeArea, 0.0f, 140.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Bottom, &safeArea, 0.0f, 150.0f);
  sprite->SetAnchor(platform::UIWidget::Edge::Top, &safeArea, 0.0f, 240.0f);
  platform::UIToolkit::AddWidgetCollider(object);
  // Added before the UIButton, whose listener needs this component as its target.
  auto* button = object.AddComponent<Component_NGUI_EggBankButton>();
  object.AddComponent<platform::UIButton>()->onClick().AddListener(
      template_pieces::Bound<&Component_NGUI_EggBankButton::OnPressed>(button));
  auto* status = template_pieces::ToolkitChild(object, "StatusLabel", 0.0f, -36.0f).AddComponent<platform::UILabel>();
  status->SetDepth(21);
  status->SetDimensions(110, 18);
  button->StatusLabel = status;
  button->UnopenedEggsIndicator = &template_pieces::ToolkitChild(object, "UnopenedEggsIndicator", 40.0f, 40.0f);
  button->BounceOffMarker = &template_pieces::ToolkitChild(object, "BounceOffMarker", 0.0f, 80.0f);
  platform::GameObject& tip = template_pieces::ToolkitChild(object, "TapToOpenTip", 0.0f, 90.0f);
  // Off until ShowFullStatus switches it on.
  tip.SetActive(false);
  button->TapToOpenTip = &tip;
  return &object;
}

}  // namespace ashvale
