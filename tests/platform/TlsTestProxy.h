/*
 * Mints a throwaway certificate at run time and uses it to put TLS in front of a plain loopback
 * server. The certificate's PEM strings feed the proxy's TLS context, and a single background
 * thread runs the handlers. Each accepted connection is handshaken, then joined to the backend by
 * two independent copy loops. Because handlers run on that one thread, connections need no locks.
 */
#pragma once

#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

#include <array>
#include <boost/asio/connect.hpp>
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl.hpp>
#include <boost/asio/write.hpp>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

namespace tls_test {

// A self-signed certificate and its key, made at run time for the names given as a
// subjectAltName list ("DNS:localhost,IP:127.0.0.1").
struct Certificate {
  std::string certPem;
  std::string keyPem;
  std::string subjectHash;  // the file name stem of a hashed certificate folder

  static Certificate SelfSigned(const std::string& commonName, const std::string& altNames) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* cert = X509_new();
    if (!key || !cert) throw std::runtime_error("cannot make a test key");
    // Versions count from zero, so 2 means X.509 v3, which the extensions below require.
    X509_set_version(cert, 2);
    // The mask keeps 31 bits, so the serial is never negative, even where long has 32 bits.
    ASN1_INTEGER_set(X509_get_serialNumber(cert), static_cast<long>(std::random_device{}() & 0x7fffffff));
    // Starts an hour in the past, so a peer whose clock runs slightly behind still accepts it.
    X509_gmtime_adj(X509_getm_notBefore(cert), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert), 24 * 3600);
    X509_set_pubkey(cert, key);
    X509_NAME* name = X509_get_subject_name(cert);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>(commonName.c_str()), -1,
                               -1, 0);
    // Copies the subject as it stands, so the CN must already be in it; equal names make the
    // certificate its own issuer.
    X509_set_issuer_name(cert, name);
    X509V3_CTX context;
    X509V3_set_ctx_nodb(&context);
    X509V3_set_ctx(&context, cert, cert, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair<int, std::string>{NID_subject_alt_name, altNames},
                                     {NID_basic_constraints, "critical,CA:TRUE"},
                                     {NID_key_usage, "critical,digitalSignature,keyCertSign"}}) {
      X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &context, nid, value.c_str());
      if (!extension) throw std::runtime_error("cannot make a test certificate extension");
      // Appends a copy, which is why the local extension is freed right after.
      X509_add_ext(cert, extension, -1);
      X509_EXTENSION_free(extension);
    }
    // Signing comes last because the signature covers every field and extension set above.
    if (X509_sign(cert, key, EVP_sha256()) == 0) throw std::runtime_error("cannot sign a test certificate");

    Certificate out;
    out.certPem = Pem([&](BIO* bio) { return PEM_write_bio_X509(bio, cert); });
    out.keyPem =
        Pem([&](BIO* bio) { return PEM_write_bio_PrivateKey(bio, key, nullptr, nullptr, 0, nullptr, nullptr); });
    char hash[16];
    // Zero padding matters: a hash of 0x1a2b3c must give "001a2b3c", as OpenSSL looks up hashed
    // folders by eight hex digits.
    std::snprintf(hash, sizeof hash, "%08lx", X509_subject_name_hash(cert));
    out.subjectHash = hash;
    X509_free(cert);
    EVP_PKEY_free(key);
    return out;
  }

  void WriteCert(const std::filesystem::path& file) const { std::ofstream(file, std::ios::binary) << certPem; }

 private:
  template <class Write>
  static std::string Pem(Write write) {
    BIO* bio = BIO_new(BIO_s_mem());
    if (!bio || write(bio) != 1) throw std::runtime_error("cannot write a test PEM");
    char* data = nullptr;
    const long size = BIO_get_mem_data(bio, &data);
    // The data belongs to the BIO and has no terminating NUL, so it is copied by length before the
    // BIO is freed.
    std::string text(data, static_cast<std::size_t>(size));
    BIO_free(bio);
    return text;
  }
};

// A TLS front for a plain server on this machine: accepts TLS on 127.0.0.1 (any free port),
// presenting the given certificate, and passes the bytes both ways to 127.0.0.1:backendPort.
class TlsProxy {
 public:
  TlsProxy(const Certificate& certificate, int backendPort) : m_backendPort(backendPort) {
    m_tls.use_certificate_chain(boost::asio::buffer(certificate.certPem));
    m_tls.use_private_key(boost::asio::buffer(certificate.keyPem), boost::asio::ssl::context::pem);
    // Port 0 lets the system choose; the real number is known only after the bind, when it is read
    // back into m_port.
    const boost::asio::ip::tcp::endpoint endpoint(boost::asio::ip::make_address("127.0.0.1"), 0);
    m_acceptor.open(endpoint.protocol());
    m_acceptor.set_option(boost::asio::socket_base::reuse_address(true));
    m_acceptor.bind(endpoint);
    m_acceptor.listen();
    m_port = m_acceptor.local_endpoint().port();
    // Queued before the thread starts, since run() returns at once when there is no work.
    Accept();
    m_thread = std::thread([this] { m_ioc.run(); });
  }
  ~TlsProxy() {
    // Stop makes run() return, and the join ensures no handler still uses the members when they
    // are destroyed.
    m_ioc.stop();
    m_thread.join();
  }
  TlsProxy(const TlsProxy&) = delete;
  TlsProxy& operator=(const TlsProxy&) = delete;

  int Port() const { return m_port; }

 private:
  using Tcp = boost::asio::ip::tcp;
  using TlsSocket = boost::asio::ssl::stream<Tcp::socket>;

  // Kept alive only by the shared pointers its pending handlers hold; when both directions end, it
  // is freed.
  struct Pipe : std::enable_shared_from_this<Pipe> {
    Pipe(boost::asio::io_context& ioc, boost::asio::ssl::context& tls, Tcp::socket socket)
        : front(std::move(socket), tls), back(ioc) {}
    TlsSocket front;
    Tcp::socket back;
    std::array<char, 16384> up{};
    std::array<char, 16384> down{};

    // Closing both sockets makes the opposite direction's pending operation fail too, so it lets
    // go of the pipe. The second call this causes is harmless, as errors are ignored.
    void Stop() {
      boost::system::error_code ignored;
      front.lowest_layer().close(ignored);
      back.close(ignored);
    }
    template <class From, class To>
    void Pump(From& from, To& to, std::array<char, 16384>& buffer) {
      from.async_read_some(boost::asio::buffer(buffer), [self = shared_from_this(), &from, &to, &buffer](
                                                            boost::system::error_code error, std::size_t size) {
        if (error) return self->Stop();
        // Writes the whole chunk before reading again, so the buffer is never overwritten in use;
        // 20000 bytes take at least two rounds.
        boost::asio::async_write(to, boost::asio::buffer(buffer.data(), size),
                                 [self, &from, &to, &buffer](boost::system::error_code writeError, std::size_t) {
                                   if (writeError) return self->Stop();
                                   self->Pump(from, to, buffer);
                                 });
      });
    }
  };

  void Accept() {
    m_acceptor.async_accept([this](boost::system::error_code error, Tcp::socket socket) {
      if (error) return;
      auto pipe = std::make_shared<Pipe>(m_ioc, m_tls, std::move(socket));
      pipe->front.async_handshake(boost::asio::ssl::stream_base::server,
                                  [this, pipe](boost::system::error_code tlsError) {
                                    if (tlsError) return pipe->Stop();
                                    const Tcp::endpoint backend(boost::asio::ip::make_address("127.0.0.1"),
                                                                static_cast<unsigned short>(m_backendPort));
                                    pipe->back.async_connect(backend, [pipe](boost::system::error_code connectError) {
                                      if (connectError) return pipe->Stop();
                                      // Started only after handshake and connect succeed; each
                                      // direction has its own buffer, as both run interleaved.
                                      pipe->Pump(pipe->front, pipe->back, pipe->up);
                                      pipe->Pump(pipe->back, pipe->front, pipe->down);
                                    });
                                  });
      // Rearms without waiting for the handshake, so a slow client does not hold up the next.
      Accept();
    });
  }

  // Declared first so that it is destroyed last, after the acceptor built on it.
  boost::asio::io_context m_ioc;
  boost::asio::ssl::context m_tls{boost::asio::ssl::context::tls_server};
  Tcp::acceptor m_acceptor{m_ioc};
  int m_backendPort;
  int m_port = 0;
  std::thread m_thread;
};

}  // namespace tls_test
