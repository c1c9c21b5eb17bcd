// The live icons of board objects in both UI generations: made from a template on a test board,
// fitted into their rect or collider, recoloured, replaced and refitted.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "board/DrawnObject.h"
#include "board/PlacementTestSupport.h"
#include "game/widgets/Component_NGUI_DrawnObjectIcon.h"
#include "game/widgets/Component_UGUI_DrawnObjectIcon.h"
#include "game/widgets/DrawnObjectIconSite.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/ParticleSystemRenderer.h"
#include "platform/engine/SortingGroup.h"
#include "platform/engine/SpriteRenderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIButton.h"
#include "platform/ui/UIWidget.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// Registers templates with the test engine, has two icon components make board objects from them,
// and reads the outcome back from bounds, sorting groups and renderers. SetUp installs the site
// that gives the icons their board; a test then defines art, makes a holder of known size and asks
// its icon for the object. Creation happens within the call, while the removal of an old anchor
// and the toolkit icon's fitting are checked after a frame has run, so the calls to Frames must
// stay where they are.
class DrawnObjectIconTest : public board_test::PlacementFixture {
 protected:
  void SetUp() override {
    PlacementFixture::SetUp();
    // The icons of the test's engine make their objects on the test board.
    DrawnObjectIconSite::Install(engine, [this] { return BoardSite(*board); });
    // The site lambda reads the board when it is called, not when it is installed, so the board
    // has to be ready by the time an icon makes its object, not before the install.
    BuildFullBoard(2, 2);
  }

  // A template whose object shows one sprite of that size and colour (width 0: no sprite at all);
  // with sparkles, two particle effects of start size 2: "Sparkle" scales on its own, "Glow" with
  // its hierarchy.
  void DefineArt(const std::string& prefab, platform::Vector2 size,
                 platform::Color color = platform::Color::White(), bool sparkles = false) {
    // Definition and template share one name, because an icon is asked for its object by that
    // single string.
    Define(prefab);
    // The captures are copies: the function runs later, when an icon makes an object, and by then
    // the parameters of DefineArt are gone.
    engine.RegisterTemplate(prefab, [size, color, sparkles](platform::GameObject& go) {
      go.AddComponent<DrawnObject>();
      if (sparkles) {
        for (const char* name : {"Sparkle", "Glow"}) {
          auto* particles = go.engine().CreateGameObject(name, &go.transform())->AddComponent<platform::ParticleSystem>();
          particles->SetStartSize(2.0f);
          particles->SetStartSpeed(4.0f);
          // Glow's size already follows its transform, so an icon that also scaled its start
          // values would shrink it twice.
          if (std::string(name) == "Glow") particles->SetScalingMode(platform::ParticleSystem::ScalingMode::Hierarchy);
        }
      }
      // The effects are added before this return, so a template may have particles and no sprite.
      // The width alone decides; the height is not looked at.
      if (size.x == 0.0f) return;
      // The sprite sits on a child, so an icon must search below the object's root to measure or
      // recolour it.
      platform::GameObject* art = go.engine().CreateGameObject("Art", &go.transform());
      auto* sprite = art->AddComponent<platform::SpriteRenderer>();
      sprite->SetSpriteSize(size);
      sprite->SetColor(color);
    });
  }

  // The rect gets its size before the icon is added, so the icon has something to fit into as soon
  // as it looks. The engine owns the holder; the returned pointer is for use within the test.
  Component_UGUI_DrawnObjectIcon* EngineIcon(platform::Vector2 size) {
    platform::GameObject* holder = engine.CreateGameObject("Icon");
    holder->AddComponent<platform::RectTransform>()->SetSizeDelta(size);
    return holder->AddComponent<Component_UGUI_DrawnObjectIcon>();
  }

  // Measured from the root down, so the sprite on the Art child counts.
  static platform::Bounds BoundsOf(DrawnObject& object) { return Globals::GetTotalBounds(object.Root()); }
};

// The art is 2 by 1 in a rect of 100 by 100, so the width is the tighter side: 100 / 2 = 50 per
// unit, halved by the scale function to 25. That gives 2 x 25 = 50 wide and 1 x 25 = 25 high.
TEST_F(DrawnObjectIconTest, AWideObjectInASquareRectIsFittedByItsWidthAndCentred) {
  DefineArt("Wide", {2.0f, 1.0f}, platform::Color::White(), true);
  auto* icon = EngineIcon({100.0f, 100.0f});
  int loaded = 0;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.scale = [](const MatchObjectDefinition&) { return 0.5f; };
  options.onLoaded = [&loaded](DrawnObject&) { ++loaded; };
  DrawnObject* shown = icon->CreateLayeredObject("Wide", options);
  ASSERT_NE(shown, nullptr);
  // No frame has run yet: the callback comes before CreateLayeredObject returns.
  EXPECT_EQ(loaded, 1);
  const platform::Bounds bounds = BoundsOf(*shown);
  EXPECT_NEAR(bounds.size().x, 100.0f * 0.5f, 1e-3f) << "the width fills the rect times the scale";
  EXPECT_NEAR(bounds.size().y, 25.0f, 1e-3f) << "the aspect is kept";
  EXPECT_NEAR(bounds.center.x, icon->transform().position().x, 1e-3f);
  EXPECT_NEAR(bounds.center.y, icon->transform().position().y, 1e-3f);

  // Hung under its anchor, sorted into the UI's layer, and stripped of board behaviour.
  platform::GameObject* anchor = icon->IconObject();
  ASSERT_NE(anchor, nullptr);
  EXPECT_EQ(anchor->Name(), "SuperRootForAnchor");
  EXPECT_EQ(anchor->transform().parent(), &icon->transform());
  auto* group = anchor->GetComponent<platform::SortingGroup>();
  ASSERT_NE(group, nullptr);
  // The options name neither a layer nor an order, so this pair is what an icon uses by default.
  EXPECT_EQ(group->sortingLayerName(), "Screen UI");
  EXPECT_EQ(group->sortingOrder(), 1);
  // The object stays visible while its DrawnObject component is switched off.
  EXPECT_FALSE(shown->enabled());

  // Particle effects follow the scale function, except one that scales with its hierarchy.
  for (const platform::ParticleSystem* particles :
       anchor->GetComponentsInChildren<platform::ParticleSystem>(platform::IncludeInactive::Yes)) {
    SCOPED_TRACE(particles->gameObject().Name());
    // At scale 0.5, Sparkle goes from size 2 and speed 4 to 1 and 2; Glow keeps 2 and 4.
    const bool own = particles->gameObject().Name() == "Sparkle";
    EXPECT_FLOAT_EQ(particles->startSize(), own ? 1.0f : 2.0f);
    EXPECT_FLOAT_EQ(particles->startSpeed(), own ? 2.0f : 4.0f);
  }
}

// The list of callbacks stands in for a count of creations: asking again for the template on show
// must return the same pointer and add no name, while another template must add its own.
TEST_F(DrawnObjectIconTest, TheSameTemplateKeepsItsObjectAndAnotherReplacesIt) {
  DefineArt("Shrub", {1.0f, 1.0f});
  DefineArt("Lantern", {1.0f, 2.0f});
  auto* icon = EngineIcon({50.0f, 50.0f});
  std::vector<std::string> loaded;
  const auto record = [&loaded](DrawnObject& object) { loaded.push_back(object.PrefabName()); };
  using Icon = Component_UGUI_DrawnObjectIcon;
  // This overload takes a bare callback, with the particle and tween choices as arguments instead
  // of a LayerOptions.
  DrawnObject* first = icon->CreateLayeredObject("Shrub", record, Icon::ParticleSystems::Keep, Icon::Tweens::Keep);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(icon->CreateLayeredObject("Shrub", record, Icon::ParticleSystems::Keep, Icon::Tweens::Keep), first);
  EXPECT_EQ(loaded, std::vector<std::string>{"Shrub"}) << "the second call calls nobody back";

  const platform::Handle<DrawnObject> firstHandle(first);
  // Taken while the first icon is alive. A handle turns false when its object is destroyed, which
  // a raw pointer could not tell.
  const platform::Handle<platform::GameObject> firstAnchor(icon->IconObject());
  DrawnObject* second = icon->CreateLayeredObject("Lantern", record, Icon::ParticleSystems::Keep, Icon::Tweens::Keep);
  ASSERT_NE(second, nullptr);
  // The old pointer is compared but not read through, since its object is on the way out.
  EXPECT_NE(second, first);
  // Destruction may wait for the frame, so the handle is tested after one step.
  Frames(1);
  EXPECT_FALSE(firstAnchor) << "the first icon went with its anchor";
  EXPECT_EQ(icon->CachedPrefab(), "Lantern");
  EXPECT_EQ(loaded, (std::vector<std::string>{"Shrub", "Lantern"}));

  // Anchor, cached name and instance are gone as soon as the call returns; no frame is needed
  // between.
  icon->Unload();
  EXPECT_EQ(icon->IconObject(), nullptr);
  EXPECT_EQ(icon->CachedPrefab(), "");
  EXPECT_EQ(icon->DrawnObjectInstance(), nullptr);
}

// SetAlpha keeps the sprite's own red, green and blue, so (1, 0.5, 0.2, 1) becomes (1, 0.5, 0.2,
// 0.5). SetColor replaces the four channels together, which brings alpha back to 1.
TEST_F(DrawnObjectIconTest, AlphaColourAndAnObjectWithoutSprites) {
  DefineArt("Tinted", {1.0f, 1.0f}, platform::Color(1.0f, 0.5f, 0.2f, 1.0f));
  auto* icon = EngineIcon({50.0f, 50.0f});
  ASSERT_NE(icon->CreateMaskedLayeredObject("Tinted", Component_UGUI_DrawnObjectIcon::ParticleSystems::Keep), nullptr);
  // An assertion that stops the test, because front() on an empty list would be undefined
  // behaviour.
  ASSERT_EQ(icon->SpriteRenderers().size(), 1u);
  platform::SpriteRenderer* sprite = icon->SpriteRenderers().front().Get();
  EXPECT_EQ(sprite->maskInteraction(), platform::SpriteRenderer::MaskInteraction::VisibleInsideMask);
  icon->SetAlpha(0.5f);
  EXPECT_EQ(sprite->color(), platform::Color(1.0f, 0.5f, 0.2f, 0.5f));
  icon->SetColor(platform::Color(0.0f, 1.0f, 0.0f, 1.0f));
  EXPECT_EQ(sprite->color(), platform::Color(0.0f, 1.0f, 0.0f, 1.0f));

  // Zero-width art is shown as it came: not fitted, and nobody is told it loaded.
  DefineArt("Invisible", {0.0f, 0.0f});
  auto* empty = EngineIcon({50.0f, 50.0f});
  int loaded = 0;
  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.onLoaded = [&loaded](DrawnObject&) { ++loaded; };
  DrawnObject* shown = empty->CreateLayeredObject("Invisible", options);
  // The object is returned although onLoaded stays silent, so the callback cannot be used to learn
  // whether creation succeeded.
  ASSERT_NE(shown, nullptr);
  // The untouched scale shows that the fit was skipped: without a sprite there is no width to set
  // against the 50 of the rect.
  EXPECT_EQ(shown->Root().transform().localScale(), platform::Vector3::One());
  EXPECT_EQ(loaded, 0);
  empty->SetAlpha(0.5f);  // no renderers: nothing to do
}

// A masked icon shows its effects only inside the mask, as its sprites; an unmasked one leaves them.
TEST_F(DrawnObjectIconTest, AMaskedIconsParticleEffectsShowOnlyInsideTheMask) {
  DefineArt("Sparkling", {1.0f, 1.0f}, platform::Color::White(), true);
  const struct {
    const char* name;
    bool masked;
    platform::SpriteMaskInteraction expected;
  } cases[] = {
      {"masked", true, platform::SpriteMaskInteraction::VisibleInsideMask},
      {"unmasked", false, platform::SpriteMaskInteraction::None},
  };
  // A new icon for each case, so that the object kept from the masked case cannot answer for the
  // unmasked one.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* icon = EngineIcon({50.0f, 50.0f});
    Component_UGUI_DrawnObjectIcon::LayerOptions options;
    options.applyMask = c.masked;
    ASSERT_NE(icon->CreateLayeredObject("Sparkling", options), nullptr);
    platform::GameObject* anchor = icon->IconObject();
    ASSERT_NE(anchor, nullptr);
    const auto effects = anchor->GetComponentsInChildren<platform::ParticleSystem>(platform::IncludeInactive::Yes);
    // Without this count the loop below would pass on an empty list. The two effects differ in
    // scaling mode, and masking must treat them alike.
    ASSERT_EQ(effects.size(), 2u);
    for (platform::ParticleSystem* particles : effects) {
      SCOPED_TRACE(particles->gameObject().Name());
      EXPECT_EQ(particles->renderer().maskInteraction(), c.expected);
    }
  }
}

// The world texts under the icon (labels outside the UI's layout) sort just above the object: the
// requested order plus the icon's offset, plus one; inactive texts and laid-out UI labels are left.
TEST_F(DrawnObjectIconTest, TheWorldTextsUnderTheIconSortJustAboveTheObject) {
  DefineArt("Counted", {1.0f, 1.0f});
  auto* icon = EngineIcon({50.0f, 50.0f});
  // The offset is added to the requested order: 2 + 3 = 5 for the object and 6 for the text above
  // it.
  icon->_sortingLayerOffset = 3;
  platform::GameObject* count = engine.CreateGameObject("Count", &icon->transform());
  count->AddComponent<platform::TextLabel>("x3");
  platform::GameObject* hidden = engine.CreateGameObject("Hidden", &icon->transform());
  hidden->AddComponent<platform::TextLabel>("x4");
  hidden->SetActive(false);
  platform::GameObject* laidOut = engine.CreateGameObject("Caption", &icon->transform());
  // The RectTransform is what marks this label as laid out by the UI; Count has none.
  laidOut->AddComponent<platform::RectTransform>();
  laidOut->AddComponent<platform::TextLabel>("Reward");

  Component_UGUI_DrawnObjectIcon::LayerOptions options;
  options.sortingLayer = "HUD";
  options.sortingOrder = 2;
  ASSERT_NE(icon->CreateLayeredObject("Counted", options), nullptr);
  const auto* group = count->GetComponent<platform::SortingGroup>();
  ASSERT_NE(group, nullptr) << "the world text gets a sorting group";
  EXPECT_EQ(group->sortingLayerName(), "HUD");
  EXPECT_EQ(group->sortingOrder(), 2 + 3 + 1);
  const auto* anchorGroup = icon->IconObject()->GetComponent<platform::SortingGroup>();
  ASSERT_NE(anchorGroup, nullptr);
  EXPECT_EQ(anchorGroup->sortingOrder(), 2 + 3) << "the object itself one below";
  EXPECT_EQ(hidden->GetComponent<platform::SortingGroup>(), nullptr) << "an inactive text is left";
  EXPECT_EQ(laidOut->GetComponent<platform::SortingGroup>(), nullptr) << "a UI label is drawn with its canvas";

  // Another template shown again keeps the one group and sets it anew.
  DefineArt("Other", {1.0f, 1.0f});
  // A different template is needed to apply new options, since a repeated name keeps the object
  // already shown. The orders become 5 + 3 = 8 and 9.
  options.sortingOrder = 5;
  ASSERT_NE(icon->CreateLayeredObject("Other", options), nullptr);
  // Counts the components, because a second group added on reload would go unnoticed by
  // GetComponent.
  EXPECT_EQ(count->GetComponents<platform::SortingGroup>().size(), 1u);
  EXPECT_EQ(count->GetComponent<platform::SortingGroup>()->sortingOrder(), 5 + 3 + 1);
}

TEST_F(DrawnObjectIconTest, TheToolkitIconFitsItsColliderAndRefitsToANewScale) {
  DefineArt("Wide", {2.0f, 1.0f});
  platform::GameObject* holder = engine.CreateGameObject("ToolkitIcon");
  auto* icon = Component_NGUI_DrawnObjectIcon::AddWithFrame(*holder, 100.0f, 1);
  DrawnObject* shown = icon->DrawObject("Wide", false);
  // The object exists at once; the fit to the collider comes with the frame below, which also sets
  // Started.
  ASSERT_NE(shown, nullptr);
  Frames(1);
  ASSERT_TRUE(icon->Started());
  // Bounds are in world units and the collider's 100 is in toolkit units, so the root scale is
  // divided out before comparing.
  const float rootScale = GuiManager::k_NGUI_UIRootScale.x;
  EXPECT_NEAR(BoundsOf(*shown).size().x / rootScale, 100.0f, 1e-2f);
  EXPECT_EQ(icon->PrefabNameOfDrawnObject(), "Wide");

  // A new scale clears Started, and the next frame fits the same object again: 100 x 2 = 200.
  icon->SetIconScale(2.0f);
  EXPECT_FALSE(icon->Started());
  Frames(1);
  EXPECT_TRUE(icon->Started());
  EXPECT_NEAR(BoundsOf(*shown).size().x / rootScale, 200.0f, 1e-2f) << "twice the collider";
  // An empty log here lets the count of one further down belong to the bare icon alone.
  EXPECT_EQ(log.Errors(), std::vector<std::string>{});

  // Without a widget or canvas to draw in front of, the set-up says so and goes on.
  platform::GameObject* bare = engine.CreateGameObject("BareIcon");
  // The collider still gives the fit a size; what this holder lacks is the widget.
  bare->AddComponent<platform::BoxCollider>()->SetSize({100.0f, 100.0f, 0.0f});
  auto* lost = bare->AddComponent<Component_NGUI_DrawnObjectIcon>();
  ASSERT_NE(lost->DrawObject("Wide", true), nullptr);
  Frames(1);
  EXPECT_TRUE(lost->Started());
  ASSERT_EQ(log.Errors().size(), 1u);
  EXPECT_NE(log.Errors()[0].find("Could not find main widget on Component_NGUI_DrawnObjectIcon."), std::string::npos);
  log.Clear();

  // Clearing also disables the component, not just the object it drew.
  lost->ClearDrawnObject();
  EXPECT_FALSE(lost->HasDrawnObject());
  EXPECT_FALSE(lost->enabled());
}

}  // namespace
}  // namespace ashvale
