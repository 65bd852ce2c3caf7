#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace tomiza::updater::testing {

// A minimal HTTP/1.1 server on 127.0.0.1 for download tests: fixed answers by path, a log of
// every request target, and paths that can be held back until the test lets them go.
class LocalHttpServer {
public:
    LocalHttpServer();
    ~LocalHttpServer();
    LocalHttpServer(const LocalHttpServer&) = delete;
    LocalHttpServer& operator=(const LocalHttpServer&) = delete;

    // "http://127.0.0.1:<port>" followed by `path`.
    std::string url(const std::string& path) const;

    // Paths without a route answer 404.
    void set_route(const std::string& path, int status, std::string body);
    // A 200 answer with `body` and no length: it ends when the connection closes.
    void set_unannounced_route(const std::string& path, std::string body);
    // A 200 answer without a length whose body never ends, until the client goes away.
    void set_endless_route(const std::string& path);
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
    };

    void accept_loop();
    void serve(int client);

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
