// Widget tests run on the offscreen platform: no display is needed.
#include "app/app_setup.h"

#include <gtest/gtest.h>

#include <QApplication>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    if (qEnvironmentVariableIsEmpty("ATELION_DATA_DIR")) {
        qputenv("ATELION_DATA_DIR", ATELION_BUILD_DATA_DIR);
    }
    QApplication app(argc, argv);
    atelion::setupApplication(app);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
