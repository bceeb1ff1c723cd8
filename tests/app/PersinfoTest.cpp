// The "Personal Information" dialog and its command: the ten fields in
// their order, Ok and Cancel, the help topic, and what reaches PNR.INI.

#include "app/Persinfo.h"
#include "app/Preferences.h"
#include "controls/ShellDialogs.h"
#include "platform/ProfileFile.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using namespace pennaro;

namespace {

// Section name under which the ten personal texts are stored in PNR.INI.
const QString kPersonal = QStringLiteral("Personal");

// Ten different texts in field order, so any two fields that got swapped show up in the
// comparisons.
PersonalInfoTexts SampleTexts()
{
    return {QStringLiteral("Ada Example"),  QStringLiteral("Example Ltd"), QStringLiteral("Engineer"),
            QStringLiteral("1 Long Road"),  QStringLiteral("Littletown"),  QStringLiteral("Country"),
            QStringLiteral("555 0100"),     QStringLiteral("555 0101"),    QStringLiteral("ada@example.com"),
            QStringLiteral("555 0102")};
}

// A missing or unreadable file reads as the marker "<missing>", so before and after can be
// compared even when no file exists.
QByteArray FileBytes(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

} // namespace

// Fixture that runs the personal information command with scripted dialogs and checks what the
// settings file holds afterwards.
class PersinfoTest : public QObject {
    Q_OBJECT

    QTemporaryDir home;
    QString ini;
    QStringList messages;
    // Topics the dialog asks for, collected by the help hook.
    QList<int> helpTopics;

    // qFatal stops the whole run if the named widget is missing, so a renamed field cannot pass
    // unnoticed.
    static QLineEdit* Field(QWidget* dlg, const char* name)
    {
        auto* e = dlg->findChild<QLineEdit*>(QString::fromLatin1(name));
        if (!e)
            qFatal("no field %s", name);
        return e;
    }
    static QPushButton* Button(QWidget* dlg, const char* name)
    {
        auto* b = dlg->findChild<QPushButton*>(QString::fromLatin1(name));
        if (!b)
            qFatal("no button %s", name);
        return b;
    }
    // Select all, then Backspace, clears the field before typing, so an empty text leaves it
    // empty.
    static void Retype(QLineEdit* e, const QString& text)
    {
        e->setFocus();
        e->selectAll();
        QTest::keyClick(e, Qt::Key_Backspace);
        QTest::keyClicks(e, text);
    }

    // Runs the command with the dialog shown rather than executed: retypes
    // one field (when field >= 0) and closes with the given button.
    std::optional<PersonalInfoTexts> RunCommand(int field, const QString& text, const char* button,
                                                PersonalInfoTexts* shown = nullptr)
    {
        // The lambda takes the place of running the dialog modally; its return value is the dialog
        // result the command acts on, and Rejected is returned if the window never shows.
        return EditPersonalInformation([&](TPersonalInformation& dlg) {
            dlg.show();
            if (!QTest::qWaitForWindowExposed(&dlg))
                return int(QDialog::Rejected);
            // The texts are captured before any edit, so the test sees what the dialog started
            // from.
            if (shown)
                *shown = dlg.Texts();
            if (field >= 0)
                Retype(Field(&dlg, TPersonalInformation::FieldNames()[std::size_t(field)]), text);
            QTest::mouseClick(Button(&dlg, button), Qt::LeftButton);
            return dlg.result();
        });
    }

    void StoreSample()
    {
        Preferences p;
        p.PersonalInfo = SampleTexts();
        p.Layout.Across = 3; // a setting the command must carry through
        // The settings are written through SavePreferences, so the file holds both the personal
        // section and the layout.
        QVERIFY(SavePreferences(p));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(home.isValid());
        qputenv("PENNARO_HOME", home.path().toUtf8());
        // Read only after PENNARO_HOME is set, so the path lies inside the temporary folder.
        ini = PreferencesFilePath();
        // Only the message text is kept, and every question is answered true.
        SetMessageHandler([this](const QString&, const QString& text, const QString&) {
            messages << text;
            return true;
        });
        TPersonalInformation::HelpHook = [this](int topic) { helpTopics << topic; };
    }
    void cleanupTestCase()
    {
        SetMessageHandler({});
        TPersonalInformation::HelpHook = {};
    }
    void init()
    {
        messages.clear();
        helpTopics.clear();
        QFile::remove(ini);
        // Also removes a folder of the same name, which unsavableTextsAreReported leaves in place
        // of the file.
        QDir(ini).removeRecursively();
    }

    void fieldsShowTheTextsInOrder()
    {
        const PersonalInfoTexts texts = SampleTexts();
        TPersonalInformation dlg(texts);
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Personal Information"));
        QCOMPARE(dlg.size(), QSize(404, 355));
        const QStringList captions = {"Name",    "Company", "Title",  "Address 1", "Address 2",
                                      "Address 3", "Phone 1", "Phone 2", "E-mail",   "Fax"};
        QHash<QWidget*, QString> labelOf;
        // Each caption is matched to its field through the label's buddy.
        for (QLabel* l : dlg.findChildren<QLabel*>())
            labelOf[l->buddy()] = l->text();
        for (std::size_t i = 0; i < texts.size(); ++i) {
            QLineEdit* e = Field(&dlg, TPersonalInformation::FieldNames()[i]);
            QCOMPARE(e->text(), texts[i]);
            QCOMPARE(labelOf.value(e), captions[qsizetype(i)]);
        }
        QCOMPARE(dlg.Texts(), texts);
    }

    void keysCloseTheDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("result");
        QTest::newRow("Enter is Ok") << int(Qt::Key_Return) << int(QDialog::Accepted);
        QTest::newRow("Esc is Cancel") << int(Qt::Key_Escape) << int(QDialog::Rejected);
    }
    void keysCloseTheDialog()
    {
        QFETCH(int, key);
        QFETCH(int, result);
        TPersonalInformation dlg(SampleTexts());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QLineEdit* e = Field(&dlg, "pPersonalTitle");
        e->setFocus();
        // Result -1 is set beforehand, so only the key press itself can produce the compared
        // result.
        dlg.setResult(-1);
        QTest::keyClick(e, Qt::Key(key));
        QVERIFY(!dlg.isVisible());
        QCOMPARE(dlg.result(), result);
    }

    void helpOpensTopic2102()
    {
        TPersonalInformation dlg(SampleTexts());
        dlg.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dlg));
        QTest::mouseClick(Button(&dlg, "HelpButton"), Qt::LeftButton);
        QCOMPARE(helpTopics, QList<int>{2102});
        // Help reports topic 2102 and leaves the dialog open.
        QVERIFY(dlg.isVisible());
    }

    void okStoresTheEditedTexts_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("text");
        QTest::newRow("new name") << 0 << QStringLiteral("Bea Sample");
        QTest::newRow("emptied e-mail") << 8 << QString();
        // The blanks must survive as typed: the expected text is not trimmed.
        QTest::newRow("fax with blanks around") << 9 << QStringLiteral("  555 0199  ");
        // Characters that have a meaning in INI syntax must still read back unchanged.
        QTest::newRow("address with = and ;") << 4 << QStringLiteral("Flat=3; Block [B]");
    }
    void okStoresTheEditedTexts()
    {
        QFETCH(int, field);
        QFETCH(QString, text);
        StoreSample();

        PersonalInfoTexts shown;
        const std::optional<PersonalInfoTexts> result = RunCommand(field, text, "OkButton", &shown);
        QCOMPARE(shown, SampleTexts()); // the dialog starts from the file

        PersonalInfoTexts expected = SampleTexts();
        expected[std::size_t(field)] = text;
        QVERIFY(result.has_value());
        QCOMPARE(*result, expected);

        const ProfileFile file(ini);
        for (std::size_t i = 0; i < expected.size(); ++i)
            QCOMPARE(file.ReadString(kPersonal, PersonalInfoKeys()[i], QStringLiteral("<no key>")), expected[i]);
        // The layout setting stored beforehand is still there after the save.
        QCOMPARE(LoadPreferences().Layout.Across, 3);
        QVERIFY(messages.isEmpty());
    }

    void cancelWritesNothing_data()
    {
        QTest::addColumn<bool>("stored");
        QTest::newRow("with PNR.INI") << true;
        QTest::newRow("without PNR.INI") << false;
    }
    void cancelWritesNothing()
    {
        QFETCH(bool, stored);
        if (stored)
            StoreSample();
        // Without a file this is the "<missing>" marker, so the check also shows that Cancel
        // creates no file.
        const QByteArray before = FileBytes(ini);
        QVERIFY(!RunCommand(0, QStringLiteral("Changed"), "CancelButton").has_value());
        QCOMPARE(FileBytes(ini), before);
    }

    void unsavableTextsAreReported()
    {
        // A folder in the way of PNR.INI: it can be neither read nor replaced.
        QVERIFY(QDir().mkpath(ini));
        const std::optional<PersonalInfoTexts> result = RunCommand(0, QStringLiteral("Cy"), "OkButton");
        // The command still returns the edited texts, reports the failed save once, and leaves the
        // folder in place.
        QVERIFY(result.has_value());
        QCOMPARE((*result)[0], QStringLiteral("Cy"));
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].startsWith(QStringLiteral("Unable to save ")));
        QVERIFY(QFileInfo(ini).isDir());
    }
};

QTEST_MAIN(PersinfoTest)
#include "PersinfoTest.moc"
