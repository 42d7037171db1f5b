#include "viewmodels/Unobserved.h"

// Failures are warnings; what is expected to fail now and then (a load before the store exists)
// is logged as info, shown only when asked for with QT_LOGGING_RULES.
Q_LOGGING_CATEGORY(lcUnobserved, "tolvane.unobserved", QtWarningMsg)

QString FailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("Unknown error");
    }
}
