#pragma once

#include "viewmodels/accounts/AccountFormViewModel.h"

#include <QVariant>

#include <optional>

// The edit-account dialog's form: the account fields of AccountFormViewModel, filled from the
// account to edit. Save checks the fields, shows the first broken rule as ErrorText and otherwise
// builds the edited account; what the form does not show (pin, counter, sort order, icon,
// creation time) comes from the loaded account. UI thread only.
class AddAccountViewModel : public AccountFormViewModel {
    Q_OBJECT

public:
    explicit AddAccountViewModel(QObject* parent = nullptr);

    // Fills the form from the account to edit; Save then keeps its identity and what the form
    // does not show. The issuer keeps the account's own spelling, whichever provider it selects.
    void Load(const Account& account);

    // The edited account (an AccountPtr) to close with, or nothing while a field breaks a rule.
    Q_INVOKABLE QVariant Save();
    // The same, as the account itself; null while a field breaks a rule.
    AccountPtr BuildAccount();

private:
    // What an edited account keeps of itself.
    struct Kept {
        QUuid Id;
        bool IsFavorite;
        int Counter;
        int SortOrder;
        QString Icon;
        DateTime CreatedAt;
    };

    std::optional<Kept> _kept;
};
