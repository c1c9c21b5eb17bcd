/*
 * Wraps the game-server client's tournament calls as coroutines that answer a result code with
 * optional data. The methods share one path: sign in, stop with the sign-in's code if that fails,
 * else await the client's call inside a try block and pack its answer with Success. An exception
 * from that call is recorded first and then turned into a code. Nothing is kept between calls; the
 * session handed in carries both the client and the login.
 */
#include "backend/competition/QVNakamaTournamentApi.h"

#include <exception>
#include <utility>

#include "core/ErrorReporting.h"
#include "platform/nakama/ApiError.h"

namespace ashvale {
namespace {

// The payload is optional so that a failed call can answer its code without a made-up record.
template <class T>
using Answer = RpcResponseT<std::optional<T>>;

// Signs in when needed: Success, or the code of the failed sign-in.
platform::Task<RpcResponseCode> SignIn(const QVNakamaTournamentApi::Session& session) {
  // Testing for null here lets the methods below dereference the session once this has answered
  // Success.
  if (!session) co_return RpcResponseCode::InvalidSession;
  co_return co_await QVNakamaSessionApi::AuthenticateSessionAsync(session);
}

}  // namespace

// The arguments are taken by value because the coroutine must own them: they are read after the
// sign-in may have suspended, when a caller's temporaries could be gone.
platform::Task<RpcResponseT<std::optional<platform::nakama::TournamentList>>> QVNakamaTournamentApi::ListTournamentsAsync(
    Session session, std::int32_t categoryStart, std::int32_t categoryEnd, std::int32_t startTime, std::int32_t endTime,
    std::int32_t limit, std::string cursor) {
  using A = Answer<platform::nakama::TournamentList>;
  const RpcResponseCode signedIn = co_await SignIn(session);
  // The order of the two tests matters: the session is dereferenced only after the sign-in has
  // ruled out a null one.
  if (signedIn != RpcResponseCode::Success || !session->session()) co_return A::EmptyResponse(signedIn);
  try {
    co_return A::Create(RpcResponseCode::Success,
                        co_await session->client().ListTournamentsAsync(*session->session(), categoryStart, categoryEnd,
                                                                        startTime, endTime, limit, cursor));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  // Reached only through the catch block, since the try block returns on success.
  co_return A::EmptyResponse(RpcResponseCode::UnknownError);
}

platform::Task<RpcResponseT<std::optional<platform::nakama::TournamentRecordList>>>
QVNakamaTournamentApi::ListTournamentRecordsAsync(Session session, std::string tournamentId,
                                                  std::vector<std::string> ownerIds, std::int32_t limit,
                                                  std::string cursor) {
  using A = Answer<platform::nakama::TournamentRecordList>;
  const RpcResponseCode signedIn = co_await SignIn(session);
  if (signedIn != RpcResponseCode::Success || !session->session()) co_return A::EmptyResponse(signedIn);
  try {
    co_return A::Create(RpcResponseCode::Success, co_await session->client().ListTournamentRecordsAsync(
                                                      *session->session(), tournamentId, ownerIds, limit, cursor));
  } catch (const platform::nakama::ApiError& error) {
    // Handlers are tried in order, so the narrower ApiError stands before std::exception; the
    // other way round, a server refusal would end in the LeaderboardNotFound answer below.
    ErrorReporting::RecordException(error);
    co_return A::EmptyResponse(RpcResponseCode::UnknownError);
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  // This code covers whatever std::exception was not an ApiError, not only a board that does not
  // exist.
  co_return A::EmptyResponse(RpcResponseCode::LeaderboardNotFound);
}

platform::Task<RpcResponseT<std::optional<platform::nakama::TournamentRecordList>>>
QVNakamaTournamentApi::ListTournamentRecordsAroundOwnerAsync(Session session, std::string tournamentId,
                                                             std::string ownerId, std::int32_t limit) {
  using A = Answer<platform::nakama::TournamentRecordList>;
  const RpcResponseCode signedIn = co_await SignIn(session);
  if (signedIn != RpcResponseCode::Success || !session->session()) co_return A::EmptyResponse(signedIn);
  try {
    co_return A::Create(RpcResponseCode::Success, co_await session->client().ListTournamentRecordsAroundOwnerAsync(
                                                      *session->session(), tournamentId, ownerId, limit));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return A::EmptyResponse(RpcResponseCode::UnknownError);
}

platform::Task<RpcResponseT<std::optional<platform::nakama::LeaderboardRecord>>>
QVNakamaTournamentApi::WriteTournamentRecordAsync(Session session, std::string tournamentId, std::int32_t score,
                                                  std::int32_t subscore, std::string metadata) {
  using A = Answer<platform::nakama::LeaderboardRecord>;
  const RpcResponseCode signedIn = co_await SignIn(session);
  if (signedIn != RpcResponseCode::Success || !session->session()) co_return A::EmptyResponse(signedIn);
  try {
    // Both numbers are widened to the client's 64-bit parameters, which loses nothing; the
    // metadata text is passed on as given.
    co_return A::Create(RpcResponseCode::Success,
                        co_await session->client().WriteTournamentRecordAsync(
                            *session->session(), tournamentId, static_cast<std::int64_t>(score),
                            static_cast<std::int64_t>(subscore), metadata));
  } catch (const std::exception& error) {
    ErrorReporting::RecordException(error);
  }
  co_return A::EmptyResponse(RpcResponseCode::UnknownError);
}

}  // namespace ashvale
