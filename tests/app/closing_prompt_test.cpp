/*
 * Tests the closing question a Form1 asks when closed, without any signal or logout wiring. Each
 * test gets a fresh shown window and an answerer that records each request in m_asked and answers
 * with m_answer. A No must keep the window and everything typed into it and let the next close ask
 * again; a close arriving while the question is open must be refused without a second question; a
 * Yes must close the window and the about box without asking more.
 */
#include "app/Form1.h"
#include "app/Form3.h"
#include "platform/desktop/MessageBoxes.h"
#include "platform/grid/SheetView.h"
#include "platform/grid/Workbook.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLineEdit>
#include <QTest>

class ClosingPromptTest : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void noKeepsEverythingAndTheNextCloseAsksAgain();
    void closeRequestedWhileAskingWaitsForTheAnswer();
    // Last: a Yes asks the program to end.
    void yesClosesTheWindowAndTheOtherWindowsWithoutAsking();

private:
    QList<MessageBoxes::Request> m_asked;
    MessageBoxes::Answer m_answer = MessageBoxes::Answer::No;
    std::unique_ptr<Form1> m_form;
};

void ClosingPromptTest::init()
{
    m_asked.clear();
    // Captures this and returns whatever m_answer holds at the moment of asking, so a test can
    // change the answer after init.
    MessageBoxes::setAnswerer([this](const MessageBoxes::Request& request) {
        m_asked << request;
        return m_answer;
    });
    m_form = std::make_unique<Form1>();
    m_form->show();
}

void ClosingPromptTest::cleanup()
{
    m_form.reset();
    MessageBoxes::setAnswerer(nullptr);
}

void ClosingPromptTest::noKeepsEverythingAndTheNextCloseAsksAgain()
{
    Form1& form = *m_form;
    m_answer = MessageBoxes::Answer::No;
    // Puts data in a cell, a check box and a line edit so the test can see that a No leaves all
    // three untouched.
    form.ssp1->workbook()->activeSheet()->setText(2, 1, QStringLiteral("/scans/0001.jpg"));
    form.Check2->setChecked(false);
    form.Text8->setText(QStringLiteral("/scans/0001.jpg"));

    // Each close is refused, and each asks again: two closes, two questions.
    QVERIFY(!form.close());
    QVERIFY(!form.close());

    QCOMPARE(m_asked.size(), 2);
    for (const auto& request : m_asked) {
        QCOMPARE(request.text, QStringLiteral("是否要退出！"));
        QCOMPARE(request.title, QStringLiteral("Tabullyn-确认已经保存了数据再关闭程序！"));
        QVERIFY(request.yesNo);
    }
    QVERIFY(form.isVisible());
    QCOMPARE(form.ssp1->workbook()->activeSheet()->cell(2, 1).toText(), QStringLiteral("/scans/0001.jpg"));
    QVERIFY(!form.Check2->isChecked());
    QCOMPARE(form.Text8->text(), QStringLiteral("/scans/0001.jpg"));
}

void ClosingPromptTest::closeRequestedWhileAskingWaitsForTheAnswer()
{
    // Starts true, so the check below fails both when the inner close is accepted and when it is
    // never sent.
    bool innerAccepted = true;
    MessageBoxes::setAnswerer([&](const MessageBoxes::Request& request) {
        m_asked << request;
        // Only during the first question is a second close event sent straight to the window,
        // while that question is still unanswered.
        if (m_asked.size() == 1) {
            QCloseEvent again;
            QCoreApplication::sendEvent(m_form.get(), &again);
            innerAccepted = again.isAccepted();
        }
        return MessageBoxes::Answer::No;
    });
    QVERIFY(!m_form->close());
    QVERIFY(!innerAccepted);
    // The inner close must be refused without asking a question of its own.
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(m_form->isVisible());
}

void ClosingPromptTest::yesClosesTheWindowAndTheOtherWindowsWithoutAsking()
{
    m_answer = MessageBoxes::Answer::Yes;
    // The about box is opened first so the test can see that a Yes takes it down as well.
    m_form->about->trigger();
    QVERIFY(m_form->aboutBox()->isVisible());

    QVERIFY(m_form->close());
    QCOMPARE(m_asked.size(), 1);
    QVERIFY(!m_form->isVisible());
    // Passes whether the about box is gone entirely or still exists but hidden.
    QVERIFY(!m_form->aboutBox() || !m_form->aboutBox()->isVisible());
}

QTEST_MAIN(ClosingPromptTest)
#include "closing_prompt_test.moc"
