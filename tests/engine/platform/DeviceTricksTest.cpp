#include <gtest/gtest.h>

#include "engine/platform/sdl/DeviceTricks.h"

namespace kf {
namespace {

TEST(DeviceTricks, TheSystemLanguageIsTheFirstOneTheEnvironmentNames) {
  struct Case {
    const char *language, *lcAll, *lcMessages, *lang, *expect;
  };
  const Case cases[] = {
      {nullptr, nullptr, nullptr, "ru_RU.UTF-8", "ru"},
      {"ru:en_GB:en", nullptr, nullptr, "en_US.UTF-8", "ru"},
      {"", "de_DE@euro", "fr_FR", "en_US", "de"},
      {nullptr, "C.UTF-8", nullptr, "ru_UA.UTF-8", "ru"},  // C names no language
      {nullptr, nullptr, "POSIX", nullptr, "en"},
      {nullptr, nullptr, nullptr, nullptr, "en"},
      {nullptr, nullptr, nullptr, "uk", "uk"},
  };
  for (auto& c : cases)
    EXPECT_EQ(languageFromEnvironment(c.language, c.lcAll, c.lcMessages, c.lang), c.expect)
        << (c.lang ? c.lang : "-");
}

TEST(DeviceTricks, OnlyPlainWebAddressesReachTheBrowser) {
  for (const char* ok : {"https://example.org/store/apps/details?id=a.b.c", "http://example.org"})
    EXPECT_TRUE(isWebAddress(ok)) << ok;
  for (const char* bad : {"file:///etc/passwd", "--help", "https://a.org/ x", "https://a.org/\nx",
                          "javascript:alert(1)", ""})
    EXPECT_FALSE(isWebAddress(bad)) << bad;
}

TEST(DeviceTricks, TheSimulatedDeviceFeelsGravityLikeAPhone) {
  struct Case {
    float roll, pitch;
    Vec3 expect;
  };
  const Case cases[] = {
      {0, 0, {0, -1, 0}},    // upright in landscape
      {90, 0, {1, 0, 0}},    // rolled right: gravity to the right side
      {-90, 0, {-1, 0, 0}},  // rolled left
      {180, 0, {0, 1, 0}},   // upside down
      {0, 90, {0, 0, -1}},   // laid flat, screen up
  };
  for (auto& c : cases) {
    Vec3 a = tiltAcceleration(c.roll, c.pitch);
    EXPECT_NEAR(a.x, c.expect.x, 1e-5) << c.roll << " " << c.pitch;
    EXPECT_NEAR(a.y, c.expect.y, 1e-5) << c.roll << " " << c.pitch;
    EXPECT_NEAR(a.z, c.expect.z, 1e-5) << c.roll << " " << c.pitch;
  }
}

}  // namespace
}  // namespace kf
