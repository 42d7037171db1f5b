#pragma once

#include "app/FilePicker.h"
#include "services/Clipboard.h"
#include "services/ClipboardClearService.h"
#include "services/IMessageService.h"
#include "viewmodels/IDialogHost.h"
#include "viewmodels/shell/MainViewModel.h"
#include "viewmodels/shell/ToastController.h"

#include <QObject>
#include <QPointer>
#include <QQmlComponent>
#include <QQuickWindow>
#include <QString>
#include <QVariant>

#include <functional>

class AccountPageActions;
class App;
class QQmlEngine;

// The program's main window: the C++ side of Views/shell/MainWindow.qml. It shows the main view
// model's pages, the toast and the dialogs the pages ask for, and tells when it is on screen.
class MainWindow : public QObject, public IDialogHost {
    Q_OBJECT

public:
    // Compiles the layout; the window itself is made by SetDataContext. The engine's quit
    // request (the layout's Ctrl+Q) quits the application.
    explicit MainWindow(QQmlEngine& engine, QObject* parent = nullptr);
    ~MainWindow() override;

    // Shows every notice of the service as a toast.
    void SetMessageService(IMessageService& service);
    // The copy handlers of the account page clear the clipboard through it.
    void SetClipboardClearService(IClipboardClearService& service);
    // Builds the window bound to the view model with the account page's actions over this
    // window, hands every page this window as its dialog host, and starts the backup page's
    // first load; before the store opens that load fails, is logged and runs again once it does.
    void SetDataContext(MainViewModel& mainViewModel);
    // Joins the window to the program: the toasts of its message service, its clipboard
    // clearing and its main view model as the data context.
    void Attach(App& app);
    // Shows the window centred on its screen, then tells it has opened.
    void Show();
    // Brings the window (and a modal dialog over it, or the message that took its place) to the
    // front of the desktop, out of its minimised state; nothing while none is shown.
    void BringToFront();

    QQuickWindow* Window() const { return _window; }
    // The account page's actions, from SetDataContext on.
    AccountPageActions* AccountActions() const { return _accountActions; }

    // The language button: asks for a language and changes to it unless the dialog was
    // closed without choosing.
    Q_INVOKABLE void OnLanguageClick();
    // The UI text under `key` in the current language, or the key itself.
    Q_INVOKABLE QString GetResource(const QString& key) const;

    // A modal message over the window with one button; `closed` runs when it has closed.
    QQuickWindow* ShowMessageAsync(const QString& title, const QString& message,
                                   std::function<void()> closed = nullptr);
    // A modal yes-or-no question; `answered` gets true only after Confirm, false however else
    // the dialog was closed.
    QQuickWindow* ShowConfirmAsync(const QString& title, const QString& message,
                                   std::function<void(bool)> answered);
    // The pages' dialogs and pickers, over this window.
    bool ShowDialog(const QString& view, QObject* model,
                    std::function<void(const QVariant& result)> closed) override;
    void ShowMessage(const QString& title, const QString& message,
                     std::function<void()> closed = nullptr) override;
    void ShowConfirm(const QString& title, const QString& message,
                     std::function<void(bool confirmed)> answered) override;
    void PickOpenFiles(const QString& title, const QList<FileTypeFilter>& filters, bool multiple,
                       std::function<void(const QStringList&)> done) override;
    void PickSaveFile(const QString& title, const QString& suggestedName,
                      const FileTypeFilter& type,
                      std::function<void(const QString&)> done) override;
    void PickFolder(const QString& title, std::function<void(const QString&)> done) override;

    // Start-up could not finish: the window gives way to a message naming the cause, and
    // StartupFailureClosed follows when the user has read it.
    QQuickWindow* ShowStartupFailure(const QString& cause);

signals:
    // The window is on screen: raised once by Show, before the window draws its first frame,
    // so that the first frame already shows what the handlers did.
    void Opened();
    void StartupFailureClosed();

private:
    // The open modal dialog on top, else the main window: what new dialogs and pickers go over.
    QQuickWindow* TopWindow() const;
    // Creates the dialog at `path` under Views ("shell/ConfirmDialog") over the window; `closed`
    // gets the dialog's `result` property once the dialog has closed, however that happened.
    QQuickWindow* ShowDialog(const QString& path, const QVariantMap& properties,
                             std::function<void(const QVariant& result)> closed);

    QQmlEngine& _engine;
    QQmlComponent _layout;
    ToastController _toast;
    IMessageService* _messageService = nullptr;
    IClipboardClearService* _clipboardClearService = nullptr;
    SystemClipboard _clipboard;
    AccountPageActions* _accountActions = nullptr;
    MainViewModel* _mainViewModel = nullptr;
    QPointer<QQuickWindow> _window;
    FilePicker _picker;
};
