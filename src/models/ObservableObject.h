#pragma once

#include "models/DateTime.h"

#include <QMetaMethod>
#include <QObject>
#include <QString>

// Base of the records the UI follows: SetField stores a new value and announces it by name.
class ObservableObject : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

signals:
    void PropertyChanged(const QString& propertyName);

protected:
    template <typename T> bool SetField(T& field, const T& value, const char* propertyName) {
        if (FieldEquals(field, value))
            return false;
        field = value;
        // Rows read by the thousand have no listener: spare them the name's text.
        if (isSignalConnected(PropertyChangedSignal()))
            emit PropertyChanged(QString::fromLatin1(propertyName));
        return true;
    }

    static const QMetaMethod& PropertyChangedSignal() {
        static const QMetaMethod signal =
            QMetaMethod::fromSignal(&ObservableObject::PropertyChanged);
        return signal;
    }

    // Null and empty texts differ; QString's own equality treats them alike.
    static bool FieldEquals(const QString& a, const QString& b) {
        return a.isNull() == b.isNull() && a == b;
    }
    template <typename T> static bool FieldEquals(const T& a, const T& b) { return a == b; }
};
