#include <gmock/gmock.h>

#include "support/System.h"

int main(int argc, char** argv) {
    support::PrepareProcess();
    // These need another locale or zone, and CTest runs each suite in its own.
    GTEST_FLAG_SET(filter, "-In*Machine.*");
    testing::InitGoogleMock(&argc, argv);
    return RUN_ALL_TESTS();
}
