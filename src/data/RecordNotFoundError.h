#pragma once

#include <QUuid>

#include <stdexcept>

// A write meant for one stored record found no row with its Id: the record was deleted after it
// was read (or its row carries the Id in another notation). Nothing was written.
class RecordNotFoundError : public std::runtime_error {
public:
    enum class Kind { Account, Category, ServiceProvider };

    RecordNotFoundError(Kind kind, const QUuid& id);

    Kind RecordKind() const { return _kind; }

    // The outcome of a statement meant for the one row with `id`: throws when it changed none.
    static void ThrowWhenNoneChanged(int changedRows, Kind kind, const QUuid& id);

private:
    Kind _kind;
};
