/*
 * Checks the address of a fetch before its transfer can start, and returns the answer through a
 * shared HttpRequest. The client finishes the request later, while the caller holds a read-only
 * pointer and polls it. The null client queues requests in Start and answers them in Pump.
 */
#include "platform/services/HttpClient.h"

#include "platform/services/ServerAddress.h"

namespace engine {
namespace {

std::unique_ptr<HttpClient>& Installed() {
    static std::unique_ptr<HttpClient> client;
    return client;
}

HttpResponse Failure(std::string why) {
    HttpResponse r;
    r.error = std::move(why);
    return r;
}

}  // namespace

void HttpRequest::Finish(HttpResponse response) {
    // The first answer stands; finishing again changes nothing.
    if (m_Done) {
        return;
    }
    // Keeps the promise of an empty body on failure, whatever the client passed in.
    if (!response.ok) {
        response.body.clear();
    }
    m_Response = std::move(response);
    m_Done = true;
}

HttpClient& HttpClient::Get() {
    auto& client = Installed();
    if (!client) {
        client = std::make_unique<NullHttpClient>();
    }
    return *client;
}

void HttpClient::Install(std::unique_ptr<HttpClient> client) {
    auto& current = Installed();
    if (current) {
        current->DropPending();
    }
    current = std::move(client);
}

std::shared_ptr<const HttpRequest> HttpClient::Fetch(const std::string& url) {
    auto request = std::make_shared<HttpRequest>();
    if (!ServerAddress::IsAllowed(url)) {
        request->Finish(Failure("address refused: https, or http to this machine only"));
        return request;
    }
    Start(request, url);
    return request;
}

void NullHttpClient::Start(std::shared_ptr<HttpRequest> request, const std::string& url) {
    m_Urls.push_back(url);
    m_Pending.emplace_back(std::move(request), url);
}

void NullHttpClient::Pump() {
    // Taken out first, so an answer function that fetches again adds to the emptied list without
    // disturbing this loop, and that request waits for the next pump.
    auto pending = std::move(m_Pending);
    m_Pending.clear();
    for (auto& [request, url] : pending) {
        request->Finish(m_Answer ? m_Answer(url) : Failure("no network"));
    }
}

void NullHttpClient::DropPending() {
    for (auto& [request, url] : m_Pending) {
        request->Finish(Failure("shut down"));
    }
    m_Pending.clear();
}

}  // namespace engine
