/*
 * Asks two REST adapters, one for location and one for time, and turns their typed answers into
 * plain callbacks. Awake has to run first, since it builds the adapters from the stored settings;
 * until then a request ends in the error callback. Each request passes through RemoteCall, which
 * catches what is thrown while the call is made, while failures that the adapter reports arrive
 * through the error lambda given to it.
 */
#include "net/InstrumentsService.h"

#include <exception>
#include <stdexcept>
#include <utility>

#include "net/Logger.h"

namespace ashvale {

namespace {

// The settings are read through a const reference, so m_settings keeps its values and a repeated
// Awake can build from them again.
RestAdapterData AdapterData(const InstrumentsApiSettings& api, const EnvironmentSource& environment) {
  RestAdapterData data;
  data.ServiceModuleName = InstrumentsServiceConsts::ServiceModuleName;
  data.SdkVersion = InstrumentsServiceConsts::SdkVersion;
  data.SharedSecretKey = api.sharedSecret;
  data.DisableResponseValidation = false;
  data.urlMapping = api.urlMappings;
  data.environment = environment;
  return data;
}

// Turns a missing adapter into an exception instead of a null dereference. The requests call it
// inside RemoteCall, so the caller sees the error callback and the log gets the reason.
template <class Adapter>
Adapter& Require(const std::unique_ptr<Adapter>& adapter) {
  if (!adapter) throw std::logic_error("The instruments service has not been woken yet");
  return *adapter;
}

// Runs one adapter call; an exception while making it is logged and ends in the error callback.
template <class Call>
void RemoteCall(Logger& logger, const char* failureText, const IInstrumentsService::ErrorCallback& errorCallback,
                Call&& call) {
  // Covers just the time in which call() runs. The outer lambdas may therefore capture by
  // reference, while the callbacks handed to the adapter hold copies, because they can run after
  // the request method has returned.
  try {
    call();
  } catch (const std::exception& exception) {
    logger.Error(failureText, exception);
    if (errorCallback) errorCallback();
  }
}

// Calling an empty std::function throws std::bad_function_call, so a caller may pass none and
// simply hears nothing.
void Fail(const IInstrumentsService::ErrorCallback& errorCallback) {
  if (errorCallback) errorCallback();
}

}  // namespace

// Both adapters stay null here; Awake fills them.
InstrumentsService::InstrumentsService(InstrumentsServiceSettings settings, EnvironmentSource environment)
    : m_settings(std::move(settings)),
      m_environment(std::move(environment)),
      m_logger(Logger::Factory::Create<InstrumentsService>()) {}

InstrumentsService::~InstrumentsService() = default;

// A second call replaces both adapters and destroys the earlier ones.
void InstrumentsService::Awake() {
  locationApiAdapter =
      std::make_unique<QuorInstrumentsServiceLocationApiAdapter>(AdapterData(m_settings.locationApi, m_environment));
  timeApiAdapter =
      std::make_unique<QuorInstrumentsServiceTimeApiAdapter>(AdapterData(m_settings.timeApi, m_environment));
}

void InstrumentsService::GetPublicIp(PublicIpCallback successCallback, ErrorCallback errorCallback) {
  RemoteCall(m_logger, "An exception occured during adapter.GetPublicIp remote call.", errorCallback, [&] {
    Require(locationApiAdapter)
        .GetPublicIp(
            [successCallback, errorCallback](const GetPublicIpResponse& response) {
              // A success without an address is of no use to the caller and is reported as an
              // error.
              if (response.ipAddress.empty()) return Fail(errorCallback);
              if (successCallback) successCallback(response.ipAddress);
            },
            [errorCallback](const RestErrorResponse&) { Fail(errorCallback); }, ResponseValidation::Skip);
  });
}

void InstrumentsService::GetPublicIpAndLocation(PublicIpAndLocationCallback successCallback,
                                                ErrorCallback errorCallback) {
  RemoteCall(m_logger, "An exception occured during adapter.GetPublicIpAndLocation remote call.", errorCallback, [&] {
    Require(locationApiAdapter)
        .GetPublicIpAndLocation(
            [successCallback, errorCallback](const GetPublicIpAndLocationResponse& response) {
              // The address alone decides; an empty country or location is still passed on as a
              // success.
              if (response.ipAddress.empty()) return Fail(errorCallback);
              if (successCallback) successCallback(response.ipAddress, response.country, response.location);
            },
            [errorCallback](const RestErrorResponse&) { Fail(errorCallback); }, ResponseValidation::Skip);
  });
}

void InstrumentsService::GetServerTimestamp(ServerTimestampCallback successCallback, ErrorCallback errorCallback) {
  RemoteCall(m_logger, "An exception occured during adapter.GetServerTimestamp remote call.", errorCallback, [&] {
    Require(timeApiAdapter)
        .GetServerTimestamp(
            [successCallback](const GetServerTimestampResponse& response) {
              // The timestamp goes on as it came, with no check of its value, unlike the address
              // in the other two requests.
              if (successCallback) successCallback(response.responseTimestamp);
            },
            [errorCallback](const RestErrorResponse&) { Fail(errorCallback); }, ResponseValidation::Skip);
  });
}

}  // namespace ashvale
