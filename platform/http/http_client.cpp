#include "platform/http/http_client.h"

#include <cctype>
#include <mutex>

#include <curl/curl.h>

namespace vk {

namespace {

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t appendBody(char* data, size_t size, size_t count, void* user) {
    static_cast<std::string*>(user)->append(data, size * count);
    return size * count;
}

std::string escape(CURL* curl, const std::string& text) {
    char* e = curl_easy_escape(curl, text.data(), static_cast<int>(text.size()));
    if (!e) return {};
    std::string out(e);
    curl_free(e);
    return out;
}

std::string encodeWith(CURL* curl, const FormPairs& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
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

int positiveOr(int value, int fallback) { return value > 0 ? value : fallback; }

std::mutex& clientMutex() {
    static std::mutex m;
    return m;
}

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

HttpResult CurlHttpClient::postForm(const std::string& url, const FormPairs& fields, const HttpTimeouts& timeouts) {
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
    h.headers = curl_slist_append(h.headers, "Expect:");

    CURL* c = h.curl;
    curl_easy_setopt(c, CURLOPT_URL, url.c_str());
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, scheme.c_str());
    curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(c, CURLOPT_MAXREDIRS, 5L);
    curl_easy_setopt(c, CURLOPT_POST, 1L);
    curl_easy_setopt(c, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(form.size()));
    curl_easy_setopt(c, CURLOPT_COPYPOSTFIELDS, form.c_str());
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, h.headers);
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(positiveOr(timeouts.connectMs, defaults.connectMs)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT_MS, static_cast<long>(positiveOr(timeouts.totalMs, defaults.totalMs)));
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, appendBody);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &result.body);
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, errorText);

    CURLcode code = curl_easy_perform(c);
    long status = 0;
    curl_easy_getinfo(c, CURLINFO_RESPONSE_CODE, &status);
    result.httpStatus = static_cast<int>(status);
    if (code != CURLE_OK) {
        result.error = errorText[0] ? std::string(errorText) : std::string(curl_easy_strerror(code));
        return result;
    }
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
