/*
 * Checks when a toast appears, fades and hides, using a clock that the test moves by hand instead
 * of real timers. A notice reaches ToastController through Show or through a subscribed
 * MessageService; the controller hands its delayed steps to the scheduler, and AdvanceTo runs
 * those that are due. The tests then compare visibility, opacity, margin and text at chosen
 * milliseconds, also when a second notice arrives before the first is over.
 */
#include "services/IMessageService.h"
#include "viewmodels/shell/ToastController.h"

#include <QTest>

#include <functional>
#include <map>

namespace {

// A clock that only moves when told; runs the scheduled steps that fall due, in time order.
class FakeClock {
public:
    // The scheduler writes into this clock, so the clock is declared before the toast and outlives
    // it. The counter in the key keeps steps due at the same millisecond in the order they were
    // scheduled.
    ToastController::Scheduler Scheduler() {
        return [this](int delayMs, std::function<void()> then) {
            _pending.emplace(std::pair{_now + delayMs, _order++}, std::move(then));
        };
    }

    // Moves the clock to `ms` after the start.
    void AdvanceTo(qint64 ms) {
        // The first entry is looked up anew each round, because a step may schedule another one
        // that also falls due by `ms`.
        while (!_pending.empty() && _pending.begin()->first.first <= ms) {
            auto step = _pending.begin();
            // Time stands at the step's own due moment while it runs: a step at 16 that asks for
            // 3000 more gets 3016, even if the clock is being moved to 5000.
            _now = step->first.first;
            std::function<void()> then = std::move(step->second);
            // The step leaves the map before it runs, so it can add entries freely and cannot run
            // twice.
            _pending.erase(step);
            then();
        }
        _now = ms;
    }

private:
    qint64 _now = 0;
    quint64 _order = 0;
    std::map<std::pair<qint64, quint64>, std::function<void()>> _pending;
};

// The toast as seen at one moment.
struct Seen {
    bool Visible;
    double Opacity;
    int TopMargin;
    QString Message;
};

Seen Look(const ToastController& toast) {
    return {toast.IsVisible(), toast.Opacity(), toast.TopMargin(), toast.Message()};
}

} // namespace

// Lets MessageType travel through the test table columns and QFETCH.
Q_DECLARE_METATYPE(MessageType)

class ToastControllerTest : public QObject {
    Q_OBJECT

private:
    static void Verify(const ToastController& toast, qint64 at, bool visible, double opacity,
                       int topMargin, const QString& message) {
        const Seen seen = Look(toast);
        // A failed check reports a place in this helper, not in the caller, so the message names
        // the moment. It also returns from this helper only; the calling test goes on.
        const QString where = QStringLiteral("at %1 ms").arg(at);
        QVERIFY2(seen.Visible == visible, qPrintable(where));
        QVERIFY2(seen.Opacity == opacity, qPrintable(where));
        QVERIFY2(seen.TopMargin == topMargin, qPrintable(where));
        QVERIFY2(seen.Message == message, qPrintable(where));
    }

private slots:
    void singleNoticeShowsForItsFullSequence() {
        FakeClock clock;
        ToastController toast(clock.Scheduler());
        MessageService messages;
        toast.SetMessageService(messages);
        Verify(toast, 0, false, 0, 14, QString());

        // The sequence is checked one millisecond before each change and on it: full at 16, fading
        // from 3016 (16 + 3000), hidden at 3316 (3016 + 300). The text stays after hiding.
        messages.ShowSuccess(QStringLiteral("Copied"));
        Verify(toast, 0, true, 0, 14, "Copied");
        clock.AdvanceTo(15);
        Verify(toast, 15, true, 0, 14, "Copied");
        clock.AdvanceTo(16);
        Verify(toast, 16, true, 1, 24, "Copied");
        clock.AdvanceTo(3015);
        Verify(toast, 3015, true, 1, 24, "Copied");
        clock.AdvanceTo(3016);
        Verify(toast, 3016, true, 0, 14, "Copied");
        clock.AdvanceTo(3315);
        Verify(toast, 3315, true, 0, 14, "Copied");
        clock.AdvanceTo(3316);
        Verify(toast, 3316, false, 0, 14, "Copied");
    }

    void newerNoticeWinsAndKeepsItsFullTime() {
        FakeClock clock;
        ToastController toast(clock.Scheduler());
        toast.Show({QStringLiteral("first"), MessageType::Success});
        clock.AdvanceTo(1000);
        toast.Show({QStringLiteral("second"), MessageType::Error});
        // The new text and kind at once, and the fade-in starts over.
        Verify(toast, 1000, true, 0, 14, "second");
        QCOMPARE(toast.Kind(), static_cast<int>(MessageType::Error));
        // The second notice counts from 1000: full at 1016, fading from 4016, hidden at 4316.
        clock.AdvanceTo(1016);
        Verify(toast, 1016, true, 1, 24, "second");
        // The first notice's fade-out and hiding no longer act.
        clock.AdvanceTo(3400);
        // 3400 lies past 3016 and 3316, the moments when the first notice would have faded and
        // hidden the toast.
        Verify(toast, 3400, true, 1, 24, "second");
        clock.AdvanceTo(4016);
        Verify(toast, 4016, true, 0, 14, "second");
        clock.AdvanceTo(4316);
        Verify(toast, 4316, false, 0, 14, "second");
    }

    void noticeDuringFadeOutIsNotHiddenByTheOldOne() {
        FakeClock clock;
        ToastController toast(clock.Scheduler());
        toast.Show({QStringLiteral("first"), MessageType::Info});
        clock.AdvanceTo(3100);
        Verify(toast, 3100, true, 0, 14, "first");
        // The first notice has been fading since 3016 and would hide at 3316. The new one restarts
        // from 3100, so at 3316 it is fully shown, and its own end comes at 6416.
        toast.Show({QStringLiteral("second"), MessageType::Warning});
        clock.AdvanceTo(3316);
        Verify(toast, 3316, true, 1, 24, "second");
        clock.AdvanceTo(6415);
        Verify(toast, 6415, true, 0, 14, "second");
        clock.AdvanceTo(6416);
        Verify(toast, 6416, false, 0, 14, "second");
    }

    void noticeBeforeSubscriptionIsLost() {
        FakeClock clock;
        ToastController toast(clock.Scheduler());
        MessageService messages;
        // Notices are not kept for later subscribers, so nothing may appear after the service is
        // attached.
        messages.ShowSuccess(QStringLiteral("early"));
        toast.SetMessageService(messages);
        clock.AdvanceTo(100);
        QVERIFY(!toast.IsVisible());
        QVERIFY(toast.Message().isEmpty());
    }

    void eachNoticeShowsItsKind_data() {
        QTest::addColumn<MessageType>("type");
        QTest::newRow("info") << MessageType::Info;
        QTest::newRow("success") << MessageType::Success;
        QTest::newRow("warning") << MessageType::Warning;
        QTest::newRow("error") << MessageType::Error;
    }
    void eachNoticeShowsItsKind() {
        QFETCH(MessageType, type);
        FakeClock clock;
        ToastController toast(clock.Scheduler());
        // Start from another kind, so that each kind shows its own.
        toast.Show({QString(), type == MessageType::Info ? MessageType::Error : MessageType::Info});
        toast.Show({QStringLiteral("x"), type});
        QCOMPARE(toast.Kind(), static_cast<int>(type));
    }

    void unknownKindKeepsThePreviousLook() {
        FakeClock clock;
        ToastController toast(clock.Scheduler());
        toast.Show({QStringLiteral("a"), MessageType::Success});
        // The value 7 is none of the four kinds in the table above. Text and visibility still
        // follow the notice; just the kind stays as it was.
        toast.Show({QStringLiteral("b"), static_cast<MessageType>(7)});
        QCOMPARE(toast.Kind(), static_cast<int>(MessageType::Success));
        QCOMPARE(toast.Message(), QStringLiteral("b"));
        QVERIFY(toast.IsVisible());
    }
};

QTEST_GUILESS_MAIN(ToastControllerTest)
#include "tst_toastcontroller.moc"
