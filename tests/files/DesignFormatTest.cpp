// The encoding of designs: what the writer produces byte for byte, and the
// alternatives the reader accepts.

#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "design/OffscreenPanel.h"
#include "files/DesignStreamReader.h"
#include "files/DesignStreamWriter.h"
#include "files/Extended80.h"
#include "support/StreamBytes.h"
#include "support/DesignFixture.h"
#include "support/TestElements.h"

#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

// `QTest::addColumn` needs a registered metatype, so the `std::function` type can be a data
// column.
Q_DECLARE_METATYPE(std::function<void(pennaro::test::TTestAllKinds&)>)

namespace {

// Wraps one control in a one-element array, because `WriteDesignStream` takes a sequence of
// controls. This writes an element that need not sit on the panel.
QByteArray WriteOne(TControl* e)
{
    TControl* const one[] = {e};
    return WriteDesignStream(one);
}

// The properties part of the only record of a stream.
QByteArray PropertiesOf(const QByteArray& stream, const char* cls, const char* name)
{
    // Builds the same header a record starts with. Any mismatch returns a marker string that
    // cannot equal an expected byte sequence.
    const QByteArray head = B({1}) + kTpf0 + S(cls) + S(name);
    if (!stream.startsWith(head))
        return "<bad header>";
    // Drops the header and the final three bytes, which are the three trailing bytes that streams
    // built by hand here append after a record's properties.
    return stream.mid(head.size(), stream.size() - head.size() - 3);
}

} // namespace

class DesignFormatTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

private slots:
    void initTestCase() { RegisterTestClasses(); }
    void init() { f.Start(); }
    void cleanup() { f.Finish(); }

    // The writer keeps the stored name "Special1" and writes controls in panel order. The
    // untouched line writes only its base properties, while the shape adds `Transparent`,
    // `Brush.Color` and `Shape` as identifiers.
    void workedExamplesByteForByte()
    {
        auto* line = new TGLineShape(&owner);
        line->SetName(QStringLiteral("Special1"));
        line->SetBounds(10, 20, 100, 10);
        line->SetParent(panel.get());
        auto* shape = new TBCShapes(&owner);
        shape->SetName(QStringLiteral("Component3"));
        shape->SetBounds(5, 6, 80, 40);
        shape->Brush()->SetColor(clRed);
        shape->SetShape(stRoundRect);
        shape->SetParent(panel.get());

        const QByteArray expected = Design(
            Record("TGLineShape", "Special1", Base(10, 20, 100, 10)) +
            Record("TBCShapes", "Component3",
                   Base(5, 6, 80, 40) + S("Transparent") + B({8}) + S("Brush.Color") + B({7}) + S("clRed") +
                       S("Shape") + B({7}) + S("stRoundRect")));
        QCOMPARE(WriteDesignStream(panel->Controls()), expected);
    }

    // An empty design still has a frame of two bytes, and reading it back creates no elements and
    // adds no controls.
    void emptyDesignIsTwoBytes()
    {
        QCOMPARE(WriteDesignStream(panel->Controls()), B({1, 0}));
        QVERIFY(ReadDesignStream(B({1, 0}), &owner, panel.get()).empty());
        QVERIFY(panel->Controls().empty());
    }

    // A property at its default is omitted. `Anything`, `Styles` and `Caption` appear anyway:
    // `Anything` has no default, the empty `Styles` set is written, and the caption is written
    // with its value.
    void defaultsAreOmittedAndSentinelsWritten()
    {
        auto* e = new TTestAllKinds(&owner);
        e->SetName(QStringLiteral("T"));
        // Everything at its default except the properties without one.
        QCOMPARE(PropertiesOf(WriteOne(e), "TTestAllKinds", "T"),
                 Base(0, 0, 30, 20) + S("Anything") + B({2, 0}) + S("Styles") + B({0x0B, 0}) + S("Caption") +
                     B({6, 7}) + "Caption");
        // A property without default is left out only at -2147483648.
        e->SetAnything(std::numeric_limits<int>::min());
        // At the sentinel the property name is missing from the whole output, not just from its
        // value.
        QVERIFY(!WriteOne(e).contains(S("Anything")));
    }

    // Each row pairs a change with the exact bytes it must produce. Integers take the smallest
    // width that fits: -128 fits one byte, 300 is 0x012C and is written low byte first as 0x2C
    // 0x01, and -40000 needs 32 bits.
    void everyKindIsWrittenByTheRules_data()
    {
        QTest::addColumn<std::function<void(TTestAllKinds&)>>("change");
        QTest::addColumn<QByteArray>("bytes");
        using F = std::function<void(TTestAllKinds&)>;
        QTest::newRow("8-bit integer") << F([](auto& e) { e.SetCount(-128); }) << S("Count") + B({2, 0x80});
        QTest::newRow("16-bit integer") << F([](auto& e) { e.SetCount(300); }) << S("Count") + B({3, 0x2C, 0x01});
        QTest::newRow("32-bit integer") << F([](auto& e) { e.SetCount(-40000); }) << S("Count") + B({4}) + Int32(-40000);
        QTest::newRow("named colour") << F([](auto& e) { e.SetColor(clNavy); }) << S("Color") + B({7}) + S("clNavy");
        QTest::newRow("system colour") << F([](auto& e) { e.SetColor(clBtnFace); }) << S("Color") + B({7}) + S("clBtnFace");
        // A colour with no name is written as a 32-bit integer, low byte first: 0x123456 gives
        // 0x56 0x34 0x12 0x00.
        QTest::newRow("other colour") << F([](auto& e) { e.SetColor(0x123456); }) << S("Color") + B({4, 0x56, 0x34, 0x12, 0});
        QTest::newRow("character") << F([](auto& e) { e.SetLetter(u'B'); }) << S("Letter") + B({6, 1, 'B'});
        QTest::newRow("enumeration") << F([](auto& e) { e.SetKind(tkGamma); }) << S("Kind") + B({7}) + S("tkGamma");
        QTest::newRow("false") << F([](auto& e) { e.SetFlag(false); }) << S("Flag") + B({8});
        QTest::newRow("set") << F([](auto& e) { e.SetStyles(0b101); })
                             << S("Styles") + B({0x0B}) + S("tkAlpha") + S("tkGamma") + B({0});
        QTest::newRow("set off its default") << F([](auto& e) { e.SetOptions(0); }) << S("Options") + B({0x0B, 0});
        // 1.0 in 80-bit extended form has the mantissa 0x8000000000000000 followed by the exponent
        // 0x3FFF, all low byte first.
        QTest::newRow("float") << F([](auto& e) { e.SetRatio(1.0L); })
                               << S("Ratio") + B({5, 0, 0, 0, 0, 0, 0, 0, 0x80, 0xFF, 0x3F});
        QTest::newRow("string") << F([](auto& e) { e.SetNote(QStringLiteral("Hi")); }) << S("Note") + B({6, 2, 'H', 'i'});
        // Text that fits Windows-1252 is stored in that code page: "€" becomes 0x80 and "é"
        // becomes 0xE9.
        QTest::newRow("Windows-1252 string") << F([](auto& e) { e.SetNote(QStringLiteral("€ é")); })
                                             << S("Note") + B({6, 3, 0x80, ' ', 0xE9});
        // 256 characters no longer fit a one-byte length, so the string switches to the long form
        // with a four-byte count. 256 gives 0, 1, 0, 0.
        QTest::newRow("long string") << F([](auto& e) { e.SetNote(QString(256, QLatin1Char('x'))); })
                                     << S("Note") + B({0x0C, 0, 1, 0, 0}) + QByteArray(256, 'x');
        QTest::newRow("255 is still short") << F([](auto& e) { e.SetNote(QString(255, QLatin1Char('x'))); })
                                            << S("Note") + B({6, 255}) + QByteArray(255, 'x');
        // Text outside the code page is written as UTF-8 with a byte count. "Zoë 中" takes 8 bytes:
        // 1 + 1 + 2 + 1 + 3.
        QTest::newRow("text beyond the code page") << F([](auto& e) { e.SetNote(QStringLiteral("Zoë 中")); })
                                                   << S("Note") + B({0x14}) + Int32(8) + QByteArray("Zo\xC3\xAB \xE4\xB8\xAD");
        QTest::newRow("emptied caption") << F([](auto& e) { e.SetCaption(QString()); }) << S("Caption") + B({6, 0});
        QTest::newRow("cursor identifier") << F([](auto& e) { e.SetCursor(crCross); }) << S("Cursor") + B({7}) + S("crCross");
        QTest::newRow("hint") << F([](auto& e) { e.SetHint(QStringLiteral("h")); }) << S("Hint") + B({6, 1, 'h'});
        QTest::newRow("nested property") << F([](auto& e) { e.Payload()->SetLevel(5); }) << S("Payload.Level") + B({2, 5});
        QTest::newRow("nested binary") << F([](auto& e) { e.Payload()->SetData(QByteArray("\x00\x01", 2)); })
                                       << S("Payload.Data") + B({0x0A, 2, 0, 0, 0, 0, 1});
        // Each line in the list is written short or long by its own length. The 300-character line
        // gets the long form, with 300 = 0x012C giving 0x2C, 1, 0, 0.
        QTest::newRow("nested strings") << F([](auto& e) { e.Payload()->SetLines({QStringLiteral("a"), QString(300, 'b')}); })
                                        << S("Payload.Strings") + B({1, 6, 1, 'a', 0x0C, 0x2C, 1, 0, 0}) + QByteArray(300, 'b') + B({0});
        QTest::newRow("is-a-control flag") << F([](auto& e) { e.SetIsControl(true); }) << S("IsControl") + B({9});
    }
    // `before` must lack the bytes, which proves they come from the change and not from defaults.
    void everyKindIsWrittenByTheRules()
    {
        QFETCH(std::function<void(TTestAllKinds&)>, change);
        QFETCH(QByteArray, bytes);
        auto* e = new TTestAllKinds(&owner);
        e->SetName(QStringLiteral("T"));
        const QByteArray before = WriteOne(e);
        change(*e);
        const QByteArray after = WriteOne(e);
        QVERIFY2(after.contains(bytes), after.toHex(' ').constData());
        QVERIFY(!before.contains(bytes));

        // And it reads back to the same value.
        auto* copy = ReadDesignStream(after, &owner, panel.get()).at(0);
        // Both streams skip the 1 + 4 + 14 bytes before the name. The copy is renamed ComponentN,
        // whose name takes 11 bytes, while the original's "T" takes 2, so comparing what follows
        // checks that every property came back unchanged.
        QCOMPARE(WriteOne(copy).mid(1 + 4 + 14 + 11), after.mid(1 + 4 + 14 + 2));
    }

    // The storage condition wins over a non-default value: `Level` 3 would otherwise be written,
    // yet no `Payload` bytes appear.
    void storageConditionLeavesObjectOut()
    {
        auto* e = new TTestAllKinds(&owner);
        e->Payload()->SetLevel(3);
        e->SetStorePayload(false);
        QVERIFY(!WriteOne(e).contains("Payload"));
    }

    // The reader accepts class names, property names and identifiers in any case. It also takes an
    // integer for a float, an identifier for a Boolean, wide and UTF-8 strings, and a nested
    // property given by a qualified name. `Level` 10000 is 0x2710, so it arrives as 0x10 0x27.
    void propertiesReadInAnyOfTheAcceptedForms()
    {
        const QByteArray props =
            Base(1, 2, 3, 4) + S("COUNT") + B({4}) + Int32(70000) + S("color") + B({7}) + S("CLBLUE") +
            S("Ratio") + B({2, 3}) + S("Kind") + B({7}) + S("TKBETA") + S("Flag") + B({7}) + S("false") +
            S("Caption") + B({0x12}) + Int32(2) + QByteArray("\x2D\x4E\x87\x65", 4) + S("Note") + B({0x14}) +
            Int32(4) + QByteArray("\xE2\x82\xAC!") + S("Payload") + B({0x0D}) + S("payload.level") + B({3, 0x10, 0x27}) +
            S("Payload") + B({0x0E, 0x01, 0x00, 0x00}) + S("IsControl") + B({9});
        // The optional prefix: flags 2 with a child position.
        const QByteArray stream = B({1}) + kTpf0 + B({0xF2, 2, 5}) + S("ttestallkinds") + S("X") + props + B({0, 0, 0});
        auto read = ReadDesignStream(stream, &owner, panel.get());
        QCOMPARE(read.size(), std::size_t(1));
        auto* e = dynamic_cast<TTestAllKinds*>(read[0]);
        QVERIFY(e != nullptr);
        QCOMPARE(e->Count(), 70000);
        QCOMPARE(e->Color(), clBlue);
        // `Ratio` arrived as the integer 3 and reads back as the float 3.0.
        QCOMPARE(double(e->Ratio()), 3.0);
        QCOMPARE(e->Kind(), tkBeta);
        QCOMPARE(e->Flag(), false);
        QCOMPARE(e->Caption(), QStringLiteral("中文"));
        QCOMPARE(e->Note(), QStringLiteral("€!"));
        QCOMPARE(e->Payload()->Level(), 10000);
        QVERIFY(e->IsControl());
        // The bounds come from the base properties (1, 2, 3, 4) given at the start of the record.
        QCOMPARE(e->BoundsRect(), QRect(1, 2, 3, 4));
    }

    // The texts cover accents, several scripts, a character outside the basic plane, empty text
    // and a 400-character run. Each one must survive in both `Caption` and `Note`.
    void textSurvivesSaveAndLoad()
    {
        const QStringList texts = {QStringLiteral("Grüße, Café — “quoted” ™"), QStringLiteral("Ελληνικά 日本語 🙂"),
                                   QString(), QString(400, QChar(0x0416))};
        for (const QString& text : texts) {
            auto* e = new TTestAllKinds(&owner);
            e->SetCaption(text);
            e->SetNote(text);
            auto* copy = static_cast<TTestAllKinds*>(ReadDesignStream(WriteOne(e), &owner, panel.get()).at(0));
            QCOMPARE(copy->Caption(), text);
            QCOMPARE(copy->Note(), text);
        }
    }

    void binaryPayloadComesBackByteForByte()
    {
        QByteArray payload;
        // Because 7 and 256 share no factor, (i * 7) & 0xFF takes all 256 byte values in the first
        // 256 steps. The 1000 bytes therefore cover every value.
        for (int i = 0; i < 1000; ++i)
            payload.append(static_cast<char>((i * 7) & 0xFF));
        auto* e = new TTestAllKinds(&owner);
        e->Payload()->SetData(payload);
        const QByteArray first = WriteOne(e);
        auto* copy = static_cast<TTestAllKinds*>(ReadDesignStream(first, &owner, panel.get()).at(0));
        QCOMPARE(copy->Payload()->Data(), payload);
    }

    // Controls reach the panel in stream order. After the read, no element is still marked as
    // loading or reading, and each has a context menu from the post-load step.
    void elementsKeepStreamOrderAndLoadedRunsOnEach()
    {
        const QByteArray stream = Design(Record("TGLineShape", "A", Base(1, 1, 5, 5)) +
                                         Record("TBCShapes", "B", Base(2, 2, 5, 5)) +
                                         Record("TGLabelShapes", "C", Base(3, 3, 5, 5)));
        auto read = ReadDesignStream(stream, &owner, panel.get());
        QCOMPARE(read.size(), std::size_t(3));
        QCOMPARE(panel->Controls(), (std::vector<TControl*>{read[0], read[1], read[2]}));
        QCOMPARE(QString(read[1]->ClassType().Name()), QStringLiteral("TBCShapes"));
        for (TControl* c : read) {
            QVERIFY(!c->HasState(csLoading | csReading));
            QVERIFY(static_cast<TGGraphicControl*>(c)->ContextMenu() != nullptr);
        }
    }

    // "component0" and "Component2" already exist, so the reads get the lowest free numbers,
    // Component1 and Component3. This shows that taken names are matched regardless of case.
    void readElementsAreNamedComponentN()
    {
        auto* existing = new TGLineShape(&owner);
        existing->SetName(QStringLiteral("component0"));
        auto* other = new TGLineShape(&owner);
        other->SetName(QStringLiteral("Component2"));
        const QByteArray stream =
            Design(Record("TGLineShape", "Special1", Base(1, 1, 5, 5)) + Record("TGLineShape", "Special2", Base(1, 1, 5, 5)));
        auto read = ReadDesignStream(stream, &owner, panel.get());
        QCOMPARE(read[0]->Name(), QStringLiteral("Component1"));
        QCOMPARE(read[1]->Name(), QStringLiteral("Component3"));

        // Kept names, where asked for and still free.
        auto kept = ReadDesignStream(stream, &owner, panel.get(), {.keepStoredNames = true});
        QCOMPARE(kept[0]->Name(), QStringLiteral("Special1"));
        QCOMPARE(kept[1]->Name(), QStringLiteral("Special2"));
    }

    // Pasting shifts by 15 from the stored place, not from an earlier paste: 10 + 15 = 25 and 20 +
    // 15 = 35 both times. The second copy is Component1 because the first paste took Component0.
    void pasteMovesFifteenPixelsFromTheStoredPlace()
    {
        const QByteArray stream = Design(Record("TGLineShape", "A", Base(10, 20, 5, 5)));
        auto first = ReadDesignStream(stream, &owner, panel.get(), {.pasteMode = true});
        auto second = ReadDesignStream(stream, &owner, panel.get(), {.pasteMode = true});
        QCOMPARE(first[0]->BoundsRect(), QRect(25, 35, 5, 5));
        QCOMPARE(second[0]->BoundsRect(), QRect(25, 35, 5, 5));
        QCOMPARE(second[0]->Name(), QStringLiteral("Component1"));
    }
};

QTEST_MAIN(DesignFormatTest)
#include "DesignFormatTest.moc"
