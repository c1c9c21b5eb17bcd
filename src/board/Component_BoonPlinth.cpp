/*
 * Shows a wish's shop item on the plinth, sells it for premium currency and sends the bought item
 * to the board. SetActive and SetInactive store or clear the wish, Update polls until the shop
 * unlocks, and RefreshShoppableItem turns that state into an offer, its price, its icon and the
 * flames or the locked image. A tap opens a confirmation whose answer leads to CompletePurchase or
 * CancelPurchase, and the offer is frozen while _isWaitingForConfirm is set. Plinths also share a
 * static subscriber list, through which one call refreshes them together.
 */
#include "board/Component_BoonPlinth.h"

#include <algorithm>
#include <string>

#include "board/Board.h"
#include "board/BoardContext.h"
#include "board/BoardContextOf.h"
#include "board/BoardServices.h"
#include "board/DrawnObject.h"
#include "board/ObjectTween.h"
#include "board/data/ItemSource.h"
#include "board/data/MatchObjectDefinition.h"
#include "economy/Currencies.h"
#include "economy/EconTypes.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"

namespace ashvale {
namespace {

// The plinth's board object (the template's root object), else the board object it hangs off.
const BoardContext& PlinthContext(const Component_BoonPlinth& plinth) {
  if (const DrawnObject* root = plinth.DrawnObjectRoot.Get()) return root->Context();
  return BoardContextOf(plinth);
}

// Makes the same choice as PlinthContext, so the site and the context come from the same board
// object.
BoardSite PlinthSite(const Component_BoonPlinth& plinth) {
  if (const DrawnObject* root = plinth.DrawnObjectRoot.Get()) return root->Site();
  return BoardSiteOf(plinth);
}

CustomCallServices& Calls(const Component_BoonPlinth& plinth) {
  return PlinthContext(plinth).CustomCalls();
}

// A template handle that is unset or whose object is gone is skipped, so a plinth may lack some of
// these parts.
void Show(const platform::Handle<platform::GameObject>& object, bool shown) {
  if (platform::GameObject* target = object.Get()) target->SetActive(shown);
}

}  // namespace

Component_BoonPlinth::~Component_BoonPlinth() = default;

// The list is built on first use, so it does not depend on the order in which statics are
// initialised. It holds handles, not ownership.
std::vector<platform::Handle<Component_BoonPlinth>>& Component_BoonPlinth::Subscribers() {
  static std::vector<platform::Handle<Component_BoonPlinth>> s_subscribers;
  return s_subscribers;
}

void Component_BoonPlinth::RaiseBoonPlinthRefresh() {
  // A copy: a refresh may subscribe or unsubscribe plinths.
  const auto subscribers = Subscribers();
  // A plinth destroyed by an earlier refresh in this loop still has an entry in the copy; its
  // handle then gives null and is passed over.
  for (const auto& handle : subscribers) {
    if (Component_BoonPlinth* plinth = handle.Get()) plinth->RefreshShoppableItem();
  }
}

// Removing the plinth first keeps it in the list once, however often this is called, so one raise
// refreshes it once.
void Component_BoonPlinth::Subscribe() {
  Unsubscribe();
  Subscribers().emplace_back(this);
}

void Component_BoonPlinth::Unsubscribe() {
  auto& subscribers = Subscribers();
  std::erase_if(subscribers, [this](const platform::Handle<Component_BoonPlinth>& handle) {
    // Entries of plinths that no longer exist are swept out along with this one.
    return handle.Get() == nullptr || handle.Get() == this;
  });
}

void Component_BoonPlinth::OnDestroy() {
  Unsubscribe();
  DestroyIcon();
}

void Component_BoonPlinth::Start() {
  CustomCallServices& calls = Calls(*this);
  // Outside a playable wishing-well event the plinth hides and never reaches Subscribe here, so
  // purchases elsewhere do not refresh it.
  if (!calls.IsPlayerInEventLevelAndEventIsPlayable() || !calls.EventHasWishingWell()) {
    gameObject().SetActive(false);
    return;
  }
  RefreshShoppableItem();
  Subscribe();
}

void Component_BoonPlinth::SetActive(const BoonWish& wish) {
  _activeWish = wish;
  // Before the unlock the wish is just stored; CheckItemShopUnlocked does the refresh once the
  // shop opens.
  if (_isItemShopUnlocked) RefreshShoppableItem();
}

void Component_BoonPlinth::SetInactive() {
  _activeWish.reset();
  // With no wish the refresh falls to the locked look. If a confirmation is open, the refresh
  // returns at once and the offer stays until the dialog is answered.
  RefreshShoppableItem();
}

void Component_BoonPlinth::Update() {
  if (_isAnimating && ItemRoot.Get() && !ObjectTween::IsPlaying(*ItemRoot.Get(), k_popTween)) _isAnimating = false;
  // The unlocked flag is never set back to false, so polling ends for good after the first
  // success.
  if (_isItemShopUnlocked) return;
  // Once a second of game time; after a long pause it runs once a frame until it has caught up.
  const double now = engine().clock().time();
  // The next time advances in steps of one second from 0. If the first frame comes at 3.5, the
  // checks due at 0, 1, 2 and 3 run on four successive frames, and the next is due after 4.
  if (now > _nextUpdateTime) {
    _nextUpdateTime += 1.0;
    CheckItemShopUnlocked();
  }
}

void Component_BoonPlinth::CheckItemShopUnlocked() {
  if (_isItemShopUnlocked || !_activeWish) return;
  CustomCallServices& calls = Calls(*this);
  // The unlock waits for a valid wish and a clear view: a popup, a cinematic or a missing level UI
  // puts it off to a later check.
  if (!_activeWish->hasRecord || calls.IsWishExpired(*_activeWish) || _isAnimating || calls.AnyPopupsShowing() ||
      calls.IsInCinematic() || !calls.InLevelUIExists())
    return;
  if (calls.IsEventItemShopUnlocked()) {
    _isItemShopUnlocked = true;
    RefreshShoppableItem();
  }
}

void Component_BoonPlinth::DestroyIcon() {
  if (DrawnObject* icon = _icon.Get()) icon->DestroyDrawnObject_UI_Icon(DrawnObject::IsOnDestroy::No,
                                                                       DrawnObject::SkipSuperAnchorCheck::No);
  _icon = nullptr;
}

void Component_BoonPlinth::RefreshShoppableItem() {
  // The offered item must not change under an open confirmation, since CompletePurchase charges
  // the cost held in _shoppableItemDef.
  if (_isWaitingForConfirm) return;
  // Copied before the offer is worked out again, to tell below whether the icon must be rebuilt.
  const std::optional<BoonShopItem> previous = _shoppableItemDef;
  CustomCallServices& calls = Calls(*this);
  if (_isItemShopUnlocked && _activeWish) {
    if (!_activeWish->hasRecord || calls.IsWishExpired(*_activeWish) || _activeWish->ShoppableItem.empty()) {
      _shoppableItemDef.reset();
    } else {
      // The lookup may find nothing; the plinth then shows as locked, just as for an expired wish
      // or one without an item.
      _shoppableItemDef = calls.FindShopItem(_activeWish->ShoppableItem);
    }
  } else {
    _shoppableItemDef.reset();
  }

  const bool offered = _shoppableItemDef.has_value();
  Show(LeftFlameLarge, offered);
  Show(RightFlameLarge, offered);
  Show(SkyRays, offered);
  Show(CanvasRoot, offered);
  Show(LockedImage, !offered);
  if (!offered) {
    DestroyIcon();
    return;
  }
  if (platform::TextLabel* text = TextGemCost.Get())
    text->SetText(std::to_string(_shoppableItemDef->currentCost) + " <sprite name=DensIconGem>");
  // An unchanged offer with a living icon keeps it, so repeated refreshes do not replay the pop.
  // The price text has already been written by then.
  if (previous == _shoppableItemDef && _icon.Get()) return;
  DestroyIcon();
  DrawnObject* icon = DrawnObject::CreateIcon_ForInWorld(PlinthSite(*this), _shoppableItemDef->PrefabName);
  _icon = icon;
  platform::GameObject* root = ItemRoot.Get();
  if (icon == nullptr || root == nullptr) return;
  icon->Root().transform().SetParent(&root->transform(), platform::Transform::Keep::LocalPosition);
  _isAnimating = true;
  // The root starts at zero size so that the tween makes the icon grow into view. The tween's name
  // is what Update asks about to clear _isAnimating.
  root->transform().SetLocalScale({0.0f, 0.0f, 0.0f});
  ObjectTween::ScaleTo(*root, k_popTween, 0.8f, 2.0f, 2.0f, 0.3f);
  // Without a canvas renderer the icon is ordered from 0.
  int baseOrder = 0;
  if (platform::GameObject* canvas = CanvasRoot.Get()) {
    if (const auto* renderer = canvas->GetComponent<platform::Renderer>()) baseOrder = renderer->sortingOrder();
  }
  SetRecursiveSortingOrder(icon->Root(), baseOrder);
}

// Each level of the hierarchy is drawn one step above its parent. With a base order of 5, the icon
// root's renderers get 6, its children's 7 and its grandchildren's 8.
void Component_BoonPlinth::SetRecursiveSortingOrder(platform::GameObject& object, int order) {
  for (platform::Renderer* renderer : object.GetComponents<platform::Renderer>()) renderer->SetSortingOrder(order + 1);
  for (platform::Transform* child : object.transform().children()) {
    if (child != nullptr) SetRecursiveSortingOrder(child->gameObject(), order + 1);
  }
}

void Component_BoonPlinth::TryShowConfirmPurchasePopup() {
  if (!_isItemShopUnlocked || _isWaitingForConfirm || !_shoppableItemDef) return;
  const auto definition = PlinthContext(*this).Definitions()[_shoppableItemDef->PrefabName];
  // The definition is the dialog's focus, so an item without one cannot be bought here.
  if (!definition || !Calls(*this).EventHasWishingWell()) return;
  // Set before the dialog is shown, so that an answer given during the call already finds the flag
  // set.
  _isWaitingForConfirm = true;
  // The dialog may outlive the plinth. The callbacks hold a handle instead of a raw pointer and do
  // nothing once the plinth is gone.
  const platform::Handle<Component_BoonPlinth> self(this);
  BoonPurchaseConfirmation confirmation;
  confirmation.titleTerm = std::string(k_titleTerm);
  confirmation.bodyTerm = std::string(k_bodyTerm);
  confirmation.cost = _shoppableItemDef->currentCost;
  confirmation.focus = definition.get();
  confirmation.onConfirm = [self] {
    if (Component_BoonPlinth* plinth = self.Get()) plinth->CompletePurchase();
  };
  confirmation.onCancel = [self] {
    if (Component_BoonPlinth* plinth = self.Get()) plinth->CancelPurchase();
  };
  confirmation.onCantAfford = [self] {
    if (Component_BoonPlinth* plinth = self.Get()) plinth->_isWaitingForConfirm = false;
  };
  Calls(*this).ShowBoonPurchaseConfirmation(std::move(confirmation));
}

void Component_BoonPlinth::CancelPurchase() {
  _isWaitingForConfirm = false;
  // Catches up on changes of wish or shop that were ignored while the dialog was open.
  RefreshShoppableItem();
}

void Component_BoonPlinth::CompletePurchase() {
  // One confirmation buys once: a second answer of the same dialog finds the flag cleared.
  if (!_isWaitingForConfirm) return;
  _isWaitingForConfirm = false;
  if (!_shoppableItemDef) return;
  // Works on a copy: the waiting flag is now clear, so a refresh raised during the purchase could
  // replace or reset the member.
  const BoonShopItem item = *_shoppableItemDef;
  CustomCallServices& calls = Calls(*this);
  const CurrencySource source{item.ObjectDef, -1, std::nullopt};
  if (!Currencies::CanAfford(CurrencyID::Premium, item.currentCost)) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    calls.SendStoreFunnelEvent("boon_shop", "fail", item.ObjectDef);
    return;
  }
  const Currencies::ChargeResult charged =
      Currencies::Charge(CurrencyID::Premium, item.currentCost, EnumEconSpendType::BUY_ITEM_BOON, &source);
  // The charge has the last word, even after CanAfford said yes. Nothing below, from tracking to
  // the item itself, happens unless it went through.
  if (!charged.charged) {
    Currencies::ShowNotEnoughPremiumCurrency(false);
    calls.SendStoreFunnelEvent("boon_shop", "fail", item.ObjectDef);
    return;
  }
  calls.TrackPurchasedStoreOrBuildItem(item.PrefabName, item.currentCost, item.currency);
  if (!item.permaIncrementTag.empty()) calls.ItemPurchasedWithIncrementTag(item.permaIncrementTag, item.permaCostIncrement);
  calls.SendStoreFunnelEvent("boon_shop", "success", item.ObjectDef);
  if (const auto definition = PlinthContext(*this).Definitions()[item.PrefabName]) calls.IncPurchaseCount(definition->PrefabName);

  // Without a root object the item starts its glide from the point (0, 0).
  platform::Vector2 from{};
  if (const DrawnObject* root = DrawnObjectRoot.Get()) {
    const platform::Vector3 centre = root->DrawnCenter();
    from = {centre.x, centre.y};
  }
  DrawnObject* created = DrawnObject::CreateAtPointAndSwoopToFreeCell(
      PlinthSite(*this), item.PrefabName, from, nullptr, ItemSource::Custom(ItemSource::CustomSourceBoonItem), {},
      DrawnObject::ShakeCamera::No, DrawnObject::k_defaultParticleZPush);
  if (created != nullptr) created->AttachParticles("ParticleRoot_ShopBuyImpact", 1.5f);
  // The gems and the item they bought are saved together, at once.
  calls.SaveAfterGrant();

  // Clearing the offer and the icon makes the refresh see a new offer, so it looks up the item
  // afresh and plays the pop again even when the same item returns.
  _shoppableItemDef.reset();
  DestroyIcon();
  RefreshShoppableItem();
  PlinthContext(*this).Services().PlaySound(BoardSoundId::SFX_Vavu_TapGiveButton);
}

}  // namespace ashvale
