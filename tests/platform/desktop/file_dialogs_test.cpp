/*
 * Checks where the folder picker opens. Each row writes one line into user-dirs.dirs under a
 * temporary config folder and sets or clears XDG_DESKTOP_DIR. It then expects
 * FileDialogs::desktopFolder and the start folder of the request chooseFolder makes to name the
 * same folder. The variable wins over the file, and when neither names an existing folder the home
 * folder is used. A chooser set with setChooser receives the request in place of a dialog and
 * records it.
 */
#include "platform/desktop/FileDialogs.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

// The folder picker of "添加目录" opens at the desktop folder, wherever the program was started.
class FileDialogsTest : public QObject
{
    Q_OBJECT
private:
    QTemporaryDir m_home;
    // The environment as it was before the test, put back in cleanupTestCase.
    QByteArray m_savedHome, m_savedConfig, m_savedDesktop;

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        m_savedHome = qgetenv("HOME");
        m_savedConfig = qgetenv("XDG_CONFIG_HOME");
        m_savedDesktop = qgetenv("XDG_DESKTOP_DIR");
        // config receives user-dirs.dirs; 桌面, elsewhere and the name with a backslash and a
        // newline are the folders rows point to, while gone and nowhere are never made, so those
        // rows fall back to home.
        QVERIFY(QDir(m_home.path()).mkpath("config"));
        QVERIFY(QDir(m_home.path()).mkpath("桌面"));
        QVERIFY(QDir(m_home.path()).mkpath("elsewhere"));
        QVERIFY(QDir(m_home.path()).mkpath("desk\\top\nnew"));
    }
    void cleanupTestCase()
    {
        qputenv("HOME", m_savedHome);
        qputenv("XDG_CONFIG_HOME", m_savedConfig);
        qputenv("XDG_DESKTOP_DIR", m_savedDesktop);
    }

    void pickerStartsAtTheDesktopFolder_data()
    {
        QTest::addColumn<QString>("userDirsLine"); // the desktop line of user-dirs.dirs
        QTest::addColumn<QString>("variable"); // XDG_DESKTOP_DIR in the environment
        QTest::addColumn<QString>("expected"); // relative to the home folder
        QTest::newRow("user-dirs names the desktop") << "XDG_DESKTOP_DIR=\"$HOME/桌面\""
                                                     << ""
                                                     << "桌面";
        QTest::newRow("the session's variable wins") << "XDG_DESKTOP_DIR=\"$HOME/桌面\""
                                                     << "elsewhere"
                                                     << "elsewhere";
        QTest::newRow("no desktop folder named, none made") << ""
                                                            << ""
                                                            << "";
        QTest::newRow("the named desktop does not exist") << "XDG_DESKTOP_DIR=\"$HOME/gone\""
                                                          << ""
                                                          << "";
        QTest::newRow("a backslash and a newline in the name") << ""
                                                               << "desk\\top\nnew"
                                                               << "desk\\top\nnew";
        QTest::newRow("the variable names no folder") << ""
                                                      << "nowhere"
                                                      << "";
    }
    void pickerStartsAtTheDesktopFolder()
    {
        QFETCH(QString, userDirsLine);
        QFETCH(QString, variable);
        QFETCH(QString, expected);
        const QString home = m_home.path();
        qputenv("HOME", QFile::encodeName(home));
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(home + "/config"));
        // Cleared when the row gives none, so a value from the previous row or the session cannot
        // decide the result.
        if (variable.isEmpty())
            qunsetenv("XDG_DESKTOP_DIR");
        else
            qputenv("XDG_DESKTOP_DIR", QFile::encodeName(home + '/' + variable));
        QFile userDirs(home + "/config/user-dirs.dirs");
        // Truncate drops the previous row's line; an empty row leaves just a newline.
        QVERIFY(userDirs.open(QIODevice::WriteOnly | QIODevice::Truncate));
        userDirs.write(userDirsLine.toUtf8() + '\n');
        userDirs.close();

        const QString want = expected.isEmpty() ? home : home + '/' + expected;
        // cleanPath removes doubled or trailing separators, so only the folder itself is compared.
        QCOMPARE(QDir::cleanPath(FileDialogs::desktopFolder()), want);

        QList<FileDialogs::Request> requests;
        FileDialogs::setChooser([&](const FileDialogs::Request& request) {
            requests << request;
            return QStringList();
        });
        FileDialogs::chooseFolder(nullptr);
        // Cleared before any QCOMPARE, since a failing check returns from the test and would leave
        // the hook holding a reference to the local requests list.
        FileDialogs::setChooser(nullptr);
        QCOMPARE(requests.size(), 1);
        QCOMPARE(QDir::cleanPath(requests[0].startFolder), want);
    }
};

QTEST_GUILESS_MAIN(FileDialogsTest)
#include "file_dialogs_test.moc"
