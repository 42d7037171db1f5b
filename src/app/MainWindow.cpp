#include "app/MainWindow.h"

#include "app/App.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"
#include "viewmodels/shell/ConfirmDialogViewModel.h"
#include "viewmodels/shell/LanguageSelectionViewModel.h"

#include <QGuiApplication>
#include <QPainterPath>
#include <QQmlEngine>
#include <QRegion>
#include <QScreen>

namespace {

const QString ViewsPath = QStringLiteral("qrc:/Tolvane/Views/");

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

} // namespace

MainWindow::MainWindow(QQmlEngine& engine, QObject* parent)
    : QObject(parent), _engine(engine),
      _layout(&engine, QUrl(ViewsPath + QStringLiteral("shell/MainWindow.qml"))) {
    if (_layout.isError())
        qWarning() << _layout.errors();
}

MainWindow::~MainWindow() {
    delete _window;
}

void MainWindow::SetMessageService(IMessageService& service) {
    _toast.SetMessageService(service);
}

void MainWindow::SetClipboardClearService(IClipboardClearService& service) {
    _clipboardClearService = &service;
}

void MainWindow::SetDataContext(MainViewModel& mainViewModel) {
    _mainViewModel = &mainViewModel;
    QObject* object = _layout.createWithInitialProperties(
        {{QStringLiteral("vm"), QVariant::fromValue(&mainViewModel)},
         {QStringLiteral("toast"), QVariant::fromValue(&_toast)},
         {QStringLiteral("host"), QVariant::fromValue(static_cast<QObject*>(this))}});
    _window = qobject_cast<QQuickWindow*>(object);
    if (_window == nullptr) {
        qWarning() << _layout.errors();
        delete object;
        return;
    }
    mainViewModel.BackupVM()->SetParentWindow(_window);
    mainViewModel.BackupVM()->SetMainViewModel(mainViewModel);
    StartUnobserved([&] { mainViewModel.BackupVM()->LoadDataAsync(); });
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
    dialog->setMask(RoundedRegion(dialog->size(), DialogCornerRadius));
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

QQuickWindow* MainWindow::ShowDialog(const QString& path, const QVariantMap& properties,
                                     std::function<void(const QVariant& result)> closed) {
    QQmlComponent component(&_engine, QUrl(ViewsPath + path + QStringLiteral(".qml")));
    QObject* object = component.createWithInitialProperties(properties);
    auto* dialog = qobject_cast<QQuickWindow*>(object);
    if (dialog == nullptr) {
        qWarning() << component.errors();
        delete object;
        return nullptr;
    }
    const bool owned = _window != nullptr && _window->isVisible();
    if (owned)
        dialog->setTransientParent(_window);
    connect(dialog, &QWindow::visibleChanged, this,
            [dialog, closed = std::move(closed)](bool visible) {
                if (visible)
                    return;
                const QVariant result = dialog->property("result");
                // Disconnected first: the handler may open another window.
                QObject::disconnect(dialog, &QWindow::visibleChanged, nullptr, nullptr);
                dialog->deleteLater();
                StartUnobserved([&] { closed(result); });
            });
    if (owned)
        CentreOn(*dialog, _window->geometry());
    else if (const QScreen* screen = dialog->screen())
        CentreOn(*dialog, screen->availableGeometry());
    dialog->show();
    return dialog;
}
