/*
 * Turns a payload of accounts and settings into one JSON object and back. Writing builds a tree of
 * JsonValue nodes through one helper per type and hands the finished root to the JSON writer.
 * Reading parses the text, checks the kind of each container before walking it, and fills newly
 * made objects member by member. A missing part stays distinct from an empty one in both
 * directions, so a list that was never given does not turn into a list of no accounts.
 */
#include "services/BackupPayload.h"

#include "utils/Json.h"

namespace {

// The names written here have to match those AccountFromJson compares: a name it does not know is
// passed over there and its value would be lost. Type goes out as the enum's number, so
// renumbering OtpType would change the meaning of documents already written.
JsonValue AccountToJson(const Account& a) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("Id"), JsonValue::Guid(a.Id()))
        .Add(QStringLiteral("Name"), JsonValue::String(a.Name()))
        .Add(QStringLiteral("Issuer"), JsonValue::String(a.Issuer()))
        .Add(QStringLiteral("Secret"), JsonValue::String(a.Secret()))
        .Add(QStringLiteral("Type"), JsonValue::Number(int(a.Type())))
        .Add(QStringLiteral("Digits"), JsonValue::Number(a.Digits()))
        .Add(QStringLiteral("Period"), JsonValue::Number(a.Period()))
        .Add(QStringLiteral("Counter"), JsonValue::Number(a.Counter()))
        .Add(QStringLiteral("SortOrder"), JsonValue::Number(a.SortOrder()))
        .Add(QStringLiteral("CreatedAt"), JsonValue::Date(a.CreatedAt()))
        .Add(QStringLiteral("UpdatedAt"), JsonValue::Date(a.UpdatedAt()))
        .Add(QStringLiteral("Group"), JsonValue::String(a.Group()))
        .Add(QStringLiteral("Icon"), JsonValue::String(a.Icon()))
        .Add(QStringLiteral("IsFavorite"), JsonValue::Bool(a.IsFavorite()));
    return o;
}

JsonValue SettingsToJson(const Settings& s) {
    JsonValue o = JsonValue::Object();
    o.Add(QStringLiteral("Theme"), JsonValue::String(s.Theme()))
        .Add(QStringLiteral("Language"), JsonValue::String(s.Language()))
        .Add(QStringLiteral("RefreshPeriod"), JsonValue::Number(s.RefreshPeriod()))
        .Add(QStringLiteral("AutoLockMinutes"), JsonValue::Number(s.AutoLockMinutes()));
    return o;
}

// Null is refused like any other kind, so a caller that accepts null has to test for it first.
// `what` fills the message: "Settings" gives "The JSON value for 'Settings' must be an object."
void RequireObject(const JsonValue& value, const QString& what) {
    if (value.GetKind() != JsonValue::Kind::Object)
        throw JsonError(
            QStringLiteral("The JSON value for '%1' must be an object.").arg(what).toStdString());
}

// Missing members keep the defaults of a new account.
AccountPtr AccountFromJson(const JsonValue& o) {
    // A null element of the array is refused here too. The returned pointer is therefore never
    // null, which ToJson relies on when it dereferences each account.
    RequireObject(o, QStringLiteral("Accounts[]"));
    auto a = std::make_shared<Account>();
    // The document drives the loop: names are compared with exact case, unknown ones are ignored,
    // and if a name comes twice the later value stays.
    for (const auto& [name, v] : o.Members()) {
        if (name == QLatin1String("Id"))
            a->SetId(v.ToGuid(name));
        else if (name == QLatin1String("Name"))
            a->SetName(v.ToNullableString(name));
        else if (name == QLatin1String("Issuer"))
            a->SetIssuer(v.ToNullableString(name));
        else if (name == QLatin1String("Secret"))
            a->SetSecret(v.ToNullableString(name));
        else if (name == QLatin1String("Type"))
            a->SetType(OtpType(v.ToInt32(name)));
        else if (name == QLatin1String("Digits"))
            a->SetDigits(v.ToInt32(name));
        else if (name == QLatin1String("Period"))
            a->SetPeriod(v.ToInt32(name));
        else if (name == QLatin1String("Counter"))
            a->SetCounter(v.ToInt32(name));
        else if (name == QLatin1String("SortOrder"))
            a->SetSortOrder(v.ToInt32(name));
        else if (name == QLatin1String("CreatedAt"))
            a->SetCreatedAt(v.ToDate(name));
        else if (name == QLatin1String("UpdatedAt"))
            a->SetUpdatedAt(v.ToDate(name));
        else if (name == QLatin1String("Group"))
            a->SetGroup(v.ToNullableString(name));
        else if (name == QLatin1String("Icon"))
            a->SetIcon(v.ToNullableString(name));
        else if (name == QLatin1String("IsFavorite"))
            a->SetIsFavorite(v.ToBool(name));
    }
    return a;
}

std::shared_ptr<Settings> SettingsFromJson(const JsonValue& o) {
    RequireObject(o, QStringLiteral("Settings"));
    auto s = std::make_shared<Settings>();
    // Settings the document does not mention keep the values of a default Settings object.
    for (const auto& [name, v] : o.Members()) {
        if (name == QLatin1String("Theme"))
            s->SetTheme(v.ToNullableString(name));
        else if (name == QLatin1String("Language"))
            s->SetLanguage(v.ToNullableString(name));
        else if (name == QLatin1String("RefreshPeriod"))
            s->SetRefreshPeriod(v.ToInt32(name));
        else if (name == QLatin1String("AutoLockMinutes"))
            s->SetAutoLockMinutes(v.ToInt32(name));
    }
    return s;
}

} // namespace

QString BackupPayload::ToJson() const {
    JsonValue root = JsonValue::Object();
    // Stays a default JsonValue when there is no list; an existing list without accounts is
    // written as an empty array instead.
    JsonValue accounts;
    if (Accounts) {
        accounts = JsonValue::Array();
        for (const auto& account : *Accounts)
            accounts.Append(AccountToJson(*account));
    }
    root.Add(QStringLiteral("Accounts"), accounts)
        .Add(QStringLiteral("Settings"), Settings ? SettingsToJson(*Settings) : JsonValue());
    return Json::Write(root);
}

std::optional<BackupPayload> BackupPayload::FromJson(const QString& json) {
    const JsonValue root = Json::Parse(json);
    // Has to come before RequireObject, which would throw for null.
    if (root.IsNull())
        return std::nullopt;
    RequireObject(root, QStringLiteral("BackupPayload"));
    BackupPayload payload;
    // A new payload starts with an empty list and default settings. Both are cleared so that a
    // part the document lacks is reported as absent.
    payload.Accounts.reset();
    payload.Settings.reset();
    // A missing member and an explicit null are treated alike: the list stays unset.
    if (const JsonValue* accounts = root.Find(QStringLiteral("Accounts"));
        accounts && !accounts->IsNull()) {
        if (accounts->GetKind() != JsonValue::Kind::Array)
            throw JsonError("The JSON value for 'Accounts' must be an array or null.");
        // Set before the loop, so that an empty array yields an empty list and push_back has a
        // list to work on.
        payload.Accounts = AccountList{};
        for (const JsonValue& element : accounts->Elements())
            payload.Accounts->push_back(AccountFromJson(element));
    }
    if (const JsonValue* settings = root.Find(QStringLiteral("Settings"));
        settings && !settings->IsNull())
        payload.Settings = SettingsFromJson(*settings);
    return payload;
}
