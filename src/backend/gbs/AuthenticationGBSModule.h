#pragma once

#include <memory>
#include <optional>
#include <string>

#include "backend/gbs/AbstractGameBackendServiceModule.h"

namespace ashvale {

// The backend-side sign-in state of the player, as the modules that need it ask for it.
class IAuthenticationRemoteAdapter {
 public:
  virtual ~IAuthenticationRemoteAdapter() = default;
  virtual bool IsAuthenticated() const = 0;
};

// Authenticated exactly when the backend's client says so; no client reads as not authenticated.
class GameSparksAuthenticationRemoteAdapter final : public IAuthenticationRemoteAdapter {
 public:
  explicit GameSparksAuthenticationRemoteAdapter(std::shared_ptr<IGameSparksSender> sender)
      : m_sender(std::move(sender)) {}
  bool IsAuthenticated() const override { return m_sender && m_sender->IsAuthenticated(); }

 private:
  std::shared_ptr<IGameSparksSender> m_sender;
};

class MockAuthenticationRemoteAdapter final : public IAuthenticationRemoteAdapter {
 public:
  bool IsAuthenticated() const override { return m_authenticated; }
  void SetIsAuthenticated(bool value) { m_authenticated = value; }

 private:
  bool m_authenticated = false;
};

class AuthenticationRemoteAdapterFactory {
 public:
  // Exactly "Gamesparks" gives the backend's adapter; anything else the mock.
  static std::unique_ptr<IAuthenticationRemoteAdapter> GetAuthenticationAdapter(const std::optional<std::string>& type,
                                                                                std::shared_ptr<IGameSparksSender> sender);
};

// The authentication module: whether the player is signed in to the backend.
class AuthenticationGBSModule final : public AbstractGameBackendServiceModule {
 public:
  explicit AuthenticationGBSModule(const GameBackendModuleHost& host);

  void Awake() override;
  void Start() override;
  void Destroy() override;

  // The adapter's answer; false without an adapter.
  bool IsAuthenticated() const { return _adapter && _adapter->IsAuthenticated(); }
  IAuthenticationRemoteAdapter* Adapter() const { return _adapter.get(); }

 private:
  std::unique_ptr<IAuthenticationRemoteAdapter> _adapter;
};

// The common module: its backend queries are not used in this game, only its life cycle runs.
class CommonGBSModule final : public AbstractGameBackendServiceModule {
 public:
  explicit CommonGBSModule(const GameBackendModuleHost& host);

  void Awake() override;
  void Start() override;
  void Destroy() override;
};

}  // namespace ashvale
