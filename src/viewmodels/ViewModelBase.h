#pragma once

#include <QObject>
#include <QString>

#include <type_traits>
#include <utility>

// Base of every view model. A property change is announced twice: as PropertyChanged(name),
// which view models and their owners listen to, and through the Q_PROPERTY's own NOTIFY signal
// (found by the property's name), which QML bindings listen to. NOTIFY signals of view-model
// properties take no arguments.
class ViewModelBase : public QObject {
    Q_OBJECT

public:
    using QObject::QObject;

    // Announces a change of `propertyName`, also from outside (a view refreshing a bound value).
    void RaisePropertyChanged(const QString& propertyName = QString());
    // The same as RaisePropertyChanged, under the name some view models use.
    void OnPropertyChanged(const QString& propertyName = QString()) {
        RaisePropertyChanged(propertyName);
    }

signals:
    void PropertyChanged(const QString& propertyName);

protected:
    // Stores `value` and announces `propertyName` when it differs from the field; returns
    // whether it did. Texts compare exactly, and a null text differs from an empty one.
    template <typename T, typename U>
    bool SetField(T& field, U&& value, const QString& propertyName = QString()) {
        // Compared as the field's own type: "" given as a literal is an empty text, not null.
        if (FieldEquals<T>(field, value))
            return false;
        field = std::forward<U>(value);
        RaisePropertyChanged(propertyName);
        return true;
    }

private:
    template <typename T> static bool FieldEquals(const T& a, const T& b) {
        if constexpr (std::is_same_v<T, QString>)
            return a.isNull() == b.isNull() && a == b;
        else
            return a == b;
    }
};
