#pragma once

#include "models/DateTime.h"
#include "services/IMessageService.h"
#include "viewmodels/BackgroundRunner.h"
#include "viewmodels/IPage.h"
#include "viewmodels/ViewModelBase.h"
#include "viewmodels/time/NtpServerOption.h"

#include <QString>

#include <optional>

class IMessageService;
class INtpTimeProvider;
class SettingsRepository;

// The time page: where the clock of the codes comes from (the system clock, or the system clock
// corrected against an NTP server), which server, the user's own servers, and a test that asks a
// server for its time. The choice is stored only; the clock reads it at the next start, and a
// test changes neither the clock nor a setting.
class TimeSettingsViewModel : public ViewModelBase, public IPage {
    Q_OBJECT
    Q_PROPERTY(
        bool UseSystemTime READ UseSystemTime WRITE SetUseSystemTime NOTIFY UseSystemTimeChanged)
    Q_PROPERTY(bool UseNtpTime READ UseNtpTime WRITE SetUseNtpTime NOTIFY UseNtpTimeChanged)
    Q_PROPERTY(
        NtpServerOption* SelectedNtpServer READ SelectedNtpServer NOTIFY SelectedNtpServerChanged)
    // The selection as a row of NtpServers (-1 for none), for the drop-down.
    Q_PROPERTY(int SelectedNtpServerIndex READ SelectedNtpServerIndex WRITE
                   SetSelectedNtpServerIndex NOTIFY SelectedNtpServerIndexChanged)
    // The custom box: the address used while the Custom entry is selected.
    Q_PROPERTY(QString CustomNtpServer READ CustomNtpServer WRITE SetCustomNtpServer NOTIFY
                   CustomNtpServerChanged)
    // The outcome of the last test of the chosen server in the current language; empty before
    // the first and after another server is chosen.
    Q_PROPERTY(QString TestResult READ TestResult NOTIFY TestResultChanged)
    // What the result tells, a MessageType value: Success for an answer, Error for a failure,
    // Warning for a server still to choose, else Info; the view colours the result by it.
    Q_PROPERTY(int TestResultKind READ TestResultKind NOTIFY TestResultKindChanged)
    Q_PROPERTY(bool IsTesting READ IsTesting NOTIFY IsTestingChanged)
    Q_PROPERTY(NtpServerListModel* NtpServers READ NtpServers CONSTANT)

public:
    enum class TestStatus : int {
        None = 0,
        SelectServer = 1,
        EnterServer = 2,
        Testing = 3,
        Success = 4,
        Failed = 5,
        Error = 6,
    };

    // How long a connection test may take, name resolution included.
    static constexpr int TestTimeoutMs = 10000;
    // The longest host name there is; a longer text is refused before it reaches the resolver.
    static constexpr int MaxServerNameLength = 253;

    // Starts with the system clock, nothing selected and the built-in servers; reads nothing.
    // `messageService` shows the failures of the actions the user starts here; `testTimeoutMs`
    // is the limit of a connection test.
    TimeSettingsViewModel(SettingsRepository& settingsRepository, INtpTimeProvider& ntpTimeProvider,
                          IMessageService& messageService, QObject* parent = nullptr,
                          int testTimeoutMs = TestTimeoutMs);
    // Waits for a test query still running (at most its limit after name resolution).
    ~TimeSettingsViewModel() override;

    // Reads the time source, the server and the user's servers into the page; a selection or
    // source that changes is stored back. A failing read throws.
    void LoadSettingsAsync();
    // Names the servers and the last test outcome in the current language; the list, the
    // user's servers and the selection stay as they are.
    void OnLanguageChanged() override;

    PageEntry Page() const override;
    // LoadSettingsAsync.
    QFuture<void> Load() override {
        LoadSettingsAsync();
        return QtFuture::makeReadyFuture();
    }
    // Tests the selected server off the UI thread; the outcome lands in TestResult. Never throws.
    Q_INVOKABLE void TestNtpConnectionAsync();
    // Adds the custom box's text as a server of the user's and selects it. A blank, over-long
    // or already listed address is ignored; a failing settings store is shown as an error toast.
    Q_INVOKABLE void AddCustomServerAsync();

    bool UseSystemTime() const { return _useSystemTime; }
    void SetUseSystemTime(bool value);
    bool UseNtpTime() const { return _useNtpTime; }
    void SetUseNtpTime(bool value);
    NtpServerOption* SelectedNtpServer() const { return _selectedNtpServer; }
    void SetSelectedNtpServer(NtpServerOption* value);
    int SelectedNtpServerIndex() const { return _ntpServers->IndexOf(_selectedNtpServer); }
    void SetSelectedNtpServerIndex(int value);
    const QString& CustomNtpServer() const { return _customNtpServer; }
    void SetCustomNtpServer(const QString& value);
    const QString& TestResult() const { return _testResult; }
    int TestResultKind() const;
    bool IsTesting() const { return _isTesting; }
    NtpServerListModel* NtpServers() const { return _ntpServers; }

signals:
    void UseSystemTimeChanged();
    void UseNtpTimeChanged();
    void SelectedNtpServerChanged();
    void SelectedNtpServerIndexChanged();
    void CustomNtpServerChanged();
    void TestResultChanged();
    void TestResultKindChanged();
    void IsTestingChanged();

private:
    // What a test query came back with, read on the worker thread.
    struct TestAnswer {
        std::optional<DateTime> NetworkTimeUtc;
        // The local UTC clock when the answer arrived.
        DateTime LocalUtc;
        // The failure of a query that threw; null otherwise.
        QString Error;
    };

    void SetTimeSwitch(bool& field, const QString& name, bool& other, const QString& otherName,
                       bool value);
    void InitializeNtpServers();
    // A new entry named in the current language.
    NtpServerOption* NewOption(const QString& address, bool isCustom) const;
    void RefreshServerNames();
    QString LocalizedName(const NtpServerOption& option) const;
    NtpServerOption* InsertCustomServer(const QString& address);
    // Clears the test outcome and drops the answer of a test still running.
    void ForgetTest();
    void SetTestStatus(TestStatus status);
    void EndTest(TestStatus status);
    void OnTestAnswered(quint64 test, const TestAnswer& answer);
    QString BuildTestResult() const;
    QString BuildSuccessResult() const;
    void SaveTimeSourceAsync();
    void SaveNtpServerAsync();
    void SetIsTesting(bool value);

    SettingsRepository& _settingsRepository;
    INtpTimeProvider& _ntpTimeProvider;
    IMessageService& _messageService;
    const int _testTimeoutMs;
    bool _useSystemTime = true;
    bool _useNtpTime = false;
    NtpServerOption* _selectedNtpServer = nullptr;
    QString _customNtpServer = QStringLiteral("");
    QString _testResult = QStringLiteral("");
    bool _isTesting = false;
    TestStatus _testStatus = TestStatus::None;
    std::optional<DateTime> _lastNetworkTimeUtc;
    std::optional<double> _lastOffsetSeconds;
    QString _lastErrorMessage = QStringLiteral("");
    NtpServerListModel* _ntpServers;
    // Numbers the tests; the running one's number, or 0 once it has ended. An answer of an
    // earlier or ended test is dropped.
    quint64 _testCount = 0;
    quint64 _runningTest = 0;
    // Runs the test queries side by side, so that a query stuck in name resolution holds up no
    // later test; last, so that it goes first and waits for them.
    BackgroundRunner _queries{BackgroundRunner::Order::SideBySide};
};
