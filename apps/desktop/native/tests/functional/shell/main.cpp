// The shell's functional tests need the application object of a real desktop shell: the schemes
// are registered first, then one application runs all tests on its display.
#include "fixture_scheme.h"
#include "app/site_isolation.h"
#include "shell/app_scheme.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Browser storage and downloads of the tests go to a home of their own, never the user's.
    QTemporaryDir home;
    qputenv("HOME", home.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", QDir(home.path()).filePath(QStringLiteral(".config")).toUtf8());
    qputenv("LOCALAPPDATA", QDir(home.path()).filePath(QStringLiteral("data")).toUtf8());
    // The shell's process model is the executable's: every site in a render process of its own.
    tomiza::host::isolate_sites();
    tomiza::host::register_app_scheme();
    tomiza::host::testing::register_other_scheme();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
