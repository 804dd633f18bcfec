// The device-size test that tells tablets from phones, the addresses the
// browser may be handed, and how the desktop service starts its opener.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <string>

#include "platform/render/screen.h"
#include "platform/services/device_info.h"
#include "support/test_support.h"

namespace {

using vk::screenDiagonalInches;

// The cases close in on the limit from both sides: 834 x 1112 at 200 dpi is 4.17 by 5.56 inches,
// 6.95 across, and 846 x 1128 is 4.23 by 5.64, 7.05 across. Without a usable density the diagonal
// reads 0, which counts as a phone.
TEST(DeviceInfo, TabletsAreThoseWithADiagonalOverSevenInches) {
    struct Case {
        const char* name;
        int width, height;
        float dpi;
        float inches;
        bool tablet;
    } cases[] = {
        // 3 x 4 x 5: 720 x 960 at 240 dpi is 3 by 4 inches, 5 across.
        {"5-inch phone", 720, 960, 240.0f, 5.0f, false},
        {"6-inch phone", 1080, 1440, 300.0f, 6.0f, false},
        {"just under 7 inches", 834, 1112, 200.0f, 6.95f, false},
        {"just over 7 inches", 846, 1128, 200.0f, 7.05f, true},
        {"7.9-inch tablet", 1422, 1896, 300.0f, 7.9f, true},
        {"10-inch tablet", 1200, 1600, 200.0f, 10.0f, true},
        {"unknown density", 1200, 1600, 0.0f, 0.0f, false},
        {"negative density", 1200, 1600, -3.0f, 0.0f, false},
        {"no screen", 0, 0, 300.0f, 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_NEAR(screenDiagonalInches(c.width, c.height, c.dpi), c.inches, 1e-4f);
        vk::FixedDeviceInfo device(c.width, c.height, c.dpi);
        EXPECT_EQ(device.isTablet(), c.tablet);
    }
}

// An address needs a lower-case http or https scheme, something after it, and no space or line
// break. Shell characters such as $( ) and quotes are accepted, since the address is not read by a
// shell.
TEST(DeviceInfo, OnlyWebAddressesAreOpened) {
    struct Case {
        const char* url;
        bool ok;
    } cases[] = {
        {"https://example.org/privacy", true},
        {"http://example.org/a?b=c&d=$(e);f'g\"", true},
        {"HTTPS://example.org", false},  // as written by the settings; no guessing
        {"https://", false},
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"/tmp/page.html", false},
        {"https://example.org/a b", false},
        {"https://example.org/\n--x", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(vk::isWebAddress(c.url), c.ok);
        // A new device for each case, so its record holds one address if this one was accepted and
        // none if not.
        vk::FixedDeviceInfo device(1, 1, 1.0f);
        EXPECT_EQ(device.openUrl(c.url), c.ok);
        EXPECT_EQ(device.opened.size(), c.ok ? 1u : 0u);
    }
}

// A stand-in opener that writes each argument it gets on a line of its own.
class Opener : public ::testing::Test {
protected:
    Opener() {
        script = dir.path() / "opener";
        // The stream is a temporary that closes at the end of this statement. The script has to be
        // complete and closed before it is started, as Linux refuses to run a file still open for
        // writing.
        std::ofstream(script) << "#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\"; done >" << (dir.path() / "args").string()
                              << "\n";
        // A newly written file has no execute permission, and without it the opener could not be
        // started.
        chmod(script.c_str(), 0755);
    }
    testing_support::TempDir dir;
    std::filesystem::path script;
};

TEST_F(Opener, TheAddressIsOneArgumentAndNeverShellText) {
    // ${IFS} would become a space in a shell, so the text holds working commands and still passes
    // the check against spaces.
    const std::string url = "https://example.org/a?b=1&c=$(touch${IFS}pwned);touch${IFS}pwned2;`id`'\"|x";
    vk::DesktopDeviceInfo device(script.string());
    ASSERT_TRUE(device.openUrl(url));
    // The opener runs as a process of its own; without the wait, the file could be read before it
    // is written.
    device.waitForOpeners();
    // One line equal to the whole address shows that it arrived as a single argument, neither
    // split nor expanded.
    EXPECT_EQ(testing_support::readFile(dir.path() / "args"), url + "\n");
    EXPECT_FALSE(std::filesystem::exists("pwned"));
    EXPECT_FALSE(std::filesystem::exists("pwned2"));
}

TEST_F(Opener, RefusedAddressesAndMissingOpenersStartNothing) {
    testing_support::LogCapture log;
    vk::DesktopDeviceInfo device(script.string());
    EXPECT_FALSE(device.openUrl("file:///etc/passwd"));
    device.waitForOpeners();
    // The script creates this file whenever it runs, so its absence shows that nothing was
    // started.
    EXPECT_FALSE(std::filesystem::exists(dir.path() / "args"));
    EXPECT_TRUE(log.contains("only http and https"));

    vk::DesktopDeviceInfo missing((dir.path() / "no-such-opener").string());
    EXPECT_FALSE(missing.openUrl("https://example.org"));
    EXPECT_TRUE(log.contains("could not start"));
}

TEST(DeviceInfo, HeadlessTheScreenIsTheGamesAreaAtTheFixedDensity) {
    vk::Screen::setSize(1280, 720);
    vk::DesktopDeviceInfo device;
    EXPECT_EQ(device.screenWidth(), 1280);
    EXPECT_EQ(device.screenHeight(), 720);
    EXPECT_FLOAT_EQ(device.screenDpi(), vk::DesktopDeviceInfo::kHeadlessDpi);
    // 1280 x 720 at 96 dpi is a 15.3-inch monitor: a tablet by the rule.
    EXPECT_TRUE(device.isTablet());
}

TEST(DeviceInfo, TheServiceCanBeReplacedAndRestored) {
    // 1080 x 1920 is about 2203 pixels across, at 440 dpi about 5 inches: a phone.
    vk::setDeviceInfo(std::make_unique<vk::FixedDeviceInfo>(1080, 1920, 440.0f));
    EXPECT_FALSE(vk::deviceInfo().isTablet());
    EXPECT_EQ(vk::deviceInfo().screenWidth(), 1080);
    vk::setDeviceInfo(nullptr);
    EXPECT_NE(dynamic_cast<vk::DesktopDeviceInfo*>(&vk::deviceInfo()), nullptr);
}

}  // namespace
