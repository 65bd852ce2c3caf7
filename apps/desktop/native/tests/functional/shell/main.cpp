// The shell's functional tests need the application object of a real desktop shell: the schemes
// are registered first, then one application runs all tests on its display.
#include "fixture_scheme.h"
#include "lib/app_scheme.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // Browser storage of the tests goes to a folder of their own, never the user's.
    QTemporaryDir data_folder;
    qputenv("LOCALAPPDATA", data_folder.path().toUtf8());
    qputenv("XDG_DOWNLOAD_DIR", QDir(data_folder.path()).filePath(QStringLiteral("Downloads")).toUtf8());
    tomiza::host::register_app_scheme();
    tomiza::host::testing::register_other_scheme();
    QApplication application(argc, argv);
    return RUN_ALL_TESTS();
}
