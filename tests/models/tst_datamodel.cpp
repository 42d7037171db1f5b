/*
 * Pins down the defaults of newly built model objects and the rules their setters follow when they
 * report a change. The setter tests attach a signal spy to an account before they call it, then
 * compare the recorded property names or the number of signals. Texts are checked for null as well
 * as for emptiness, because the models keep the two apart.
 */
#include "models/Account.h"
#include "models/Category.h"
#include "models/OperationLog.h"
#include "models/ServiceProvider.h"
#include "models/Settings.h"

#include <QSignalSpy>
#include <QTest>

class DataModelTest : public QObject {
    Q_OBJECT

private slots:
    void newAccountHasDefaults() {
        const Account a;
        QCOMPARE(a.Type(), OtpType::Totp);
        QCOMPARE(a.Digits(), 6);
        QCOMPARE(a.Period(), 30);
        QCOMPARE(a.Counter(), 0);
        // isEmpty is true for a null text too, so only isNull tells them apart. Name, issuer and
        // secret start as empty texts; group and icon start as null.
        QVERIFY(!a.Name().isNull() && a.Name().isEmpty());
        QVERIFY(!a.Issuer().isNull() && a.Issuer().isEmpty());
        QVERIFY(!a.Secret().isNull() && a.Secret().isEmpty());
        QVERIFY(a.Group().isNull());
        QVERIFY(a.Icon().isNull());
        QVERIFY(!a.IsFavorite());
        QVERIFY(a.CreatedAt() <= a.UpdatedAt());
        QCOMPARE(a.CreatedAt().GetKind(), DateTime::Kind::Utc);
        QVERIFY(!a.Id().isNull());
        // The identifier is made per object, not shared as one default.
        QVERIFY(Account().Id() != a.Id());
    }

    void settingsAndLogDefaults() {
        const Settings s;
        QCOMPARE(s.Theme(), QStringLiteral("Light"));
        QCOMPARE(s.Language(), QStringLiteral("zh-CN"));
        QCOMPARE(s.RefreshPeriod(), 30);
        QCOMPARE(s.AutoLockMinutes(), 5);
        const OperationLog log;
        QCOMPARE(log.Timestamp.GetKind(), DateTime::Kind::Utc);
        QVERIFY(log.Operation.isEmpty() && !log.Operation.isNull());
    }

    void setterNotifiesOnlyOnChange() {
        Account a;
        QSignalSpy spy(&a, &ObservableObject::PropertyChanged);

        a.SetName(QStringLiteral("alice"));
        a.SetName(QStringLiteral("alice")); // same value: silent
        a.SetName(QStringLiteral("Alice")); // case differs: a change
        // QString's == finds null and empty equal, so this signal needs a comparison that looks at
        // null as well.
        a.SetGroup(QStringLiteral(""));     // null -> empty is a change
        a.SetGroup(QStringLiteral(""));
        a.SetDigits(6);                    // already 6
        a.SetId(QUuid(a.Id().toString())); // same GUID in a new instance
        a.SetIsFavorite(true);

        // Eight setter calls leave four names, and their order is compared too.
        QStringList names;
        for (const auto& args : spy)
            names << args.at(0).toString();
        QCOMPARE(names, (QStringList{QStringLiteral("Name"), QStringLiteral("Name"),
                                     QStringLiteral("Group"), QStringLiteral("IsFavorite")}));
    }

    void dateTimeEqualityIgnoresKind() {
        Account a;
        const DateTime old = a.CreatedAt();
        QSignalSpy spy(&a, &ObservableObject::PropertyChanged);
        // Same ticks, other kind: the setter takes the value as unchanged and keeps the old one,
        // so the kind is still Utc below.
        a.SetCreatedAt(DateTime(old.Ticks(), DateTime::Kind::Unspecified));
        QCOMPARE(spy.count(), 0);
        QCOMPARE(a.CreatedAt().GetKind(), DateTime::Kind::Utc);
    }

    // The text form is the name itself: the empty text stays the empty text, not null.
    void textFormIsName() {
        Category c;
        QVERIFY(!c.ToString().isNull() && c.ToString().isEmpty());
        c.SetName(QStringLiteral("Work"));
        QCOMPARE(c.ToString(), QStringLiteral("Work"));
        ServiceProvider p;
        QVERIFY(!p.ToString().isNull() && p.ToString().isEmpty());
        p.SetName(QStringLiteral("GitHub"));
        QCOMPARE(p.ToString(), QStringLiteral("GitHub"));
    }
};

QTEST_GUILESS_MAIN(DataModelTest)
#include "tst_datamodel.moc"
