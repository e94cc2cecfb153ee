/*
 * Accepts loopback connections one after another, reads once from each and answers in the manner
 * chosen at construction. The constructor has the socket listening and its port known before the
 * thread starts, so Base() can be handed to a client as soon as the object exists. The test thread
 * and the serving thread share only two atomics: the stop flag, looked at between short polls, and
 * the connection counter. Destruction raises the flag, joins the thread and only then closes the
 * listening socket.
 */
#pragma once
// A small HTTP server on 127.0.0.1 that misbehaves on purpose, one way per instance: for the
// client's fault tests. It runs on its own thread and answers every connection the same way.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

class FaultyServer {
public:
    enum class Mode {
        Body,       // 200 with the given body
        Status500,  // 500 with a short body
        Huge,       // 200 with 10 MB
        Silent,     // reads the request and never answers (until stopped)
        CutBody,    // announces 100 bytes, sends 10, closes
        Redirect,   // 302 to another address
    };

    explicit FaultyServer(Mode mode, std::string body = {})
        : m_Mode(mode), m_Body(std::move(body)) {
        m_Listen = ::socket(AF_INET, SOCK_STREAM, 0);
        const int one = 1;
        setsockopt(m_Listen, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
        // The zeroed address leaves the port at 0, so the system picks a free one and servers in
        // different tests do not collide.
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(m_Listen, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(m_Listen, 16);
        // Reads back the port the system chose; without this Base() would name port 0.
        socklen_t len = sizeof addr;
        ::getsockname(m_Listen, reinterpret_cast<sockaddr*>(&addr), &len);
        m_Port = ntohs(addr.sin_port);
        m_Thread = std::thread([this] { Serve(); });
    }
    // The join waits for Serve() to notice the flag, about 20 ms when it is idle in a poll. The
    // listener is closed after the join because the thread still polls it until then.
    ~FaultyServer() {
        m_Stop = true;
        m_Thread.join();
        ::close(m_Listen);
    }
    FaultyServer(const FaultyServer&) = delete;
    FaultyServer& operator=(const FaultyServer&) = delete;

    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    int Connections() const { return m_Connections; }

private:
    // A send may take only part of the text, so it repeats from the first unsent byte. A client
    // that has given up, as with the 10 MB body, ends the loop; MSG_NOSIGNAL keeps that from
    // killing the test process with SIGPIPE.
    static void SendAll(int fd, const std::string& text) {
        size_t sent = 0;
        while (sent < text.size()) {
            const ssize_t n = ::send(fd, text.data() + sent, text.size() - sent, MSG_NOSIGNAL);
            if (n <= 0) {
                return;
            }
            sent += static_cast<size_t>(n);
        }
    }
    static std::string Reply(int status, const std::string& body, const std::string& extra = {}) {
        return "HTTP/1.1 " + std::to_string(status) +
               " X\r\nContent-Length: " + std::to_string(body.size()) +
               "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }
    bool WaitReadable(int fd) {
        while (!m_Stop) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) {
                return true;
            }
        }
        return false;
    }
    void Serve() {
        std::vector<int> held;
        while (WaitReadable(m_Listen)) {
            const int fd = ::accept(m_Listen, nullptr, nullptr);
            if (fd < 0) {
                continue;
            }
            // Counted on accept, before anything is read, so a connection that sends no request
            // counts too.
            ++m_Connections;
            char buf[4096];
            if (WaitReadable(fd)) {
                (void)::recv(fd, buf, sizeof buf, 0);
            }
            switch (m_Mode) {
                case Mode::Body:
                    SendAll(fd, Reply(200, m_Body));
                    break;
                case Mode::Status500:
                    SendAll(fd, Reply(500, "1"));
                    break;
                case Mode::Huge:
                    SendAll(fd, Reply(200, std::string(10 * 1024 * 1024, '1')));
                    break;
                case Mode::Silent:
                    // The descriptor stays open so that the client meets silence and not a closed
                    // connection. The continue skips the close below; the held ones are closed
                    // when the loop ends.
                    held.push_back(fd);
                    continue;
                case Mode::CutBody:
                    SendAll(fd,
                            "HTTP/1.1 200 OK\r\nContent-Length: 100\r\nConnection: close\r\n\r\n"
                            "1234567890");
                    break;
                case Mode::Redirect:
                    SendAll(fd, Reply(302, "", "Location: http://127.0.0.1:1/\r\n"));
                    break;
            }
            ::close(fd);
        }
        for (int fd : held) {
            ::close(fd);
        }
    }

    Mode m_Mode;
    std::string m_Body;
    int m_Listen = -1;
    int m_Port = 0;
    std::atomic<bool> m_Stop{false};
    std::atomic<int> m_Connections{0};
    std::thread m_Thread;
};
