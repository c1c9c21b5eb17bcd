#pragma once

#include <string>

#include "ui/scroll/QVScrollViewElementData.h"

namespace ashvale {

// The data behind one element of a shop list: what the element shows is cached here from a catalogue
// row by the two refresh steps, and read back by the element. Two item data are equal only when they
// are the same object.
class BaseShopItemData : public QVScrollViewElementData {
 public:
  bool Equals(const QVScrollViewElementData& other) const override { return this == &other; }

  virtual bool HasSeen() const { return m_hasSeen; }
  virtual void SetHasSeen(bool value) { m_hasSeen = value; }
  virtual bool UseVideoBoothIcon() const { return m_useVideoBoothIcon; }
  virtual void SetUseVideoBoothIcon(bool value) { m_useVideoBoothIcon = value; }
  virtual std::string PrefabName() const { return m_prefabName; }
  virtual void SetPrefabName(std::string value) { m_prefabName = std::move(value); }
  virtual float IconScale() const { return 1.0f; }

  // What does not change while the catalogue stays loaded; then what follows the player's progress.
  virtual void InitStaticProperties() {}
  virtual void RefreshDynamicProperties() {}
  // The element wants the player's attention (a tab badge counts it).
  virtual bool ShouldBadge() const { return false; }

 protected:
  BaseShopItemData() = default;

 private:
  bool m_hasSeen = false;
  bool m_useVideoBoothIcon = false;
  std::string m_prefabName;
};

}  // namespace ashvale
