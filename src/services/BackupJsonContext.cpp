/*
 * Converts backup records to JSON text and back, and loads the text of a backup file. Writing
 * builds a JsonValue tree, with one function per record type, and passes it to Json::Write.
 * Reading parses the text into such a tree and walks its members to fill records that start with
 * their defaults. The record readers expect an object, so their callers check the kind with
 * RequireObject first. Envelope and payload are separate documents: the envelope carries
 * encryptedData as a plain string, and nothing here encrypts or decrypts it.
 */
#include "services/BackupJsonContext.h"

#include "utils/Json.h"
#include "utils/SafeFile.h"

#include <QFileInfo>
#include <QStringDecoder>

#include <stdexcept>

namespace BackupJsonContext {

namespace {

// Writing.

template <typename T, typename ToJson>
JsonValue ListToJson(const std::optional<std::vector<T>>& list, ToJson toJson) {
    // An absent list becomes null and an empty one becomes [], so that reading can tell them apart
    // again.
    if (!list)
        return {};
    JsonValue array = JsonValue::Array();
    for (const T& element : *list)
        array.Append(toJson(element));
    return array;
}

// The counts are written as the record states them; they are not compared with the lists of the
// payload.
JsonValue MetadataToJson(const BackupMetadata& m) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("accountCount"), JsonValue::Number(m.AccountCount))
        .Add(QStringLiteral("categoryCount"), JsonValue::Number(m.CategoryCount))
        .Add(QStringLiteral("hasSettings"), JsonValue::Bool(m.HasSettings))
        .Add(QStringLiteral("hasLogs"), JsonValue::Bool(m.HasLogs));
    return o;
}

// The member names must match those in AccountFromJson. A name changed on one side only raises no
// error: reading skips it as unknown and the field keeps its default. The secret goes in as the
// record holds it, so the resulting text has to be handled as confidential.
JsonValue AccountToJson(const BackupAccount& a) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("id"), JsonValue::Guid(a.Id))
        .Add(QStringLiteral("name"), JsonValue::String(a.Name))
        .Add(QStringLiteral("issuer"), JsonValue::String(a.Issuer))
        .Add(QStringLiteral("secret"), JsonValue::String(a.Secret))
        .Add(QStringLiteral("type"), JsonValue::String(a.Type))
        .Add(QStringLiteral("digits"), JsonValue::Number(a.Digits))
        .Add(QStringLiteral("period"), JsonValue::Number(a.Period))
        .Add(QStringLiteral("counter"), JsonValue::Number(a.Counter))
        .Add(QStringLiteral("sortOrder"), JsonValue::Number(a.SortOrder))
        .Add(QStringLiteral("createdAt"), JsonValue::Date(a.CreatedAt))
        .Add(QStringLiteral("updatedAt"), JsonValue::Date(a.UpdatedAt))
        .Add(QStringLiteral("groupName"), JsonValue::String(a.GroupName))
        .Add(QStringLiteral("icon"), JsonValue::String(a.Icon))
        .Add(QStringLiteral("isFavorite"), JsonValue::Bool(a.IsFavorite));
    return o;
}

// Paired with CategoryFromJson in the same way: a new field needs a line in both.
JsonValue CategoryToJson(const BackupCategory& c) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("id"), JsonValue::Guid(c.Id))
        .Add(QStringLiteral("name"), JsonValue::String(c.Name))
        .Add(QStringLiteral("description"), JsonValue::String(c.Description))
        .Add(QStringLiteral("sortOrder"), JsonValue::Number(c.SortOrder));
    return o;
}

// Paired with LogFromJson. The order of the Add calls is the order of the members in the text.
JsonValue LogToJson(const BackupOperationLog& l) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("id"), JsonValue::Guid(l.Id))
        .Add(QStringLiteral("timestamp"), JsonValue::Date(l.Timestamp))
        .Add(QStringLiteral("operation"), JsonValue::String(l.Operation))
        .Add(QStringLiteral("target"), JsonValue::String(l.Target))
        .Add(QStringLiteral("details"), JsonValue::String(l.Details));
    return o;
}

// Settings have no fixed member list: each entry becomes a member under its own key with a string
// value, so a new setting needs no change here. Absent settings give null, settings without
// entries give {}.
JsonValue SettingsToJson(const std::optional<BackupSettings>& settings) {
    if (!settings)
        return {};
    JsonValue o = JsonValue::Object();
    for (const auto& [key, value] : settings->Entries())
        o.Add(key, JsonValue::String(value));
    return o;
}

// Reading.

[[noreturn]] void Mismatch(const QString& what, const char* expected) {
    // Both arguments are filled in by one arg call, so a "%2" inside a name taken from the file is
    // not mistaken for a placeholder. For "accounts[]" and "an object" the message reads: The JSON
    // value for 'accounts[]' must be an object.
    throw JsonError(QStringLiteral("The JSON value for '%1' must be %2.")
                        .arg(what, QLatin1String(expected))
                        .toStdString());
}

// Null is refused as well; callers that accept null test for it before they come here.
void RequireObject(const JsonValue& value, const QString& what) {
    if (value.GetKind() != JsonValue::Kind::Object)
        Mismatch(what, "an object");
}

template <typename T, typename FromJson>
std::optional<std::vector<T>> ListFromJson(const JsonValue& value, const QString& what,
                                           FromJson fromJson) {
    // The reverse of ListToJson: null gives no list, while [] gives a list with no elements.
    if (value.IsNull())
        return std::nullopt;
    if (value.GetKind() != JsonValue::Kind::Array)
        Mismatch(what, "an array or null");
    std::vector<T> list;
    list.reserve(value.Elements().size());
    // One label serves all elements, so an error names the list, as in "accounts[]", but not the
    // position.
    const QString element = what + QStringLiteral("[]");
    for (const JsonValue& item : value.Elements()) {
        // Checked for each element because the readers go straight to its members. One bad
        // element, null included, throws and discards the whole list; no partial result is
        // returned.
        RequireObject(item, element);
        list.push_back(fromJson(item));
    }
    return list;
}

// Takes the counts and flags as stated, without holding them against the payload, which is a
// document of its own.
BackupMetadata MetadataFromJson(const JsonValue& o) {
    BackupMetadata m;
    for (const auto& [name, v] : o.Members()) {
        if (name == u"accountCount")
            m.AccountCount = v.ToInt32(name);
        else if (name == u"categoryCount")
            m.CategoryCount = v.ToInt32(name);
        else if (name == u"hasSettings")
            m.HasSettings = v.ToBool(name);
        else if (name == u"hasLogs")
            m.HasLogs = v.ToBool(name);
    }
    return m;
}

BackupAccount AccountFromJson(const JsonValue& o) {
    BackupAccount a;
    // Walks the members in the order of the text and assigns as it goes, which is why the last of
    // several equal names wins and why an absent one leaves its field untouched.
    for (const auto& [name, v] : o.Members()) {
        if (name == u"id")
            a.Id = v.ToGuid(name);
        else if (name == u"name")
            a.Name = v.ToNullableString(name);
        else if (name == u"issuer")
            a.Issuer = v.ToNullableString(name);
        else if (name == u"secret")
            a.Secret = v.ToNullableString(name);
        else if (name == u"type")
            a.Type = v.ToNullableString(name);
        else if (name == u"digits")
            a.Digits = v.ToInt32(name);
        else if (name == u"period")
            a.Period = v.ToInt32(name);
        else if (name == u"counter")
            a.Counter = v.ToInt32(name);
        else if (name == u"sortOrder")
            a.SortOrder = v.ToInt32(name);
        else if (name == u"createdAt")
            a.CreatedAt = v.ToDate(name);
        else if (name == u"updatedAt")
            a.UpdatedAt = v.ToDate(name);
        else if (name == u"groupName")
            a.GroupName = v.ToNullableString(name);
        else if (name == u"icon")
            a.Icon = v.ToNullableString(name);
        else if (name == u"isFavorite")
            a.IsFavorite = v.ToBool(name);
    }
    // Only the JSON types have been checked by now. Whether digits, period or the type name make
    // sense for an account is for the caller to decide.
    return a;
}

// Name and description may come back null, so callers must not take a string for granted.
BackupCategory CategoryFromJson(const JsonValue& o) {
    BackupCategory c;
    for (const auto& [name, v] : o.Members()) {
        if (name == u"id")
            c.Id = v.ToGuid(name);
        else if (name == u"name")
            c.Name = v.ToNullableString(name);
        else if (name == u"description")
            c.Description = v.ToNullableString(name);
        else if (name == u"sortOrder")
            c.SortOrder = v.ToInt32(name);
    }
    return c;
}

// The strings may be null here too. An entry without an id or timestamp is not refused; it keeps
// the record's defaults.
BackupOperationLog LogFromJson(const JsonValue& o) {
    BackupOperationLog l;
    for (const auto& [name, v] : o.Members()) {
        if (name == u"id")
            l.Id = v.ToGuid(name);
        else if (name == u"timestamp")
            l.Timestamp = v.ToDate(name);
        else if (name == u"operation")
            l.Operation = v.ToNullableString(name);
        else if (name == u"target")
            l.Target = v.ToNullableString(name);
        else if (name == u"details")
            l.Details = v.ToNullableString(name);
    }
    return l;
}

// Null means the backup carries no settings, while {} gives a settings record without entries.
std::optional<BackupSettings> SettingsFromJson(const JsonValue& value) {
    if (value.IsNull())
        return std::nullopt;
    RequireObject(value, QStringLiteral("settings"));
    BackupSettings settings;
    // Unlike in the other records, no key counts as unknown here: each one is stored, and it is up
    // to the user of the settings to ignore those it does not know.
    for (const auto& [key, v] : value.Members())
        settings.Set(key, v.ToNullableString(key));
    return settings;
}

} // namespace

// Signature and encryptedData are copied from the record, so both must be filled in before this
// call.
QString Serialize(const BackupFile& file) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("version"), JsonValue::String(file.Version))
        .Add(QStringLiteral("timestamp"), JsonValue::Date(file.Timestamp))
        .Add(QStringLiteral("appVersion"), JsonValue::String(file.AppVersion))
        .Add(QStringLiteral("metadata"),
             file.Metadata ? MetadataToJson(*file.Metadata) : JsonValue())
        .Add(QStringLiteral("encryptedData"), JsonValue::String(file.EncryptedData))
        .Add(QStringLiteral("signature"), JsonValue::String(file.Signature));
    return Json::Write(o);
}

// The payload's absent parts are written as null rather than left out, and DeserializeBackupData
// turns each of them back into an absent part.
QString Serialize(const BackupData& data) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("accounts"), ListToJson(data.Accounts, AccountToJson))
        .Add(QStringLiteral("categories"), ListToJson(data.Categories, CategoryToJson))
        .Add(QStringLiteral("settings"), SettingsToJson(data.Settings))
        .Add(QStringLiteral("operationLogs"), ListToJson(data.OperationLogs, LogToJson));
    return Json::Write(o);
}

std::optional<BackupFile> DeserializeBackupFile(const QString& json) {
    const JsonValue root = Json::Parse(json);
    // Json::Parse has accepted the text at this point; the literal null is valid JSON and is told
    // apart from a record by the empty result.
    if (root.IsNull())
        return std::nullopt;
    RequireObject(root, QStringLiteral("BackupFile"));
    BackupFile file;
    for (const auto& [name, v] : root.Members()) {
        if (name == u"version") {
            file.Version = v.ToNullableString(name);
        } else if (name == u"timestamp") {
            file.Timestamp = v.ToDate(name);
        } else if (name == u"appVersion") {
            file.AppVersion = v.ToNullableString(name);
        } else if (name == u"metadata") {
            if (v.IsNull()) {
                // Needed for a repeated member: after "metadata": {...} a later "metadata": null
                // has to remove what the first one set.
                file.Metadata.reset();
            } else {
                RequireObject(v, name);
                // Replaces the record as a whole, so fields of an earlier "metadata" are not mixed
                // into it.
                file.Metadata = MetadataFromJson(v);
            }
        } else if (name == u"encryptedData") {
            file.EncryptedData = v.ToNullableString(name);
        } else if (name == u"signature") {
            file.Signature = v.ToNullableString(name);
        }
    }
    return file;
}

std::optional<BackupData> DeserializeBackupData(const QString& json) {
    const JsonValue root = Json::Parse(json);
    if (root.IsNull())
        return std::nullopt;
    RequireObject(root, QStringLiteral("BackupData"));
    // A list the payload leaves out is not an empty one: a restore that took it so would delete
    // every account in place of none.
    BackupData data{std::nullopt, std::nullopt, std::nullopt, std::vector<BackupOperationLog>{}};
    // The text {"accounts": []} gives an empty account list, no categories, no settings and an
    // empty log list. The logs alone start out empty rather than absent, but an explicit
    // "operationLogs": null still makes them absent.
    for (const auto& [name, v] : root.Members()) {
        if (name == u"accounts")
            data.Accounts = ListFromJson<BackupAccount>(v, name, AccountFromJson);
        else if (name == u"categories")
            data.Categories = ListFromJson<BackupCategory>(v, name, CategoryFromJson);
        else if (name == u"settings")
            data.Settings = SettingsFromJson(v);
        else if (name == u"operationLogs")
            data.OperationLogs = ListFromJson<BackupOperationLog>(v, name, LogFromJson);
    }
    return data;
}

QString DecodeUtf8(const QByteArray& bytes) {
    // Stateless: bytes cut off at the end count as an error instead of waiting for more.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    // Can be asked only after decoding. The decoder puts replacement characters in place of bad
    // bytes, so without this test damaged text would pass as valid.
    if (decoder.hasError())
        throw std::runtime_error("The text is not valid UTF-8.");
    return text;
}

QString ReadFileText(const QString& path) {
    // A pipe or a device would block the read for good, or never end.
    const std::optional<QByteArray> bytes = SafeFile::ReadRegularFile(path, MaxFileBytes);
    if (bytes)
        return DecodeUtf8(*bytes);
    // An empty result does not tell the cause, so the file is looked at again to choose the
    // message. It may have changed in between, which affects the wording alone. A file of exactly
    // 64 MiB, 67,108,864 bytes, is not called too large.
    const QFileInfo info(path);
    if (info.isFile() && info.size() > MaxFileBytes)
        throw std::runtime_error("The file is larger than 64 MiB; no backup is that large.");
    throw std::runtime_error(
        QStringLiteral("Cannot read '%1': it is missing, unreadable or not a regular file.")
            .arg(path)
            .toStdString());
}

} // namespace BackupJsonContext
