#include "local_http_server.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <stdexcept>

namespace tomiza::updater::testing {
namespace {

const char* reason_for(int status) {
    switch (status) {
        case 200: return "OK";
        case 404: return "Not Found";
        default: return "Status";
    }
}

bool send_all(int socket, const std::string& data) {
    std::size_t sent = 0;
    while (sent < data.size()) {
        const auto n = ::send(socket, data.data() + sent, data.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) return false;
        sent += static_cast<std::size_t>(n);
    }
    return true;
}

}  // namespace

LocalHttpServer::LocalHttpServer() {
    m_listener = ::socket(AF_INET, SOCK_STREAM, 0);
    if (m_listener < 0) throw std::runtime_error("socket failed");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    address.sin_port = 0;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
        ::listen(m_listener, 16) != 0) {
        throw std::runtime_error("bind or listen failed");
    }
    socklen_t length = sizeof address;
    ::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length);
    m_port = ntohs(address.sin_port);
    m_acceptor = std::thread([this] { accept_loop(); });
}

LocalHttpServer::~LocalHttpServer() {
    {
        std::lock_guard lock(m_mutex);
        m_stopping = true;
        m_held.clear();
    }
    m_changed.notify_all();
    m_acceptor.join();
    for (auto& connection : m_connections) connection.join();
    ::close(m_listener);
}

std::string LocalHttpServer::url(const std::string& path) const {
    return "http://127.0.0.1:" + std::to_string(m_port) + path;
}

void LocalHttpServer::set_route(const std::string& path, int status, std::string body) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = Route{status, std::move(body)};
}

void LocalHttpServer::set_unannounced_route(const std::string& path, std::string body) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = Route{200, std::move(body), false, false};
}

void LocalHttpServer::set_endless_route(const std::string& path) {
    std::lock_guard lock(m_mutex);
    m_routes[path] = Route{200, "", false, true};
}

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
    return m_requests;
}

bool LocalHttpServer::wait_for_requests(std::size_t count, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(m_mutex);
    return m_changed.wait_for(lock, timeout, [&] { return m_requests.size() >= count; });
}

void LocalHttpServer::accept_loop() {
    while (!m_stopping) {
        pollfd waiting{m_listener, POLLIN, 0};
        if (::poll(&waiting, 1, 50) <= 0) continue;
        const int client = ::accept(m_listener, nullptr, nullptr);
        if (client < 0) continue;
        std::lock_guard lock(m_mutex);
        m_connections.emplace_back([this, client] { serve(client); });
    }
}

void LocalHttpServer::serve(int client) {
    std::string request;
    char buffer[4096];
    while (request.find("\r\n\r\n") == std::string::npos) {
        const auto n = ::recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<std::size_t>(n));
    }
    // "GET <target> HTTP/1.1"
    const auto first_space = request.find(' ');
    const auto second_space = request.find(' ', first_space + 1);
    const std::string target = first_space == std::string::npos || second_space == std::string::npos
                                   ? std::string()
                                   : request.substr(first_space + 1, second_space - first_space - 1);
    const std::string path = target.substr(0, target.find('?'));

    Route route{404, "not found"};
    {
        std::unique_lock lock(m_mutex);
        m_requests.push_back(target);
        m_changed.notify_all();
        m_changed.wait(lock, [&] { return m_stopping || !m_held.contains(path); });
        if (const auto found = m_routes.find(path); found != m_routes.end()) route = found->second;
    }
    std::string head = "HTTP/1.1 " + std::to_string(route.status) + " " + reason_for(route.status) + "\r\n";
    if (route.announced) head += "Content-Length: " + std::to_string(route.body.size()) + "\r\n";
    head += "Connection: close\r\n\r\n";
    if (send_all(client, head + route.body) && route.endless) {
        // An installer's header, then filler, for as long as anyone reads.
        const std::string chunk = "#!/bin/sh\n" + std::string(64 * 1024 - 10, '#');
        while (!m_stopping && send_all(client, chunk)) {
        }
    }
    ::shutdown(client, SHUT_WR);
    ::close(client);
}

}  // namespace tomiza::updater::testing
