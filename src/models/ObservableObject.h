#pragma once

#include "models/DateTime.h"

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
        emit PropertyChanged(QString::fromLatin1(propertyName));
        return true;
    }

    // Null and empty texts differ; QString's own equality treats them alike.
    static bool FieldEquals(const QString& a, const QString& b) {
        return a.isNull() == b.isNull() && a == b;
    }
    template <typename T> static bool FieldEquals(const T& a, const T& b) { return a == b; }
};
