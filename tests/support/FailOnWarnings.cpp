#include "support/FailOnWarnings.h"

#include <QCoreApplication>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

// The test library's own handler: it prints, counts and checks the expected messages.
QtMessageHandler testLibraryHandler = nullptr;

// Said by QML: console output, or an error of a view at its file and line.
bool IsQmlWarning(const QMessageLogContext& context, const QString& message) {
    static const QRegularExpression location(QStringLiteral(R"(^(\S+\.qml|<Unknown File>):\d+)"));
    const QLatin1String category(context.category != nullptr ? context.category : "");
    return category == QLatin1String("qml") || category == QLatin1String("js") ||
           location.match(message).hasMatch();
}

void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message) {
    // The test library's failOnWarning ends with the test function; a QML warning fails the test
    // also when it comes in cleanup.
    const bool warning = type == QtWarningMsg || type == QtCriticalMsg;
    if (warning && QTest::currentTestFunction() != nullptr &&
        QThread::currentThread() == QCoreApplication::instance()->thread() &&
        IsQmlWarning(context, message)) {
        QTest::qFail(qPrintable(QStringLiteral("QML warning: ") + message),
                     context.file != nullptr ? context.file : "", context.line);
        return;
    }
    testLibraryHandler(type, context, message);
}

} // namespace

void FailOnWarnings() {
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^(?!This plugin does not support)")));
    if (testLibraryHandler == nullptr)
        testLibraryHandler = qInstallMessageHandler(Handle);
}
