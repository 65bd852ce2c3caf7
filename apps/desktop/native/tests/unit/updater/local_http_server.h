#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tomiza::updater::testing {

// A minimal HTTP/1.1 server on 127.0.0.1 for download tests: fixed answers by path, a log of
// every request target, and paths that can be held back until the test lets them go. By default
// it speaks HTTPS with a certificate of its own for 127.0.0.1, which a client trusts through the
// file `certificate_file` names (curl reads it from CURL_CA_BUNDLE).
class LocalHttpServer {
public:
    enum class Scheme { https, http };
    explicit LocalHttpServer(Scheme scheme = Scheme::https);
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "https://127.0.0.1:<port>" (or "http://...") followed by `path`.
    std::string url(const std::string& path) const;
    // The server's certificate in PEM form; empty for plain HTTP.
    const std::string& certificate_file() const { return m_certificate_file; }

    // Paths without a route answer 404.
    void set_route(const std::string& path, int status, std::string body);
    // A 200 answer with `body` and no length: it ends when the connection closes.
    void set_unannounced_route(const std::string& path, std::string body);
    // A 200 answer without a length whose body never ends, until the client goes away.
    void set_endless_route(const std::string& path);
    // A 302 answer that sends the client to `location`.
    void set_redirect(const std::string& path, std::string location);
    void hold(const std::string& path);
    void release(const std::string& path);

    // Request targets (path and query) in arrival order.
    std::vector<std::string> requests() const;
    bool wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const;

private:
    struct Route {
        int status;
        std::string body;
        bool announced = true;
        bool endless = false;
        std::string location;
    };
    class Connection;

    void accept_loop();
    void serve(int client);

    std::shared_ptr<void> m_tls;  // the TLS context, when the server speaks HTTPS
    std::string m_certificate_dir;
    std::string m_certificate_file;
    int m_listener = -1;
    int m_port = 0;
    std::atomic<bool> m_stopping{false};
    mutable std::mutex m_mutex;
    mutable std::condition_variable m_changed;
    std::map<std::string, Route> m_routes;
    std::set<std::string> m_held;
    std::vector<std::string> m_requests;
    std::vector<std::thread> m_connections;
    std::thread m_acceptor;
};

}  // namespace tomiza::updater::testing
