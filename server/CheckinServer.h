#pragma once
// The check-in server's HTTP side: the two routes, limits on what a request may be, and one
// log line per request on stderr (method, path without its query, status, time taken; never
// a player's id).
//
//   GET /zorbavel/create.php          -> a new player's id (decimal); counts as today's
//                                        check-in
//   GET /zorbavel/login.php?uid=N     -> "1" for the player's first check-in of the UTC day,
//                                        "0" otherwise (unknown id, again today, uid that is
//                                        not a positive 64-bit decimal)
// A login without exactly one uid is a malformed query: 400. A database failure: 500.
#include <memory>
#include <string>

#include "CheckinStore.h"

namespace httplib {
class Server;
}

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;  // 0: any free port (printed at start)
    std::string db = "pusher-server.db";
    std::string cert;
    std::string key;
    int threads = 64;
    bool log = true;
    // The web page's origin ("https://game.example.com"), sent as Access-Control-Allow-Origin so
    // the browser build may read the answers; empty: no such header.
    std::string allowOrigin;
};

class CheckinServer {
public:
    CheckinServer(CheckinStore& store, const ServerOptions& options);
    ~CheckinServer();

    // False with `error` set when TLS could not be set up or the address is taken.
    bool Bind(std::string& error);
    int Port() const { return m_Port; }
    // Serves until Stop (from another thread or a signal watcher).
    bool Listen();
    void Stop();

private:
    void Routes();

    CheckinStore& m_Store;
    ServerOptions m_Options;
    std::unique_ptr<httplib::Server> m_Http;
    int m_Port = 0;
};
