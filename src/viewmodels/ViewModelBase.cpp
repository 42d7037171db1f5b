/*
 * Announces a property change by name first, then looks the name up in the meta-object of the
 * actual derived class to emit its NOTIFY signal.
 */
#include "viewmodels/ViewModelBase.h"

#include <QMetaProperty>

void ViewModelBase::RaisePropertyChanged(const QString& propertyName) {
    emit PropertyChanged(propertyName);
    // An empty name matches no single property, so no NOTIFY signal follows.
    if (propertyName.isEmpty())
        return;
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfProperty(propertyName.toUtf8().constData());
    if (index < 0) {
#ifdef TOLVANE_CHECKED_NOTIFICATIONS
        // A misspelt name would notify nothing, silently.
        qFatal("%s has no property \"%s\" to announce", meta->className(),
               qUtf8Printable(propertyName));
#endif
        return;
    }
    const QMetaProperty property = meta->property(index);
    // The direct call emits before this method returns.
    if (property.hasNotifySignal())
        property.notifySignal().invoke(this, Qt::DirectConnection);
}
