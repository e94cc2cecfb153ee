#pragma once
// The browser's HTTP client: emscripten's fetch (the page's own XMLHttpRequest), which runs
// beside the frames; its answers are collected in the services pump like the desktop's.
// The browser decides what the desktop client sets itself: it verifies certificates, follows
// redirects (XMLHttpRequest cannot refuse them) and asks the server's CORS permission, so the
// check-in server must answer with Access-Control-Allow-Origin for the page's origin. The
// limits' total time-out and body cap apply; there is no separate connect time-out.
// Main thread only.
#include <emscripten/fetch.h>

#include <memory>
#include <vector>

#include "platform/services/HttpClient.h"

namespace engine {

class FetchHttpClient : public HttpClient {
public:
    explicit FetchHttpClient(HttpLimits limits = {});
    ~FetchHttpClient() override;
    FetchHttpClient(const FetchHttpClient&) = delete;
    FetchHttpClient& operator=(const FetchHttpClient&) = delete;

    void Pump() override;
    void DropPending() override;
    size_t InFlight() const override { return m_Transfers.size(); }

protected:
    void Start(std::shared_ptr<HttpRequest> request, const std::string& url) override;

private:
    struct Transfer {
        std::shared_ptr<HttpRequest> request;
        emscripten_fetch_t* fetch = nullptr;  // null once the browser has answered
        bool answered = false;
        HttpResponse response;
    };
    static void OnDone(emscripten_fetch_t* fetch);

    HttpLimits m_Limits;
    std::vector<std::unique_ptr<Transfer>> m_Transfers;
};

}  // namespace engine
