/*
 * Binds a loopback socket to a port the kernel picks and runs one background thread that takes
 * connections one after another. For each, the thread reads up to the end of the headers, stores
 * the text, then asks the reply function what to send. The constructor finishes the socket and any
 * TLS setup before it starts the thread, so the port is usable as soon as construction returns.
 * Test code and the thread share the recorded requests under a mutex, and the destructor stops and
 * joins the thread before it releases anything.
 */
#pragma once
// A small HTTP server on 127.0.0.1 for tests of the game's web requests. It
// answers each connection with the bytes its reply function gives for the
// request's text (sent as they are, then the connection is closed), or holds
// the connection open without answering, and records every request.
//
// With `tls` it speaks HTTPS, with a certificate for 127.0.0.1 made when it
// starts (`certificatePem`, for the client to trust). A request that comes to
// it in plain HTTP is recorded and left unanswered.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace gridvale::test {

// The thread holds this object's address; the thread, mutex and atomic members rule out copying,
// and no move is generated.
class LoopbackHttpServer {
public:
    struct Reply {
        std::string bytes;
        bool hang = false;  // say nothing and keep the connection open
    };
    using ReplyFn = std::function<Reply(const std::string& request)>;

    // The reply function runs on the server thread, so state it shares with the test needs its own
    // synchronisation.
    explicit LoopbackHttpServer(ReplyFn reply, bool tls = false) : reply_(std::move(reply)) {
        if (tls) makeCertificate();
        listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // Port 0 lets the kernel choose a free port; getsockname below reads back which one it
        // was.
        addr.sin_port = 0;
        ::bind(listener_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listener_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listener_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        thread_ = std::thread([this] { serve(); });
    }
    ~LoopbackHttpServer() {
        // An idle server sees the flag within about 20 ms, the poll timeout. A TLS read in
        // progress can delay the join by up to its 2 second limit.
        stop_ = true;
        thread_.join();
        ::close(listener_);
        // The server thread fills this list without a lock, so it may be walked only after the
        // join.
        for (int fd : open_) ::close(fd);
        SSL_CTX_free(tls_);
    }

    int port() const { return port_; }
    std::string base() const { return (tls_ ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(port_); }
    // Empty without TLS. It is written before the thread starts and not changed afterwards, so it
    // needs no lock.
    const std::string& certificatePem() const { return certificatePem_; }
    // Returns a copy, because the server thread may append while the caller reads.
    std::vector<std::string> requests() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return requests_;
    }

    // A complete answer with a status and a body.
    static Reply answer(const std::string& body, int status = 200, const std::string& extraHeaders = "") {
        // Each extra header must end with its own CRLF, since the blank line and body follow
        // directly. A body of "{}" gives Content-Length: 2.
        return {"HTTP/1.1 " + std::to_string(status) + " X\r\nContent-Type: application/json\r\nContent-Length: " +
                std::to_string(body.size()) + "\r\nConnection: close\r\n" + extraHeaders + "\r\n" + body};
    }

    // A port nobody listens on.
    static int closedPort() {
        // The socket is bound but never listens, so a connection to the port is refused.
        const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    // A self-signed certificate for 127.0.0.1 and the TLS context serving it.
    void makeCertificate() {
        EVP_PKEY* key = EVP_EC_gen("P-256");
        X509* cert = X509_new();
        // The value 2 means X.509 version 3, which extensions require.
        X509_set_version(cert, 2);
        ASN1_INTEGER_set(X509_get_serialNumber(cert), 1);
        // Valid from a minute ago to an hour ahead.
        X509_gmtime_adj(X509_getm_notBefore(cert), -60);
        X509_gmtime_adj(X509_getm_notAfter(cert), 3600);
        X509_set_pubkey(cert, key);
        X509_NAME* name = X509_get_subject_name(cert);
        X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1,
                                   -1, 0);
        X509_set_issuer_name(cert, name);
        X509V3_CTX v3;
        X509V3_set_ctx_nodb(&v3);
        X509V3_set_ctx(&v3, cert, cert, nullptr, nullptr, 0);
        // The address must be in the alternative name for clients that check the host, and CA:TRUE
        // lets the certificate act as its own trust root.
        for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"},
                                         std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
            X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &v3, nid, value);
            X509_add_ext(cert, ext, -1);
            X509_EXTENSION_free(ext);
        }
        // Signing comes last because the signature covers every field set above.
        X509_sign(cert, key, EVP_sha256());
        tls_ = SSL_CTX_new(TLS_server_method());
        SSL_CTX_use_certificate(tls_, cert);
        SSL_CTX_use_PrivateKey(tls_, key);
        BIO* pem = BIO_new(BIO_s_mem());
        PEM_write_bio_X509(pem, cert);
        char* text = nullptr;
        const long size = BIO_get_mem_data(pem, &text);
        // The text belongs to the BIO, so it is copied before the BIO is freed.
        certificatePem_.assign(text, static_cast<std::size_t>(size));
        BIO_free(pem);
        X509_free(cert);
        EVP_PKEY_free(key);
    }

    void serve() {
        while (!stop_) {
            pollfd p{listener_, POLLIN, 0};
            if (::poll(&p, 1, 20) <= 0) continue;
            const int fd = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (fd < 0) continue;
            SSL* ssl = tls_ ? handshake(fd) : nullptr;
            const bool plainToTls = tls_ && !ssl;
            std::string request;
            char buf[4096];
            // Body bytes are kept only if they arrive in the same read as the end of the headers.
            // The size is tested before each read, so a request can reach 65535 + 4096 bytes.
            while (request.find("\r\n\r\n") == std::string::npos && request.size() < 65536 && !stop_) {
                ssize_t n = 0;
                if (ssl) {
                    n = SSL_read(ssl, buf, sizeof buf);
                } else {
                    pollfd q{fd, POLLIN, 0};
                    if (::poll(&q, 1, 20) <= 0) continue;
                    n = ::recv(fd, buf, sizeof buf, 0);
                }
                if (n <= 0) break;
                request.append(buf, static_cast<std::size_t>(n));
            }
            {
                // Recorded before the reply is sent, so a client that has its answer finds its
                // request in the list. A connection that closes without sending is recorded as an
                // empty string.
                std::lock_guard<std::mutex> lock(mutex_);
                requests_.push_back(request);
            }
            if (plainToTls) {
                ::close(fd);
                continue;
            }
            const Reply r = reply_(request);
            if (r.hang) {
                // Freeing the session leaves the descriptor open and sends no TLS close message,
                // so the client just sees silence.
                SSL_free(ssl);
                open_.push_back(fd);
                continue;
            }
            // One call may take only part of the bytes, so sending resumes at the offset reached.
            std::size_t sent = 0;
            while (sent < r.bytes.size()) {
                const ssize_t n = ssl ? SSL_write(ssl, r.bytes.data() + sent, static_cast<int>(r.bytes.size() - sent))
                                      : ::send(fd, r.bytes.data() + sent, r.bytes.size() - sent, MSG_NOSIGNAL);
                if (n <= 0) break;
                sent += static_cast<std::size_t>(n);
            }
            if (ssl) {
                SSL_shutdown(ssl);
                SSL_free(ssl);
            }
            ::shutdown(fd, SHUT_WR);
            ::close(fd);
        }
    }

    // The TLS session of a connection, or nullptr when the client speaks
    // plain HTTP (or the handshake fails).
    SSL* handshake(int fd) {
        // These limits keep a silent client from blocking the TLS calls, and so the destructor,
        // for good.
        const timeval limit{2, 0};
        ::setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &limit, sizeof limit);
        ::setsockopt(fd, SOL_SOCKET, SO_SNDTIMEO, &limit, sizeof limit);
        unsigned char first = 0;
        // Peeking leaves the byte in the socket: a plain "GET" begins with 0x47, is turned away
        // here, and is still read whole by serve().
        if (::recv(fd, &first, 1, MSG_PEEK) != 1 || first != 0x16) return nullptr;  // not a TLS handshake
        SSL* ssl = SSL_new(tls_);
        SSL_set_fd(ssl, fd);
        if (SSL_accept(ssl) == 1) return ssl;
        SSL_free(ssl);
        return nullptr;
    }

    ReplyFn reply_;
    int listener_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread thread_;
    mutable std::mutex mutex_;
    std::vector<std::string> requests_;
    std::vector<int> open_;
    // Non-null exactly when the server speaks HTTPS; base() and serve() choose their mode by it.
    SSL_CTX* tls_ = nullptr;
    std::string certificatePem_;
};

}  // namespace gridvale::test
