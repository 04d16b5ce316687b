/*
 * Runs the desktop entry validator on the desktop entry file under assets and requires that it
 * prints nothing and exits with 0; the test skips when the validator is not on the path.
 */
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

class DesktopEntryTest : public QObject
{
    Q_OBJECT
private slots:
    void passesTheValidatorWithoutAWord();
};

void DesktopEntryTest::passesTheValidatorWithoutAWord()
{
    const QString validator = QStandardPaths::findExecutable(QStringLiteral("desktop-file-validate"));
    if (validator.isEmpty())
        QSKIP("desktop-file-validate is not installed");
    QProcess run;
    // Merged channels make a warning on either stream show up in the output compared below.
    run.setProcessChannelMode(QProcess::MergedChannels);
    // TEST_DATA_DIR comes from the build; the entry file is found relative to it.
    run.start(validator, { QStringLiteral(TEST_DATA_DIR "/../../assets/vellumpix.desktop") });
    QVERIFY(run.waitForFinished());
    QCOMPARE(QString::fromUtf8(run.readAll()), QString());
    QCOMPARE(run.exitCode(), 0);
}

QTEST_GUILESS_MAIN(DesktopEntryTest)
#include "desktop_entry_test.moc"
