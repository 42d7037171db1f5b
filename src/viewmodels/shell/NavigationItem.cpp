/*
 * A sidebar entry whose name can change at run time; NameChanged is sent only when SetField
 * reports a change.
 */
#include "viewmodels/shell/NavigationItem.h"

NavigationItem::NavigationItem(const QString& name, const QString& icon, QObject* viewModel,
                               QObject* parent)
    : ObservableObject(parent), _name(name), _icon(icon), _viewModel(viewModel) {}

void NavigationItem::SetName(const QString& value) {
    if (SetField(_name, value, "Name"))
        emit NameChanged();
}
