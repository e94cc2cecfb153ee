#pragma once
// The real pusher-server for a test: started on 127.0.0.1 with a free port and a fresh
// database in the test's temp folder, stopped (SIGTERM) when the object goes. Also a plain
// blocking GET for asking it things the game never would.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cctype>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

struct RawAnswer {
    int status = 0;  // 0: no answer at all
    std::string body;
};

// Sends `request` as it stands (an HTTP request text) to 127.0.0.1:port and reads the answer
// until the server closes; without waitForAnswer it hangs up right after sending.
inline RawAnswer RawExchange(int port, const std::string& request, bool waitForAnswer = true) {
    RawAnswer answer;
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    if (fd < 0) {
        return answer;
    }
    timeval tv{5, 0};
    setsockopt(fd, SOL_SOCKET, SO_RCVTIMEO, &tv, sizeof tv);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) {
        ::close(fd);
        return answer;
    }
    size_t sent = 0;
    while (sent < request.size()) {
        const ssize_t n = ::send(fd, request.data() + sent, request.size() - sent, MSG_NOSIGNAL);
        if (n <= 0) {
            break;
        }
        sent += static_cast<size_t>(n);
    }
    if (!waitForAnswer) {
        ::close(fd);
        return answer;
    }
    std::string text;
    char buf[4096];
    ssize_t n = 0;
    // Until the server closes, or the body its Content-Length announced is complete.
    while ((n = ::recv(fd, buf, sizeof buf, 0)) > 0) {
        text.append(buf, static_cast<size_t>(n));
        const size_t end = text.find("\r\n\r\n");
        if (end == std::string::npos) {
            continue;
        }
        std::string head = text.substr(0, end);
        for (char& c : head) {
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        }
        const size_t cl = head.find("content-length:");
        if (cl != std::string::npos && text.size() - end - 4 >= std::stoul(head.substr(cl + 15))) {
            break;
        }
    }
    ::close(fd);
    if (text.rfind("HTTP/1.", 0) == 0 && text.size() > 12) {
        answer.status = std::stoi(text.substr(9, 3));
    }
    const size_t split = text.find("\r\n\r\n");
    if (split != std::string::npos) {
        answer.body = text.substr(split + 4);
    }
    return answer;
}

inline RawAnswer RawGet(int port, const std::string& target) {
    return RawExchange(
        port, "GET " + target + " HTTP/1.1\r\nHost: 127.0.0.1\r\nConnection: close\r\n\r\n");
}

class CheckinServerProcess {
public:
    // extra: more flags (e.g. --cert FILE --key FILE).
    explicit CheckinServerProcess(const std::filesystem::path& db,
                                  std::vector<std::string> extra = {})
        : m_Db(db) {
        std::filesystem::create_directories(db.parent_path());
        for (const char* suffix : {"", "-wal", "-shm"}) {
            std::filesystem::remove(db.string() + suffix);
        }
        int out[2];
        if (::pipe(out) != 0) {
            return;
        }
        m_Pid = ::fork();
        if (m_Pid == 0) {
            ::dup2(out[1], 1);
            ::close(out[0]);
            ::close(out[1]);
            std::vector<std::string> args = {
                PUSHER_SERVER_BINARY, "--listen", "127.0.0.1:0", "--db", db.string(), "--quiet"};
            args.insert(args.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (auto& a : args) {
                argv.push_back(a.data());
            }
            argv.push_back(nullptr);
            ::execv(PUSHER_SERVER_BINARY, argv.data());
            ::_exit(127);
        }
        ::close(out[1]);
        // "pusher-server: listening on 127.0.0.1:PORT (http), ..."
        FILE* in = ::fdopen(out[0], "r");
        char line[512] = {};
        if (in && std::fgets(line, sizeof line, in)) {
            const std::string text = line;
            m_Secure = text.find("(https)") != std::string::npos;
            const size_t colon = text.find("127.0.0.1:");
            if (colon != std::string::npos) {
                m_Port = std::stoi(text.substr(colon + 10));
            }
        }
        if (in) {
            std::fclose(in);
        }
    }
    ~CheckinServerProcess() { Stop(); }
    CheckinServerProcess(const CheckinServerProcess&) = delete;
    CheckinServerProcess& operator=(const CheckinServerProcess&) = delete;

    int Port() const { return m_Port; }
    bool Secure() const { return m_Secure; }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_Port); }
    const std::filesystem::path& Db() const { return m_Db; }
    // True while the process has not ended.
    bool Alive() const {
        int status = 0;
        return m_Pid > 0 && ::waitpid(m_Pid, &status, WNOHANG) == 0;
    }
    // Exit status after a clean stop; -1 when it died of a signal.
    int Stop() {
        if (m_Pid <= 0) {
            return m_ExitCode;
        }
        ::kill(m_Pid, SIGTERM);
        int status = 0;
        ::waitpid(m_Pid, &status, 0);
        m_Pid = -1;
        m_ExitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        return m_ExitCode;
    }

private:
    std::filesystem::path m_Db;
    pid_t m_Pid = -1;
    int m_Port = 0;
    bool m_Secure = false;
    int m_ExitCode = -1;
};
