#include <QCoreApplication>

#include <cstdlib>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // A test run, also when the binary is started by hand: power actions
    // never reach the machine's own system bus.
    ::setenv("BREVILUNE_TEST_RUN", "1", 0);
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
