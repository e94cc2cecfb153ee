#pragma once
// HTTP GET for the game: a request is started at once and finishes in a later frame, when the
// engine's services pump finds its answer; nothing ever waits for the network.
//
// What callers may rely on:
// - Fetch never blocks. The returned request is done (IsDone) from the frame in which its
//   answer or its failure arrived, or at once when the address is refused (see
//   ServerAddress: https, or http to this machine only).
// - A response is ok only for a finished transfer with status 200 whose body fits the cap;
//   anything else (no connection, a time-out, another status, a longer body, a redirect,
//   a certificate that does not verify) is a failure with an empty body.
// - error texts never hold the address (it may carry a player's number).
// - Get() gives the installed client, or the null twin (which fails every request in the next
//   pump and remembers the addresses) when none is installed.
// Threading: main thread only.
#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

struct HttpLimits {
    // Whole transfer, connecting included.
    long totalTimeoutMs = 5000;
    long connectTimeoutMs = 3000;
    // The game's answers are a number each; a few hundred bytes is plenty.
    size_t maxBodyBytes = 512;
};

struct HttpResponse {
    bool ok = false;
    long status = 0;
    std::string body;
    std::string error;
};

class HttpRequest {
public:
    bool IsDone() const { return m_Done; }
    const HttpResponse& Response() const { return m_Response; }

    // Client side: the answer has come.
    void Finish(HttpResponse response);

private:
    bool m_Done = false;
    HttpResponse m_Response;
};

class HttpClient {
public:
    virtual ~HttpClient() = default;

    static HttpClient& Get();
    // Replaces the client (nullptr: back to a fresh null twin). Requests of the old one that
    // were still running are finished as failures.
    static void Install(std::unique_ptr<HttpClient> client);

    std::shared_ptr<const HttpRequest> Fetch(const std::string& url);

    // Engine side, once per frame: collects what arrived and finishes those requests.
    virtual void Pump() = 0;
    // Finishes every running request as a failure (shutdown).
    virtual void DropPending() = 0;
    virtual size_t InFlight() const = 0;

protected:
    // Called with allowed addresses only.
    virtual void Start(std::shared_ptr<HttpRequest> request, const std::string& url) = 0;
};

// The headless twin: every request fails in the next pump (unless an answer is set), and
// the addresses asked for are kept, so tests can see whether a request was made at all.
class NullHttpClient : public HttpClient {
public:
    using Answer = std::function<HttpResponse(const std::string& url)>;

    const std::vector<std::string>& Requests() const { return m_Urls; }
    void SetAnswer(Answer answer) { m_Answer = std::move(answer); }

    void Pump() override;
    void DropPending() override;
    size_t InFlight() const override { return m_Pending.size(); }

protected:
    void Start(std::shared_ptr<HttpRequest> request, const std::string& url) override;

private:
    std::vector<std::string> m_Urls;
    std::vector<std::pair<std::shared_ptr<HttpRequest>, std::string>> m_Pending;
    Answer m_Answer;
};

}  // namespace engine
