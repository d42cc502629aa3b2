// SPDX-License-Identifier: GPL-3.0-or-later
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QtGlobal>

// The system's reasons in English, and an application object for the data folder.
int main(int argc, char** argv)
{
    qputenv("LC_ALL", "C");
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
