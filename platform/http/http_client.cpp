/*
 * Posts forms through libcurl and hands out the client the whole process shares. postForm() checks
 * the scheme, encodes the fields and sets up one easy handle, and perform() then drives it in
 * short waits. Meanwhile appendBody() and checkAbort() reach the reply body, the cap and the abort
 * flag through one Transfer, and what they leave there helps postForm() choose the error text. The
 * handle wrappers free curl's objects on each return path.
 */
#include "platform/http/http_client.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include <curl/curl.h>

namespace vk {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// How long one wait for the socket lasts at most: the longest an abort waits
// to be seen while the server is silent.
constexpr int kPollMs = 50;

// Lives on postForm()'s stack and is given to curl as a raw pointer, so it must outlast the
// transfer; body points straight into the result.
struct Transfer {
    std::string* body = nullptr;
    size_t maxBodyBytes = 0;
    const std::atomic<bool>* abort = nullptr;
    bool tooLarge = false;
};

// Refuses the chunk that would take the body over the cap: curl then ends the
// transfer, so an endless reply costs no more than the cap.
size_t appendBody(char* data, size_t size, size_t count, void* user) {
    auto* t = static_cast<Transfer*>(user);
    size_t n = size * count;
    // The minimum keeps the unsigned subtraction from wrapping. With a cap of 10 and 8 bytes
    // stored, 2 are left: a chunk of 3 is refused and one of 2 still fits.
    if (t->maxBodyBytes && n > t->maxBodyBytes - std::min(t->maxBodyBytes, t->body->size())) {
        t->tooLarge = true;
        return 0;
    }
    t->body->append(data, n);
    return n;
}

// A non-zero return aborts the transfer.
int checkAbort(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* t = static_cast<Transfer*>(user);
    return t->abort && t->abort->load() ? 1 : 0;
}

std::string escape(CURL* curl, const std::string& text) {
    // For an empty string the length is 0, which makes curl measure the text itself; the result is
    // still empty.
    char* e = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    if (!e) return {};
    std::string out(e);
    curl_free(e);
    return out;
}

std::string encodeWith(CURL* curl, const FormPairs& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Each pair adds at least "=", so the output is empty only before the first pair, even
        // when names are empty.
        if (!out.empty()) out += '&';
        out += escape(curl, name);
        out += '=';
        out += escape(curl, value);
    }
    return out;
}

// "http" or "https" when the URL starts with that scheme; empty otherwise.
std::string schemeOf(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme;
    for (size_t i = 0; i < colon; ++i) scheme += static_cast<char>(std::tolower(static_cast<unsigned char>(url[i])));
    return scheme == "http" || scheme == "https" ? scheme : std::string();
}

struct EasyHandle {
    CURL* curl = curl_easy_init();
    curl_slist* headers = nullptr;
    ~EasyHandle() {
        if (headers) curl_slist_free_all(headers);
        if (curl) curl_easy_cleanup(curl);
    }
};

// One easy handle driven by a multi handle of its own.
struct MultiHandle {
    CURLM* multi = curl_multi_init();
    CURL* added = nullptr;
    // The easy handle has to leave the multi handle before either is cleaned up. perform() owns
    // this object, so it is gone before postForm()'s EasyHandle is destroyed.
    ~MultiHandle() {
        if (multi && added) curl_multi_remove_handle(multi, added);
        if (multi) curl_multi_cleanup(multi);
    }
};

// Runs the transfer to its end in waits of at most kPollMs; the progress
// callback runs after each wait, so a raised abort flag ends it promptly
// (curl's own loop would wait up to a second between callbacks).
CURLcode perform(CURL* c, Transfer& t) {
    MultiHandle m;
    if (!m.multi || curl_multi_add_handle(m.multi, c) != CURLM_OK) return CURLE_OUT_OF_MEMORY;
    // Set only once the handle was really added, so that the destructor never removes one that was
    // not.
    m.added = c;
    int running = 1;
    for (;;) {
        CURLMcode mc = curl_multi_perform(m.multi, &running);
        if (mc != CURLM_OK) return CURLE_RECV_ERROR;
        if (!running) break;
        // Returns the code curl gives when checkAbort() stops the transfer, so postForm() words
        // both cases alike.
        if (t.abort && t.abort->load()) return CURLE_ABORTED_BY_CALLBACK;
        mc = curl_multi_poll(m.multi, nullptr, 0, kPollMs, nullptr);
        if (mc != CURLM_OK) return CURLE_RECV_ERROR;
    }
    int left = 0;
    // The transfer's own outcome comes only in its DONE message; curl_multi_perform() returning
    // CURLM_OK says nothing about it.
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left))
        if (msg->msg == CURLMSG_DONE && msg->easy_handle == c) return msg->data.result;
    return CURLE_RECV_ERROR;
}

// curl takes a total timeout of 0 as no limit at all, so zero and negative values get the default
// instead: a totalMs of 0 becomes 15000.
int positiveOr(int value, int fallback) { return value > 0 ? value : fallback; }

std::mutex& clientMutex() {
    static std::mutex m;
    return m;
}

// Returns a reference to the shared pointer itself, so callers hold clientMutex() while they read
// or replace it.
std::shared_ptr<HttpClient>& currentClient() {
    static std::shared_ptr<HttpClient> c = std::make_shared<CurlHttpClient>();
    return c;
}

}  // namespace

CurlHttpClient::CurlHttpClient() { globalInit(); }

std::string encodeForm(const FormPairs& fields) {
    globalInit();
    EasyHandle h;
    return encodeWith(h.curl, fields);
}

std::string replyTooLargeError(size_t maxBodyBytes) {
    return "the reply is larger than " + std::to_string(maxBodyBytes) + " bytes";
}

HttpResult CurlHttpClient::postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts,
                                    const HttpLimits& limits) {
    HttpResult result;
    std::string scheme = schemeOf(url);
    if (scheme.empty()) {
        result.error = "unsupported URL (only http and https are used): " + url;
        return result;
    }
    EasyHandle h;
    if (!h.curl) {
        result.error = "could not create an HTTP handle";
        return result;
    }
    const HttpTimeouts defaults;
    std::string form = encodeWith(h.curl, fields);
    char errorText[CURL_ERROR_SIZE] = {0};
    h.headers = curl_slist_append(h.headers, "Content-Type: application/x-www-form-urlencoded");
    // A header with nothing after the colon is left out. Otherwise curl may send "Expect:
    // 100-continue" with larger forms and wait for the server's go-ahead.
    h.headers = curl_slist_append(h.headers, "Expect:");

    CURL* c = h.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    // The size must be set before the fields: COPYPOSTFIELDS copies at once, using the size known
    // by then.
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, form.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(positiveOr(timeouts.connectMs, defaults.connectMs)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(positiveOr(timeouts.totalMs, defaults.totalMs)));
    // Keeps curl from using signals for its timeouts, which would not suit posts made from several
    // threads.
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    Transfer transfer{&result.body, limits.maxBodyBytes, limits.abort};
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &transfer);
    // Without this curl never calls the progress callback, and checkAbort() would not run.
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, checkAbort);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &transfer);
    // A reply that announces its length over the cap is refused before its body.
    if (limits.maxBodyBytes)
        curl_easy_setopt(c, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBodyBytes));
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = perform(c, transfer);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.httpStatus = static_cast<int>(status);
    if (code != CURLE_OK) {
        // Drops whatever part of the body arrived before the failure, so a caller cannot take it
        // for a whole reply.
        result.body.clear();
        // The flag is needed because curl reports a chunk refused by appendBody() only as a write
        // error; FILESIZE_EXCEEDED covers a length announced in advance.
        if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) result.error = replyTooLargeError(limits.maxBodyBytes);
        else if (code == CURLE_ABORTED_BY_CALLBACK) result.error = "the request was abandoned";
        else result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return result;
    }
    // The transfer itself worked here, so the body stays in the result beside the status.
    if (status >= 400) {
        result.error = "HTTP status " + std::to_string(status);
        return result;
    }
    result.ok = true;
    return result;
}

std::shared_ptr<HttpClient> httpClient() {
    std::lock_guard lock(clientMutex());
    return currentClient();
}

void setHttpClient(std::shared_ptr<HttpClient> client) {
    std::lock_guard lock(clientMutex());
    currentClient() = client ? std::move(client) : std::make_shared<CurlHttpClient>();
}

}  // namespace vk
