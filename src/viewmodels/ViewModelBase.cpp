#include "viewmodels/ViewModelBase.h"

#include <QMetaProperty>

void ViewModelBase::RaisePropertyChanged(const QString& propertyName) {
    emit PropertyChanged(propertyName);
    if (propertyName.isEmpty())
        return;
    const QMetaObject* meta = metaObject();
    const int index = meta->indexOfProperty(propertyName.toUtf8().constData());
    if (index < 0)
        return;
    const QMetaProperty property = meta->property(index);
    if (property.hasNotifySignal())
        property.notifySignal().invoke(this, Qt::DirectConnection);
}
