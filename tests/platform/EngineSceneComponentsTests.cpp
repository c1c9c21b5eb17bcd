/*
 * Builds small scenes in code and checks what cameras, 2D point queries, input, renderers,
 * particle systems and audio sources answer about them. A scene test makes an Engine on the stack,
 * creates objects through it, adds components, changes them and reads the result at once, or after
 * RunFrames or Advance where the effect needs a frame. Calls that take no engine, such as
 * Camera::Main() and Physics2D::OverlapPointAll, are made while just one Engine is alive; with two
 * alive, the engine is passed in. The audio record and the list of opened links are reached
 * without an engine and outlive a test, so the tests that read them clear them first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/AudioSource.h"
#include "platform/engine/Camera.h"
#include "platform/engine/Collider2D.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Input.h"
#include "platform/engine/MeshRenderer.h"
#include "platform/engine/ParticleSystem.h"
#include "platform/engine/Physics2D.h"
#include "platform/engine/SpriteRenderer.h"

namespace {

using platform::Bounds;
using platform::Engine;
using platform::GameObject;
using platform::Vector2;
using platform::Vector3;

// Compares per axis with a tolerance of 1e-4, because scaling and pixel conversion leave float
// rounding that an exact comparison would reject. A NaN in either vector makes a comparison false,
// so it fails the check instead of slipping through.
bool Near(const Vector3& a, const Vector3& b) {
  return std::fabs(a.x - b.x) < 1e-4f && std::fabs(a.y - b.y) < 1e-4f && std::fabs(a.z - b.z) < 1e-4f;
}

// Three overlapping shapes tell the ordering rules apart: the circle lies at z -2 and both boxes
// at z 1. Lower z comes first, and equal z falls back to the order in which the objects were made.
TEST(Physics2D, PointQueryFindsShapesThroughScaleAndOffsetNearestFirst) {
  Engine engine;
  GameObject* parent = engine.CreateGameObject("Parent");
  parent->transform().SetLocalScale({2.0f, 2.0f, 1.0f});
  GameObject* boxObject = engine.CreateGameObject("Box", &parent->transform());
  boxObject->transform().SetPosition({0.0f, 0.0f, 1.0f});
  auto* box = boxObject->AddComponent<platform::BoxCollider2D>();
  // Size and offset are in local units, so the parent's scale of 2 applies to both: half size 0.5
  // * 2 = 1 and offset 0.5 * 2 = 1. The box therefore covers x from 0 to 2 and y from -1 to 1.
  box->SetSize({1.0f, 1.0f});
  box->SetOffset({0.5f, 0.0f});  // world centre (1, 0), half size 1
  GameObject* circleObject = engine.CreateGameObject("Circle");
  circleObject->transform().SetPosition({1.5f, 0.0f, -2.0f});
  auto* circle = circleObject->AddComponent<platform::CircleCollider2D>();
  circle->SetRadius(1.0f);
  GameObject* tieObject = engine.CreateGameObject("SameDepthAsBox");
  tieObject->transform().SetPosition({1.0f, 0.0f, 1.0f});
  auto* tie = tieObject->AddComponent<platform::BoxCollider2D>();

  using Hits = std::vector<platform::Collider2D*>;
  // The circle spans x from 0.5 to 2.5 and was made after the box, yet it leads because of its
  // depth. Comparing whole vectors checks the order as well as the members.
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({1.0f, 0.0f}), (Hits{circle, box, tie}));
  EXPECT_EQ(platform::Physics2D::OverlapPoint({1.0f, 0.0f}), circle);
  // (0, 1) is a corner of the box. The circle's centre is about 1.8 away, beyond its radius of 1,
  // so the box is the only hit.
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({0.0f, 1.0f}), (Hits{box}));     // edge included
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({2.5f, 0.0f}), (Hits{circle}));  // on the circle
  EXPECT_TRUE(platform::Physics2D::OverlapPointAll({2.6f, 0.9f}).empty());
  // The bounds of a 2D shape are flat: they sit at the object's own z, and their size in z is 0.
  EXPECT_TRUE(Near(box->bounds().min(), {0.0f, -1.0f, 1.0f}));
  EXPECT_TRUE(Near(circle->bounds().size(), {2.0f, 2.0f, 0.0f}));

  // Each shape is taken out in a different way: the component disabled, its object deactivated,
  // its parent destroyed. No frame runs after Destroy, so a child of an object marked for
  // destruction has to leave the answers immediately.
  circle->SetEnabled(false);
  tieObject->SetActive(false);
  engine.Destroy(parent);
  EXPECT_TRUE(platform::Physics2D::OverlapPointAll({1.0f, 0.0f}).empty());
}

// The colliders of the last query are kept between queries: what changed since (a collider added to
// an object made earlier, an object activated again, one destroyed) shows in the next answer.
TEST(Physics2D, APointQueryFollowsCollidersChangedSinceTheLastQuery) {
  Engine engine;
  using Hits = std::vector<platform::Collider2D*>;
  // Made before "Near" but without a collider for now, so that the later AddComponent tests
  // whether the order follows the age of the object or that of the collider.
  GameObject* early = engine.CreateGameObject("Early");
  auto* near = engine.CreateGameObject("Near")->AddComponent<platform::CircleCollider2D>();
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({0.0f, 0.0f}), (Hits{near}));

  auto* added = early->AddComponent<platform::BoxCollider2D>();
  // Both shapes sit at the same depth. The new collider comes first because its object is older,
  // so appending new colliders to the end of a kept list would give the wrong order.
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({0.0f, 0.0f}), (Hits{added, near}));
  near->gameObject().SetActive(false);
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({0.0f, 0.0f}), (Hits{added}));
  near->gameObject().SetActive(true);
  engine.DestroyImmediate(early);
  EXPECT_EQ(platform::Physics2D::OverlapPointAll({0.0f, 0.0f}), (Hits{near}));
}

// With a 1000 x 500 screen and an orthographic size of 2, the view is 2 units high and 4 wide on
// either side of the camera, so one pixel is 4 / 500 = 0.008 units.
TEST(Camera, OrthographicConversionRoundTripsAndMainCameraIsTagged) {
  Engine engine;
  engine.application().screenWidth = 1000;
  engine.application().screenHeight = 500;
  EXPECT_EQ(platform::Camera::Main(), nullptr);
  GameObject* untagged = engine.CreateGameObject("Untagged");
  // An enabled camera is not enough to be the main one: without the tag on its object, the search
  // still answers null.
  untagged->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::Main(), nullptr);

  GameObject* object = engine.CreateGameObject("Main");
  object->SetTag(platform::Camera::kMainCameraTag);
  object->transform().SetPosition({10.0f, 20.0f, -10.0f});
  auto* camera = object->AddComponent<platform::Camera>();
  camera->SetOrthographicSize(2.0f);
  EXPECT_EQ(platform::Camera::Main(), camera);

  EXPECT_TRUE(Near(camera->ScreenToWorldPoint({500.0f, 250.0f, 0.0f}), {10.0f, 20.0f, -10.0f}));
  // Pixel (0, 0) is the lower left corner: 10 - 4 = 6 and 20 - 2 = 18. The z given is the distance
  // in front of the camera, so 10 from a camera at z -10 lands on 0.
  EXPECT_TRUE(Near(camera->ScreenToWorldPoint({0.0f, 0.0f, 10.0f}), {6.0f, 18.0f, 0.0f}));
  EXPECT_TRUE(Near(camera->ScreenToWorldPoint({1000.0f, 500.0f, 0.0f}), {14.0f, 22.0f, -10.0f}));
  const Vector3 world{11.5f, 19.25f, 3.0f};
  // The point becomes pixel (687.5, 156.25) at distance 13 and comes back unchanged. This holds
  // only if WorldToScreenPoint keeps fractions of a pixel and returns the distance in z.
  EXPECT_TRUE(Near(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world));

  camera->SetEnabled(false);
  EXPECT_EQ(platform::Camera::Main(), nullptr);
}

// The main camera is asked for several times a frame and the answer is kept between searches: each
// change made after it was found (a camera disabled, re-tagged, deactivated, destroyed, added to an
// object made earlier, or an earlier object activated) shows in the next answer as in a new search.
TEST(Camera, TheMainCameraFollowsChangesMadeAfterItWasFound) {
  Engine engine;
  const auto tagged = [&](const char* name) {
    GameObject* object = engine.CreateGameObject(name);
    object->SetTag(platform::Camera::kMainCameraTag);
    return object;
  };
  // The oldest tagged object has a camera but is inactive, so the searches below must pass over it
  // until the last step activates it.
  GameObject* inactiveFirst = tagged("InactiveFirst");
  inactiveFirst->AddComponent<platform::Camera>();
  inactiveFirst->SetActive(false);
  GameObject* bare = tagged("Bare");  // made before the others, given a camera later
  auto* a = tagged("A")->AddComponent<platform::Camera>();
  auto* b = tagged("B")->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::Main(), a);

  // In each of the next three pairs, "A" stops qualifying in one way and then qualifies again. The
  // answer has to move to "B" and also come back, since "A" is the older object; keeping a found
  // camera for as long as it is valid would miss the way back.
  a->SetEnabled(false);
  EXPECT_EQ(platform::Camera::Main(), b);
  a->SetEnabled(true);
  EXPECT_EQ(platform::Camera::Main(), a);

  a->gameObject().SetTag("Untagged");
  EXPECT_EQ(platform::Camera::Main(), b);
  a->gameObject().SetTag(platform::Camera::kMainCameraTag);
  EXPECT_EQ(platform::Camera::Main(), a);

  a->gameObject().SetActive(false);
  EXPECT_EQ(platform::Camera::Main(), b);
  a->gameObject().SetActive(true);
  EXPECT_EQ(platform::Camera::Main(), a);

  // With "B" gone and "A" disabled, no candidate is left: "Bare" has no camera yet and the first
  // object is inactive. The answer must be null, not a pointer to the destroyed camera.
  engine.DestroyImmediate(&b->gameObject());
  a->SetEnabled(false);
  EXPECT_EQ(platform::Camera::Main(), nullptr);
  a->SetEnabled(true);

  // "A" is enabled again and its camera is older than this one, but "Bare" is the older object, so
  // the new camera wins.
  auto* late = bare->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::Main(), late);
  inactiveFirst->SetActive(true);
  EXPECT_EQ(platform::Camera::Main(), inactiveFirst->GetComponent<platform::Camera>());
}

// Cameras on one object are met in their order on it, a camera made on an inactive object counts
// once the object is active, and each engine answers from its own cameras.
TEST(Camera, TheMainCameraKeepsTheSearchOrderWithinAnObjectAndPerEngine) {
  Engine first;
  GameObject* object = first.CreateGameObject("Main");
  object->SetTag(platform::Camera::kMainCameraTag);
  object->SetActive(false);
  // Both cameras are added while the object is inactive, so neither may count until
  // SetActive(true), and their order on the object must still be kept.
  auto* front = object->AddComponent<platform::Camera>();
  auto* back = object->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::Main(first), nullptr);
  object->SetActive(true);
  EXPECT_EQ(platform::Camera::Main(first), front);
  front->SetEnabled(false);
  EXPECT_EQ(platform::Camera::Main(first), back);
  front->SetEnabled(true);

  Engine second;
  GameObject* other = second.CreateGameObject("OtherMain");
  other->SetTag(platform::Camera::kMainCameraTag);
  auto* own = other->AddComponent<platform::Camera>();
  EXPECT_EQ(platform::Camera::Main(second), own);
  // Asking the second engine must not replace the answer kept for the first.
  EXPECT_EQ(platform::Camera::Main(first), front);

  // Destroys one component, not the object, so the second camera on the same object takes over.
  first.DestroyImmediate(front);
  EXPECT_EQ(platform::Camera::Main(first), back);
  second.Destroy(other);
  // Runs one frame after Destroy before asking again. The first engine's answer must not change
  // with it.
  second.Advance(1.0 / 60.0);
  EXPECT_EQ(platform::Camera::Main(second), nullptr);
  EXPECT_EQ(platform::Camera::Main(first), back);
}

TEST(Camera, ANarrowedViewportMapsItsOwnPixelsOntoTheView) {
  Engine engine;
  engine.application().screenWidth = 1000;
  engine.application().screenHeight = 500;
  GameObject* object = engine.CreateGameObject("Main");
  object->transform().SetPosition({0.0f, 0.0f, -10.0f});
  auto* camera = object->AddComponent<platform::Camera>();
  camera->SetOrthographicSize(2.0f);
  // Three quarters of the screen from the left: 750 x 500 pixels, aspect 1.5.
  camera->SetRect({0.0f, 0.0f, 0.75f, 1.0f});
  EXPECT_EQ(camera->pixelWidth(), 750);
  EXPECT_FLOAT_EQ(camera->aspect(), 1.5f);
  EXPECT_TRUE(Near(camera->ScreenToWorldPoint({375.0f, 250.0f, 10.0f}), {0.0f, 0.0f, 0.0f}));
  // Half the view is 2 * 1.5 = 3 units wide, so the right edge of the viewport, pixel 750, maps to
  // x = 3. Measured against the full screen width, the same pixel would give (750 - 500) * 0.008 =
  // 2.
  EXPECT_TRUE(Near(camera->ScreenToWorldPoint({750.0f, 500.0f, 10.0f}), {3.0f, 2.0f, 0.0f}));
  const Vector3 world{1.25f, -0.5f, 0.0f};
  EXPECT_TRUE(Near(camera->ScreenToWorldPoint(camera->WorldToScreenPoint(world)), world));
}

TEST(Input, ButtonsChangeOneStepAFrameAndTheWheelTurnsForOneFrame) {
  Engine engine;
  platform::Input& input = engine.input();
  // Press and release both arrive before a frame has run. Applied together they would cancel out
  // and the tap would be lost, so the press shows in the first frame, the release in the second,
  // and neither edge in the third.
  input.PressButton("Spacebar");
  input.ReleaseButton("Spacebar");
  input.ScrollWheel(0.5f);
  engine.RunFrames(1, 0.1);
  EXPECT_TRUE(input.GetButton("Spacebar"));
  EXPECT_TRUE(input.GetButtonDown("Spacebar"));
  EXPECT_FALSE(input.GetButtonUp("Spacebar"));
  EXPECT_FLOAT_EQ(input.GetAxis("Spacebar"), 1.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("MouseScrollWheel"), 0.5f);
  engine.RunFrames(1, 0.1);
  EXPECT_FALSE(input.GetButton("Spacebar"));
  EXPECT_FALSE(input.GetButtonDown("Spacebar"));
  EXPECT_TRUE(input.GetButtonUp("Spacebar"));
  EXPECT_FLOAT_EQ(input.mouseScrollDelta().y, 0.0f);
  engine.RunFrames(1, 0.1);
  EXPECT_FALSE(input.GetButtonUp("Spacebar"));
  EXPECT_FALSE(input.GetButton("NoSuchButton"));
  EXPECT_FLOAT_EQ(input.GetAxis("NoSuchAxis"), 0.0f);

  // The pointer's motion axes follow the first finger.
  input.PressAt(0, {100.0f, 200.0f});
  // This frame takes in the press at (100, 200), so the next one measures the motion from there:
  // 130 - 100 = 30 and 190 - 200 = -10.
  engine.RunFrames(1, 0.1);
  input.MoveTo(0, {130.0f, 190.0f});
  engine.RunFrames(1, 0.1);
  EXPECT_FLOAT_EQ(input.GetAxis("MouseX"), 30.0f);
  EXPECT_FLOAT_EQ(input.GetAxis("MouseY"), -10.0f);
}

TEST(Renderer, BoundsFollowTheTransformAndOwnMaterialIsACopyMadeOnce) {
  Engine engine;
  GameObject* object = engine.CreateGameObject("Sprite");
  object->transform().SetPosition({1.0f, 2.0f, 3.0f});
  // The negative scale mirrors the sprite, but its bounds must keep a positive size: 1 * |-2| = 2
  // wide and 4 high.
  object->transform().SetLocalScale({-2.0f, 1.0f, 1.0f});
  auto* sprite = object->AddComponent<platform::SpriteRenderer>();
  sprite->SetSpriteSize({1.0f, 4.0f});
  EXPECT_TRUE(Near(sprite->bounds().center, {1.0f, 2.0f, 3.0f}));
  EXPECT_TRUE(Near(sprite->bounds().size(), {2.0f, 4.0f, 0.0f}));

  auto shared = std::make_shared<platform::Material>("Grass");
  shared->SetFloat("_Hue", 0.5f);
  sprite->SetSharedMaterial(shared);
  // The first call to material() copies the shared material and puts the copy in its place, so
  // sharedMaterial() returns the copy from then on. Later calls return that same copy, and writing
  // to it leaves the original at 0.5.
  const auto own = sprite->material();
  EXPECT_NE(own, shared);
  EXPECT_EQ(own->Name(), "Grass (Instance)");
  EXPECT_EQ(own->GetFloat("_Hue"), 0.5f);
  EXPECT_EQ(sprite->material(), own);
  EXPECT_EQ(sprite->sharedMaterial(), own);
  own->SetFloat("_Hue", 1.0f);
  EXPECT_EQ(shared->GetFloat("_Hue"), 0.5f);

  // A copied object shares the material it had, and the mesh box too.
  auto* mesh = engine.CreateGameObject("Mesh")->AddComponent<platform::MeshRenderer>();
  mesh->SetLocalBounds(Bounds({0.5f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f}));
  mesh->SetSortingOrder(4);
  GameObject* copy = engine.Instantiate(sprite->gameObject());
  EXPECT_EQ(copy->GetComponent<platform::SpriteRenderer>()->sharedMaterial(), own);
  // The copied object points at the same material but does not count it as its own.
  EXPECT_FALSE(copy->GetComponent<platform::SpriteRenderer>()->HasOwnMaterial());
  auto* meshCopy = engine.Instantiate(mesh->gameObject())->GetComponent<platform::MeshRenderer>();
  EXPECT_EQ(meshCopy->sortingOrder(), 4);
  EXPECT_EQ(meshCopy->localBounds(), mesh->localBounds());

  // The mesh box covers x 0 to 1 and -0.5 to 0.5 in y and z; the sprite covers x 0 to 2 and y 0 to
  // 4 at z 3. The union takes the lowest and highest value on each axis.
  Bounds total = mesh->bounds();
  total.Encapsulate(sprite->bounds());
  EXPECT_TRUE(Near(total.min(), {0.0f, -0.5f, -0.5f}));
  EXPECT_TRUE(Near(total.max(), {2.0f, 4.0f, 3.0f}));
}

TEST(EffectsAndAudio, ParticleSystemsAndAudioSourcesRecordWhatTheyDo) {
  Engine engine;
  GameObject* object = engine.CreateGameObject("Effect");
  auto* particles = object->AddComponent<platform::ParticleSystem>();
  EXPECT_TRUE(particles->isPlaying());  // plays on wake
  particles->Emit(5);
  // A negative count is ignored and not subtracted, so the total stays at 5, and Stop leaves it
  // there too.
  particles->Emit(-1);
  particles->Stop();
  EXPECT_FALSE(particles->isPlaying());
  EXPECT_EQ(particles->playCount(), 1);
  EXPECT_EQ(particles->stopCount(), 1);
  EXPECT_EQ(particles->particleCount(), 5);

  auto* quiet = engine.CreateGameObject("Quiet")->AddComponent<platform::ParticleSystem>();
  // The original already started when it was added, so this setting shows only in the copy, which
  // must receive it before it wakes.
  quiet->SetPlayOnAwake(false);
  GameObject* copy = engine.Instantiate(quiet->gameObject());
  EXPECT_FALSE(copy->GetComponent<platform::ParticleSystem>()->isPlaying());

  auto* audio = object->AddComponent<platform::AudioSource>();
  audio->Play();  // no clip: nothing
  audio->SetClip("theme");
  audio->SetVolume(0.5f);
  audio->Play();
  audio->PlayOneShot("pop", 0.5f);
  EXPECT_TRUE(audio->isPlaying());
  // Asserted, not expected, because the lines below index the list. The Play without a clip has
  // left no entry.
  ASSERT_EQ(audio->Played().size(), 2u);
  EXPECT_EQ(audio->Played()[0].clip, "theme");
  EXPECT_FALSE(audio->Played()[0].oneShot);
  EXPECT_EQ(audio->Played()[1].clip, "pop");
  // A one-shot's own volume is multiplied by that of the source: 0.5 * 0.5 = 0.25.
  EXPECT_FLOAT_EQ(audio->Played()[1].volume, 0.25f);
  audio->Stop();
  EXPECT_FALSE(audio->isPlaying());
}

// Every source writes what it starts into the one audio record: plays per clip on the effects or
// the music channel, the clips in the order first heard; a play without a clip is no play, and
// once a clip is known its plays take no new room.
TEST(EffectsAndAudio, TheAudioRecordCountsThePlaysOfEverySourceByChannelAndClip) {
  using Channel = platform::AudioRecord::Channel;
  platform::AudioRecord& heard = platform::AudioRecord::Heard();
  // The record is shared by every source in the process, so plays left by earlier tests would
  // otherwise spoil the counts.
  heard.Clear();
  Engine engine;
  auto* effects = engine.CreateGameObject("Effects")->AddComponent<platform::AudioSource>();
  auto* other = engine.CreateGameObject("Other")->AddComponent<platform::AudioSource>();
  auto* music = engine.CreateGameObject("Music")->AddComponent<platform::AudioSource>();
  music->SetChannel(Channel::Music);
  effects->PlayOneShot("pop");
  other->PlayOneShot("click");
  effects->PlayOneShot("pop");
  effects->PlayOneShot("");
  effects->Play();  // no clip assigned
  other->SetClip("loop");
  other->SetLoop(true);
  other->Play();
  music->SetClip("theme");
  // Counted when it is asked for: no frame runs here, yet the music total below is already 1.
  music->PlayDelayed(3.0);
  // Two "pop", one "click" and one "loop" make 4. The empty one-shot and the Play without a clip
  // add nothing, and a looping clip counts once.
  EXPECT_EQ(heard.Total(Channel::Effects), 4u);
  EXPECT_EQ(heard.Count(Channel::Effects, "pop"), 2);
  EXPECT_EQ(heard.Count(Channel::Effects, "theme"), 0);
  EXPECT_EQ(heard.Clips(Channel::Effects), (std::vector<std::string>{"pop", "click", "loop"}));
  EXPECT_EQ(heard.Total(Channel::Music), 1u);
  EXPECT_EQ(heard.Clips(Channel::Music), std::vector<std::string>{"theme"});
  // A copy of a music source stays music.
  engine.Instantiate(music->gameObject())->GetComponent<platform::AudioSource>()->Play();
  EXPECT_EQ(heard.Count(Channel::Music, "theme"), 2);
  const std::size_t clipsKnown = heard.Clips(Channel::Effects).capacity();
  // All of these name a clip already known, so only its count may change: 2 + 1000 = 1002, with
  // the list's capacity as before.
  for (int i = 0; i < 1000; ++i) effects->PlayOneShot("pop");
  EXPECT_EQ(heard.Clips(Channel::Effects).capacity(), clipsKnown);
  EXPECT_EQ(heard.Count(Channel::Effects, "pop"), 1002);
  heard.Clear();
  EXPECT_EQ(heard.Total(Channel::Effects), 0u);
}

TEST(Application, OpenedLinksAreRecordedInOrder) {
  // The list is static and needs no Engine, so it is cleared before use and again at the end.
  platform::Application::ClearOpenedUrls();
  platform::Application::OpenURL("mailto:a@example.invalid");
  platform::Application::OpenURL("https://example.invalid/");
  EXPECT_EQ(platform::Application::OpenedUrls(),
            (std::vector<std::string>{"mailto:a@example.invalid", "https://example.invalid/"}));
  platform::Application::ClearOpenedUrls();
  EXPECT_TRUE(platform::Application::OpenedUrls().empty());
}

// A fade sets the volume every frame for as long as it lasts: the trace keeps the latest changes in
// the room it took at the first one, oldest first, and never grows past it.
TEST(EffectsAndAudio, TheVolumeTraceKeepsTheLatestChangesInTheRoomOfTheFirst) {
  Engine engine;
  auto* audio = engine.CreateGameObject("Music")->AddComponent<platform::AudioSource>();
  // Enough changes to pass the limit several times over; the extra 7 keeps the run from ending on
  // an exact multiple of it. A limit of 100, for example, would give 307 changes.
  constexpr std::size_t kChanges = platform::AudioSource::kMaxVolumeRecords * 3 + 7;
  // This first change makes the trace take its room, so the capacity must be read after it.
  audio->SetVolume(0.0f);
  const std::size_t room = audio->VolumeTrace().capacity();
  for (std::size_t i = 1; i <= kChanges; ++i) {
    // The volumes rise steadily from near 0 to exactly 1, so a record's value also tells its age,
    // which the checks below rely on.
    audio->SetVolume(static_cast<float>(i) / static_cast<float>(kChanges));
    ASSERT_EQ(audio->VolumeTrace().capacity(), room) << "change " << i;
  }
  const auto& trace = audio->VolumeTrace();
  ASSERT_LE(trace.size(), platform::AudioSource::kMaxVolumeRecords);
  // Old records may be dropped in blocks, so the exact size is left open, but at least half the
  // limit must remain.
  ASSERT_GE(trace.size(), platform::AudioSource::kMaxVolumeRecords / 2);
  EXPECT_EQ(trace.back().volume, 1.0f);
  // Strictly rising values show that the records are oldest first, with none repeated or out of
  // place.
  for (std::size_t i = 1; i < trace.size(); ++i) EXPECT_LT(trace[i - 1].volume, trace[i].volume) << i;
}

}  // namespace
