/*
 * Stores accounts as rows of the Accounts table and builds them again from those rows. A call
 * takes its own connection from the shared context, prepares one SQL statement on it and has
 * finished with both when it returns, so nothing is kept between calls. Reads of accounts end in
 * ReadAccount, which picks columns by position and therefore depends on the order in the SELECT
 * texts. Insert and update share BindParameters, which binds by name, so both statements must use
 * the same placeholders.
 */
#include "data/AccountRepository.h"

#include "data/RecordNotFoundError.h"
#include "data/RowValues.h"

#include <algorithm>

namespace {

// The order is a contract with ReadAccount, which counts from 0 (Id) to 13 (IsFavorite). A column
// added in the middle shifts the later positions, so both SELECT texts and ReadAccount have to
// change together.
const QString SelectColumns =
    QStringLiteral("SELECT Id, Name, Issuer, Secret, Type, Digits, Period, Counter, SortOrder, "
                   "CreatedAt, UpdatedAt, GroupName, Icon, IsFavorite FROM Accounts");

// The same columns, with the secret left out: a NULL still fails the read as it does above.
const QString SelectColumnsWithoutSecret = QStringLiteral(
    "SELECT Id, Name, Issuer, CASE WHEN Secret IS NULL THEN NULL ELSE '' END, Type, Digits, "
    "Period, Counter, SortOrder, CreatedAt, UpdatedAt, GroupName, Icon, IsFavorite FROM Accounts");

// The texts kept in the Type column. Writing uses both, while reading compares with HotpText
// alone.
const QString HotpText = QStringLiteral("HOTP");
const QString TotpText = QStringLiteral("TOTP");

// True for null and empty texts as well, since all_of holds on an empty range.
bool IsBlank(const QString& text) {
    return std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.isSpace(); });
}

// Blank optional texts are stored as NULL.
QString NullWhenBlank(const QString& text) {
    // Text that is not blank passes unchanged: " Work " keeps its outer spaces, while "  " becomes
    // a null string.
    return IsBlank(text) ? QString() : text;
}

} // namespace

AccountList AccountRepository::GetAllAsync() const {
    // Declared before the statement, so that the statement, which runs on this connection, is
    // destroyed first.
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement reader =
        connection->Prepare(SelectColumns + QStringLiteral(" ORDER BY SortOrder, Name"));
    AccountList accounts;
    // One object for the whole loop: creating it per row would lose the sharing between rows.
    LocalOffsets offsets;
    // A row that cannot be read, such as one with a NULL Secret, fails the whole call; it is not
    // skipped.
    while (reader.Step())
        accounts.push_back(ReadAccount(reader, offsets));
    return accounts;
}

AccountList AccountRepository::GetAllWithoutSecretsAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    // The columns stand in the same positions as in the full SELECT, so ReadAccount serves both
    // lists, and the same ORDER BY keeps them in the same order.
    SqliteStatement reader = connection->Prepare(SelectColumnsWithoutSecret +
                                                 QStringLiteral(" ORDER BY SortOrder, Name"));
    AccountList accounts;
    LocalOffsets offsets;
    while (reader.Step())
        accounts.push_back(ReadAccount(reader, offsets));
    return accounts;
}

int AccountRepository::GetCountAsync() const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command = connection->Prepare(QStringLiteral("SELECT COUNT(*) FROM Accounts"));
    // COUNT(*) without grouping yields one row even for an empty table, so there is no "no row"
    // case to handle.
    command.Step();
    return command.Int32(0);
}

AccountPtr AccountRepository::GetByIdAsync(const QUuid& id) const {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement reader = connection->Prepare(SelectColumns + QStringLiteral(" WHERE Id = $id"));
    // Ids are compared as text. Rows are written with the same Guid::ToText, and a change in its
    // format would stop stored rows from being found.
    reader.Bind("$id", Guid::ToText(id));
    LocalOffsets offsets;
    return reader.Step() ? ReadAccount(reader, offsets) : nullptr;
}

void AccountRepository::AddAsync(const Account& account) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command = connection->Prepare(QStringLiteral(
        "INSERT INTO Accounts (Id, Name, Issuer, Secret, Type, Digits, Period, Counter, "
        "SortOrder, CreatedAt, UpdatedAt, GroupName, Icon, IsFavorite)\r\n"
        "VALUES ($id, $name, $issuer, $secret, $type, $digits, $period, $counter, $sortOrder, "
        "$createdAt, $updatedAt, $groupName, $icon, $isFavorite)"));
    // The Id comes from the account like the other values; none is generated here.
    BindParameters(command, account);
    command.Execute();
}

void AccountRepository::UpdateAsync(const Account& account) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command = connection->Prepare(QStringLiteral("UPDATE Accounts SET\r\n"
                                                                 "    Name = $name,\r\n"
                                                                 "    Issuer = $issuer,\r\n"
                                                                 "    Secret = $secret,\r\n"
                                                                 "    Type = $type,\r\n"
                                                                 "    Digits = $digits,\r\n"
                                                                 "    Period = $period,\r\n"
                                                                 "    Counter = $counter,\r\n"
                                                                 "    SortOrder = $sortOrder,\r\n"
                                                                 "    CreatedAt = $createdAt,\r\n"
                                                                 "    UpdatedAt = $updatedAt,\r\n"
                                                                 "    GroupName = $groupName,\r\n"
                                                                 "    Icon = $icon,\r\n"
                                                                 "    IsFavorite = $isFavorite\r\n"
                                                                 "WHERE Id = $id"));
    // Binds $id along with the columns; here it only selects the row in the WHERE clause.
    BindParameters(command, account);
    // SQLite counts a matched row as changed even when the new values equal the old ones, so
    // saving an unmodified account does not count as a missing record.
    RecordNotFoundError::ThrowWhenNoneChanged(command.Execute(), RecordNotFoundError::Kind::Account,
                                              account.Id());
}

void AccountRepository::DeleteAsync(const QUuid& id) {
    const PooledConnection connection = _context.OpenConnection();
    SqliteStatement command =
        connection->Prepare(QStringLiteral("DELETE FROM Accounts WHERE Id = $id"));
    command.Bind("$id", Guid::ToText(id));
    RecordNotFoundError::ThrowWhenNoneChanged(command.Execute(), RecordNotFoundError::Kind::Account,
                                              id);
}

void AccountRepository::DeleteAllAsync() {
    const PooledConnection connection = _context.OpenConnection();
    // The number of deleted rows is not checked, unlike in DeleteAsync: clearing an empty table is
    // a success.
    connection->Prepare(QStringLiteral("DELETE FROM Accounts")).Execute();
}

void AccountRepository::BindParameters(SqliteStatement& command, const Account& account) {
    // Binding goes by name, so the order here is free, but a new column needs its placeholder in
    // both the INSERT and the UPDATE. Issuer, group and icon pass through NullWhenBlank; name and
    // secret are bound as they are.
    command.Bind("$id", Guid::ToText(account.Id()))
        .Bind("$name", account.Name())
        .BindOptional("$issuer", NullWhenBlank(account.Issuer()))
        .Bind("$secret", account.Secret())
        .Bind("$type", account.Type() == OtpType::Hotp ? HotpText : TotpText)
        .Bind("$digits", account.Digits())
        .Bind("$period", account.Period())
        .Bind("$counter", account.Counter())
        .Bind("$sortOrder", account.SortOrder())
        .Bind("$createdAt", account.CreatedAt().ToRoundTripString())
        .Bind("$updatedAt", account.UpdatedAt().ToRoundTripString())
        .BindOptional("$groupName", NullWhenBlank(account.Group()))
        .BindOptional("$icon", NullWhenBlank(account.Icon()))
        .Bind("$isFavorite", account.IsFavorite() ? 1 : 0);
}

AccountPtr AccountRepository::ReadAccount(const SqliteStatement& reader, LocalOffsets& offsets) {
    using namespace RowValues;
    auto account = std::make_shared<Account>();
    account->SetId(RequiredGuid(reader, 0, "Id"));
    account->SetName(RequiredText(reader, 1, "Name"));
    // A NULL issuer becomes an empty, non-null text, while group and icon below are passed on as
    // read. An issuer saved as "  " thus comes back empty.
    const QString issuer = reader.Text(2);
    account->SetIssuer(issuer.isNull() ? QStringLiteral("") : issuer);
    account->SetSecret(RequiredText(reader, 3, "Secret"));
    // Case is ignored, so "hotp" also gives Hotp. Every other text, an unknown one included, is
    // read as Totp.
    account->SetType(RequiredText(reader, 4, "Type").compare(HotpText, Qt::CaseInsensitive) == 0
                         ? OtpType::Hotp
                         : OtpType::Totp);
    account->SetDigits(reader.Int32(5));
    account->SetPeriod(reader.Int32(6));
    account->SetCounter(reader.Int32(7));
    account->SetSortOrder(reader.Int32(8));
    account->SetCreatedAt(RequiredDateTime(reader, 9, "CreatedAt", offsets));
    account->SetUpdatedAt(RequiredDateTime(reader, 10, "UpdatedAt", offsets));
    account->SetGroup(reader.Text(11));
    account->SetIcon(reader.Text(12));
    // Only 1 means favourite, matching the 1 or 0 that BindParameters writes; a stored 2 would
    // read as false.
    account->SetIsFavorite(reader.Int32(13) == 1);
    return account;
}
