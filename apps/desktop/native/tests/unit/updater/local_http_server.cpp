#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <openssl/err.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509v3.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <stdexcept>

namespace tomiza::updater::testing {
namespace {

// Only 200 and 404 get their usual reason phrase; any other status, such as 302 from set_redirect,
// is sent with the word Status.
const char* reason_for(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        default: return "Status";
    }
}

// A certificate for 127.0.0.1, signed by its own key, and a server context that presents it.
// The certificate goes into `file` in PEM form for the client to trust.
std::shared_ptr<void> make_tls_context(const std::string& file) {
    EVP_PKEY* key = EVP_EC_gen("P-256");
    X509* certificate = X509_new();
    if (!key || !certificate) throw std::runtime_error("cannot make a test certificate");
    // Version field 2 means X.509 v3, which the extensions added below require.
    X509_set_version(certificate, 2);
    ASN1_INTEGER_set(X509_get_serialNumber(certificate), 1);
    // The certificate is valid from an hour ago to a day ahead, so it is already in force when the
    // test starts.
    X509_gmtime_adj(X509_getm_notBefore(certificate), -3600);
    X509_gmtime_adj(X509_getm_notAfter(certificate), 24 * 3600);
    X509_set_pubkey(certificate, key);
    X509_NAME* name = X509_get_subject_name(certificate);
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC, reinterpret_cast<const unsigned char*>("127.0.0.1"), -1, -1, 0);
    // Issuer and subject are the same name, which makes the certificate self-signed.
    X509_set_issuer_name(certificate, name);
    X509V3_CTX extension_context;
    X509V3_set_ctx_nodb(&extension_context);
    X509V3_set_ctx(&extension_context, certificate, certificate, nullptr, nullptr, 0);
    for (const auto& [nid, value] : {std::pair{NID_subject_alt_name, "IP:127.0.0.1"}, std::pair{NID_basic_constraints, "critical,CA:TRUE"}}) {
        X509_EXTENSION* extension = X509V3_EXT_conf_nid(nullptr, &extension_context, nid, value);
        X509_add_ext(certificate, extension, -1);
        X509_EXTENSION_free(extension);
    }
    X509_sign(certificate, key, EVP_sha256());

    FILE* out = std::fopen(file.c_str(), "w");
    if (!out || PEM_write_X509(out, certificate) != 1 || std::fclose(out) != 0) {
        throw std::runtime_error("cannot write the test certificate");
    }
    // SSL_CTX_use_certificate and SSL_CTX_use_PrivateKey keep their own references, so the local
    // ones freed below stay valid inside the context.
    SSL_CTX* context = SSL_CTX_new(TLS_server_method());
    if (!context || SSL_CTX_use_certificate(context, certificate) != 1 || SSL_CTX_use_PrivateKey(context, key) != 1) {
        throw std::runtime_error("cannot set up the test TLS context");
    }
    X509_free(certificate);
    EVP_PKEY_free(key);
    // shared_ptr<void> with its own deleter keeps OpenSSL types out of the header.
    return std::shared_ptr<void>(context, [](void* c) { SSL_CTX_free(static_cast<SSL_CTX*>(c)); });
}

}  // namespace

// One client's connection, with TLS on top when the server speaks HTTPS.
class LocalHttpServer::Connection {
public:
    // For plain HTTP the constructor stops here with m_tls left null; for HTTPS the handshake runs
    // at once on the serving thread.
    Connection(int socket, void* tls_context) : m_socket(socket) {
        if (!tls_context) return;
        m_tls = SSL_new(static_cast<SSL_CTX*>(tls_context));
        SSL_set_fd(m_tls, socket);
        // A client that refuses the server (say, one that allows no plain text or no redirect)
        // simply goes away.
        if (SSL_accept(m_tls) != 1) m_broken = true;
    }
    // A TLS close notice is sent only after a finished handshake. Shutting down the write side
    // then signals the end of an unannounced body to the client.
    ~Connection() {
        if (m_tls) {
            if (!m_broken) SSL_shutdown(m_tls);
            SSL_free(m_tls);
        }
        ::shutdown(m_socket, SHUT_WR);
        ::close(m_socket);
    }
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    bool broken() const { return m_broken; }

    // Returns the number of bytes read, 0 when the peer closed, or a negative value on error or
    // after a failed handshake; serve treats anything not positive as the end of input.
    long receive(char* buffer, std::size_t size) {
        if (m_broken) return -1;
        if (!m_tls) return ::recv(m_socket, buffer, size, 0);
        return SSL_read(m_tls, buffer, static_cast<int>(size));
    }

    // Loops because a single send or SSL_write may take only part of the data. The first failure
    // marks the connection broken for good, which also ends an endless route.
    bool send_all(const std::string& data) {
        std::size_t sent = 0;
        while (!m_broken && sent < data.size()) {
            // Plain sends pass MSG_NOSIGNAL; TLS writes rely instead on the process-wide SIGPIPE
            // ignore set in the server's constructor.
            const long n = m_tls ? SSL_write(m_tls, data.data() + sent, static_cast<int>(data.size() - sent))
                                 : ::send(m_socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) m_broken = true;
            else sent += static_cast<std::size_t>(n);
        }
        return !m_broken;
    }

private:
    int m_socket;
    SSL* m_tls = nullptr;
    bool m_broken = false;
};

LocalHttpServer::LocalHttpServer(Scheme scheme) {
    // TLS writes go through write(), which raises SIGPIPE when a client hung up (a client that
    // refuses an answer by its announced length does): the write's failure is enough.
    ::signal(SIGPIPE, SIG_IGN);
    if (scheme == Scheme::https) {
        // mkdtemp replaces the XXXXXX in place, so the buffer must be a writable array.
        char folder[] = "/tmp/tomiza-test-tls-XXXXXX";
        if (!mkdtemp(folder)) throw std::runtime_error("mkdtemp failed");
        m_certificate_dir = folder;
        m_certificate_file = m_certificate_dir + "/server.pem";
        m_tls = make_tls_context(m_certificate_file);
    }
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose a free port, which getsockname reads back below.
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0) {
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    // The acceptor starts last, once the listener and port are ready.
    m_acceptor = std::thread([this] { accept_loop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        // m_stopping is set and all holds are cleared under the lock, so a serve thread waiting on
        // a held path sees both changes when notified.
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_held.clear();
    }
    m_changed.notify_all();
    // The acceptor is joined first because it is the only thread that adds to m_connections; after
    // that the list stays fixed while it is joined.
    m_acceptor.join();
    for (auto& connection : m_connections) connection.join();
    ::close(m_listener);
    // The file is removed before its folder, since rmdir removes only an empty directory.
    if (!m_certificate_dir.empty()) {
        std::remove(m_certificate_file.c_str());
        ::rmdir(m_certificate_dir.c_str());
    }
}

std::string LocalHttpServer::url(const std::string& path) const {
    return (m_tls ? "https://127.0.0.1:" : "http://127.0.0.1:") + std::to_string(m_port) + path;
}

// Setting a path again replaces its route. Routes are read when a request is answered, so a change
// made while a path is held reaches the held request.
void LocalHttpServer::set_route(const std::string& path, int status, std::string body) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = Route{status, std::move(body), true, false, {}};
}

void LocalHttpServer::set_unannounced_route(const std::string& path, std::string body) {
    std::lock_guard lock(m_mutex);
    // announced is false here, so no Content-Length is sent and the body ends when the connection
    // closes.
    m_routes[path] = Route{200, std::move(body), false, false, {}};
}

void LocalHttpServer::set_endless_route(const std::string& path) {
    std::lock_guard lock(m_mutex);
    // No body, with endless set: serve follows the head with 64 KiB chunks until sending fails or
    // the server stops.
    m_routes[path] = Route{200, "", false, true, {}};
}

void LocalHttpServer::set_redirect(const std::string& path, std::string location) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = Route{302, "", true, false, std::move(location)};
}

// No notify is needed, since a new hold only keeps waiters waiting. It affects requests that reach
// the wait after this call.
void LocalHttpServer::hold(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_held.insert(path);
}

void LocalHttpServer::release(const std::string& path) {
    {
        std::lock_guard lock(m_mutex);
        m_held.erase(path);
    }
    m_changed.notify_all();
}

std::vector<std::string> LocalHttpServer::requests() const {
    std::lock_guard lock(m_mutex);
    // Returns a copy, so the caller can read it while serve threads keep appending.
    return m_requests;
}

bool LocalHttpServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    // Returns true once count targets have been logged, or false if the timeout passes first;
    // serve notifies after logging each new target.
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void LocalHttpServer::accept_loop() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        // The 50 ms poll timeout limits how long the loop takes to notice m_stopping; a timeout or
        // an interrupted poll just loops again.
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(m_mutex);
        m_connections.emplace_back([this, client] { serve(client); });
    }
}

void LocalHttpServer::serve(int client) {
    Connection connection(client, m_tls.get());
    if (connection.broken()) return;
    std::string request;
    char buffer[4096];
    // Reads until the blank line that ends the head, or until the peer closes or errs; any body is
    // ignored.
    while (request.find("\r\n\r\n") == std::string::npos) {
        const auto n = connection.receive(buffer, sizeof buffer);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET <target> HTTP/1.1"
    const auto first_space = request.find(' ');
    // From "GET /a?b=1 HTTP/1.1" the target is "/a?b=1" and the path is "/a"; a line without two
    // spaces gives an empty target.
    const auto second_space = request.find(' ', first_space + 1);
    const std::string target = first_space == std::string::npos || second_space == std::string::npos
                                   ? std::string()
                                   : request.substr(first_space + 1, second_space - first_space - 1);
    const std::string path = target.substr(0, target.find('?'));

    Route route{404, "not found", true, false, {}};
    {
        std::unique_lock lock(m_mutex);
        // The target is logged and announced before the wait, so a test can see a held request
        // arrive.
        m_requests.push_back(target);
        m_changed.notify_all();
        // Waits until the path is released or the server stops; the route is looked up only after
        // this, so it is the latest one set.
        m_changed.wait(lock, [&] { return m_stopping || !m_held.contains(path); });
        if (const auto found = m_routes.find(path); found != m_routes.end()) route = found->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reason_for(route.status) + "\r\n";
    if (!route.location.empty()) head += "Location: " + route.location + "\r\n";
    // Unannounced and endless bodies get no Content-Length and end only when the connection
    // closes.
    if (route.announced) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (connection.send_all(head + route.body) && route.endless) {
        // An installer's header, then filler, for as long as anyone reads.
        const std::string chunk = "#!/bin/sh\n" + std::string(64 * 1024 - 10, '#');
        // Stops when a write fails because the client went away, or when the destructor sets
        // m_stopping.
        while (!m_stopping && connection.send_all(chunk)) {
        }
    }
}

}  // namespace tomiza::updater::testing
