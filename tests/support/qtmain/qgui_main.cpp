#include <QApplication>

#include <cstdlib>

#include <gtest/gtest.h>

// Widgets and images without a display unless a test harness gave us one.
int main(int argc, char** argv) {
    if (!std::getenv("DISPLAY") && !std::getenv("QT_QPA_PLATFORM")) ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // A test run, also when the binary is started by hand: power actions
    // never reach the machine's own system bus.
    ::setenv("BREVILUNE_TEST_RUN", "1", 0);
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
