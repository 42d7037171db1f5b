/*
 * Checks two kinds of command that share a name but treat errors differently. The plain
 * RelayCommand accepts missing work and keeps exceptions inside, while the template
 * Utils::RelayCommand refuses a null action and throws on a parameter of the wrong type. The work
 * is a set of lambdas that change locals of the test by reference, so the effect can be read right
 * after the call. That also holds for the Async form, since no event loop runs in between.
 */
#include "utils/RelayCommand.h"
#include "viewmodels/RelayCommand.h"

#include <QSignalSpy>
#include <QTest>

#include <stdexcept>
#include <typeinfo>

class RelayCommandTest : public QObject {
    Q_OBJECT

private slots:
    void enablingTestIsAskedOnEveryQuery_data() {
        QTest::addColumn<QVariant>("parameter");
        QTest::newRow("null") << QVariant();
        QTest::newRow("number") << QVariant(42);
        QTest::newRow("text") << QVariant(QStringLiteral("x"));
    }
    void enablingTestIsAskedOnEveryQuery() {
        QFETCH(QVariant, parameter);
        // With no enabling test given, a command is enabled for whatever parameter it gets.
        const RelayCommand always([] {});
        QVERIFY(always.CanExecute(parameter));

        int asked = 0;
        bool enabled = false;
        const RelayCommand guarded([] {},
                                   [&] {
                                       ++asked;
                                       return enabled;
                                   });
        QVERIFY(!guarded.CanExecute(parameter));
        enabled = true;
        QVERIFY(guarded.CanExecute(parameter));
        QVERIFY(guarded.IsEnabled());
        // Two CanExecute calls and one IsEnabled make three. A remembered answer would give a
        // lower count and would also miss the change of enabled.
        QCOMPARE(asked, 3);
    }

    void bothFormsRunTheirWorkEachTime() {
        int asyncRuns = 0;
        int syncRuns = 0;
        // The Async tag selects the constructor; the lambda itself looks the same in both forms.
        RelayCommand async(RelayCommand::Async, [&] { ++asyncRuns; });
        RelayCommand sync([&] { ++syncRuns; });
        async.Execute(QVariant());
        async.Execute(QVariant(7));
        sync.Execute(QVariant());
        QCOMPARE(asyncRuns, 2);
        QCOMPARE(syncRuns, 1);
    }

    // Execution does not consult the enabling test; the bound control does.
    void executeIgnoresTheEnablingTest() {
        int runs = 0;
        RelayCommand command([&] { ++runs; }, [] { return false; });
        command.Execute(QVariant());
        QCOMPARE(runs, 1);
    }

    void errorsOfTheWorkStayInsideTheCommand() {
        int runs = 0;
        RelayCommand async(RelayCommand::Async, [&] {
            ++runs;
            throw std::runtime_error("disk full");
        });
        async.Execute(QVariant());
        // The second run shows that a thrown error does not leave the command marked as still
        // running.
        async.Execute(QVariant());
        QCOMPARE(runs, 2);

        RelayCommand sync([] { throw std::runtime_error("bad state"); });
        // The expected warning has to be announced before the call. The test also fails if it
        // never arrives, so this checks the logging too.
        QTest::ignoreMessage(QtWarningMsg, "Command failed: bad state");
        sync.Execute(QVariant());
        // An int is not a std::exception and has no what() text, hence the general message.
        RelayCommand odd([] { throw 42; });
        QTest::ignoreMessage(QtWarningMsg, "Command failed with an unknown error");
        odd.Execute(QVariant());

        // The return type must be written out, as a lambda that only throws would be deduced as
        // void. A failing test counts as "not enabled".
        RelayCommand failingTest([] {}, []() -> bool { throw std::runtime_error("no data"); });
        QTest::ignoreMessage(QtWarningMsg, "Command enabling test failed: no data");
        QVERIFY(!failingTest.CanExecute(QVariant()));
    }

    void commandWithoutWorkDoesNothing() {
        bool enabled = false;
        // Null work is accepted here, and the enabling test still decides the state on its own.
        RelayCommand async(RelayCommand::Async, nullptr, [&] { return enabled; });
        RelayCommand sync(nullptr, [&] { return enabled; });
        async.Execute(QVariant());
        sync.Execute(QVariant());
        QVERIFY(!async.CanExecute(QVariant()));
        enabled = true;
        QVERIFY(sync.CanExecute(QVariant()));
    }

    void canExecuteChangedOnlyWhenRaised() {
        RelayCommand command([] {});
        QSignalSpy spy(&command, &RelayCommand::CanExecuteChanged);
        // Running a command does not announce a change of its state. Whoever changes what the
        // enabling test reads must call RaiseCanExecuteChanged.
        command.Execute(QVariant());
        QCOMPARE(spy.count(), 0);
        command.RaiseCanExecuteChanged();
        QCOMPARE(spy.count(), 1);
    }

    // The first case catches the exception by hand because its text matters too: it names the
    // missing argument.
    void utilityCommandsRefuseAMissingAction() {
        try {
            Utils::RelayCommand<> command(nullptr);
            QFAIL("accepted a null action");
        } catch (const std::invalid_argument& error) {
            QCOMPARE(error.what(), "execute");
        }
        // A valid enabling test does not make up for the null action.
        QVERIFY_THROWS_EXCEPTION(std::invalid_argument,
                                 Utils::RelayCommand<int>(nullptr, [](int) { return true; }));
    }

    void utilityCommandWithoutParameter() {
        int runs = 0;
        Utils::RelayCommand<> plain([&] { ++runs; });
        QVERIFY(plain.CanExecute(QVariant(QStringLiteral("anything"))));
        plain.Execute(QVariant(1));
        QCOMPARE(runs, 1);
        bool enabled = false;
        Utils::RelayCommand<> guarded([] {}, [&] { return enabled; });
        QVERIFY(!guarded.CanExecute(QVariant()));
        // The signal is named through CommandNotifier, because a class template cannot declare Qt
        // signals itself.
        QSignalSpy spy(&guarded, &Utils::CommandNotifier::CanExecuteChanged);
        guarded.RaiseCanExecuteChanged();
        QCOMPARE(spy.count(), 1);
    }

    void typedUtilityCommandConvertsItsParameter() {
        QList<QString> received;
        Utils::RelayCommand<QString> typed([&](QString value) { received << value; },
                                           [](QString value) { return !value.isEmpty(); });
        QVERIFY(typed.CanExecute(QVariant(QStringLiteral("a"))));
        QVERIFY(!typed.CanExecute(QVariant())); // null arrives as a null text
        typed.Execute(QVariant(QStringLiteral("b")));
        typed.Execute(QVariant());
        QCOMPARE(received.size(), 2);
        QCOMPARE(received[0], QStringLiteral("b"));
        QVERIFY(received[1].isNull());

        // The number 5 is not turned into "5", though QVariant could do so. Both calls throw, and
        // the unchanged size below shows that the action was not reached.
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, typed.CanExecute(QVariant(5)));
        QVERIFY_THROWS_EXCEPTION(std::bad_cast, typed.Execute(QVariant(5)));
        QCOMPARE(received.size(), 2);

        // Without an enabling test there is nothing to convert for.
        const Utils::RelayCommand<int> untested([](int) {});
        QVERIFY(untested.CanExecute(QVariant(QStringLiteral("not a number"))));
    }
};

QTEST_GUILESS_MAIN(RelayCommandTest)
#include "tst_relaycommand.moc"
