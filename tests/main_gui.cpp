// Test entry for tests that drive real forms under the offscreen platform.
#include "support/ModalDriver.h"

#include <QApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::UnitTest::GetInstance()->listeners().Append(new modal::PendingDialogCheck);
    return RUN_ALL_TESTS();
}
