/*
 * Offers a fixed set of page sizes, with their shown texts kept in _texts at the same positions as
 * _options. Views read the kept texts, so a language change shows only after Refresh has compared
 * and replaced them.
 */
#include "viewmodels/logs/PageSizeOptionListModel.h"

#include "viewmodels/UiText.h"

QString PageSizeOption::DisplayText() const {
    // Numbers have no resource key and read the same in every language.
    return DisplayResourceKey.isEmpty() ? Value : UiText::Get(DisplayResourceKey);
}

// "all" must equal OperationLogViewModel::PageSizeAll; any other word would fail to parse there
// and show 10 rows.
PageSizeOptionListModel::PageSizeOptionListModel(QObject* parent)
    : QAbstractListModel(parent), _options{{QStringLiteral("10"), QString()},
                                           {QStringLiteral("20"), QString()},
                                           {QStringLiteral("50"), QString()},
                                           {QStringLiteral("100"), QString()},
                                           {QStringLiteral("all"),
                                            QStringLiteral("Lang.Logs.PageSizeAll")}} {
    for (const PageSizeOption& option : _options)
        _texts.push_back(option.DisplayText());
}

void PageSizeOptionListModel::Refresh() {
    for (size_t i = 0; i < _options.size(); ++i) {
        QString text = _options[i].DisplayText();
        if (text == _texts[i])
            continue;
        // The new text is stored before the signal, as views read it back through data. Only the
        // "all" row has a key, so it alone can change.
        _texts[i] = std::move(text);
        const QModelIndex changed = index(static_cast<int>(i));
        emit dataChanged(changed, changed, {DisplayTextRole});
    }
}

int PageSizeOptionListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(_options.size());
}

QVariant PageSizeOptionListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const auto row = static_cast<size_t>(index.row());
    if (role == ValueRole)
        return _options[row].Value;
    if (role == DisplayTextRole || role == Qt::DisplayRole)
        return _texts[row];
    return {};
}

QHash<int, QByteArray> PageSizeOptionListModel::roleNames() const {
    return {{ValueRole, "Value"}, {DisplayTextRole, "DisplayText"}};
}
