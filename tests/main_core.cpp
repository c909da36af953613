// Test entry for the core: a QCoreApplication so that Qt file and text classes work.
#include <QGuiApplication>
#include <gtest/gtest.h>

int main(int argc, char **argv)
{
#ifdef _WIN32
    // Windows' offscreen platform knows no installed fonts; the minimal one asks Windows.
    qputenv("QT_QPA_PLATFORM", "minimal:enable_fonts");
#else
    qputenv("QT_QPA_PLATFORM", "offscreen");
#endif
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
