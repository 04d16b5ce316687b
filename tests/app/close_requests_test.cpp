/*
 * Tests how a Form1 wired by wireCloseRequests answers termination signals and desktop logout
 * requests. Each test gets a fresh shown window and an answerer that records every request in
 * m_asked and returns m_answer, so no real box appears. A No must leave the window up and let the
 * next request ask again. Tests that expect the program to end run the main loop through
 * runUntilEnded and require exit code 0. The last test starts the built program as a child process
 * and sends it real SIGTERMs.
 */
#include "app/CloseRequests.h"
#include "app/Form1.h"
#include "platform/desktop/MessageBoxes.h"

#include <QEventLoop>
#include <QProcess>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <unistd.h>

namespace {

// Runs the main event loop until the program is asked to end, with a generous limit
// for a program that never is; the loop's exit code.
int runUntilEnded()
{
    // Guards against a hang: if nothing ends the loop within 60000 ms (60 s), the loop exits with
    // -1, which no test accepts.
    QTimer limit;
    limit.setSingleShot(true);
    QObject::connect(&limit, &QTimer::timeout, [] { QCoreApplication::exit(-1); });
    limit.start(60000);
    // Returns the code the loop was told to exit with, so 0 here means the program was asked to
    // end normally and not stopped by the limit.
    return QCoreApplication::exec();
}

} // namespace

class CloseRequestsTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void aSignalAsksTheClosingQuestionAndNoKeepsTheProgram_data();
    void aSignalAsksTheClosingQuestionAndNoKeepsTheProgram();
    void yesToASignalEndsTheProgram();
    void aSecondSignalWhileTheQuestionIsOpenEndsTheProgram();
    void aLogoutAsksFirst_data();
    void aLogoutAsksFirst();
    void yesToALogoutEndsTheProgram();
    void theRunningProgramAsksOnSIGTERMAndEndsOnASecondOne();

private:
    // Every question asked, in order, so tests can count the questions and check their text and
    // title.
    QList<MessageBoxes::Request> m_asked;
    // What the answerer returns; init resets it to No so a Yes never leaks into the next test.
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::No;
    // Owned here and rebuilt in init for each test, so one test's closed or changed window never
    // reaches the next.
    std::unique_ptr<Form1> m_form;
};

void CloseRequestsTest::init()
{
    m_asked.clear();
    m_answer = MessageBoxes::Answer::No;
    // The answerer captures this and is cleared in cleanup, so no later code is left holding it.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& request) {
        m_asked << request;
        return m_answer;
    });
    m_form = std::make_unique<Form1>();
    // Wired after construction and before show; the tests rely on this wiring for signals and
    // logouts to reach the window.
    wireCloseRequests(*m_form);
    m_form->show();
}

void CloseRequestsTest::cleanup()
{
    // The window is destroyed first, while the answerer is still installed, and the answerer is
    // cleared after.
    m_form.reset();
    MessageBoxes::setAnswerer(nullptr);
}

void CloseRequestsTest::aSignalAsksTheClosingQuestionAndNoKeepsTheProgram_data()
{
    QTest::addColumn<int>("signalNumber");
    // Each of the three signals must lead to the same closing question.
    QTest::newRow("SIGTERM") << int(SIGTERM);
    QTest::newRow("SIGHUP") << int(SIGHUP);
    QTest::newRow("SIGINT") << int(SIGINT);
}

void CloseRequestsTest::aSignalAsksTheClosingQuestionAndNoKeepsTheProgram()
{
    QFETCH(int, signalNumber);
    // kill returns 0 when the signal was sent; it is handled later, so QTRY_COMPARE keeps the
    // event loop running until the question has been asked.
    QCOMPARE(::kill(getpid(), signalNumber), 0);
    QTRY_COMPARE(m_asked.size(), 1);
    QCOMPARE(m_asked[0].text, QStringLiteral("是否要退出！"));
    QCOMPARE(m_asked[0].title, QStringLiteral("Tabullyn-确认已经保存了数据再关闭程序！"));
    // yesNo marks the question as a Yes/No choice; init's answer is No, so the window must stay
    // visible.
    QVERIFY(m_asked[0].yesNo);
    QVERIFY(m_form->isVisible());
    // once answered, the next signal asks again
    QCOMPARE(::kill(getpid(), signalNumber), 0);
    QTRY_COMPARE(m_asked.size(), 2);
    QVERIFY(m_form->isVisible());
}

void CloseRequestsTest::yesToASignalEndsTheProgram()
{
    m_answer = MessageBoxes::Answer::Yes;
    // Raised through a zero-length timer so it fires only once runUntilEnded's loop is running and
    // can be ended by the Yes.
    QTimer::singleShot(0, [] { ::kill(getpid(), SIGTERM); });
    QCOMPARE(runUntilEnded(), 0);
    // One question only: the Yes ends the program without asking again.
    QCOMPARE(m_asked.size(), 1);
}

void CloseRequestsTest::aSecondSignalWhileTheQuestionIsOpenEndsTheProgram()
{
    // The answerer raises a second SIGTERM and then waits in a nested loop that nothing here
    // quits, so the test passes only if that second signal ends the program while the question is
    // still open.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& request) {
        m_asked << request;
        // the question stays open until the program is told to end
        ::kill(getpid(), SIGTERM);
        QEventLoop open;
        open.exec();
        return MessageBoxes::Answer::No;
    });
    QTimer::singleShot(0, [] { ::kill(getpid(), SIGTERM); });
    QCOMPARE(runUntilEnded(), 0);
    // The second signal must not bring up a second question.
    QCOMPARE(m_asked.size(), 1);
}

void CloseRequestsTest::aLogoutAsksFirst_data()
{
    // mayAsk is what the desktop allows, questionOpen puts the logout inside an open closing
    // question, asked is the number of questions expected, and cancelled whether the logout's
    // cancel callback must run.
    QTest::addColumn<bool>("mayAsk");
    QTest::addColumn<bool>("questionOpen");
    QTest::addColumn<int>("asked");
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("No cancels the logout") << true << false << 1 << true;
    QTest::newRow("the desktop lets nothing be asked") << false << false << 0 << false;
    // Here the close asks once and the logout, arriving during that question, asks nothing new yet
    // still cancels.
    QTest::newRow("the closing question is open already") << true << true << 1 << true;
}

void CloseRequestsTest::aLogoutAsksFirst()
{
    QFETCH(bool, mayAsk);
    QFETCH(bool, questionOpen);
    QFETCH(int, asked);
    QFETCH(bool, cancelled);
    bool cancelCalled = false;
    // The cancel callback only sets cancelCalled, so the test sees whether logoutRequested gave up
    // the logout.
    auto logout = [&] { logoutRequested(*m_form, mayAsk, [&] { cancelCalled = true; }); };
    if (questionOpen) {
        // the logout comes while the operator is being asked after a close
        MessageBoxes::setAnswerer([&](const MessageBoxes::Request& request) {
            m_asked << request;
            logout();
            return MessageBoxes::Answer::No;
        });
        // close() returns false because the answerer says No; the logout is sent from inside that
        // question.
        QVERIFY(!m_form->close());
    } else {
        logout();
    }
    QCOMPARE(m_asked.size(), asked);
    QCOMPARE(cancelCalled, cancelled);
    // In every row the window survives.
    QVERIFY(m_form->isVisible());
}

void CloseRequestsTest::yesToALogoutEndsTheProgram()
{
    m_answer = MessageBoxes::Answer::Yes;
    bool cancelCalled = false;
    // With mayAsk true and the answer Yes, the logout must end the program with exit code 0 and
    // never call cancel.
    QTimer::singleShot(0, [&] { logoutRequested(*m_form, true, [&] { cancelCalled = true; }); });
    QCOMPARE(runUntilEnded(), 0);
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(!cancelCalled);
}

void CloseRequestsTest::theRunningProgramAsksOnSIGTERMAndEndsOnASecondOne()
{
    // Looks for the built program beside the test binary and skips the test when it is absent.
    const QString program = QCoreApplication::applicationDirPath() + QStringLiteral("/vellumpix");
    if (!QFileInfo::exists(program))
        QSKIP("the program is not built");
    QProcess running;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display.
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    running.setProcessEnvironment(env);
    // started with the signal held back, so that one sent early waits for the program
    // to take it instead of ending it before it could ask
    running.setChildProcessModifier([] {
        sigset_t held;
        sigemptyset(&held);
        sigaddset(&held, SIGTERM);
        // The blocked mask is inherited across exec, so an early SIGTERM stays pending until the
        // program unblocks it.
        sigprocmask(SIG_BLOCK, &held, nullptr);
    });
    running.start(program, {});
    QVERIFY(running.waitForStarted());
    ::kill(pid_t(running.processId()), SIGTERM);
    // the closing question is open now: the program keeps running
    QVERIFY(!running.waitForFinished(3000));
    ::kill(pid_t(running.processId()), SIGTERM);
    // After the second signal the program has up to 60 s to finish, and must exit normally with
    // code 0.
    QVERIFY(running.waitForFinished(60000));
    QCOMPARE(running.exitStatus(), QProcess::NormalExit);
    QCOMPARE(running.exitCode(), 0);
}

QTEST_MAIN(CloseRequestsTest)
#include "close_requests_test.moc"
