#pragma once

#include <memory>
#include <string>

namespace ashvale {

// Where the event SDK keeps its files.
class IPathProvider {
 public:
  virtual ~IPathProvider() = default;
  virtual std::string GetPersistentDataPath() const = 0;
  virtual std::string GetDataPath() const = 0;
};

// The running engine's persistent data directory and its data directory (the empty text without
// an engine).
class EnginePathProvider : public IPathProvider {
 public:
  std::string GetPersistentDataPath() const override;
  std::string GetDataPath() const override;
};

class PathProvider {
 public:
  // An EnginePathProvider until replaced; main thread only.
  static IPathProvider& Instance();
  static void SetInstance(std::shared_ptr<IPathProvider> provider);
  static std::string persistentDataPath() { return Instance().GetPersistentDataPath(); }
  static std::string dataPath() { return Instance().GetDataPath(); }
};

}  // namespace ashvale
