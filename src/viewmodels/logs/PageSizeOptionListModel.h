#pragma once

#include <QAbstractListModel>
#include <QString>

#include <vector>

// One choice of the log page's page-size selector: its value and, for the "all" choice, the UI
// text key it is shown by.
struct PageSizeOption {
    QString Value;
    QString DisplayResourceKey;

    // The UI text of the key when there is one, else the value.
    QString DisplayText() const;
};

// The page-size choices "10", "20", "50", "100" and "all", in that order, as the selector lists
// them (roles "Value" and "DisplayText").
class PageSizeOptionListModel : public QAbstractListModel {
    Q_OBJECT

public:
    enum Role { ValueRole = Qt::UserRole + 1, DisplayTextRole };

    explicit PageSizeOptionListModel(QObject* parent = nullptr);

    // Shows every choice in the current language. The rows stay, so a selector keeps its choice.
    void Refresh();

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    std::vector<PageSizeOption> _options;
    std::vector<QString> _texts;
};
