/*
 * Drives ViewModelBase through a small view model whose setters hand a field, a new value and a
 * property name to SetField, and checks the returned bool along with the signals that follow. A
 * change is expected to produce PropertyChanged with the name first and then the property's own
 * notify signal, while an equal value produces neither. Recorder keeps both kinds in one list so
 * that their order can be compared. The last test needs the process to die, so it starts this same
 * executable again and inspects how the child ended.
 */
#include "viewmodels/ViewModelBase.h"

#include <QProcess>
#include <QSignalSpy>
#include <QTest>

#include <optional>

namespace {

enum class Mode { Single, Batch };

// Exposes SetField for the kinds of value view models keep.
class SampleViewModel : public ViewModelBase {
    Q_OBJECT
    Q_PROPERTY(QString Name READ Name NOTIFY NameChanged)
    Q_PROPERTY(int Count READ Count NOTIFY CountChanged)
    Q_PROPERTY(QString Summary READ Summary NOTIFY SummaryChanged)
    Q_PROPERTY(bool IsBusy READ IsBusy CONSTANT)
    Q_PROPERTY(int Mode READ ModeNumber NOTIFY ModeChanged)
    Q_PROPERTY(QVariant SelectAll READ SelectAll NOTIFY SelectAllChanged)
    Q_PROPERTY(QObject* Selected READ Selected NOTIFY SelectedChanged)

public:
    QString Name() const { return _name; }
    int Count() const { return _count; }
    QString Summary() const { return _name + QString::number(_count); }
    bool IsBusy() const { return false; }
    // The property is a plain int, so Single reads as 0 and Batch as 1.
    int ModeNumber() const { return static_cast<int>(_mode); }
    // An unset optional becomes an invalid QVariant, which keeps "no value" distinct from false.
    QVariant SelectAll() const { return _selectAll ? QVariant(*_selectAll) : QVariant(); }
    QObject* Selected() const { return _selected; }

    // The name passed here must match the Q_PROPERTY spelling exactly, including case.
    bool SetName(const QString& value) { return SetField(_name, value, "Name"); }
    // Passes a const char* on to a QString field, so SetField is exercised with a value type that
    // differs from the field type.
    bool SetNameFromLiteral(const char* value) { return SetField(_name, value, "Name"); }
    bool SetCount(int value) {
        if (!SetField(_count, value, "Count"))
            return false;
        // Summary has no field of its own and is computed on reading, so it must be raised by
        // hand, after _count holds the new value.
        RaisePropertyChanged(QStringLiteral("Summary"));
        return true;
    }
    bool SetMode(Mode value) { return SetField(_mode, value, "Mode"); }
    bool SetSelectAll(std::optional<bool> value) {
        return SetField(_selectAll, value, "SelectAll");
    }
    bool SetSelected(QObject* value) { return SetField(_selected, value, "Selected"); }

signals:
    void NameChanged();
    void CountChanged();
    void SummaryChanged();
    void ModeChanged();
    void SelectAllChanged();
    void SelectedChanged();

private:
    QString _name;
    int _count = 0;
    Mode _mode = Mode::Single;
    std::optional<bool> _selectAll;
    QObject* _selected = nullptr;
};

// Records both announcements in the order they arrive.
class Recorder {
public:
    // The lambdas capture this and the connections have no context object, so they last as long as
    // vm does. The recorder must not be copied or moved, and must outlive the last announcement.
    explicit Recorder(SampleViewModel& vm) {
        QObject::connect(&vm, &ViewModelBase::PropertyChanged, [this](const QString& name) {
            Events << QStringLiteral("PropertyChanged:") + name;
        });
        QObject::connect(&vm, &SampleViewModel::NameChanged, [this] { Events << "NameChanged"; });
        QObject::connect(&vm, &SampleViewModel::CountChanged, [this] { Events << "CountChanged"; });
        QObject::connect(&vm, &SampleViewModel::SummaryChanged,
                         [this] { Events << "SummaryChanged"; });
    }
    QStringList Events;
};

} // namespace

class ViewModelBaseTest : public QObject {
    Q_OBJECT

private slots:
    void textChangesAreAnnouncedOnlyWhenTheTextDiffers() {
        SampleViewModel vm;
        Recorder recorder(vm);
        // Qt's == treats a null and an empty string as equal, so this line and the next together
        // require SetField to tell them apart.
        QVERIFY(!vm.SetName(QString()));         // starts null
        QVERIFY(vm.SetName(QStringLiteral(""))); // null -> empty is a change
        QVERIFY(vm.SetName(QStringLiteral("alice")));
        QVERIFY(!vm.SetName(QString::fromUtf8(QByteArray("alice")))); // equal text, other object
        QVERIFY(vm.SetName(QStringLiteral("Alice")));
        QCOMPARE(vm.Name(), QStringLiteral("Alice"));
        // Three of the five calls change the text, and each adds two entries, giving six.
        QCOMPARE(recorder.Events,
                 QStringList({"PropertyChanged:Name", "NameChanged", "PropertyChanged:Name",
                              "NameChanged", "PropertyChanged:Name", "NameChanged"}));

        // The same rules when the new text is given as a literal.
        SampleViewModel other;
        QVERIFY(other.SetNameFromLiteral("")); // null -> empty is a change
        // Shows that the empty literal was stored as an empty string and did not leave the field
        // null.
        QVERIFY(!other.Name().isNull());
        QVERIFY(!other.SetNameFromLiteral(""));
        QVERIFY(other.SetNameFromLiteral("alice"));
        QVERIFY(!other.SetNameFromLiteral("alice"));
    }

    void otherValueKindsCompareByTheirOwnEquality() {
        SampleViewModel vm;
        QSignalSpy spy(&vm, &ViewModelBase::PropertyChanged);
        QVERIFY(!vm.SetMode(Mode::Single));
        QVERIFY(vm.SetMode(Mode::Batch));
        QVERIFY(!vm.SetSelectAll(std::nullopt)); // empty -> empty
        QVERIFY(vm.SetSelectAll(false));         // empty -> false
        QVERIFY(!vm.SetSelectAll(false));
        QVERIFY(vm.SetSelectAll(std::nullopt));
        QObject first;
        QObject second;
        QVERIFY(vm.SetSelected(&first));
        QVERIFY(!vm.SetSelected(&first));
        QVERIFY(vm.SetSelected(&second)); // another object, however alike
        // One change of Mode, two of SelectAll and two of Selected make five, so indexes 0, 2 and
        // 4 are the last announcement of each.
        QCOMPARE(spy.count(), 5);
        QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("Mode"));
        QCOMPARE(spy.at(2).at(0).toString(), QStringLiteral("SelectAll"));
        QCOMPARE(spy.at(4).at(0).toString(), QStringLiteral("Selected"));
    }

    // Setters announce derived properties after the changed one, and only on a real change.
    void derivedPropertiesFollowInOrder() {
        SampleViewModel vm;
        Recorder recorder(vm);
        QVERIFY(vm.SetCount(3));
        QVERIFY(!vm.SetCount(3));
        QCOMPARE(recorder.Events, QStringList({"PropertyChanged:Count", "CountChanged",
                                               "PropertyChanged:Summary", "SummaryChanged"}));
    }

    void raisingFromOutside_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("notifying property")
            << "Name" << QStringList({"PropertyChanged:Name", "NameChanged"});
        // A CONSTANT property has no notify signal, so only the general announcement is expected.
        QTest::newRow("constant property") << "IsBusy" << QStringList({"PropertyChanged:IsBusy"});
        // A null name matches no property, yet it is announced and does not stop the run.
        QTest::newRow("null") << QString() << QStringList({"PropertyChanged:"});
    }
    void raisingFromOutside() {
        QFETCH(QString, name);
        QFETCH(QStringList, events);
        // Both entry points must give the same events, and each pass gets a fresh view model and
        // recorder so that entries don't accumulate.
        for (const bool other : {false, true}) {
            SampleViewModel vm;
            Recorder recorder(vm);
            if (other)
                vm.OnPropertyChanged(name);
            else
                vm.RaisePropertyChanged(name);
            QCOMPARE(recorder.Events, events);
        }
    }

    // A name that is no property would notify nothing: the run stops instead. The announcement
    // runs in a child process of this test, which must die.
    void misspeltNameStopsTheRun_data() {
        QTest::addColumn<QString>("name");
        QTest::newRow("no such property") << "Unknown";
        QTest::newRow("case differs") << "name";
    }
    void misspeltNameStopsTheRun() {
        QFETCH(QString, name);
        const QString child = qEnvironmentVariable("TOLVANE_ANNOUNCE");
        // Only the child sees this variable set. If the announcement wrongly survives, the return
        // lets the child exit normally, and the parent's CrashExit check fails. An empty name in a
        // data row would look like the parent and start children endlessly.
        if (!child.isEmpty()) {
            SampleViewModel vm;
            vm.RaisePropertyChanged(child);
            return;
        }
        QProcess process;
        // Starts from the full system environment, so the child keeps the settings the parent runs
        // with.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("TOLVANE_ANNOUNCE"), name);
        process.setProcessEnvironment(environment);
        // readAll reads standard output by default, so merging is what makes text written to
        // standard error visible to the last check.
        process.setProcessChannelMode(QProcess::MergedChannels);
        // The function:tag argument limits the child to this one data row. The tag contains spaces
        // but stays a single argument because it is a list element.
        process.start(QCoreApplication::applicationFilePath(),
                      {QStringLiteral("misspeltNameStopsTheRun:") + QTest::currentDataTag()});
        QVERIFY(process.waitForFinished(30000));
        QCOMPARE(process.exitStatus(), QProcess::CrashExit);
        QVERIFY(process.readAll().contains("has no property \"" + name.toUtf8()));
    }
};

// Supplies the QCoreApplication that applicationFilePath depends on, without needing a display.
QTEST_GUILESS_MAIN(ViewModelBaseTest)
#include "tst_viewmodelbase.moc"
