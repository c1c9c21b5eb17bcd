/*
 * Puts short texts into the scene that pop up, drift and vanish. The creators choose text, prefab,
 * position and motion, and those that return a FloatingText end in FinishCreation, which writes
 * the text and adds the component; Init then draws the random values and starts the tweens. From
 * there Update counts down the lifetime, steers toward a UI element if one is set, shrinks the
 * text and destroys the object. Creators return null when the prefab or a text component is
 * missing, so a result has to be checked before it is used.
 */
#include "game/effects/FloatingText.h"

#include <cmath>
#include <string>
#include <utility>

#include "assets/PrefabDB.h"
#include "board/Component_RenderQueue.h"
#include "board/DrawnObject.h"
#include "board/FXServices.h"
#include "board/ObjectTween.h"
#include "board/Tween.h"
#include "core/DebugSwitches.h"
#include "core/Globals.h"
#include "core/GlobalsSceneUtils.h"
#include "game/effects/FloatingTextManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/Camera.h"
#include "platform/engine/EngineLog.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Renderer.h"
#include "platform/engine/Transform.h"
#include "platform/ui/TextLabel.h"
#include "platform/ui/UIWidget.h"
#include "ui/localisation/Localization_TextObjectToggler.h"
#include "ui/localisation/ScriptLocalization.h"
#include "ui/shell/GuiManager.h"

namespace ashvale {
namespace {

// Has to stay above k_log3MaxPoints and k_log3MaxDragonPower, which divide by it: statics of one
// source file are initialized in the order of their definition.
const float kLn3 = std::log(3.0f);

std::string Plus(int value) {
  return "+" + std::to_string(value);
}

const char* ColorName(InfoTextColorID color) {
  switch (color) {
    case InfoTextColorID::Blue: return "Blue";
    case InfoTextColorID::Green: return "Green";
    case InfoTextColorID::Red: return "Red";
  }
  return "Blue";
}

// Without a current engine the time is 0. MuteFor and IsMuted share this clock.
double GameClock() {
  const platform::Engine* engine = platform::Engine::Current();
  return engine ? engine->clock().time() : 0.0;
}

platform::GameObject* InstantiateAt(const Prefab* prefab, const platform::Vector3& position) {
  // Lets callers pass on the result of a prefab lookup unchecked and test only the object.
  if (prefab == nullptr) return nullptr;
  platform::GameObject* made = prefab->Instantiate();
  if (made) made->transform().SetPosition(position);
  return made;
}

}  // namespace

const float FloatingText::k_log3MaxPoints = std::log(static_cast<float>(k_maxPointsPossible)) / kLn3;
const float FloatingText::k_log3MaxDragonPower = std::log(static_cast<float>(k_maxDragonPower)) / kLn3;

float FloatingText::Log3(int value) {
  // A value of 0 or less has no logarithm: it counts as 1 (no scale increase).
  return value > 0 ? std::log(static_cast<float>(value)) / kLn3 : 0.0f;
}

// Grows with the logarithm, so small amounts differ visibly while large ones stay moderate. One
// point gives k_pointsScale itself; k_maxPointsPossible makes the fraction 1 and gives
// k_pointsScale * (1 + k_maxScaleIncreasePointsText). Higher points are not clamped.
float FloatingText::MatchedPointsScale(int points) {
  return k_pointsScale * (1.0f + k_maxScaleIncreasePointsText * Log3(points) / k_log3MaxPoints);
}

float FloatingText::BonusPointsScale(int points) {
  return 1.0f + k_maxScaleIncreasePointsText * Log3(points) / k_log3MaxPoints;
}

float FloatingText::DragonPowerScale(int delta) {
  return 1.0f + k_maxScaleIncreaseDragonPower * Log3(delta) / k_log3MaxDragonPower;
}

// Linear, unlike the point scales: item level 1 gives 1.0, level 4 gives 1.0 + 0.2 * 3 = 1.6.
float FloatingText::CurrencyScale(int itemLevel) {
  return 1.0f + 0.2f * static_cast<float>(itemLevel - 1);
}

FloatingText* FloatingText::Create(std::string_view text, TextTypeID type, const Prefab* prefab,
                                   const platform::Vector3& position, float rise, float sideways, float rotationRange,
                                   float scale, float lifetime, bool randomSideways) {
  platform::GameObject* made = InstantiateAt(prefab, position);
  if (made == nullptr) return nullptr;
  // Bottom placement is on for texts made here, so they stand on the point; CreateInfoText and
  // CreateOverUGUI call FinishCreation themselves with it off.
  return FinishCreation(made, text, type, position, rise, sideways, rotationRange, scale, true, lifetime,
                        randomSideways);
}

FloatingText* FloatingText::CreateWithPrefabName(std::string_view text, TextTypeID type, std::string_view templateName,
                                                 const platform::Vector3& position, float rise, float sideways,
                                                 float rotationRange, float scale, float lifetime) {
  // The local shared pointer keeps the prefab alive while Create works with the bare one.
  const std::shared_ptr<const Prefab> prefab = PrefabDB::GetPrefab(templateName);
  return Create(text, type, prefab.get(), position, rise, sideways, rotationRange, scale, lifetime, true);
}

// Takes over textObject: if the text finds no component to go into, the object is destroyed and
// null returned, so the caller must not use it afterwards. A LocKey text is a localisation key and
// needs a toggler. Plain text goes to a TextLabel on the object itself or, without one, to a
// toggler among its children.
FloatingText* FloatingText::FinishCreation(platform::GameObject* textObject, std::string_view text, TextTypeID type,
                                           platform::Vector3 position, float rise, float sideways,
                                           float rotationRange, float scale, bool bottomPlacement, float lifetime,
                                           bool randomSideways) {
  if (textObject == nullptr) return nullptr;
  // With bounds 0.4 high, a point at y 2.0 puts the object at 2.2. Without a renderer the point is
  // used unchanged.
  if (bottomPlacement) {
    // The text's bottom edge sits on the point.
    if (const auto* renderer = textObject->GetComponent<platform::Renderer>())
      position.y += renderer->bounds().size().y * 0.5f;
  }
  textObject->transform().SetPosition(position);
  if (type == TextTypeID::LocKey) {
    auto* toggler = textObject->GetComponentInChildren<Localization_TextObjectToggler>(platform::IncludeInactive::Yes);
    if (toggler == nullptr) {
      platform::EngineLog::LogError("The floating text " + textObject->Name() + " has no text toggler for a term");
      textObject->engine().Destroy(textObject);
      return nullptr;
    }
    toggler->SetText_ByLocKey(text, {}, {}, {});
  } else if (auto* label = textObject->GetComponent<platform::TextLabel>()) {
    label->SetText(std::string(text));
  } else if (auto* toggler =
                 textObject->GetComponentInChildren<Localization_TextObjectToggler>(platform::IncludeInactive::Yes)) {
    toggler->SetText(text, {}, {});
  } else {
    platform::EngineLog::LogError("The floating text " + textObject->Name() + " has no text component");
    textObject->engine().Destroy(textObject);
    return nullptr;
  }
  FloatingText* floating = textObject->AddComponent<FloatingText>();
  floating->Init(rise, sideways, rotationRange, scale, lifetime, randomSideways);
  return floating;
}

void FloatingText::Init(float rise, float sideways, float rotationRange, float scale, float lifetime,
                        bool randomSideways) {
  m_lifetime = Timer(lifetime);
  platform::Transform& self = transform();
  // The random angle is added to the rotation the prefab brings along.
  self.SetLocalRotationZ(self.localRotationZ() + Globals::Random(-rotationRange, rotationRange));
  // Starts at no size, so the scale-up tween makes the text pop out.
  self.SetLocalScale({0.0f, 0.0f, 1.0f});
  // With randomSideways the value is a limit in both directions: 0.5 gives a drift between -0.5
  // and 0.5. Without it the text moves by exactly that amount.
  if (randomSideways) sideways = Globals::Random(-sideways, sideways);
  m_sideways = sideways;
  m_rise = rise;
  m_targetScale = scale;
  Tween::ScaleTo(gameObject(), k_scaleUpTweenName, k_scaleUpSeconds, scale, scale, TweenLoopType::none);
  Tween::MoveBy(gameObject(), k_riseTweenName, k_riseSeconds, sideways, rise, TweenLoopType::none,
                platform::Ease::OutQuint);
  m_initialized = true;
}

void FloatingText::Update() {
  // Without Init there is no lifetime to count. Only the component is removed; its object stays.
  if (!m_initialized) {
    engine().Destroy(this);
    return;
  }
  const float delta = engine().clock().deltaTime();
  m_lifetime.Update(delta);
  // FlyToUIElement has added the flight to the timer, so a text of 1.0 s with a flight of 0.5 s
  // starts with 1.5 s and sets off when 0.5 s are left, after its normal lifetime.
  if (m_hasUITarget && m_lifetime.TimeLeft() <= _additionalTravelTime) {
    if (platform::GameObject* target = _UITarget.Get()) {
      // The flight takes over from the rise, whose tween would put the text back on its path.
      if (!m_flying) {
        m_flying = true;
        ObjectTween::Stop(gameObject(), k_riseTweenName);
      }
      const platform::Vector3 to = GuiManager::GetWorldPositionOfGUI(*target, m_targetCamera.Get());
      platform::Vector3 at = transform().position();
      // Covers a share of the remaining distance: a frame of 0.02 s moves 10 * 0.02, one fifth, so
      // from 5 units away the first step is 1.0 and the next 0.8. The text slows down as it nears
      // the target, whose place is worked out anew each frame.
      at.x += (to.x - at.x) * 10.0f * delta;
      at.y += (to.y - at.y) * 10.0f * delta;
      at.z = 0.0f;
      transform().SetPosition(at);
    }
  }
  // The flag keeps later frames from starting the shrinking again. During a flight the time left
  // includes the flight, so the text shrinks at the end of it.
  if (!m_startedScaleOut && m_lifetime.TimeLeft() <= k_fadeOverSeconds) {
    m_startedScaleOut = true;
    Tween::ScaleTo(gameObject(), k_scaleOutTweenName, k_fadeOverSeconds, 1.0f, 0.0f, TweenLoopType::none);
  }
  if (!m_lifetime.Done()) return;
  if (_callback) {
    const CompleteCallback callback = _callback;  // the callback may replace itself
    callback(m_uid, *this);
  }
  // The tweens stop whether or not the object is kept; one with _dontDestroyOnDeath set is not
  // removed here.
  ObjectTween::Stop(gameObject());
  if (_dontDestroyOnDeath) return;
  if (DEBUG::PrintObjectDestruction) platform::EngineLog::Log("Destroying Floating Text: " + gameObject().Name());
  engine().Destroy(&gameObject());
}

// Lengthens the lifetime by the flight. Meant for one call per text: a second one adds its seconds
// again, while _additionalTravelTime holds only the last value.
FloatingText* FloatingText::FlyToUIElement(platform::GameObject& uiElement, float seconds, platform::Camera* camera) {
  _UITarget = &uiElement;
  m_targetCamera = camera;
  m_hasUITarget = true;
  _additionalTravelTime = seconds;
  m_lifetime.AddTime(seconds);
  return this;
}

FloatingText* FloatingText::OverUI(platform::UIWidget& widget) {
  GlobalsSceneUtils::SetLayerOnAll(gameObject(), widget.gameObject().layer());
  // Local zero is the parent's origin, so the text has to be under its intended parent before this
  // call.
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  gameObject().AddComponent<Component_RenderQueueModifier>()->Init(widget, RenderQueueModifierID::FRONT);
  return this;
}

FloatingText* FloatingText::Reparent(platform::GameObject& parent) {
  transform().SetParent(&parent.transform());
  transform().SetLocalPosition({0.0f, 0.0f, 0.0f});
  return this;
}

// There is one slot: a second call replaces both the uid and the callback.
void FloatingText::AddCompleteCallback(std::int64_t uid, CompleteCallback callback) {
  m_uid = uid;
  _callback = std::move(callback);
}

// A later call replaces the end time and doesn't add to it: MuteFor(2) at 10 s mutes until 12, and
// MuteFor(0.5) at 11 s then brings the end forward to 11.5. Of the creators here only
// CreateObjectMatchedPointsText heeds it.
void FloatingText::MuteFor(float seconds) {
  _muteUntil = GameClock() + static_cast<double>(seconds);
}

bool FloatingText::IsMuted() {
  return _muteUntil > GameClock();
}

platform::GameObject* FloatingText::CreateGameObject(InfoTextColorID color) {
  return PrefabDB::Instantiate(std::string(FloatingTextManager::k_infoTemplatePrefix) + ColorName(color));
}

// Sets the text early, so that CreateInfoText can measure it. An object without a toggler is
// destroyed.
platform::GameObject* FloatingText::InitTextToggler(platform::GameObject* textObject, std::string_view text) {
  if (textObject == nullptr) return nullptr;
  auto* toggler = textObject->GetComponentInChildren<Localization_TextObjectToggler>(platform::IncludeInactive::Yes);
  if (toggler == nullptr) {
    platform::EngineLog::LogError("The info text " + textObject->Name() + " has no text toggler");
    textObject->engine().Destroy(textObject);
    return nullptr;
  }
  toggler->SetText(text, {}, {});
  return textObject;
}

platform::Vector3 FloatingText::GetPositionForText(const Localization_TextObjectToggler& toggler,
                                                   DrawnObject& drawnObject, TextAppearLocationID location) {
  platform::GameObject* textObject = toggler.GetActiveTextGameObject();
  if (textObject == nullptr) return {1.0f, 1.0f, 1.0f};
  const platform::Bounds objectBounds = GlobalsSceneUtils::GetTotalBounds(drawnObject.Root());
  const platform::Bounds textBounds = GlobalsSceneUtils::GetTotalBounds(*textObject);
  const platform::Vector3 textSize = textBounds.size();
  float x = drawnObject.X();
  float y = drawnObject.Y();
  switch (location) {
    case TextAppearLocationID::Left: x = objectBounds.min().x - textSize.x * 0.5f; break;
    case TextAppearLocationID::Right: x = objectBounds.max().x + textSize.x * 0.5f; break;
    case TextAppearLocationID::Above: y = objectBounds.max().y + textSize.y * 0.5f; break;
    case TextAppearLocationID::Below: y = objectBounds.min().y - textSize.y * 0.5f; break;
    case TextAppearLocationID::OverlapObject: break;
  }
  return {x, y, drawnObject.Z()};
}

FloatingText* FloatingText::CreateOverheadSpeech(std::string_view text, const Prefab* prefab,
                                                 const platform::Vector3& position, platform::Transform* attachTo) {
  FloatingText* made = Create(text, TextTypeID::Text, prefab, position, 0.25f, 0.1f, 2.0f, 1.0f, 2.0f, true);
  if (made != nullptr && attachTo != nullptr) made->transform().SetParent(attachTo);
  return made;
}

// termKey is a localisation key, and chainCount only picks the prefab.
FloatingText* FloatingText::CreateChainText(std::string_view termKey, int chainCount,
                                            const platform::Vector3& position) {
  FloatingTextManager* manager = FloatingTextManager::Instance();
  if (manager == nullptr) return nullptr;
  const std::shared_ptr<const Prefab> prefab = manager->ChainTextPrefab(chainCount);
  return Create(termKey, TextTypeID::LocKey, prefab.get(), position, 1.5f, 0.2f, 22.0f, 1.2f, k_secondsToLive, true);
}

FloatingText* FloatingText::CreateCelebrationText(const platform::Vector3& position) {
  // The upper bound is the last valid index: with five keys the draw asks for 0 to 4.
  const auto key = K_CELEBRATION_TEXT_KEYS[static_cast<std::size_t>(
      Globals::RandomInt(0, static_cast<std::int32_t>(K_CELEBRATION_TEXT_KEYS.size()) - 1))];
  FloatingTextManager* manager = FloatingTextManager::Instance();
  if (manager == nullptr) return nullptr;
  const std::shared_ptr<const Prefab> prefab = manager->RandomChainTextPrefab();
  return Create(key, TextTypeID::LocKey, prefab.get(), position, 1.5f, 0.2f, 22.0f, 1.2f, k_secondsToLive, true);
}

FloatingText* FloatingText::CreateCelebrationText(const platform::Vector3& position, std::string_view text) {
  FloatingTextManager* manager = FloatingTextManager::Instance();
  if (manager == nullptr) return nullptr;
  const std::shared_ptr<const Prefab> prefab = manager->RandomChainTextPrefab();
  return Create(text, TextTypeID::Text, prefab.get(), position, 1.5f, 0.2f, 22.0f, 1.2f, k_secondsToLive, true);
}

FloatingText* FloatingText::CreateDragonPowerUpAtLocation(const platform::Vector3& position, int delta,
                                                          std::string_view templateName) {
  return CreateWithPrefabName(Plus(delta), TextTypeID::Text, templateName, position, 1.0f, 0.1f, 0.0f,
                              DragonPowerScale(delta), k_secondsToLive);
}

FloatingText* FloatingText::CreateDenChestPointAtLocation(int delta, DrawnObject& drawnObject,
                                                          std::string_view templateName) {
  // The template decides the text, and delta counts only for the collecting one, where 5 becomes
  // "+5". A name outside the three leaves the text empty.
  std::string text;
  if (templateName == k_denCollectPointsTemplate)
    text = Plus(delta);
  else if (templateName == k_denReconnectPointsTemplate)
    text = ScriptLocalization::Get("Script/Den_Chest_RecconectForPoints");
  else if (templateName == k_denMaxLevelTemplate)
    text = ScriptLocalization::Get("Script/Den_Chest_MaxPoints");
  return CreateWithPrefabName(text, TextTypeID::Text, templateName, drawnObject.Root().transform().position(), 1.0f,
                              0.1f, 0.0f, 1.0f, k_secondsToLive);
}

FloatingText* FloatingText::CreateArcanePowerEarnedText(int strength, std::string_view templateName,
                                                        DrawnObject& owner) {
  const platform::Vector2 at = owner.Position2D();
  return CreateWithPrefabName(Plus(strength), TextTypeID::Text, templateName, {at.x, at.y, 0.0f}, 1.0f, 0.1f, 0.0f,
                              1.0f, 1.0f);
}

FloatingText* FloatingText::CreateEventCurrencyAtLocation(const platform::Vector3& position, int delta,
                                                          float lifetime, platform::Camera* camera) {
  FloatingText* made = CreateWithPrefabName(Plus(delta), TextTypeID::Text, k_eventCurrencyTemplate, position, 1.0f,
                                            0.1f, 0.0f, 1.5f, lifetime);
  if (made == nullptr) return nullptr;
  // Without a visible event bar the text gets no flight and ends after its plain lifetime.
  platform::GameObject* bar = FXServices::Installed().EventBar();
  if (bar != nullptr && bar->activeInHierarchy()) made->FlyToUIElement(*bar, k_flyToEventBarSeconds, camera);
  return made;
}

FloatingText* FloatingText::CreateCurrencyFloatingText(std::string_view text, CurrencyID currency,
                                                       const platform::Vector3& position, int itemLevel) {
  const std::shared_ptr<const Prefab> prefab = FloatingTextManager::GetCurrencyFloatingText(currency);
  return Create(text, TextTypeID::Text, prefab.get(), position, 0.5f, 0.1f, 6.0f, CurrencyScale(itemLevel),
                k_secondsToLive, true);
}

FloatingText* FloatingText::CreateBonusPointsText(std::string_view text, int points, const Prefab* prefab,
                                                  const platform::Vector3& position, int /*pointsItemLevel*/) {
  return Create(text, TextTypeID::Text, prefab, position, 0.5f, 0.1f, 6.0f, BonusPointsScale(points), k_secondsToLive,
                true);
}

FloatingText* FloatingText::CreateObjectMatchedPointsText(int points, const Prefab* prefab, DrawnObject& drawnObject) {
  return CreateObjectMatchedPointsText(points, prefab, drawnObject.PositionTopCenter());
}

FloatingText* FloatingText::CreateObjectMatchedPointsText(int points, const Prefab* prefab,
                                                          const platform::Vector3& position) {
  if (IsMuted()) return nullptr;
  const float scale = MatchedPointsScale(points);
  // Larger texts move farther: a scale of 1.6 gives a rise between 0.5 and 0.8 and a sideways
  // limit of 0.8.
  const float rise = Globals::Random(0.5f, scale / 2.0f);
  return Create(Plus(points), TextTypeID::Text, prefab, position, rise, scale / 2.0f, 6.0f, scale, k_secondsToLive,
                true);
}

FloatingText* FloatingText::CreateDeathHealedPointsText(int points, const Prefab* prefab,
                                                        const platform::Vector3& position) {
  return Create(Plus(points), TextTypeID::Text, prefab, position, Globals::Random(0.5f, 1.0f), 0.5f, 6.0f, 1.0f,
                k_secondsToLive, true);
}

FloatingText* FloatingText::CreateInfoText(std::string_view text, InfoTextColorID color, DrawnObject& drawnObject,
                                           InfoTextFlags flags, TextAppearLocationID location) {
  // The text goes in first because its bounds decide the position. FinishCreation writes both
  // again, after any change of parent.
  platform::GameObject* made = InitTextToggler(CreateGameObject(color), text);
  if (made == nullptr) return nullptr;
  const auto* toggler = made->GetComponentInChildren<Localization_TextObjectToggler>(platform::IncludeInactive::Yes);
  const platform::Vector3 position = GetPositionForText(*toggler, drawnObject, location);
  made->transform().SetPosition(position);
  if (flags.parentToObject) {
    if (platform::GameObject* anchor = drawnObject.LocalPositionAnimTarget()) made->transform().SetParent(&anchor->transform());
  }
  const float rise = flags.moveUp ? Globals::Random(0.5f, 1.0f) : 0.2f;
  const float sideways = flags.moveSideways ? 0.5f : 0.0f;
  const float rotation = flags.rotate ? 6.0f : 0.0f;
  // Bottom placement is off, as GetPositionForText already gives the text's centre; lifting it by
  // half its height again would part it from the object's edge.
  return FinishCreation(made, text, TextTypeID::Text, position, rise, sideways, rotation, 1.0f, false, k_secondsToLive,
                        true);
}

FloatingText* FloatingText::CreateInfoText(std::string_view text, InfoTextColorID color, DrawnObject& drawnObject) {
  return CreateInfoText(text, color, drawnObject, InfoTextFlags{}, TextAppearLocationID::Above);
}

FloatingText* FloatingText::CreateInfoText(std::string_view text, InfoTextColorID color, DrawnObject& drawnObject,
                                           TextAppearLocationID location) {
  return CreateInfoText(text, color, drawnObject, InfoTextFlags{}, location);
}

FloatingText* FloatingText::CreateInfoText(std::string_view text, InfoTextColorID color,
                                           const platform::Vector3& position, float rise, float sideways,
                                           float rotationRange, float scale, float lifetime, bool randomSideways) {
  platform::GameObject* made = CreateGameObject(color);
  if (made == nullptr) return nullptr;
  made->transform().SetPosition(position);
  return FinishCreation(made, text, TextTypeID::Text, position, rise, sideways, rotationRange, scale, false, lifetime,
                        randomSideways);
}

// Takes sideways before rise, the reverse of Create and FinishCreation, so arguments can't be
// copied over in the same order.
FloatingText* FloatingText::CreateOverUGUI(std::string_view text, const Prefab* prefab, platform::GameObject& over,
                                           float sideways, float rise, float rotationRange, float scale,
                                           std::optional<platform::Vector3> overridePosition) {
  if (prefab == nullptr) return nullptr;
  platform::GameObject* made = prefab->Instantiate();
  if (made == nullptr) return nullptr;
  const platform::Vector3 position = overridePosition.value_or(over.transform().position());
  FloatingText* floating = FinishCreation(made, text, TextTypeID::Text, position, rise, sideways, rotationRange, scale,
                                          false, k_secondsToLive, true);
  if (floating == nullptr) return nullptr;
  GlobalsSceneUtils::SetLayerOnAll(floating->gameObject(), over.layer());
  return floating;
}

}  // namespace ashvale
