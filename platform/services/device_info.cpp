/*
 * Answers questions about the screen and hands web addresses to an external opener program. Size
 * comes from Screen and density from the current window backend, and both feed the diagonal
 * calculation. Openers run as child processes whose ids are kept in children_ until they are
 * reaped, at the next openUrl(), in waitForOpeners() or on destruction.
 */
#include "platform/services/device_info.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstring>

#include "platform/log.h"
#include "platform/render/screen.h"
#include "platform/render/window_backend.h"

// POSIX leaves it to the program to declare this; it passes our environment on to the opener.
extern char** environ;

namespace vk {

namespace {

std::unique_ptr<DeviceInfoService>& current() {
    static std::unique_ptr<DeviceInfoService> s = std::make_unique<DesktopDeviceInfo>();
    return s;
}

bool startsWith(const std::string& s, const char* prefix) { return s.rfind(prefix, 0) == 0; }

}  // namespace

float screenDiagonalInches(int widthPixels, int heightPixels, float dpi) {
    // Written as !(dpi > 0) so that NaN is caught as well. For 1920x1080 at 96 dpi the sides are
    // 20 and 11.25 inches and the diagonal about 22.9.
    if (!(dpi > 0.0f) || !std::isfinite(dpi) || widthPixels <= 0 || heightPixels <= 0) return 0.0f;
    float w = static_cast<float>(widthPixels) / dpi;
    float h = static_cast<float>(heightPixels) / dpi;
    return std::sqrt(w * w + h * h);
}

bool isWebAddress(const std::string& url) {
    size_t scheme = startsWith(url, "https://") ? 8 : startsWith(url, "http://") ? 7 : 0;
    if (scheme == 0 || url.size() == scheme) return false;
    return std::none_of(url.begin(), url.end(), [](char ch) {
        // Where char is signed, bytes from 0x80 up would be negative and count as control bytes
        // without this cast.
        auto c = static_cast<unsigned char>(ch);
        return c <= 0x20 || c == 0x7f;
    });
}

DesktopDeviceInfo::DesktopDeviceInfo(std::string opener) : opener_(std::move(opener)) {}

// Collects only openers that have already exited; it does not wait for the others.
DesktopDeviceInfo::~DesktopDeviceInfo() { reapFinished(); }

int DesktopDeviceInfo::screenWidth() const { return Screen::width(); }

int DesktopDeviceInfo::screenHeight() const { return Screen::height(); }

float DesktopDeviceInfo::screenDpi() const {
    WindowBackend* window = WindowBackend::current();
    float dpi = window ? window->displayDpi() : 0.0f;
    return dpi > 0.0f ? dpi : kHeadlessDpi;
}

// True means the opener was started, not that a page appeared.
bool DesktopDeviceInfo::openUrl(const std::string& url) {
    reapFinished();
    if (!isWebAddress(url)) {
        log::warn("Device: not opening '{}': only http and https addresses are opened", url);
        return false;
    }
    // The address is one argument of the opener, so nothing in it is ever
    // read as shell syntax; posix_spawnp keeps this safe beside the
    // leaderboard and audio threads, where a fork would not be.
    std::vector<char*> argv = {opener_.data(), const_cast<char*>(url.c_str()), nullptr};
    pid_t pid = 0;
    // Searches PATH for the opener and returns the error number itself, which is why rc and not
    // errno goes to strerror.
    int rc = posix_spawnp(&pid, opener_.c_str(), nullptr, nullptr, argv.data(), environ);
    if (rc != 0) {
        log::warn("Device: could not start {} to open {}: {}", opener_, url, std::strerror(rc));
        return false;
    }
    children_.push_back(pid);
    return true;
}

void DesktopDeviceInfo::reapFinished() {
    std::erase_if(children_, [](pid_t pid) {
        int status = 0;
        pid_t r = waitpid(pid, &status, WNOHANG);
        // A result of 0 means still running, so the id is kept. ECHILD means there is no such
        // child left to wait for.
        return r == pid || (r < 0 && errno == ECHILD);
    });
}

void DesktopDeviceInfo::waitForOpeners() {
    for (pid_t pid : children_) {
        int status = 0;
        // A signal can interrupt the wait; only then is it repeated.
        while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
        }
    }
    children_.clear();
}

bool FixedDeviceInfo::openUrl(const std::string& url) {
    if (!isWebAddress(url)) return false;
    opened.push_back(url);
    return true;
}

DeviceInfoService& deviceInfo() { return *current(); }

void setDeviceInfo(std::unique_ptr<DeviceInfoService> service) {
    current() = service ? std::move(service) : std::make_unique<DesktopDeviceInfo>();
}

}  // namespace vk
