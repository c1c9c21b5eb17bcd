#pragma once

// The player of a host test in the camp: once the fly-by set offer's parachute hovers over its group
// it is tapped where it is seen, and in the offer's dialog the buy button is tapped. Step it from the
// host's beforeFrame; each purchase (the dialog closed after the buy) is reported.

#include <functional>
#include <optional>
#include <string>

#include "board/DrawnObject.h"
#include "board/data/MatchObjectDefinition.h"
#include "features/flybyshops/Component_BaseFlyByShopOrb.h"
#include "features/flybyshops/Component_FlyByShopSetOffer.h"
#include "features/flybyshops/Component_UGUI_ModalFlyByItemOffers.h"
#include "features/flybyshops/FlyByShopItemsOffer.h"
#include "features/flybyshops/Component_UGUI_ModalFlyBySetOffer.h"
#include "features/flybyshops/FlyByShopSetOffer.h"
#include "game/CameraManager.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Engine.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/ui/UIDump.h"

namespace host_test {

// The "/" path of a scene object from the scene root, as the UI dump names it.
inline std::string PathOf(const platform::GameObject& object) {
  std::string path = object.Name();
  for (const platform::Transform* up = object.transform().parent(); up; up = up->parent())
    path = up->gameObject().Name() + "/" + path;
  return path;
}

class ParachuteBuyer {
 public:
  enum class Step { Waiting, Tapped, Buying };
  struct Purchase {
    std::string prefab;
    int price = 0;  // 0 for the free first offer
  };

  // Called on the parachute's tap (the offered kind) and with each purchase made.
  std::function<void(const std::string& prefab)> onTapped;
  std::function<void(const Purchase& purchase)> onBought;
  std::string dialogDump;

  void Frame() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    switch (m_step) {
      case Step::Waiting: {
        const auto* parachute = engine->FindObjectOfType<ashvale::Component_FlyByShopSetOffer>();
        if (!parachute || parachute->State() != ashvale::Component_FlyByShopSetOffer::FlyingState::Hovering) return;
        const platform::Camera* camera = ashvale::CameraManager::Camera();
        const auto* object = parachute->gameObject().GetComponent<ashvale::DrawnObject>();
        const ashvale::FlyByShopSetOffer* offer = parachute->Offer();
        if (!camera || !object || !offer || !offer->MatchObjectDefinition()) return;
        m_pending = {offer->MatchObjectDefinition()->PrefabName, offer->IsFree() ? 0 : offer->Price()};
        if (onTapped) onTapped(m_pending.prefab);
        const platform::Vector3 screen = camera->WorldToScreenPoint({object->X(), object->Y(), 0.0f});
        engine->input().PressAt(kFinger, {screen.x, screen.y});
        engine->input().Release(kFinger);
        m_step = Step::Tapped;
        return;
      }
      case Step::Tapped: {
        const auto* dialog = engine->FindObjectOfType<ashvale::Component_UGUI_ModalFlyBySetOffer>();
        if (!dialog || !dialog->IsShowing()) return;
        dialogDump = platform::UIDump::Text(*engine);
        const std::optional<platform::Vector2> buy =
            platform::UIDump::ScreenCenterOf(*engine, PathOf(dialog->gameObject()) + "/BuyButton");
        if (!buy) return;
        engine->input().PressAt(kFinger, *buy);
        engine->input().Release(kFinger);
        m_step = Step::Buying;
        return;
      }
      case Step::Buying: {
        const auto* dialog = engine->FindObjectOfType<ashvale::Component_UGUI_ModalFlyBySetOffer>();
        if (dialog && dialog->IsShowing()) return;
        ++m_bought;
        if (onBought) onBought(m_pending);
        m_step = Step::Waiting;
        return;
      }
    }
  }

  int Bought() const { return m_bought; }

 private:
  static constexpr int kFinger = 3;
  Step m_step = Step::Waiting;
  Purchase m_pending;
  int m_bought = 0;
};

// The same for the items offer: its orb is tapped once it is on the screen, and in its dialog each
// item not bought yet is bought in turn; each purchase is reported with its price.
class ItemsOrbBuyer {
 public:
  std::function<void(int price)> onBought;

  void Frame() {
    platform::Engine* engine = platform::Engine::Current();
    if (!engine || engine->input().touchCount() > 0 || engine->input().PendingSteps() > 0) return;
    auto* dialog = engine->FindObjectOfType<ashvale::Component_UGUI_ModalFlyByItemOffers>();
    const auto* own = dialog && dialog->IsShowing()
                          ? dynamic_cast<const ashvale::Component_UGUI_ModalFlyByItemOffers::ModalDefinition*>(dialog->Definition().get())
                          : nullptr;
    if (own && own->ItemsOffer) {
      ashvale::FlyByShopItemsOffer& offer = *own->ItemsOffer;
      if (m_tapped >= 0 && static_cast<std::size_t>(m_tapped) < offer.Offers.size() && offer.Offers[m_tapped].Purchased) {
        if (onBought) onBought(m_price);
        m_tapped = -1;
      }
      for (std::size_t i = 0; i < offer.Offers.size(); ++i) {
        if (offer.Offers[i].Purchased) continue;
        const std::optional<platform::Vector2> buy = platform::UIDump::ScreenCenterOf(
            *engine, PathOf(dialog->gameObject()) + "/ItemView" + std::to_string(i) + "/BuyButton");
        if (!buy) return;
        m_tapped = static_cast<int>(i);
        m_price = offer.Offers[i].IsFree ? 0 : offer.Price(i);
        engine->input().PressAt(kFinger, *buy);
        engine->input().Release(kFinger);
        return;
      }
      return;
    }
    if (m_tapped >= 0) {
      // The last purchase closed the dialog.
      if (onBought) onBought(m_price);
      m_tapped = -1;
    }
    const auto* orb = engine->FindObjectOfType<ashvale::Component_FlyByShopItemsOffer>();
    const platform::Camera* camera = ashvale::CameraManager::Camera();
    const auto* object = orb ? orb->gameObject().GetComponent<ashvale::DrawnObject>() : nullptr;
    if (!camera || !object) return;
    const platform::Vector3 screen = camera->WorldToScreenPoint({object->X(), object->Y(), 0.0f});
    if (screen.x < 100.0f || screen.x > 980.0f) return;
    engine->input().PressAt(kFinger, {screen.x, screen.y});
    engine->input().Release(kFinger);
  }

 private:
  static constexpr int kFinger = 4;
  int m_tapped = -1;
  int m_price = 0;
};

}  // namespace host_test
