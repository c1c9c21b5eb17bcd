#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "board/FXPoolObject.h"
#include "core/CurrencyID.h"
#include "core/Timer.h"
#include "platform/engine/Math.h"
#include "platform/engine/Object.h"

namespace platform {
class Camera;
class GameObject;
class Transform;
class UIWidget;
}  // namespace platform

namespace ashvale {

class DrawnObject;
class Localization_TextObjectToggler;
struct Prefab;

// Whether a floating text shows its string as it is or as the translation of a term key.
enum class TextTypeID { Text = 0, LocKey = 1 };
// Where an info text sits next to its object.
enum class TextAppearLocationID { OverlapObject = 0, Left = 1, Right = 2, Above = 3, Below = 4 };
// The colours of the info texts (their template names end in the member's name).
enum class InfoTextColorID { Blue = 0, Green = 1, Red = 2 };

// A short-lived text over a point of the world: it grows in, drifts up with a small random sideways
// drift and tilt, squashes away in its last 0.15 s and is destroyed. Every text is a fresh instance
// of a template; the pool of its base is not used. The static factories make every kind of text the
// board shows (chains, celebrations, speech, points, currencies, notices). Main thread only.
class FloatingText final : public FXPoolObject {
 public:
  static constexpr float k_pointsScale = 0.85f;
  static constexpr float k_secondsToLive = 2.0f;
  static constexpr float k_fadeOverSeconds = 0.15f;
  static constexpr int k_maxPointsPossible = 525000;
  static const float k_log3MaxPoints;
  static constexpr float k_maxScaleIncreasePointsText = 2.0f;
  static constexpr int k_maxDragonPower = 4200;
  static const float k_log3MaxDragonPower;
  static constexpr float k_maxScaleIncreaseDragonPower = 3.0f;
  static constexpr std::array<const char*, 8> K_CELEBRATION_TEXT_KEYS = {
      "Misc/Combo_3B", "Misc/Combo_3C", "Misc/Combo_4B", "Misc/Combo_4C",
      "Misc/Combo_5B", "Misc/Combo_6B", "Misc/Combo_8A", "Misc/Combo_8C"};
  static constexpr const char* k_scaleUpTweenName = "Floating Text - Scale Up";
  static constexpr const char* k_riseTweenName = "Floating Text - Rise";
  static constexpr const char* k_scaleOutTweenName = "Floating Text - Scale Out";
  static constexpr float k_scaleUpSeconds = 0.5f;
  static constexpr float k_riseSeconds = 2.0f;
  static constexpr float k_flyToEventBarSeconds = 0.5f;
  static constexpr const char* k_eventCurrencyTemplate = "FloatingTextPro_EngagementEventCurrency";
  static constexpr const char* k_denCollectPointsTemplate = "FloatingTextPro_Dens_CollectPoints";
  static constexpr const char* k_denReconnectPointsTemplate = "FloatingTextPro_Dens_ReconnectPoints";
  static constexpr const char* k_denMaxLevelTemplate = "FloatingTextPro_Dens_MaxLevelReached";

  using CompleteCallback = std::function<void(std::int64_t uid, FXPoolObject& text)>;

  FloatingText() = default;

  // --- Scales (values of 0 or less scale as 1 does: their logarithm is not taken) ---
  static float Log3(int value);
  static float MatchedPointsScale(int points);
  static float BonusPointsScale(int points);
  static float DragonPowerScale(int delta);
  static float CurrencyScale(int itemLevel);

  // --- Factories: the new text, or none ---
  static FloatingText* Create(std::string_view text, TextTypeID type, const Prefab* prefab,
                              const platform::Vector3& position, float rise, float sideways, float rotationRange,
                              float scale, float lifetime, bool randomSideways);
  static FloatingText* FinishCreation(platform::GameObject* textObject, std::string_view text, TextTypeID type,
                                      platform::Vector3 position, float rise, float sideways, float rotationRange,
                                      float scale, bool bottomPlacement, float lifetime, bool randomSideways);
  static platform::GameObject* CreateGameObject(InfoTextColorID color);
  static platform::GameObject* InitTextToggler(platform::GameObject* textObject, std::string_view text);
  static platform::Vector3 GetPositionForText(const Localization_TextObjectToggler& toggler, DrawnObject& drawnObject,
                                              TextAppearLocationID location);

  static FloatingText* CreateOverheadSpeech(std::string_view text, const Prefab* prefab,
                                            const platform::Vector3& position, platform::Transform* attachTo);
  static FloatingText* CreateChainText(std::string_view termKey, int chainCount, const platform::Vector3& position);
  static FloatingText* CreateCelebrationText(const platform::Vector3& position);
  static FloatingText* CreateCelebrationText(const platform::Vector3& position, std::string_view text);
  static FloatingText* CreateDragonPowerUpAtLocation(const platform::Vector3& position, int delta,
                                                     std::string_view templateName);
  static FloatingText* CreateDenChestPointAtLocation(int delta, DrawnObject& drawnObject,
                                                     std::string_view templateName);
  static FloatingText* CreateArcanePowerEarnedText(int strength, std::string_view templateName, DrawnObject& owner);
  // Flies to the event bar, as the camera sees it, while the bar is shown.
  static FloatingText* CreateEventCurrencyAtLocation(const platform::Vector3& position, int delta, float lifetime,
                                                     platform::Camera* camera);
  static FloatingText* CreateCurrencyFloatingText(std::string_view text, CurrencyID currency,
                                                  const platform::Vector3& position, int itemLevel);
  static FloatingText* CreateBonusPointsText(std::string_view text, int points, const Prefab* prefab,
                                             const platform::Vector3& position, int pointsItemLevel);
  static FloatingText* CreateObjectMatchedPointsText(int points, const Prefab* prefab, DrawnObject& drawnObject);
  // The same at a point (the top centre of the drawn object in the form above).
  static FloatingText* CreateObjectMatchedPointsText(int points, const Prefab* prefab,
                                                     const platform::Vector3& position);
  static FloatingText* CreateDeathHealedPointsText(int points, const Prefab* prefab, const platform::Vector3& position);

  // Info texts: the full form, then (all flags off, Above), (flags off, the location), and at a point.
  struct InfoTextFlags {
    bool parentToObject = false;
    bool moveSideways = false;
    bool moveUp = false;
    bool rotate = false;
  };
  static FloatingText* CreateInfoText(std::string_view text, InfoTextColorID color, DrawnObject& drawnObject,
                                      InfoTextFlags flags, TextAppearLocationID location);
  static FloatingText* CreateInfoText(std::string_view text, InfoTextColorID color, DrawnObject& drawnObject);
  static FloatingText* CreateInfoText(std::string_view text, InfoTextColorID color, DrawnObject& drawnObject,
                                      TextAppearLocationID location);
  static FloatingText* CreateInfoText(std::string_view text, InfoTextColorID color, const platform::Vector3& position,
                                      float rise, float sideways, float rotationRange, float scale, float lifetime,
                                      bool randomSideways);
  static FloatingText* CreateOverUGUI(std::string_view text, const Prefab* prefab, platform::GameObject& over,
                                      float sideways, float rise, float rotationRange, float scale,
                                      std::optional<platform::Vector3> overridePosition = std::nullopt);

  // Matched-points texts are not shown for the next seconds of the game clock.
  static void MuteFor(float seconds);
  static bool IsMuted();

  // --- On one text ---
  void Init(float rise, float sideways, float rotationRange, float scale, float lifetime, bool randomSideways);
  // Flies to the interface element, as the camera sees it, in the last seconds of a life made that
  // much longer.
  FloatingText* FlyToUIElement(platform::GameObject& uiElement, float seconds, platform::Camera* camera);
  // Drawn in front of a widget of the older toolkit, on its layer.
  FloatingText* OverUI(platform::UIWidget& widget);
  FloatingText* Reparent(platform::GameObject& parent);
  // One callback, called at the end of the life with the uid (a second call replaces the first).
  void AddCompleteCallback(std::int64_t uid, CompleteCallback callback);
  // The owner of the callback removes the text; until then each frame calls the callback again.
  void DontDestroyOnDeath() { _dontDestroyOnDeath = true; }

  std::int64_t Uid() const { return m_uid; }
  const Timer& Lifetime() const { return m_lifetime; }
  bool Initialized() const { return m_initialized; }
  bool StartedScaleOut() const { return m_startedScaleOut; }
  // The sideways distance of the drift as drawn, and the rise.
  float Sideways() const { return m_sideways; }
  float Rise() const { return m_rise; }
  float TargetScale() const { return m_targetScale; }

 protected:
  void Update() override;

 private:
  static FloatingText* CreateWithPrefabName(std::string_view text, TextTypeID type, std::string_view templateName,
                                            const platform::Vector3& position, float rise, float sideways,
                                            float rotationRange, float scale, float lifetime);

  Timer m_lifetime;
  bool m_startedScaleOut = false;
  bool m_initialized = false;
  platform::Handle<platform::GameObject> _UITarget;
  platform::Handle<platform::Camera> m_targetCamera;
  bool m_hasUITarget = false;
  bool m_flying = false;
  float _additionalTravelTime = 0.0f;
  CompleteCallback _callback;
  bool _dontDestroyOnDeath = false;
  std::int64_t m_uid = FXPoolObject::k_noUid;
  float m_sideways = 0.0f;
  float m_rise = 0.0f;
  float m_targetScale = 1.0f;

  static inline double _muteUntil = 0.0;
};

}  // namespace ashvale
