#include "viewmodels/Unobserved.h"

#include "data/RecordNotFoundError.h"
#include "viewmodels/UiText.h"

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

QString ShownFailureText(const std::exception_ptr& failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const RecordNotFoundError& gone) {
        const QString key = gone.RecordKind() == RecordNotFoundError::Kind::Account
                                ? QStringLiteral("Lang.AccountNotFound")
                            : gone.RecordKind() == RecordNotFoundError::Kind::Category
                                ? QStringLiteral("Lang.Category.NotFound")
                                : QStringLiteral("Lang.ServiceProvider.NotFound");
        return UiText::GetOr(key, QString::fromUtf8(gone.what()));
    } catch (...) {
        return FailureText(failure);
    }
}
