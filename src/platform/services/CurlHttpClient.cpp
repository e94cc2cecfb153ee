/*
 * Runs GET requests through one curl multi handle without blocking. Start builds a Transfer, which
 * holds the buffers curl writes into, and adds its easy handle to the multi handle. Pump lets curl
 * do what it can at once and turns ended transfers into responses. Pump and DropPending both end a
 * transfer through Finish, which releases the handle and answers the request. A Transfer must keep
 * its address while curl works on it, so the list holds pointers.
 */
#include "platform/services/CurlHttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <string>

namespace engine {
namespace {

CURLM* Multi(void* m) {
    return static_cast<CURLM*>(m);
}

void GlobalInitOnce() {
    // The static's initialiser runs once, however many clients are made, and before the
    // constructor's first use of the multi interface.
    static const bool done = [] {
        curl_global_init(CURL_GLOBAL_DEFAULT);
        return true;
    }();
    (void)done;
}

HttpResponse Failure(std::string why) {
    HttpResponse r;
    r.error = std::move(why);
    return r;
}

}  // namespace

struct CurlHttpClient::Transfer {
    CURL* easy = nullptr;
    std::shared_ptr<HttpRequest> request;
    std::string body;
    size_t cap = 0;
    bool overflow = false;
    char errorText[CURL_ERROR_SIZE] = {};

    static size_t Write(char* data, size_t size, size_t count, void* self) {
        auto* t = static_cast<Transfer*>(self);
        const size_t n = size * count;
        // Checked before appending, so the body never exceeds the cap: with a cap of 512 and 500
        // bytes held, a chunk of 12 fits and one of 13 ends the transfer.
        if (t->body.size() + n > t->cap) {
            // Returning less than given makes curl end the transfer with a write error.
            t->overflow = true;
            return 0;
        }
        t->body.append(data, n);
        return n;
    }
};

CurlHttpClient::CurlHttpClient(HttpLimits limits) : m_Limits(limits) {
    GlobalInitOnce();
    m_Multi = curl_multi_init();
}

CurlHttpClient::~CurlHttpClient() {
    // Easy handles have to leave the multi handle before it is cleaned up; this also answers
    // requests that callers still hold.
    DropPending();
    if (m_Multi) {
        curl_multi_cleanup(Multi(m_Multi));
    }
}

void CurlHttpClient::Start(std::shared_ptr<HttpRequest> request, const std::string& url) {
    auto t = std::make_unique<Transfer>();
    t->request = std::move(request);
    t->cap = m_Limits.maxBodyBytes;
    t->easy = curl_easy_init();
    if (!t->easy || !m_Multi) {
        // No transfer is queued here, so the request is finished at once and Fetch returns it
        // already done.
        t->request->Finish(Failure("the HTTP library could not start a transfer"));
        if (t->easy) {
            curl_easy_cleanup(t->easy);
        }
        return;
    }
    CURL* e = t->easy;
    curl_easy_setopt(e, CURLOPT_URL, url.c_str());
    curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    // A redirect therefore ends as a normal transfer with, say, status 302, which Pump reports as
    // a failure by its status.
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, m_Limits.totalTimeoutMs);
    curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, m_Limits.connectTimeoutMs);
    // Stops an answer whose declared length is over the cap; Write counts the bytes that really
    // arrive, for answers that declare no length.
    curl_easy_setopt(e, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(t->cap));
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    // One request per start: a connection kept open would only tie up a server thread.
    curl_easy_setopt(e, CURLOPT_FORBID_REUSE, 1L);
    // The local server is reached directly, whatever proxy the environment names.
    curl_easy_setopt(e, CURLOPT_NOPROXY, "localhost,127.0.0.1,::1");
    curl_easy_setopt(e, CURLOPT_USERAGENT, "pusher/1.0.7");
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::Write);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorText);
    // The way back from curl's easy handle to its Transfer when Pump reads the finished messages.
    curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
    if (curl_multi_add_handle(Multi(m_Multi), e) != CURLM_OK) {
        t->request->Finish(Failure("the HTTP library could not start a transfer"));
        curl_easy_cleanup(e);
        return;
    }
    m_Transfers.push_back(std::move(t));
}

void CurlHttpClient::Pump() {
    if (m_Transfers.empty()) {
        return;
    }
    int running = 0;
    curl_multi_perform(Multi(m_Multi), &running);
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(Multi(m_Multi), &left)) {
        if (msg->msg != CURLMSG_DONE) {
            continue;
        }
        Transfer* t = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&t));
        if (!t) {
            continue;
        }
        HttpResponse r;
        curl_easy_getinfo(t->easy, CURLINFO_RESPONSE_CODE, &r.status);
        // Read before Finish, because removing the easy handle makes msg invalid.
        const CURLcode code = msg->data.result;
        if (code == CURLE_OK && r.status == 200) {
            r.ok = true;
            r.body = std::move(t->body);
        } else if (t->overflow || code == CURLE_FILESIZE_EXCEEDED) {
            r.error = "the answer is longer than " + std::to_string(t->cap) + " bytes";
        } else if (code == CURLE_OK) {
            r.error = "the server answered status " + std::to_string(r.status);
        } else {
            // curl's own words name the host at most, never the path or the query.
            r.error = t->errorText[0] ? t->errorText : curl_easy_strerror(code);
        }
        Finish(*t, std::move(r));
    }
}

void CurlHttpClient::Finish(Transfer& transfer, HttpResponse response) {
    curl_multi_remove_handle(Multi(m_Multi), transfer.easy);
    curl_easy_cleanup(transfer.easy);
    transfer.easy = nullptr;
    transfer.request->Finish(std::move(response));
    // Destroys the Transfer, so the reference is dead afterwards; the predicate compares addresses
    // only.
    m_Transfers.erase(std::remove_if(m_Transfers.begin(), m_Transfers.end(),
                                     [&](const auto& t) { return t.get() == &transfer; }),
                      m_Transfers.end());
}

void CurlHttpClient::DropPending() {
    // Finish erases the entry it is given, which is what brings this loop to its end.
    while (!m_Transfers.empty()) {
        Finish(*m_Transfers.back(), Failure("shut down"));
    }
}

}  // namespace engine
