#include "app/MainWindow.h"

#include "app/App.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/accounts/AccountPageActions.h"
#include "viewmodels/shell/ConfirmDialogViewModel.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlEngine>
#include <QQuickItem>
#include <QRegion>
#include <QScreen>

namespace {

// The language dialog has no frame; it is cut to its rounded corners.
constexpr int DialogCornerRadius = 12;

QRegion RoundedRegion(const QSize& size, int radius) {
    QPainterPath path;
    path.addRoundedRect(QRectF(QPointF(0, 0), size), radius, radius);
    return QRegion(path.toFillPolygon().toPolygon());
}

void CentreOn(QWindow& window, const QRect& area) {
    window.setPosition(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

// Lays out the layouts under `item` now, as the first frame would, from the outside in.
void LayOut(QQuickItem& item) {
    item.ensurePolished();
    for (QQuickItem* child : item.childItems())
        LayOut(*child);
}

} // namespace

MainWindow::MainWindow(QQmlEngine& engine, QObject* parent)
    : QObject(parent), _engine(engine),
      _layout(&engine, ModuleViewUrl(QStringLiteral("shell/MainWindow"))) {
    if (_layout.isError())
        qWarning() << _layout.errors();
    // The layout's Ctrl+Q asks the engine to quit; the program then ends as when its window
    // closes.
    connect(&engine, &QQmlEngine::quit, QCoreApplication::instance(), &QCoreApplication::quit,
            Qt::QueuedConnection);
}

MainWindow::~MainWindow() {
    delete _window;
}

void MainWindow::SetMessageService(IMessageService& service) {
    _messageService = &service;
    _toast.SetMessageService(service);
}

void MainWindow::SetClipboardClearService(IClipboardClearService& service) {
    _clipboardClearService = &service;
}

void MainWindow::SetDataContext(MainViewModel& mainViewModel) {
    _mainViewModel = &mainViewModel;
    delete _accountActions;
    _accountActions = new AccountPageActions(
        *mainViewModel.AccountListVM(), *this, _clipboard, _messageService, _clipboardClearService,
        {[&mainViewModel] { return mainViewModel.ServiceProviderListVM()->GetAllProvidersAsync(); },
         [&mainViewModel] { mainViewModel.CategoryListVM()->LoadAsync(); }},
        this);
    connect(&mainViewModel, &MainViewModel::QrImportRequested, _accountActions,
            &AccountPageActions::OnQrImportRequested);
    QObject* object = _layout.createWithInitialProperties(
        {{QStringLiteral("vm"), QVariant::fromValue(&mainViewModel)},
         {QStringLiteral("toast"), QVariant::fromValue(&_toast)},
         {QStringLiteral("host"), QVariant::fromValue(static_cast<QObject*>(this))},
         {QStringLiteral("accountActions"), QVariant::fromValue(_accountActions)}});
    _window = qobject_cast<QQuickWindow*>(object);
    if (_window == nullptr) {
        qWarning() << _layout.errors();
        delete object;
        return;
    }
    mainViewModel.SetDialogHost(*this);
    StartBeforeStoreOpens("Loading the backup page",
                          [&] { mainViewModel.BackupVM()->LoadDataAsync(); });
}

void MainWindow::Attach(App& app) {
    SetMessageService(app.MessageService());
    SetClipboardClearService(app.ClipboardClearService());
    SetDataContext(app.MainVM());
}

void MainWindow::Show() {
    if (_window == nullptr)
        return;
    if (const QScreen* screen = _window->screen())
        CentreOn(*_window, screen->availableGeometry());
    _window->show();
    // Before the first frame: what start-up does on Opened is what that frame shows.
    emit Opened();
}

void MainWindow::OnLanguageClick() {
    if (_mainViewModel == nullptr)
        return;
    auto* selection = new LanguageSelectionViewModel(_mainViewModel->CurrentLanguage());
    QQuickWindow* dialog = ShowDialog(QStringLiteral("shell/LanguageSelectionDialog"),
                                      {{QStringLiteral("vm"), QVariant::fromValue(selection)}},
                                      [this](const QVariant& result) {
                                          const QString code = result.toString();
                                          if (!code.isEmpty())
                                              _mainViewModel->ChangeLanguage(code);
                                      });
    if (dialog == nullptr) {
        delete selection;
        return;
    }
    selection->setParent(dialog);
    const auto clip = [dialog] {
        dialog->setMask(RoundedRegion(dialog->size(), DialogCornerRadius));
    };
    clip();
    // The dialog grows while its drop-down list is open.
    connect(dialog, &QWindow::heightChanged, dialog, clip);
}

QString MainWindow::GetResource(const QString& key) const {
    return UiText::Get(key);
}

QQuickWindow* MainWindow::ShowMessageAsync(const QString& title, const QString& message,
                                           std::function<void()> closed) {
    const QString caption = UiText::Get(QStringLiteral("Lang.Confirm"));
    QQuickWindow* window =
        ShowDialog(QStringLiteral("shell/MessageWindow"),
                   {{QStringLiteral("message"), message},
                    {QStringLiteral("buttonText"),
                     caption == u"Lang.Confirm" ? QStringLiteral("Confirm") : caption}},
                   [closed = std::move(closed)](const QVariant&) {
                       if (closed)
                           closed();
                   });
    if (window != nullptr)
        window->setTitle(title);
    return window;
}

QQuickWindow* MainWindow::ShowConfirmAsync(const QString& title, const QString& message,
                                           std::function<void(bool)> answered) {
    auto* question = new ConfirmDialogViewModel(title, message);
    QQuickWindow* dialog = ShowDialog(QStringLiteral("shell/ConfirmDialog"),
                                      {{QStringLiteral("vm"), QVariant::fromValue(question)}},
                                      [answered = std::move(answered)](const QVariant& result) {
                                          // Only Confirm sets a result; every other way of closing
                                          // answers no.
                                          answered(result.isValid() && result.toBool());
                                      });
    if (dialog == nullptr)
        delete question;
    else
        question->setParent(dialog);
    return dialog;
}

bool MainWindow::ShowDialog(const QString& view, QObject* model,
                            std::function<void(const QVariant& result)> closed) {
    QQuickWindow* dialog =
        ShowDialog(view, {{QStringLiteral("vm"), QVariant::fromValue(model)}}, std::move(closed));
    if (dialog == nullptr) {
        delete model;
        return false;
    }
    model->setParent(dialog);
    return true;
}

void MainWindow::ShowMessage(const QString& title, const QString& message,
                             std::function<void()> closed) {
    ShowMessageAsync(title, message, std::move(closed));
}

void MainWindow::ShowConfirm(const QString& title, const QString& message,
                             std::function<void(bool confirmed)> answered) {
    ShowConfirmAsync(title, message, std::move(answered));
}

void MainWindow::PickOpenFiles(const QString& title, const QList<FileTypeFilter>& filters,
                               bool multiple, std::function<void(const QStringList&)> done) {
    _picker.PickOpenFiles(TopWindow(), title, filters, multiple, std::move(done));
}

void MainWindow::PickSaveFile(const QString& title, const QString& suggestedName,
                              const FileTypeFilter& type,
                              std::function<void(const QString&)> done) {
    _picker.PickSaveFile(TopWindow(), title, suggestedName, type, std::move(done));
}

void MainWindow::PickFolder(const QString& title, std::function<void(const QString&)> done) {
    _picker.PickFolder(TopWindow(), title, std::move(done));
}

void MainWindow::BringToFront() {
    if (_window != nullptr && _window->isVisible()) {
        _window->setWindowStates(_window->windowStates() & ~Qt::WindowMinimized);
        _window->raise();
    }
    // What the user works in: the modal window on top, else the main window.
    QWindow* front = QGuiApplication::modalWindow();
    if (front == nullptr)
        front = _window;
    if (front == nullptr || !front->isVisible())
        return;
    front->raise();
    front->requestActivate();
}

QQuickWindow* MainWindow::ShowStartupFailure(const QString& cause) {
    // A half-started window would show pages that cannot work.
    if (_window != nullptr)
        _window->hide();
    QQuickWindow* window = ShowDialog(
        QStringLiteral("shell/MessageWindow"),
        {{QStringLiteral("message"), QStringLiteral("Tolvane could not start.\n\n") + cause},
         {QStringLiteral("buttonText"), QStringLiteral("Close")}},
        [this](const QVariant&) { emit StartupFailureClosed(); });
    if (window != nullptr)
        window->setTitle(QStringLiteral("Tolvane"));
    return window;
}

QQuickWindow* MainWindow::TopWindow() const {
    // A picker or message asked for by an open dialog belongs over that dialog: under it, the
    // dialog's modality would keep the user from reaching it.
    if (auto* modal = qobject_cast<QQuickWindow*>(QGuiApplication::modalWindow()))
        return modal;
    return _window;
}

QQuickWindow* MainWindow::ShowDialog(const QString& path, const QVariantMap& properties,
                                     std::function<void(const QVariant& result)> closed) {
    QQmlComponent component(&_engine, ModuleViewUrl(path));
    // Qt crashes when asked to create an object of a component that failed to load.
    if (component.isError()) {
        qWarning() << component.errors();
        return nullptr;
    }
    QObject* object = component.createWithInitialProperties(properties);
    auto* dialog = qobject_cast<QQuickWindow*>(object);
    if (dialog == nullptr) {
        qWarning() << component.errors();
        delete object;
        return nullptr;
    }
    QQuickWindow* owner = TopWindow();
    const bool owned = owner != nullptr && owner->isVisible();
    if (owned)
        dialog->setTransientParent(owner);
    connect(dialog, &QWindow::visibleChanged, this,
            [dialog, closed = std::move(closed)](bool visible) {
                if (visible)
                    return;
                const QVariant result = dialog->property("result");
                // Disconnected first: the handler may open another window.
                QObject::disconnect(dialog, &QWindow::visibleChanged, nullptr, nullptr);
                dialog->deleteLater();
                StartUnobserved("Handling a closed dialog", [&] { closed(result); });
            });
    // A dialog that fits its content gets its final size before it goes on screen: a window
    // manager holds a later resize to the size limits it knew, and a text wraps, and so takes
    // its height, only once laid out. Twice: the second pass sees the wrapped heights.
    LayOut(*dialog->contentItem());
    LayOut(*dialog->contentItem());
    if (owned)
        CentreOn(*dialog, owner->geometry());
    else if (const QScreen* screen = dialog->screen())
        CentreOn(*dialog, screen->availableGeometry());
    dialog->show();
    return dialog;
}
