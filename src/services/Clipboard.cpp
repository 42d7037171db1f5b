/*
 * Writes text to the desktop clipboard, checking first for a QGuiApplication, which Qt needs
 * before it can offer one.
 */
#include "services/Clipboard.h"

#include <QClipboard>
#include <QGuiApplication>

bool SystemClipboard::SetText(const QString& text) {
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr)
        return false;
    QClipboard* clipboard = QGuiApplication::clipboard();
    if (clipboard == nullptr)
        return false;
    clipboard->setText(text);
    return true;
}
