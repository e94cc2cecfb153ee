/*
 * Runs each GET as a browser fetch and finishes its request later. Start hands a Transfer to the
 * browser as userData, OnDone fills its response, and Pump takes the answered ones out and
 * finishes them. The Transfer sits behind a unique_ptr, so its address holds while m_Transfers
 * moves its elements.
 */
#include "platform/web/FetchHttpClient.h"

#include <algorithm>
#include <cstring>

namespace engine {

FetchHttpClient::FetchHttpClient(HttpLimits limits) : m_Limits(limits) {}

FetchHttpClient::~FetchHttpClient() {
    DropPending();
}

void FetchHttpClient::Start(std::shared_ptr<HttpRequest> request, const std::string& url) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    emscripten_fetch_attr_t attr;
    emscripten_fetch_attr_init(&attr);
    std::strcpy(attr.requestMethod, "GET");
    attr.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
    // At least 1 ms, since a time-out of 0 means none to XMLHttpRequest.
    attr.timeoutMSecs = static_cast<unsigned long>(std::max(1L, m_Limits.totalTimeoutMs));
    attr.onsuccess = &FetchHttpClient::OnDone;
    attr.onerror = &FetchHttpClient::OnDone;
    attr.userData = transfer.get();
    transfer->fetch = emscripten_fetch(&attr, url.c_str());
    if (!transfer->fetch) {
        HttpResponse failed;
        failed.error = "the browser refused the request";
        // The transfer never joined m_Transfers, so Pump would not see it; the request is finished
        // before Start returns.
        transfer->request->Finish(std::move(failed));
        return;
    }
    m_Transfers.push_back(std::move(transfer));
}

// From the browser's event loop, between frames: the answer waits for the next pump.
void FetchHttpClient::OnDone(emscripten_fetch_t* fetch) {
    auto* transfer = static_cast<Transfer*>(fetch->userData);
    HttpResponse& r = transfer->response;
    r.status = fetch->status;
    if (fetch->status == 200) {
        // Copied because closing the fetch below frees its data.
        r.body.assign(fetch->data, static_cast<size_t>(fetch->numBytes));
        r.ok = true;
    } else {
        // The address stays out of the text: it may carry a player's number.
        r.error = fetch->status == 0 ? "no answer (offline, refused, timed out or not allowed "
                                       "by the server's CORS)"
                                     : "status " + std::to_string(fetch->status);
    }
    transfer->answered = true;
    // Cleared so that DropPending does not close an answered but unpumped fetch again.
    transfer->fetch = nullptr;
    emscripten_fetch_close(fetch);
}

void FetchHttpClient::Pump() {
    // Answered transfers leave m_Transfers first, so a Finish that leads to another Start cannot
    // upset the loop.
    std::vector<std::unique_ptr<Transfer>> done;
    std::erase_if(m_Transfers, [&done](std::unique_ptr<Transfer>& t) {
        if (!t->answered) {
            return false;
        }
        done.push_back(std::move(t));
        return true;
    });
    for (auto& t : done) {
        HttpResponse r = std::move(t->response);
        if (r.ok && r.body.size() > m_Limits.maxBodyBytes) {
            r.ok = false;
            r.error =
                "the answer is longer than " + std::to_string(m_Limits.maxBodyBytes) + " bytes";
        }
        t->request->Finish(std::move(r));
    }
}

void FetchHttpClient::DropPending() {
    for (auto& t : m_Transfers) {
        if (t->fetch) {
            // Closing a running fetch aborts it; its callbacks no longer come.
            emscripten_fetch_close(t->fetch);
            t->fetch = nullptr;
        }
        // An answer that came but was not pumped is discarded too; its request gets this failure.
        HttpResponse failed;
        failed.error = "dropped at shutdown";
        t->request->Finish(std::move(failed));
    }
    m_Transfers.clear();
}

}  // namespace engine
