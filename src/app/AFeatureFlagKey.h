#pragma once

#include <string>
#include <utility>

namespace ashvale {

// A typed key of the player's feature flags. Each kind of key has its own name prefix; the flag's
// name is the prefix, "_" and the key.
class AFeatureFlagKey {
 public:
  explicit AFeatureFlagKey(std::string key) : m_key(std::move(key)) {}
  virtual ~AFeatureFlagKey() = default;

  const std::string& Key() const { return m_key; }
  // The flag name.
  virtual std::string ToString() const { return KeyPrefix() + "_" + m_key; }
  virtual std::string KeyPrefix() const = 0;

 private:
  std::string m_key;
};

// The flag that remembers that the player has unlocked events of a live-event type; the key is the
// name of the type's enumeration member.
class EventTypeFeatureFlagKey : public AFeatureFlagKey {
 public:
  explicit EventTypeFeatureFlagKey(std::string eventTypeName) : AFeatureFlagKey(std::move(eventTypeName)) {}
  std::string KeyPrefix() const override { return "EVENT_TYPE"; }
};

}  // namespace ashvale
