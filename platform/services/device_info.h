// What the game asks about the device: the screen's size in pixels and its
// density, whether it is a tablet, and opening a web page in the system
// browser.
//
// A tablet is a device whose screen diagonal, sqrt((w / dpi)^2 + (h / dpi)^2)
// inches, exceeds 7 inches (so a 6-inch phone is not one, a 7.9-inch one
// is). An unknown density (0) gives a diagonal of 0: not a tablet. A desktop
// monitor at its real density is far above the line, so a window counts as
// a tablet; the game only uses that to pull its camera back a step.
#pragma once

#include <memory>
#include <string>
#include <sys/types.h>
#include <vector>

namespace vk {

inline constexpr float kTabletDiagonalInches = 7.0f;

// Inches; 0 when the density is not positive or the size is not.
float screenDiagonalInches(int widthPixels, int heightPixels, float dpi);

class DeviceInfoService {
public:
    virtual ~DeviceInfoService() = default;
    virtual int screenWidth() const = 0;
    virtual int screenHeight() const = 0;
    // Dots per inch; 0 when unknown.
    virtual float screenDpi() const = 0;
    // Asks the system to show `url`; false when it was refused or could not
    // be started. Only http and https addresses are passed on.
    virtual bool openUrl(const std::string& url) = 0;

    float diagonalInches() const { return screenDiagonalInches(screenWidth(), screenHeight(), screenDpi()); }
    bool isTablet() const { return diagonalInches() > kTabletDiagonalInches; }
};

// An address the system browser may be handed: http:// or https://
// followed by at least one character, with no spaces or control bytes.
// Anything else (a file path, another scheme, a leading '-' that an opener
// would read as an option) is refused.
bool isWebAddress(const std::string& url);

// The desktop: the screen is the game's drawable area (Screen), the density
// that of the window's display, or kHeadlessDpi when there is no window or
// SDL cannot tell; pages open through `opener` (xdg-open), started directly
// with the address as its one argument, never through a shell.
class DesktopDeviceInfo final : public DeviceInfoService {
public:
    static constexpr float kHeadlessDpi = 96.0f;

    explicit DesktopDeviceInfo(std::string opener = "xdg-open");
    ~DesktopDeviceInfo() override;
    DesktopDeviceInfo(const DesktopDeviceInfo&) = delete;
    DesktopDeviceInfo& operator=(const DesktopDeviceInfo&) = delete;

    int screenWidth() const override;
    int screenHeight() const override;
    float screenDpi() const override;
    bool openUrl(const std::string& url) override;

    // Waits for every opener started so far to exit (tests read what it did).
    void waitForOpeners();

private:
    void reapFinished();

    std::string opener_;
    std::vector<pid_t> children_;
};

// The test double: fixed answers, and the pages asked for are written down.
class FixedDeviceInfo final : public DeviceInfoService {
public:
    FixedDeviceInfo(int width, int height, float dpi) : width(width), height(height), dpi(dpi) {}
    int screenWidth() const override { return width; }
    int screenHeight() const override { return height; }
    float screenDpi() const override { return dpi; }
    bool openUrl(const std::string& url) override;

    int width, height;
    float dpi;
    std::vector<std::string> opened;  // only the addresses that were accepted
};

DeviceInfoService& deviceInfo();
// Replaces the current service (tests install a double); null restores the desktop one.
void setDeviceInfo(std::unique_ptr<DeviceInfoService> service);

}  // namespace vk
