#pragma once
// The real HTTP client: libcurl's multi interface, advanced a little in every services pump,
// so transfers (name lookup, connect, TLS, the body) run alongside the frames and never hold
// one up. Redirects are not followed, certificates and host names are verified, the body is
// cut off at the cap (the transfer then fails), and the limits' time-outs apply.
// Main thread only.
#include <memory>
#include <vector>

#include "platform/services/HttpClient.h"

namespace engine {

class CurlHttpClient : public HttpClient {
public:
    explicit CurlHttpClient(HttpLimits limits = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    void Pump() override;
    void DropPending() override;
    size_t InFlight() const override { return m_Transfers.size(); }

protected:
    void Start(std::shared_ptr<HttpRequest> request, const std::string& url) override;

private:
    struct Transfer;
    void Finish(Transfer& transfer, HttpResponse response);

    HttpLimits m_Limits;
    void* m_Multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> m_Transfers;
};

}  // namespace engine
