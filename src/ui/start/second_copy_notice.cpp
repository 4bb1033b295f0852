/*
 * Builds the notice a second copy shows, and tell() reports the same message on the standard error
 * first.
 */
#include "ui/start/second_copy_notice.h"

#include <QGuiApplication>

#include <cstdio>

SecondCopyNotice::SecondCopyNotice(QWidget *parent) : QMessageBox(parent)
{
    setObjectName(QStringLiteral("secondCopyNotice"));
    setIcon(QMessageBox::Information);
    setWindowTitle(tr("Tindrel"));
    setText(message());
    setStandardButtons(QMessageBox::Ok);
}

QString SecondCopyNotice::message()
{
    return tr("Tindrel is already running. Please use the window that is open.");
}

void SecondCopyNotice::tell()
{
    std::fprintf(stderr, "%s\n", qUtf8Printable(message()));
    std::fflush(stderr);
    // The flush comes before the dialog, so the line is out even while exec() blocks.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        return;
    SecondCopyNotice notice;
    notice.exec();
}
