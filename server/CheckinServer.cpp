#include "CheckinServer.h"

#include <httplib.h>

#include <sys/socket.h>

#include <chrono>
#include <cstdio>

#include "UidParam.h"

namespace {

using Clock = std::chrono::steady_clock;

// When the request was read, for the log's time taken (thread-local: one request per
// worker at a time).
thread_local Clock::time_point t_Started;

void Plain(httplib::Response& res, int status, const std::string& body) {
    res.status = status;
    res.set_content(body, "text/plain");
}

// A path as the log shows it: printable ASCII only, cut short.
std::string LogPath(const std::string& path) {
    std::string out;
    for (char c : path.substr(0, 80)) {
        const auto u = static_cast<unsigned char>(c);
        out += (u >= 0x20 && u < 0x7f) ? c : '?';
    }
    if (path.size() > 80) {
        out += "...";
    }
    return out;
}

// The library listens with a backlog of 5: a burst of new players connecting at once would see
// dropped connection requests and wait seconds for their retry. Listening again on the bound
// socket widens the queue.
template <class Base>
class WideBacklog : public Base {
public:
    using Base::Base;
    void Widen() { ::listen(this->svr_sock_, 1024); }
};

}  // namespace

CheckinServer::CheckinServer(CheckinStore& store, const ServerOptions& options)
    : m_Store(store), m_Options(options) {}

CheckinServer::~CheckinServer() = default;

bool CheckinServer::Bind(std::string& error) {
    const bool tls = !m_Options.cert.empty() || !m_Options.key.empty();
    if (tls) {
        if (m_Options.cert.empty() || m_Options.key.empty()) {
            error = "TLS needs both --cert and --key";
            return false;
        }
        auto ssl = std::make_unique<WideBacklog<httplib::SSLServer>>(m_Options.cert.c_str(),
                                                                     m_Options.key.c_str());
        if (!ssl->is_valid()) {
            error = "the certificate or key could not be read";
            return false;
        }
        m_Http = std::move(ssl);
    } else {
        m_Http = std::make_unique<WideBacklog<httplib::Server>>();
    }
    const int threads = m_Options.threads;
    m_Http->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    // Headers and body go out in separate writes; without this each answer waits on a
    // delayed acknowledgement.
    m_Http->set_tcp_nodelay(true);
    m_Http->set_keep_alive_max_count(1000);
    m_Http->set_keep_alive_timeout(5);
    m_Http->set_read_timeout(5, 0);
    m_Http->set_write_timeout(5, 0);
    if (!m_Options.allowOrigin.empty()) {
        m_Http->set_default_headers({{"Access-Control-Allow-Origin", m_Options.allowOrigin}});
    }
    m_Http->set_payload_max_length(1024);
    Routes();
    if (m_Options.port == 0) {
        m_Port = m_Http->bind_to_any_port(m_Options.host);
        if (m_Port <= 0) {
            error = "cannot listen on " + m_Options.host;
            return false;
        }
    } else {
        if (!m_Http->bind_to_port(m_Options.host, m_Options.port)) {
            error = "cannot listen on " + m_Options.host + ":" + std::to_string(m_Options.port);
            return false;
        }
        m_Port = m_Options.port;
    }
    if (auto* plain = dynamic_cast<WideBacklog<httplib::Server>*>(m_Http.get())) {
        plain->Widen();
    } else if (auto* secure = dynamic_cast<WideBacklog<httplib::SSLServer>*>(m_Http.get())) {
        secure->Widen();
    }
    return true;
}

bool CheckinServer::Listen() {
    return m_Http && m_Http->listen_after_bind();
}

void CheckinServer::Stop() {
    if (m_Http) {
        m_Http->stop();
    }
}

void CheckinServer::Routes() {
    httplib::Server& http = *m_Http;
    http.set_pre_routing_handler([](const httplib::Request&, httplib::Response&) {
        t_Started = Clock::now();
        return httplib::Server::HandlerResponse::Unhandled;
    });
    http.Get("/zorbavel/create.php", [this](const httplib::Request&, httplib::Response& res) {
        const auto id = m_Store.CreatePlayer(CheckinStore::UtcDay());
        if (!id) {
            Plain(res, 500, "");
            return;
        }
        Plain(res, 200, std::to_string(*id));
    });
    http.Get("/zorbavel/login.php", [this](const httplib::Request& req, httplib::Response& res) {
        // The library folds repeated equal parameters into one; the raw query is read here.
        const size_t mark = req.target.find('?');
        const auto uid =
            SingleUid(mark == std::string::npos ? std::string_view()
                                                : std::string_view(req.target).substr(mark + 1));
        if (!uid) {
            Plain(res, 400, "");
            return;
        }
        const auto id = ParseUid(*uid);
        if (!id) {
            Plain(res, 200, "0");
            return;
        }
        switch (m_Store.CheckInPlayer(*id, CheckinStore::UtcDay())) {
            case CheckinStore::CheckIn::First:
                Plain(res, 200, "1");
                break;
            case CheckinStore::CheckIn::Again:
                Plain(res, 200, "0");
                break;
            case CheckinStore::CheckIn::Failed:
                Plain(res, 500, "");
                break;
        }
    });
    http.set_exception_handler([](const httplib::Request&, httplib::Response& res,
                                  std::exception_ptr) { Plain(res, 500, ""); });
    if (m_Options.log) {
        http.set_logger([](const httplib::Request& req, const httplib::Response& res) {
            // A request refused before routing (too long, unreadable) has no start time.
            long long micros = -1;
            if (t_Started != Clock::time_point{}) {
                micros =
                    std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - t_Started)
                        .count();
            }
            t_Started = {};
            // The path only: the query holds the player's id.
            std::fprintf(stderr, "%s %s %d %lld us\n",
                         req.method.empty() ? "-" : LogPath(req.method).c_str(),
                         req.path.empty() ? "-" : LogPath(req.path).c_str(), res.status, micros);
        });
    }
}
