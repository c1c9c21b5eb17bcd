/*
 * Builds and runs the dialogs that show what was redeemed: the item dialog in an older and an
 * engine-UI form, the gold-pass dialog and the premium land dialog. The templates have to be
 * registered first; they lay out the objects and give the dialog its shared services.
 * InitFromDefinition then fills it for one showing. Both item dialogs grant their gift as they
 * close, through RedeemOnce and the _isRedeemed flag that InitFromDefinition resets. The gold-pass
 * and premium land dialogs grant nothing; they close and report.
 */
#include "features/redeem/ui/CRMRedeemDialogs.h"

#include <functional>
#include <map>
#include <memory>
#include <utility>

#include "board/BoardSite.h"
#include "board/DrawnObject.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Engine.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/tween/Tweening.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIGrid.h"
#include "platform/ui/UIWidget.h"
#include "ui/childmode/NoPurchaseModeLayout.h"
#include "ui/localisation/ScriptLocalization.h"

namespace ashvale {

using Listener = platform::SerialEvent<>::Listener;

namespace {

// The older dialog's grid cells, three to a page.
constexpr float kOlderCellWidth = 80.0f;
constexpr float kOlderCellHeight = 110.0f;
// The engine-UI dialog's grid cells.
constexpr float kCellWidth = 280.0f;
constexpr float kCellHeight = 300.0f;

// No value means that the payload gets no row in either item dialog. An empty name is a different
// case: the row is made and shows the id instead.
std::optional<std::string> ObjectName(const CRMRedeemDialogServices* services, const std::string& id) {
  return services && services->objectName ? services->objectName(id) : std::nullopt;
}

// A payload without a target has no label, so its count text ends after the amount.
std::optional<std::string> LevelLabel(const CRMRedeemDialogServices* services, const std::string& target) {
  return target.empty() || !services || !services->levelLabel ? std::nullopt : services->levelLabel(target);
}

// The gift's items granted (and confirmed once saved) and the dialog's closing told.
void Grant(const CRMRedeemDialogServices* services, const RedeemGiftData& gift) {
  // The grant is asked for before the closing is told, so whoever hears of the closing can count
  // on the grant having been called.
  if (services && services->grantItems) services->grantItems(gift);
  if (services && services->itemDialogClosed) services->itemDialogClosed(gift.id);
}

// "redeemed" with every payload's amount summed per id, those without a row included.
void Report(const CRMRedeemDialogServices* services, const RedeemGiftData& gift) {
  // The amounts keep the order in which the ids first appear, and the map holds each id's position
  // among them. Payloads a 2, b 1, a 3 give a at 0 and b at 1, and so a 5, b 1.
  std::vector<std::pair<std::string, std::int32_t>> amounts;
  std::map<std::string, std::size_t> at;
  for (const CRMRedeemPayloadData& payload : gift.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    // For an id seen before, emplace changes nothing and gives back the old entry, so the amount
    // goes to the position stored at first.
    const auto [found, added] = at.emplace(payload.id, amounts.size());
    if (added) amounts.emplace_back(payload.id, 0);
    amounts[found->second].second += payload.amount;
  }
  // A gift without payloads is not reported.
  if (!amounts.empty() && services && services->report) services->report("redeemed", amounts);
}

// A gift granted once per showing, however its dialog closes: the grant, the close (unless the
// dialog is closing already), then the report. Without a gift nothing is granted; the dialog still
// closes.
void RedeemOnce(bool& redeemed, const RedeemGiftData* gift, std::shared_ptr<const CRMRedeemDialogServices> services,
                bool comesFromHide, const std::function<void()>& hide) {
  if (redeemed) return;
  // Set before the grant and before hide(), because hide() comes back here through Hide and
  // RedeemItems(true). That second call must stop at the check above, or the gift would be granted
  // again and the calls would never end.
  redeemed = true;
  if (!gift) {
    // Without a gift the flag is set all the same, so the Hide called here runs straight through
    // to the base class.
    if (!comesFromHide) hide();
    return;
  }
  // The gift belongs to the dialog's definition, which closing may release. The copy, and the
  // services pointer taken by value, keep the report after hide() independent of the dialog.
  const RedeemGiftData granted = *gift;
  Grant(services.get(), granted);
  // When the call comes from Hide, that method goes on to close the dialog itself.
  if (!comesFromHide) hide();
  Report(services.get(), granted);
}

// Characters of UTF-8 text (its bytes that begin one).
std::size_t CharacterCount(const std::string& text) {
  // A byte whose top two bits are 10 continues a character and is not counted. "é" is C3 A9: C3
  // masked with C0 gives C0 and counts, A9 gives 80 and does not, so the result is 1, where size()
  // would say 2.
  std::size_t count = 0;
  for (const char c : text)
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++count;
  return count;
}

void DestroyChildren(platform::GameObject& parent) {
  platform::Engine* engine = platform::Engine::Current();
  if (!engine) return;
  // Taken as a list of its own before the loop, so that destroying a child cannot disturb the walk
  // over the parent's children.
  const std::vector<platform::Transform*> children = parent.transform().children();
  for (platform::Transform* child : children) engine->Destroy(&child->gameObject());
}

}  // namespace

const char* CRMRedeemModalPremiumLandDefinition::PrefabNameOf(int land) {
  switch (land) {
    case 1:
      return "ModalCRMRedeemPremiumLand1";
    case 2:
      return "ModalCRMRedeemPremiumLand2";
    // Any number other than 1 or 2 gets the third land's template, so the range has to be checked
    // by the caller.
    default:
      return "ModalCRMRedeemPremiumLand3";
  }
}

std::string CRMRedeemItemModal::ItemCountText(const CRMRedeemPayloadData& payload,
                                              const std::optional<std::string>& level) {
  // An amount of 5 gives "x5", or "x5 -> Camp" when the level's label is "Camp".
  const std::string count = "x" + std::to_string(payload.amount);
  return level ? count + " -> " + *level : count;
}

void CRMRedeemItemModalElement::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    using namespace no_purchase_layout;
    auto* row = root.AddComponent<CRMRedeemItemModalElement>();
    platform::GameObject& image = Child(root, "ItemImage", 0.0f, 20.0f);
    // Both handles point at the same object: Init draws the icon into it through ItemImage and
    // switches it on through itemIcon.
    row->ItemImage = &image;
    row->itemIcon = &image;
    row->ItemName = Label(root, "ItemName", 0.0f, -30.0f, static_cast<int>(kOlderCellWidth) - 4);
    row->ItemCount = Label(root, "ItemCount", 0.0f, -55.0f, static_cast<int>(kOlderCellWidth) - 4);
  });
}

void CRMRedeemItemModalElement::Init(const CRMRedeemPayloadData& payload, const CRMRedeemDialogServices* services) {
  const std::optional<std::string> name = ObjectName(services, payload.id);
  // The id stands in for a missing or empty name, so a row is never without a text.
  const std::string shown = name && !name->empty() ? *name : payload.id;
  if (platform::UILabel* label = ItemName.Get()) {
    label->SetText(shown);
    // A name of exactly kLongNameCharacters keeps the normal size. The size is not set back
    // anywhere, which works because rows are made anew for a showing.
    if (CharacterCount(shown) > kLongNameCharacters) label->SetFontSize(kLongNameFontSize);
  }
  if (platform::UILabel* label = ItemCount.Get())
    label->SetText(CRMRedeemItemModal::ItemCountText(payload, LevelLabel(services, payload.target)));
  // The drawn icon is kept in the row because ActivateMask needs it later to reach its sprites.
  if (platform::GameObject* image = ItemImage.Get())
    m_itemDrawnObject = DrawnObject::CreateIcon_ForNGUI(
        services && services->iconSite ? services->iconSite() : BoardSite(), payload.id, *image, false);
  if (platform::GameObject* icon = itemIcon.Get()) icon->SetActive(true);
}

void CRMRedeemItemModal::RegisterTemplate(platform::Engine& engine,
                                          std::shared_ptr<const CRMRedeemDialogServices> services) {
  // InitFromDefinition makes its rows from this template by name, so it is registered together
  // with the dialog.
  CRMRedeemItemModalElement::RegisterTemplate(engine);
  engine.RegisterTemplate(CRMRedeemModalDefintion::kPrefabName, [services](platform::GameObject& root) {
    using namespace no_purchase_layout;
    platform::GameObject& window = Window(root);
    auto* dialog = root.AddComponent<CRMRedeemItemModal>();
    // The template's function holds its own share of the services and passes it on to the dialogs
    // it builds.
    dialog->m_services = services;
    Label(window, "Label_Header", 0.0f, toolkit_dialog::kHeaderY, toolkit_dialog::kLabelWidth)
        ->SetText(ScriptLocalization::Get("Script/CRMRedeem_ItemsHeader"));
    // The grid's first cell is centred on its origin and its widget spans a page of cells from
    // there: a row shows while its centre lies between half a cell left of the widget and the
    // widget's right end.
    platform::GameObject& grid = Child(window, "grid", -kOlderCellWidth, 40.0f);
    auto* layout = grid.AddComponent<platform::UIGrid>();
    layout->cellWidth = kOlderCellWidth;
    layout->cellHeight = kOlderCellHeight;
    auto* band = grid.AddComponent<platform::UIWidget>();
    band->SetPivot(platform::UIPivot::Left);
    band->SetDimensions(static_cast<int>(kOlderCellWidth) * CRMRedeemItemModal::kRowsPerPage,
                        static_cast<int>(kOlderCellHeight));
    // The same place that was given to Child above, set once more after the pivot and size so that
    // the grid ends there whatever those did to its position.
    band->transform().SetLocalPosition({-kOlderCellWidth, 40.0f, 0.0f});
    dialog->_elements.grid = &grid;
    const platform::Rect local = band->localRect();
    dialog->_cellWidth = layout->cellWidth;
    // With three cells of 80 and a band from 0 to 240, the left edge is 0 - 40 = -40 and the right
    // edge 240. The rows of the page shown have their centres at 0, 80 and 160, inside both.
    dialog->_leftEdgePos = local.x - layout->cellWidth * 0.5f;
    dialog->_rightEdgePos = local.x + local.width;
    // A button's object (the preset hands back its label).
    const auto button = [&window](const char* name, float x, float y, int width, Listener onClick, const std::string& text) {
      // Button gives back the label inside the button, so the button's own object is the label's
      // parent.
      platform::UILabel* label = Button(window, name, x, y, width, std::move(onClick));
      label->SetText(text);
      return &label->gameObject().transform().parent()->gameObject();
    };
    dialog->_elements.leftButton =
        button("LeftButton", -134.0f, 40.0f, 28, Listener::Bind<&CRMRedeemItemModal::OnClick_Left>(dialog), "<");
    dialog->_elements.rightButton =
        button("RightButton", 134.0f, 40.0f, 28, Listener::Bind<&CRMRedeemItemModal::OnClick_Right>(dialog), ">");
    dialog->_elements.redeemButton =
        button("RedeemButton", 0.0f, toolkit_dialog::kButtonY, toolkit_dialog::kButtonWidth,
               Listener::Bind<&CRMRedeemItemModal::OnClick_Redeem>(dialog), ScriptLocalization::Get("Script/Button_Okay"));
    // Bound to the same handler as the redeem button: closing with the X grants the gift too.
    dialog->_elements.closeButton =
        button("CloseButton", toolkit_dialog::kCloseBoxX, toolkit_dialog::kCloseBoxY, toolkit_dialog::kCloseBoxSize,
               Listener::Bind<&CRMRedeemItemModal::OnClick_Redeem>(dialog), "X");
  });
}

void CRMRedeemItemModal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Reset before the early return below, so that a showing without a usable definition can still
  // be closed by its buttons.
  _isRedeemed = false;
  // A definition of another type becomes null here. The dialog then has no rows, and RedeemItems
  // finds no gift to grant.
  _definition = std::dynamic_pointer_cast<CRMRedeemModalDefintion>(definition);
  platform::GameObject* grid = _elements.grid.Get();
  if (!_definition || !grid) return;
  // Rows of an earlier showing go.
  RemoveAllItems();
  _pageIndex = 0;
  _isTweening = false;
  for (const CRMRedeemPayloadData& payload : _definition->Item.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    // Leaves out the row alone. The grant and the report work from the whole gift, so this payload
    // is still part of both.
    if (!ObjectName(m_services.get(), payload.id)) continue;
    platform::GameObject* made = engine().InstantiateTemplate(CRMRedeemItemModalElement::kPrefabName, &grid->transform());
    auto* row = made ? made->GetComponent<CRMRedeemItemModalElement>() : nullptr;
    if (!row) continue;
    row->Init(payload, m_services.get());
    NGUI_MenuItems.emplace_back(row);
  }
  // Runs once after all rows are in the grid, which gives them the places that Update and
  // NavigateItem go by.
  if (auto* layout = grid->GetComponent<platform::UIGrid>()) layout->Reposition();
  // Needs the finished rows, since it works on the icons their Init has drawn.
  ActivateMask();
}

void CRMRedeemItemModal::RemoveAllItems() {
  // The list is emptied before the objects are destroyed, so Update and NavigateItem no longer
  // meet the old rows.
  NGUI_MenuItems.clear();
  if (platform::GameObject* grid = _elements.grid.Get()) DestroyChildren(*grid);
}

// Limits the icons' sprites to the area of a sprite mask, so that a row sliding in or out is cut
// off at the mask's edge.
void CRMRedeemItemModal::ActivateMask() {
  for (const auto& item : NGUI_MenuItems) {
    const CRMRedeemItemModalElement* row = item.Get();
    const DrawnObject* icon = row ? row->m_itemDrawnObject.Get() : nullptr;
    if (!icon) continue;
    // Inactive sprites are included because a part of an icon that is switched off now may be
    // shown later and must then be masked as well.
    for (platform::SpriteRenderer* sprite :
         icon->gameObject().GetComponentsInChildren<platform::SpriteRenderer>(platform::IncludeInactive::Yes))
      sprite->SetMaskInteraction(platform::SpriteMaskInteraction::VisibleInsideMask);
  }
}

void CRMRedeemItemModal::Update() {
  // A row shows only while it lies in the page's band.
  for (const auto& item : NGUI_MenuItems) {
    CRMRedeemItemModalElement* row = item.Get();
    if (!row) continue;
    // Goes by the row's position and not by the page number, so rows appear and vanish one by one
    // while a page slides.
    const bool inside = IsInViewport(row->transform().localPosition().x);
    // Written only on a change, as this runs over all rows at every update.
    if (row->gameObject().activeSelf() != inside) row->gameObject().SetActive(inside);
  }
}

void CRMRedeemItemModal::NavigateItem(Direction direction) {
  // A step during a slide is dropped: the targets are worked out from the rows' present positions,
  // and halfway through a slide they would end off the grid.
  if (_isTweening) return;
  const int rows = static_cast<int>(NGUI_MenuItems.size());
  if (direction == Direction::Left && _pageIndex < 1) return;
  if (direction == Direction::Right && _pageIndex >= rows / kRowsPerPage) return;
  // Going left moves the rows to the right and the other way round. With cells of 80, three to a
  // page, the shift is +240 or -240.
  const float shift = (direction == Direction::Left ? 1.0f : -1.0f) * _cellWidth * kRowsPerPage;
  // Collected first, so that the loop below knows which living row is the last, even when some
  // handles are empty.
  std::vector<CRMRedeemItemModalElement*> moving;
  for (const auto& item : NGUI_MenuItems)
    if (CRMRedeemItemModalElement* row = item.Get()) moving.push_back(row);
  for (std::size_t i = 0; i < moving.size(); ++i) {
    platform::Vector3 to = moving[i]->transform().localPosition();
    to.x += shift;
    auto tween = platform::Tweening::LocalMoveTo(moving[i]->gameObject(), to, kPageSeconds);
    // All tweens take the same time, so the last row's end stands for the end of the slide. When
    // no tween is made, the flag stays off and paging is not blocked.
    if (i + 1 == moving.size() && tween) {
      _isTweening = true;
      // The tween may end after the dialog is gone. The handle then gives null, where a plain
      // pointer would be left dangling.
      const platform::Handle<CRMRedeemItemModal> self(this);
      tween->SetOnComplete([self] {
        if (CRMRedeemItemModal* dialog = self.Get()) dialog->_isTweening = false;
      });
    }
  }
  // Changes at the start of the slide, not at its end; _isTweening keeps another step from using
  // it in between.
  _pageIndex += direction == Direction::Left ? -1 : 1;
}

// Redeems before the base class closes the dialog, so any way of closing that comes through here
// grants the gift. After RedeemItems(false) the flag is already set, and this only closes.
void CRMRedeemItemModal::Hide() {
  RedeemItems(true);
  NGUI_ModalDialog::Hide();
}

void CRMRedeemItemModal::RedeemItems(bool comesFromHide) {
  // Passes a pointer into the definition, or null when there is none, and the dialog's own flag,
  // which RedeemOnce changes in place.
  RedeemOnce(_isRedeemed, _definition ? &_definition->Item : nullptr, m_services, comesFromHide, [this] { Hide(); });
}

void CRMRedeemItemModalElement_UGUI::RegisterTemplate(platform::Engine& engine) {
  engine.RegisterTemplate(kPrefabName, [](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({kCellWidth, kCellHeight});
    auto* row = root.AddComponent<CRMRedeemItemModalElement_UGUI>();
    row->_itemIcon =
        EngineChild(root, "ItemIcon", 0.0f, 50.0f, 180.0f, 180.0f).AddComponent<Component_UGUI_DrawnObjectIcon>();
    row->_itemName = EngineLabel(root, "ItemName", 0.0f, -80.0f);
    row->_itemCount = EngineLabel(root, "ItemCount", 0.0f, -125.0f);
  });
}

void CRMRedeemItemModalElement_UGUI::Init(const CRMRedeemPayloadData& payload,
                                          const CRMRedeemDialogServices* services) {
  const std::optional<std::string> name = ObjectName(services, payload.id);
  // Falls back to the id as the older row does, but keeps one font size whatever the length.
  if (platform::TextLabel* label = _itemName.Get()) label->SetText(name && !name->empty() ? *name : payload.id);
  if (platform::TextLabel* label = _itemCount.Get())
    label->SetText(CRMRedeemItemModal::ItemCountText(payload, LevelLabel(services, payload.target)));
  // The icon component draws the object with its mask itself, so this dialog needs no step like
  // ActivateMask.
  if (Component_UGUI_DrawnObjectIcon* icon = _itemIcon.Get()) {
    (void)icon->CreateMaskedLayeredObject(payload.id, Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep);
    icon->SetEnabled(true);
  }
}

void CRMRedeemItemModal_UGUI::RegisterTemplate(platform::Engine& engine,
                                               std::shared_ptr<const CRMRedeemDialogServices> services) {
  CRMRedeemItemModalElement_UGUI::RegisterTemplate(engine);
  engine.RegisterTemplate(CRMRedeemModalDefintion_UGUI::kPrefabName, [services](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1200.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<CRMRedeemItemModal_UGUI>();
    dialog->m_services = services;
    EngineLabel(root, "Label_Header", 0.0f, 500.0f)->SetText(ScriptLocalization::Get("Script/CRMRedeem_ItemsHeader"));
    // Exactly kColumns cells wide, which matches the places InitFromDefinition works out around
    // the grid's centre.
    dialog->_grid = &EngineChild(root, "Grid", 0.0f, 80.0f, kCellWidth * kColumns, 700.0f);
    EngineButton(root, "RedeemButton", 0.0f, -460.0f, 400.0f, 140.0f,
                 Bound<&CRMRedeemItemModal_UGUI::OnClick_Redeem>(dialog));
    // As in the older dialog, the close button redeems as well.
    EngineButton(root, "CloseButton", 440.0f, 540.0f, 100.0f, 100.0f,
                 Bound<&CRMRedeemItemModal_UGUI::OnClick_Redeem>(dialog));
  });
}

void CRMRedeemItemModal_UGUI::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  // Set back ahead of the early return, so that each showing can redeem once and can be closed
  // even without a gift.
  _isRedeemed = false;
  _definition = std::dynamic_pointer_cast<CRMRedeemModalDefintion_UGUI>(definition);
  platform::GameObject* grid = _grid.Get();
  if (!_definition || !grid) return;
  // Removes the rows of an earlier showing; otherwise the new ones would be laid over them.
  DestroyChildren(*grid);
  // Counts the rows made, not the payloads, so a payload that is left out leaves no gap in the
  // grid.
  int index = 0;
  for (const CRMRedeemPayloadData& payload : _definition->Item.payloads.value_or(std::vector<CRMRedeemPayloadData>())) {
    if (!ObjectName(m_services.get(), payload.id)) continue;
    platform::GameObject* made = engine().InstantiateTemplate(CRMRedeemItemModalElement_UGUI::kPrefabName, &grid->transform());
    auto* row = made ? made->GetComponent<CRMRedeemItemModalElement_UGUI>() : nullptr;
    if (!row) continue;
    // Cells fill the grid's rows from its top left.
    const int column = index % kColumns;
    const int line = index / kColumns;
    if (auto* rect = made->GetComponent<platform::RectTransform>())
      rect->SetAnchoredPosition({(static_cast<float>(column) - (kColumns - 1) * 0.5f) * kCellWidth,
                                 200.0f - static_cast<float>(line) * kCellHeight});
    row->Init(payload, m_services.get());
    ++index;
  }
}

// The same order as in the older dialog: the gift is granted first, and RedeemOnce leaves the
// closing to this method.
void CRMRedeemItemModal_UGUI::Hide() {
  RedeemItems(true);
  UGUI_ModalDialog::Hide();
}

void CRMRedeemItemModal_UGUI::RedeemItems(bool comesFromHide) {
  RedeemOnce(_isRedeemed, _definition ? &_definition->Item : nullptr, m_services, comesFromHide, [this] { Hide(); });
}

void CRMRedeemGoldPassModal::RegisterTemplate(platform::Engine& engine,
                                              std::shared_ptr<const CRMRedeemDialogServices> services) {
  engine.RegisterTemplate(CRMRedeemModalGoldPassDefinition::kPrefabName, [services](platform::GameObject& root) {
    using namespace template_pieces;
    root.AddComponent<platform::RectTransform>()->SetSizeDelta({1000.0f, 1200.0f});
    root.AddComponent<platform::Image>();
    auto* dialog = root.AddComponent<CRMRedeemGoldPassModal>();
    dialog->m_services = services;
    EngineLabel(root, "Label_Header", 0.0f, 500.0f)
        ->SetText(ScriptLocalization::Get("Script/CRMRedeem_GoldPassHeader"));
    // Left empty in the template; InitFromDefinition puts the season's picture into it.
    dialog->ContainerSeasonPurchaseImage = &EngineChild(root, "ContainerSeasonPurchaseImage", 0.0f, 60.0f, 800.0f, 700.0f);
    platform::GameObject& button = EngineButton(root, "RedeemButton", 0.0f, -460.0f, 400.0f, 140.0f,
                                                Bound<&CRMRedeemGoldPassModal::RedeemItems>(dialog));
    EngineLabel(button, "Label", 0.0f, 0.0f)->SetText(ScriptLocalization::Get("Script/Button_Okay"));
  });
}

void CRMRedeemGoldPassModal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  UGUI_ModalDialog::InitFromDefinition(definition);
  const std::optional<std::string> teaser =
      m_services && m_services->purchaseTeaserImage ? m_services->purchaseTeaserImage() : std::nullopt;
  platform::GameObject* container = ContainerSeasonPurchaseImage.Get();
  // The picture is optional. Without a name, or with one that has no template, the dialog shows
  // just its header and button.
  if (teaser && !teaser->empty() && container && engine().HasTemplate(*teaser))
    (void)engine().InstantiateTemplate(*teaser, &container->transform());
}

void CRMRedeemGoldPassModal::RedeemItems() {
  // Ignores a tap that arrives when the dialog is no longer showing, so the pass is not reported a
  // second time.
  if (!IsShowing()) return;
  Hide();
  if (m_services && m_services->report) m_services->report("redeemed", {{"ashvale_gold_pass", 1}});
}

void CRMRedeemPremiumLandModal::RegisterTemplates(platform::Engine& engine,
                                                  std::shared_ptr<const CRMRedeemDialogServices> services) {
  // Registers one template per land under its own name. All three are built alike with all three
  // icons, and InitFromDefinition picks the one to show.
  for (int land = 1; land <= 3; ++land) {
    engine.RegisterTemplate(CRMRedeemModalPremiumLandDefinition::PrefabNameOf(land), [services](platform::GameObject& root) {
      using namespace no_purchase_layout;
      platform::GameObject& window = Window(root);
      auto* dialog = root.AddComponent<CRMRedeemPremiumLandModal>();
      dialog->m_services = services;
      Label(window, "Label_Header", 0.0f, toolkit_dialog::kHeaderY, toolkit_dialog::kLabelWidth)
          ->SetText(ScriptLocalization::Get("Script/CRMRedeem_PremiumLandHeader"));
      const auto icon = [&window](const char* name, const char* sprite) {
        platform::GameObject& object = Child(window, name, 0.0f, toolkit_dialog::kPictureY);
        auto* picture = object.AddComponent<platform::UISprite>();
        picture->SetSpriteName(sprite);
        picture->SetDepth(3);
        picture->SetDimensions(static_cast<int>(toolkit_dialog::kIconSize), static_cast<int>(toolkit_dialog::kIconSize));
        return &object;
      };
      dialog->premiumLand1Icon = icon("PremiumLand1Icon", "PremiumLand_1");
      dialog->premiumLand2Icon = icon("PremiumLand2Icon", "PremiumLand_2");
      dialog->premiumLand3Icon = icon("PremiumLand3Icon", "PremiumLand_3");
      Button(window, "RedeemButton", 0.0f, toolkit_dialog::kButtonY, toolkit_dialog::kButtonWidth,
             Listener::Bind<&CRMRedeemPremiumLandModal::RedeemItems>(dialog))
          ->SetText(ScriptLocalization::Get("Script/Button_Okay"));
    });
  }
}

void CRMRedeemPremiumLandModal::InitFromDefinition(const std::shared_ptr<ModalDialogDefinition>& definition) {
  NGUI_ModalDialog::InitFromDefinition(definition);
  // Pointers to the handles in the order of the lands, so that land 2 is icons[1].
  const platform::Handle<platform::GameObject>* icons[] = {&premiumLand1Icon, &premiumLand2Icon, &premiumLand3Icon};
  // The template leaves all three icons on, so they are switched off before one is chosen.
  for (const auto* icon : icons)
    if (platform::GameObject* object = icon->Get()) object->SetActive(false);
  platform::EngineLog::Log("Premium Land Redeem processing " + (definition ? definition->PrefabName : std::string("none")));
  // Emptied before the checks, so a definition that is refused leaves no id of an earlier showing
  // to report.
  premiumLandId.clear();
  const auto land = std::dynamic_pointer_cast<CRMRedeemModalPremiumLandDefinition>(definition);
  // The range check also guards the index below: a land of 0 or 4 would read outside the three
  // icons.
  if (!land || land->Land < 1 || land->Land > 3) return;
  premiumLandId = land->redeemItem;
  platform::EngineLog::Log("Premium Land Redeem Modal is processing " + premiumLandId);
  if (platform::GameObject* object = icons[land->Land - 1]->Get()) object->SetActive(true);
}

void CRMRedeemPremiumLandModal::RedeemItems() {
  if (!IsShowing()) return;
  Hide();
  // Without an id the dialog still closes, but nothing is reported.
  if (m_services && m_services->report && !premiumLandId.empty()) m_services->report("redeemed", {{premiumLandId, 1}});
}

}  // namespace ashvale
