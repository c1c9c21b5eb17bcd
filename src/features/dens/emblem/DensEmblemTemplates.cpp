/*
 * Assembles the emblem objects in code and registers the builders with the engine by name.
 * BuildItem makes the layered item for both item templates, and the list entry is a container
 * around such an item. Containers hold only template names, so the templates must be registered by
 * the time a container makes its item.
 */
#include "features/dens/emblem/DensEmblemTemplates.h"

#include "features/dens/emblem/DensEmblemContainer.h"
#include "features/dens/emblem/DensEmblemItem.h"
#include "game/widgets/TemplatePieces.h"
#include "platform/engine/Animator.h"
#include "platform/engine/Engine.h"

namespace ashvale {
namespace {

using template_pieces::EngineChild;

platform::Image* LayerImage(platform::GameObject& root, const char* name) {
  return EngineChild(root, name, 0.0f, 0.0f, 120.0f, 120.0f).AddComponent<platform::Image>();
}

// The four layers over each other, the highlight around them and the sheen's animator.
DensEmblemItem* BuildItem(platform::GameObject& root) {
  root.AddComponent<platform::RectTransform>()->SetSizeDelta({120.0f, 120.0f});
  auto* item = root.AddComponent<DensEmblemItem>();
  // PlaySheen sets its trigger through this handle, so the animator sits on the item's root.
  item->_sheenAnimation = root.AddComponent<platform::Animator>();
  platform::GameObject& highlight = EngineChild(root, "Highlight", 0.0f, 0.0f, 140.0f, 140.0f);
  highlight.AddComponent<platform::Image>()->SetSprite(std::string("DensEmblem_Highlight"));
  highlight.SetActive(false);
  item->_highlight = &highlight;
  // The layers are created in the item's back-to-front order; keep that order when adding one.
  item->_imageBase = LayerImage(root, "Base");
  // Only the base gets its sprite here, because DensEmblemItem::Draw sets just a colour on it. The
  // other three receive theirs by index.
  item->_imageBase.Get()->SetSprite(std::string(DensEmblemTemplates::kBaseSprite));
  item->_imagePattern = LayerImage(root, "Pattern");
  item->_imageFrame = LayerImage(root, "Frame");
  item->_imageSymbol = LayerImage(root, "Symbol");
  return item;
}

}  // namespace

// Each name is tested separately, so an engine that already has one of the templates still gets
// the others.
void DensEmblemTemplates::Register(platform::Engine& engine) {
  if (!engine.HasTemplate(kEmblem))
    engine.RegisterTemplate(kEmblem, [](platform::GameObject& root) { BuildItem(root); });
  if (!engine.HasTemplate(kNoEmblem))
    engine.RegisterTemplate(kNoEmblem, [](platform::GameObject& root) {
      // Uses the same component type as the normal emblem, so a container can hold either one in
      // its single item handle, and SetEmblem can show the hidden layers again.
      DensEmblemItem* item = BuildItem(root);
      // Until an emblem is drawn on it, only the no-den icon shows.
      for (auto* layer : {&item->_imageBase, &item->_imagePattern, &item->_imageFrame, &item->_imageSymbol})
        layer->Get()->gameObject().SetActive(false);
      LayerImage(root, "NoEmblem")->SetSprite(std::string(kNoEmblemSprite));
    });
  if (!engine.HasTemplate(kListEntry))
    engine.RegisterTemplate(kListEntry, [](platform::GameObject& root) {
      root.AddComponent<platform::RectTransform>()->SetSizeDelta({130.0f, 130.0f});
      auto* container = root.AddComponent<DensEmblemContainer>();
      // No no-emblem template is set on a list entry, so SetNoEmblem has no effect there.
      container->_emblemTemplate = kEmblem;
      platform::GameObject& selected = EngineChild(root, "Selected", 0.0f, 0.0f, 130.0f, 130.0f);
      selected.AddComponent<platform::Image>()->SetSprite(std::string("DensEmblem_Selected"));
      container->_parentSelected = &selected;
      container->_parentNotSelected = &EngineChild(root, "NotSelected", 0.0f, 0.0f, 130.0f, 130.0f);
      // At 120 inside a 130 entry, the emblem leaves 5 units on each side for the selected image.
      platform::GameObject& holder = EngineChild(root, "Emblem", 0.0f, 0.0f, 120.0f, 120.0f);
      container->_emblemParent = &holder;
      // The tap area over the emblem.
      platform::GameObject& tap = EngineChild(root, "Tap", 0.0f, 0.0f, 130.0f, 130.0f);
      auto* image = tap.AddComponent<platform::Image>();
      // Zero alpha keeps the tap area invisible although it covers the whole entry.
      image->SetColor(platform::Color{1.0f, 1.0f, 1.0f, 0.0f});
      // A tap ends in Event_Select, so what it does depends on the callback given to
      // SetSelectionCallback.
      tap.AddComponent<platform::Button>()->onClick().AddListener(
          template_pieces::Bound<&DensEmblemContainer::Event_Select>(container));
    });
}

DensEmblemContainer* DensEmblemTemplates::AddContainer(platform::GameObject& parent, const char* name, float x, float y,
                                                       float size, bool noEmblem) {
  platform::GameObject& object = EngineChild(parent, name, x, y, size, size);
  auto* container = object.AddComponent<DensEmblemContainer>();
  // _emblemParent stays unset here, so the item is made under the container object itself.
  container->_emblemTemplate = kEmblem;
  if (noEmblem) container->_noEmblemTemplate = kNoEmblem;
  return container;
}

}  // namespace ashvale
