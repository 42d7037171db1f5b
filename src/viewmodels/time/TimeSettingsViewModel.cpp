/*
 * Runs the time page: which time source is used, which NTP server is chosen, and a connection test
 * of that server. Setters announce a change and then store it, and LoadSettingsAsync feeds the
 * stored values through the same setters. A test queries the server in the background while a
 * timer on the page's thread limits the wait; a test number decides which of the two may still
 * report. The test's outcome is kept as a status with its data, so its text can be rebuilt in
 * another language.
 */
#include "viewmodels/time/TimeSettingsViewModel.h"

#include "data/SettingKeys.h"
#include "data/SettingsRepository.h"
#include "services/INtpTimeProvider.h"
#include "viewmodels/UiText.h"
#include "viewmodels/Unobserved.h"

#include <QLocale>
#include <QTimer>

#include <algorithm>
#include <exception>

namespace {

struct PublicServer {
    const char* NameKey;
    const char* BuiltInName;
    const char* Address;
};

// The public servers offered, in drop-down order.
constexpr PublicServer PublicServers[] = {
    {"Lang.TimeSettings.NtpServer.WindowsTime", "Windows Time (Recommended)", "time.windows.com"},
    {"Lang.TimeSettings.NtpServer.Aliyun", "Aliyun NTP", "ntp.aliyun.com"},
    {"Lang.TimeSettings.NtpServer.Tencent", "Tencent Cloud NTP", "ntp.tencent.com"},
    {"Lang.TimeSettings.NtpServer.Google", "Google NTP", "time.google.com"},
    {"Lang.TimeSettings.NtpServer.Cloudflare", "Cloudflare NTP", "time.cloudflare.com"},
};

// The dictionary's text of `key`, or `fallback` when the dictionary has none.
QString GetLocalizedString(const char* key, const char* fallback) {
    const QString name = QLatin1String(key);
    // A lookup that finds nothing gives the key back, so a text equal to the key means there is no
    // translation.
    const QString text = UiText::Get(name);
    return text == name ? QString::fromUtf8(fallback) : text;
}

// Only the blank test trims. The length is that of the text as typed, which is also what callers
// go on to use.
bool IsUsableServerName(const QString& server) {
    return !server.trimmed().isEmpty() &&
           server.size() <= TimeSettingsViewModel::MaxServerNameLength;
}

} // namespace

TimeSettingsViewModel::TimeSettingsViewModel(SettingsRepository& settingsRepository,
                                             INtpTimeProvider& ntpTimeProvider,
                                             IMessageService& messageService, QObject* parent,
                                             int testTimeoutMs)
    : ViewModelBase(parent), _settingsRepository(settingsRepository),
      _ntpTimeProvider(ntpTimeProvider), _messageService(messageService),
      _testTimeoutMs(testTimeoutMs), _ntpServers(new NtpServerListModel(this)) {
    // Only fills the list; the stored settings come in with LoadSettingsAsync.
    InitializeNtpServers();
}

// A running query uses the provider, which may go right after this page.
TimeSettingsViewModel::~TimeSettingsViewModel() = default;

void TimeSettingsViewModel::InitializeNtpServers() {
    for (const PublicServer& server : PublicServers)
        _ntpServers->Insert(_ntpServers->Count(), NewOption(QLatin1String(server.Address), false));
    // The Custom entry must stay last: InsertCustomServer takes the last row to be its place.
    // After the five public servers at rows 0 to 4 it gets row 5.
    _ntpServers->Insert(_ntpServers->Count(), NewOption(QStringLiteral(""), true));
}

NtpServerOption* TimeSettingsViewModel::NewOption(const QString& address, bool isCustom) const {
    // Created without a parent; the caller must hand it to the list's Insert, which takes it over.
    // The name follows in a second step because LocalizedName reads the address and the custom
    // flag from the entry.
    auto* option = new NtpServerOption(QString(), address, isCustom);
    option->SetName(LocalizedName(*option));
    return option;
}

QString TimeSettingsViewModel::LocalizedName(const NtpServerOption& option) const {
    if (option.IsCustom())
        return GetLocalizedString("Lang.TimeSettings.NtpServer.Custom", "Custom Server");
    for (const PublicServer& server : PublicServers) {
        if (option.Address() == QLatin1String(server.Address))
            return GetLocalizedString(server.NameKey, server.BuiltInName);
    }
    // Neither the Custom entry nor a public server, so one the user added: its address follows the
    // prefix, as in "Custom: host".
    return GetLocalizedString("Lang.TimeSettings.NtpServer.CustomPrefix", "Custom") +
           QStringLiteral(": ") + option.Address();
}

NtpServerOption* TimeSettingsViewModel::InsertCustomServer(const QString& address) {
    NtpServerOption* option = NewOption(address, false);
    const int row = _ntpServers->Count() - 1;
    // Read before the insertion, which shifts the rows. With six entries and Custom selected, row
    // and selected are both 5; afterwards the same entry sits at 6, so only its index needs
    // announcing. A selection further up keeps its index.
    const int selected = SelectedNtpServerIndex();
    _ntpServers->Insert(row, option);
    // The Custom entry moves down by one row.
    if (selected >= row)
        RaisePropertyChanged(QStringLiteral("SelectedNtpServerIndex"));
    return option;
}

void TimeSettingsViewModel::RefreshServerNames() {
    // Renamed in place: the user's servers and the selection stay.
    for (NtpServerOption* option : _ntpServers->Options())
        option->SetName(LocalizedName(*option));
}

void TimeSettingsViewModel::SetUseSystemTime(bool value) {
    SetTimeSwitch(_useSystemTime, QStringLiteral("UseSystemTime"), _useNtpTime,
                  QStringLiteral("UseNtpTime"), value);
}

void TimeSettingsViewModel::SetUseNtpTime(bool value) {
    SetTimeSwitch(_useNtpTime, QStringLiteral("UseNtpTime"), _useSystemTime,
                  QStringLiteral("UseSystemTime"), value);
}

// Both switches can end up off: switching off the active one clears just that field and stores
// nothing, so the stored source stays as it was.
void TimeSettingsViewModel::SetTimeSwitch(bool& field, const QString& name, bool& other,
                                          const QString& otherName, bool value) {
    // Switching one on switches the other off; switching one off does nothing more.
    if (!SetField(field, value, name) || !value)
        return;
    // Must come before the save, which looks at _useNtpTime alone: switching to system time with
    // that flag still set would store NTP.
    if (other)
        SetField(other, false, otherName);
    StartUnobserved("Storing the time source", [this] { SaveTimeSourceAsync(); });
}

void TimeSettingsViewModel::SetSelectedNtpServer(NtpServerOption* value) {
    if (!SetField(_selectedNtpServer, value, QStringLiteral("SelectedNtpServer")))
        return;
    RaisePropertyChanged(QStringLiteral("SelectedNtpServerIndex"));
    ForgetTest();
    StartUnobserved("Storing the NTP server", [this] { SaveNtpServerAsync(); });
}

void TimeSettingsViewModel::SetSelectedNtpServerIndex(int value) {
    const QList<NtpServerOption*>& options = _ntpServers->Options();
    // An index outside the list, such as -1 for no selection, selects nothing. SaveNtpServerAsync
    // then leaves the stored server alone.
    SetSelectedNtpServer(value >= 0 && value < options.size() ? options.at(value) : nullptr);
}

void TimeSettingsViewModel::SetCustomNtpServer(const QString& value) {
    // The typed text is the tested address only while the Custom entry is selected; otherwise a
    // test result stays valid while the user types.
    if (SetField(_customNtpServer, value, QStringLiteral("CustomNtpServer")) &&
        _selectedNtpServer != nullptr && _selectedNtpServer->IsCustom())
        ForgetTest();
}

void TimeSettingsViewModel::ForgetTest() {
    // The outcome, and the answer of a test still running, are of the server chosen before.
    _runningTest = 0;
    SetTestStatus(TestStatus::None);
    SetIsTesting(false);
}

void TimeSettingsViewModel::SetIsTesting(bool value) {
    SetField(_isTesting, value, QStringLiteral("IsTesting"));
}

void TimeSettingsViewModel::SaveTimeSourceAsync() {
    _settingsRepository.Set(SettingKeys::TimeSource,
                            _useNtpTime ? TimeSource::Ntp : TimeSource::System);
}

void TimeSettingsViewModel::SaveNtpServerAsync() {
    if (_selectedNtpServer == nullptr)
        return;
    const QString address =
        _selectedNtpServer->IsCustom() ? _customNtpServer : _selectedNtpServer->Address();
    // With Custom selected and nothing typed yet, the server stored before is kept.
    if (!address.isEmpty())
        _settingsRepository.Set(SettingKeys::NtpServer, address);
}

PageEntry TimeSettingsViewModel::Page() const {
    // The glyph: a clock face.
    return {
        QStringLiteral("Lang.Nav.TimeSettings"), QStringLiteral("时间设置"),
        QStringLiteral("M2.5 12 a9.5 9.5 0 1 0 19 0 a9.5 9.5 0 1 0 -19 0zM4.3 12 a7.7 7.7 0 1 0 "
                       "15.4 0 a7.7 7.7 0 1 0 -15.4 0zM11.1 6.5H12.9V12.9H11.1zM12.9 "
                       "11.1H16.8V12.9H12.9z"),
        ModuleViewUrl(QStringLiteral("time/TimeSettingsView"))};
}

void TimeSettingsViewModel::LoadSettingsAsync() {
    if (_settingsRepository.Get(SettingKeys::TimeSource) == TimeSource::Ntp) {
        SetUseNtpTime(true);
        SetUseSystemTime(false);
    } else {
        SetUseSystemTime(true);
        SetUseNtpTime(false);
    }

    const QList<NtpServerOption*>& options = _ntpServers->Options();
    const QString server = _settingsRepository.Get(SettingKeys::NtpServer);
    // The first public server is the choice when none is stored. Selecting it below also stores
    // its address.
    NtpServerOption* selection = options.first();
    if (!server.isEmpty()) {
        const auto listed = std::find_if(options.begin(), options.end(), [&](auto* option) {
            return !option->IsCustom() && option->Address() == server;
        });
        if (listed != options.end()) {
            selection = *listed;
        } else {
            // The text must be in place before the Custom entry is selected, because selecting it
            // stores whatever the box holds at that moment.
            SetCustomNtpServer(server);
            selection = *std::find_if(options.begin(), options.end(),
                                      [](auto* option) { return option->IsCustom(); });
        }
    }
    SetSelectedNtpServer(selection);

    // options refers to the live list, so each pass also sees the entries inserted by earlier
    // ones, and an address stored twice appears once. The selection is held as an entry, not as a
    // row, and so survives these insertions.
    for (const QString& address : _settingsRepository.Get(SettingKeys::CustomNtpServers)) {
        const bool listed = std::any_of(options.begin(), options.end(),
                                        [&](auto* option) { return option->Address() == address; });
        if (!listed)
            InsertCustomServer(address);
    }
}

void TimeSettingsViewModel::AddCustomServerAsync() {
    RunUserAction(&_messageService, "Adding an NTP server", [this] {
        const QString address = _customNtpServer;
        const QList<NtpServerOption*>& options = _ntpServers->Options();
        // A blank, too long or already listed address ends the action with the typed text left in
        // the box. Addresses are compared exactly, including upper and lower case.
        if (!IsUsableServerName(address) ||
            std::any_of(options.begin(), options.end(),
                        [&](auto* option) { return option->Address() == address; }))
            return;
        NtpServerOption* added = InsertCustomServer(address);
        QStringList stored = _settingsRepository.Get(SettingKeys::CustomNtpServers);
        // The stored list is checked separately from the shown one, so an address it already holds
        // is not added again.
        if (!stored.contains(address)) {
            stored.append(address);
            _settingsRepository.Set(SettingKeys::CustomNtpServers, stored);
        }
        // Selecting the new entry stores its address. The box is emptied only afterwards, when its
        // text no longer stands for the selected server.
        SetSelectedNtpServer(added);
        SetCustomNtpServer(QStringLiteral(""));
    });
}

void TimeSettingsViewModel::OnLanguageChanged() {
    RefreshServerNames();
    // The text is built anew from the kept status and data. The status itself does not change, so
    // its kind needs no announcement.
    SetField(_testResult, BuildTestResult(), QStringLiteral("TestResult"));
}

void TimeSettingsViewModel::TestNtpConnectionAsync() {
    if (_selectedNtpServer == nullptr) {
        SetTestStatus(TestStatus::SelectServer);
        return;
    }
    const QString server =
        _selectedNtpServer->IsCustom() ? _customNtpServer : _selectedNtpServer->Address();
    if (!IsUsableServerName(server)) {
        SetTestStatus(TestStatus::EnterServer);
        return;
    }
    SetIsTesting(true);
    SetTestStatus(TestStatus::Testing);
    // Nothing of an earlier test may reach this one's result. The text for Testing uses none of
    // these values, so they can be cleared after it is set.
    _lastErrorMessage = QStringLiteral("");
    _lastNetworkTimeUtc.reset();
    _lastOffsetSeconds.reset();
    // Each test gets a new number, which the answer and the timer below carry along to tell
    // whether they still concern the current test.
    const quint64 test = ++_testCount;
    _runningTest = test;
    try {
        // The query blocks for up to its time-out, and name resolution for longer: off the UI
        // thread, and it touches nothing of this page.
        _queries.Run(
            [&provider = _ntpTimeProvider, server, limit = _testTimeoutMs] {
                TestAnswer answer;
                // A failure travels back as text inside the answer, so OnTestAnswered handles it
                // like the other outcomes.
                try {
                    answer.NetworkTimeUtc = provider.GetNetworkTimeAsync(server, limit);
                } catch (...) {
                    answer.Error = FailureText(std::current_exception());
                }
                // Taken right after the query returns, on the same thread, so time spent waiting
                // for the page's thread does not count into the offset.
                answer.LocalUtc = DateTime::UtcNow();
                return answer;
            },
            [this, test](const BackgroundOutcome<TestAnswer>& answered) {
                OnTestAnswered(test, answered.Get());
            });
        // The page keeps to the limit even if the query overruns it: the test ends as failed and a
        // later answer is ignored. After a test that ended sooner, the number no longer matches
        // and the timer does nothing.
        QTimer::singleShot(_testTimeoutMs, this, [this, test] {
            if (test == _runningTest)
                EndTest(TestStatus::Failed);
        });
    } catch (...) {
        // Reached when the query or its timer could not be set up; the page must not stay in the
        // testing state.
        _lastErrorMessage = FailureText(std::current_exception());
        EndTest(TestStatus::Error);
    }
}

void TimeSettingsViewModel::OnTestAnswered(quint64 test, const TestAnswer& answer) {
    if (test != _runningTest) {
        // The test ended at its limit (or a newer one started); its answer changes nothing.
        if (!answer.Error.isNull())
            qCInfo(lcUnobserved).noquote() << "A late NTP test failed:" << answer.Error;
        return;
    }
    // Asks for null, not empty: an error whose text is empty but not null still counts as one. An
    // answer with neither error nor time ends as Failed.
    if (!answer.Error.isNull()) {
        _lastErrorMessage = answer.Error;
        EndTest(TestStatus::Error);
    } else if (answer.NetworkTimeUtc) {
        // Both values must be set before EndTest, which builds the success text from them at once.
        _lastNetworkTimeUtc = answer.NetworkTimeUtc;
        // Network minus local time, so a positive offset means the local clock is behind. The cast
        // comes before the division to keep the fraction: a difference of half TicksPerSecond
        // gives 0.5, not 0.
        _lastOffsetSeconds =
            static_cast<double>(answer.NetworkTimeUtc->Ticks() - answer.LocalUtc.Ticks()) /
            DateTime::TicksPerSecond;
        EndTest(TestStatus::Success);
    } else {
        EndTest(TestStatus::Failed);
    }
}

void TimeSettingsViewModel::EndTest(TestStatus status) {
    // 0 means that no test is running. If test 3 reaches its limit, this becomes 0, and the answer
    // that still arrives for 3 no longer matches.
    _runningTest = 0;
    SetTestStatus(status);
    SetIsTesting(false);
}

void TimeSettingsViewModel::SetTestStatus(TestStatus status) {
    // Set first, because BuildTestResult and TestResultKind both read it.
    _testStatus = status;
    SetField(_testResult, BuildTestResult(), QStringLiteral("TestResult"));
    RaisePropertyChanged(QStringLiteral("TestResultKind"));
}

// Failed and Error differ in their text but share the error look; a missing server is only a
// warning, since no query was made.
int TimeSettingsViewModel::TestResultKind() const {
    switch (_testStatus) {
    case TestStatus::Success:
        return static_cast<int>(MessageType::Success);
    case TestStatus::Failed:
    case TestStatus::Error:
        return static_cast<int>(MessageType::Error);
    case TestStatus::SelectServer:
    case TestStatus::EnterServer:
        return static_cast<int>(MessageType::Warning);
    case TestStatus::None:
    case TestStatus::Testing:
        break;
    }
    return static_cast<int>(MessageType::Info);
}

QString TimeSettingsViewModel::BuildTestResult() const {
    switch (_testStatus) {
    case TestStatus::SelectServer:
        return GetLocalizedString("Lang.TimeSettings.TestSelectServer",
                                  "Please select an NTP server");
    case TestStatus::EnterServer:
        return GetLocalizedString("Lang.TimeSettings.TestEnterServer",
                                  "Please enter NTP server address");
    case TestStatus::Testing:
        return GetLocalizedString("Lang.TimeSettings.Testing", "Testing connection...");
    case TestStatus::Success:
        return BuildSuccessResult();
    case TestStatus::Failed:
        return GetLocalizedString(
            "Lang.TimeSettings.TestFailed",
            "Test failed. Please check the server address or network connection.");
    case TestStatus::Error:
        return UiText::Format(
            GetLocalizedString("Lang.TimeSettings.TestErrorFormat", "Test failed: {0}"),
            {_lastErrorMessage});
    case TestStatus::None:
        break;
    }
    return QStringLiteral("");
}

QString TimeSettingsViewModel::BuildSuccessResult() const {
    const QString time =
        _lastNetworkTimeUtc
            ? _lastNetworkTimeUtc->ToQDateTime().toUTC().toString(u"yyyy-MM-dd HH:mm:ss")
            : QStringLiteral("");
    // Two decimals in the user's number format, without group separators.
    QLocale locale;
    // An offset of 1234.5 shows as 1234.50 in an English format, not as 1,234.50.
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    const QString offset =
        _lastOffsetSeconds ? locale.toString(*_lastOffsetSeconds, 'f', 2) : QStringLiteral("0");
    return UiText::Format(GetLocalizedString("Lang.TimeSettings.TestSuccessFormat",
                                             "Connection successful!\nNetwork time: {0} UTC\n"
                                             "Time offset: {1} seconds"),
                          {time, offset});
}
