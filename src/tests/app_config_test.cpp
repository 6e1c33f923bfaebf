/*
 * Checks that the configuration worker runs the build on another thread with a fixed stack size,
 * and that a failed thread start or a throwing build comes back as an error text. It also pins the
 * default settings of the main window.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <stdexcept>

#include "core/app_config.h"

namespace kawira {
namespace {

TEST(ConfigWorker, RunsOnAThreadWithAnEightMebibyteStack) {
    std::size_t stackSize = 0;
    bool onOtherThread = false;
    const pthread_t caller = pthread_self();
    // The lambda writes the locals on the worker thread without a lock; reading them below relies
    // on the call returning after the build has finished.
    ConfigResult result = buildConfigOnWorker([&] {
        pthread_attr_t attr;
        pthread_getattr_np(pthread_self(), &attr);
        pthread_attr_getstacksize(&attr, &stackSize);
        pthread_attr_destroy(&attr);
        onOtherThread = !pthread_equal(caller, pthread_self());
        AppConfig config;
        config.identifier = "test.identifier";
        return config;
    });
    ASSERT_TRUE(result.config.has_value()) << result.error;
    EXPECT_EQ(result.config->identifier, "test.identifier");
    EXPECT_TRUE(onOtherThread);
    EXPECT_EQ(stackSize, 8u * 1024 * 1024);
}

TEST(ConfigWorker, ThreadThatCannotBeCreatedIsReportedWithTheSystemReason) {
    // The second argument stands in for thread creation. Like pthread_create it returns the error
    // code itself instead of setting errno, and the expected text ends with the system's wording
    // for EAGAIN.
    ConfigResult result = buildConfigOnWorker(
        [] { return AppConfig{}; }, [](pthread_t*, const pthread_attr_t*, void* (*)(void*), void*) { return EAGAIN; });
    EXPECT_FALSE(result.config.has_value());
    EXPECT_EQ(result.error, "unable to create thread with 8MiB stack: Resource temporarily unavailable");
}

TEST(ConfigWorker, FailingBuildIsReportedNotThrown) {
    ConfigResult result = buildConfigOnWorker([]() -> AppConfig { throw std::runtime_error("no entry document"); });
    EXPECT_FALSE(result.config.has_value());
    EXPECT_EQ(result.error, "building the generated application configuration failed: no entry document");
}

TEST(AppConfig, MainWindowSettings) {
    const WindowSettings window;
    EXPECT_EQ(window.label, "main");
    EXPECT_EQ(window.title, "Kawira Arsana - Perpustakaan Digital");
    EXPECT_EQ(window.width, 1280);
    EXPECT_EQ(window.height, 820);
    EXPECT_EQ(window.minWidth, 1024);
    EXPECT_EQ(window.minHeight, 650);
}

}  // namespace
}  // namespace kawira
