#pragma once

#include <QFuture>
#include <QString>
#include <QUrl>

class IDialogHost;

// How the window shows a page: its sidebar entry and its view.
struct PageEntry {
    // The UI text of the sidebar label ("Lang.Nav.Backup"); it also names the page to
    // INavigation::NavigateTo.
    QString LabelKey;
    // The label shown before any language is applied.
    QString BuiltInLabel;
    // Path data of the 24 by 24 sidebar glyph, filled even-odd.
    QString Glyph;
    // The QML file that shows the page; it gets the page as its required property `vm`.
    QUrl ViewUrl;
};

// One page of the main window, implemented by the page's view model (a QObject, which the view
// is bound to): its entry and how it follows the window. The main view model keeps the pages in
// sidebar order and walks that list to navigate, to switch language and theme and to hand out the
// window's dialog host; nothing else registers a page. Called on the UI thread.
class IPage {
public:
    virtual ~IPage() = default;

    // How the window shows the page; the same each time it is asked.
    virtual PageEntry Page() const = 0;

    // Runs each time the page is selected. What fails at once throws (the caller logs it and shows
    // it to the user); a load that finishes later returns its future, whose failure is reported
    // the same way once it has finished.
    virtual QFuture<void> Load() { return QtFuture::makeReadyFuture(); }
    // Runs after the UI texts changed language, in page order; may throw.
    virtual void OnLanguageChanged() {}
    // Runs after the theme changed, in page order; may throw.
    virtual void OnThemeChanged() {}
    // The window that opens the page's dialogs, message windows and pickers; given once the
    // window exists, before the user can reach the page's controls.
    virtual void SetDialogHost(IDialogHost& host) { static_cast<void>(host); }
};

// The URL of a view of the module: "time/TimeSettingsView" is Views/time/TimeSettingsView.qml.
inline QUrl ModuleViewUrl(const QString& path) {
    return QUrl(QStringLiteral("qrc:/Tolvane/Views/") + path + QStringLiteral(".qml"));
}
