// The editing control's clipboard: pasting takes RTF before HTML before
// plain text, with its formatting; copying offers RTF that reads back.

#include "richtext/RichFormat.h"
#include "richtext/RichTextEdit.h"
#include "richtext/RichTextStorage.h"
#include "richtext/RtfReader.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

using namespace pennaro;

class RichTextEditTest : public QObject {
    Q_OBJECT
private slots:
    void pasteTakesTheRichestFormat()
    {
        // Starts from empty storage, so the pasted text is all the document holds.
        TRichTextEdit edit;
        edit.SetDocument(TRichTextStorage());
        QMimeData both;
        both.setData(QStringLiteral("text/rtf"), "{\\rtf1{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs30\\b Bold}");
        both.setHtml(QStringLiteral("<i>html</i>"));
        both.setText(QStringLiteral("plain"));
        // All three formats are offered, yet only the RTF's text arrives, bold, in Times New Roman
        // at the 30 half-points of its \fs30.
        edit.InsertFromMimeData(both);
        QCOMPARE(RichPlainText(*edit.Document()), QStringLiteral("Bold\n"));
        const QTextCharFormat bold = edit.Document()->begin().begin().fragment().charFormat();
        QVERIFY(bold.fontWeight() >= QFont::DemiBold);
        QCOMPARE(RichFontName(bold), QStringLiteral("Times New Roman"));
        QCOMPARE(RichHalfPoints(bold), 30);

        QMimeData html;
        html.setHtml(QStringLiteral("<span style=\"font-family:'Courier New'; font-size:16px; color:#ff0000\">"
                                    "<i>red</i></span>"));
        html.setText(QStringLiteral("plain"));
        // Goes in after the first paste, giving Boldred; here the HTML wins over the plain text.
        edit.InsertFromMimeData(html);
        QCOMPARE(RichPlainText(*edit.Document()), QStringLiteral("Boldred\n"));
        QTextCharFormat red;
        // Searches the first block's fragments for the one holding exactly red, since Bold sits in
        // another fragment of that block.
        for (auto it = edit.Document()->begin().begin(); !it.atEnd(); ++it)
            if (it.fragment().text() == QLatin1String("red"))
                red = it.fragment().charFormat();
        QVERIFY(red.fontItalic());
        QCOMPARE(red.foreground().color(), QColor(255, 0, 0));
        QCOMPARE(RichFontName(red), QStringLiteral("Courier New"));
        QCOMPARE(RichHalfPoints(red), 24); // 16 pixels are 12 points

        QMimeData plain;
        plain.setText(QStringLiteral(" text"));
        // With only plain text on offer it is inserted as it is, after the earlier pastes.
        edit.InsertFromMimeData(plain);
        QCOMPARE(RichPlainText(*edit.Document()), QStringLiteral("Boldred text\n"));
    }

    void copyOffersRtf()
    {
        TRichTextStorage storage;
        // Loading gives the text one two three, where positions 4 to 7 cover two, the bold group.
        storage.SetBytes("{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 one {\\b two} three\\par}");
        TRichTextEdit edit;
        edit.SetDocument(storage);
        // Setting the document does not count as a change.
        QVERIFY(!edit.Modified());
        QTextCursor c = edit.TextCursor();
        c.setPosition(4);
        c.setPosition(7, QTextCursor::KeepAnchor);
        // The caller owns what MimeDataOf returns; the unique_ptr deletes it.
        std::unique_ptr<QMimeData> data(TRichTextEdit::MimeDataOf(c));
        QCOMPARE(data->text(), QStringLiteral("two"));
        QTextDocument back;
        // The offered RTF must read back to the selected text with its bold intact.
        QVERIFY(ReadRtf(data->data(QStringLiteral("text/rtf")), back).ok);
        QCOMPARE(back.toPlainText(), QStringLiteral("two"));
        QVERIFY(back.begin().begin().fragment().charFormat().fontWeight() >= QFont::DemiBold);
    }
};

QTEST_MAIN(RichTextEditTest)
#include "RichTextEditTest.moc"
