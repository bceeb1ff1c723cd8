// Damaged and hostile design streams: each failure ends in its message, and
// nothing half-read stays behind.

#include "elements/graphics/Glines.h"
#include "design/OffscreenPanel.h"
#include "files/DesignStreamReader.h"
#include "files/FilerError.h"
#include "support/StreamBytes.h"
#include "support/DesignFixture.h"
#include "support/TestElements.h"

#include <QtTest>

using namespace pennaro;
using namespace pennaro::test;

// Each test function runs between `f.Start()` and `f.Finish()`. The `owner` and `panel` references
// alias the fixture's members, so every read targets the fixture's owner and panel.
class DesignErrorsTest : public QObject {
    Q_OBJECT

    DesignFixture f;
    TComponent& owner = f.owner;
    std::unique_ptr<OffscreenPanel>& panel = f.panel;

    // Turns a read into one comparable string: an `EFilerError` gives its bare message, any other
    // `Exception` gives its message prefixed with "other: ", and a read that returns normally
    // gives "<no error>". One `QCOMPARE` can therefore tell filer errors, other failures and
    // success apart.
    QString ReadError(const QByteArray& stream)
    {
        try {
            ReadDesignStream(stream, &owner, panel.get());
        } catch (const EFilerError& e) {
            return e.Message();
        } catch (const Exception& e) {
            return QStringLiteral("other: ") + e.Message();
        }
        return QStringLiteral("<no error>");
    }

private slots:
    void initTestCase() { RegisterTestClasses(); }
    // QtTest calls `init` before and `cleanup` after every test function, and before and after
    // every data row. Elements read by one row are gone before the next.
    void init() { f.Start(); }
    void cleanup() { f.Finish(); }

    // Each row pairs a damaged stream with the exact message expected. Property-level messages
    // name the element "Component0", not its stored name "L", because the reader replaces stored
    // names with the first free ComponentN.
    void failures_data()
    {
        QTest::addColumn<QByteArray>("stream");
        QTest::addColumn<QString>("message");
        const QByteArray head = B({1}) + kTpf0 + S("TGLineShape") + S("L");
        // Only property bytes are appended after the header, with no terminators. Each row decides
        // how the record ends, which "no end of properties" relies on to cut the stream short.
        auto element = [&](const QByteArray& props) { return head + props; };
        QTest::newRow("empty file") << QByteArray() << "Stream read error";
        QTest::newRow("no list begin") << B({0, 0}) << "Invalid stream format";
        QTest::newRow("wrong signature") << B({1}) + QByteArray("TPF1") + S("TGLineShape") << "Invalid stream format";
        QTest::newRow("truncated header") << B({1}) + kTpf0 + B({11}) + QByteArray("TGLine") << "Stream read error";
        // An unknown class and an abstract base class both end in the same "not found" message.
        // The abstract class cannot be created from a stream.
        QTest::newRow("unknown class") << B({1}) + kTpf0 + S("TFrobnicator") + S("X") + B({0, 0, 0})
                                       << "Class TFrobnicator not found";
        QTest::newRow("abstract class") << B({1}) + kTpf0 + S("TGGraphicControl") + S("X") + B({0, 0, 0})
                                        << "Class TGGraphicControl not found";
        QTest::newRow("unknown property") << element(S("Colour") + B({2, 1}))
                                          << "Error reading Component0.Colour: Property does not exist";
        QTest::newRow("string for an integer") << element(S("Left") + B({6, 1, 'x'}))
                                               << "Error reading Component0.Left: Invalid property value";
        QTest::newRow("unknown identifier") << element(S("Pen.Color") + B({7}) + S("clOrange"))
                                            << "Error reading Component0.Pen.Color: Invalid property value";
        QTest::newRow("unknown enumeration value") << element(S("LineStyle") + B({7}) + S("stCurly"))
                                                   << "Error reading Component0.LineStyle: Invalid property value";
        QTest::newRow("true for an enumeration") << element(S("LineStyle") + B({9}))
                                                 << "Error reading Component0.LineStyle: Invalid property value";
        QTest::newRow("integer for a Boolean") << element(S("Locked") + B({2, 1}))
                                               << "Error reading Component0.Locked: Invalid property value";
        QTest::newRow("unknown tag") << element(S("Left") + B({0x42}))
                                     << "Error reading Component0.Left: Invalid property value";
        // A dotted path that passes through a scalar such as `Left` is an invalid path. One whose
        // parts are absent on the element, as in the next two rows, reports that the property does
        // not exist.
        QTest::newRow("path through an integer") << element(S("Left.Width") + B({2, 1}))
                                                 << "Error reading Component0.Left.Width: Invalid property path";
        QTest::newRow("path through nothing") << element(S("Brush.Color") + B({2, 1}))
                                              << "Error reading Component0.Brush.Color: Property does not exist";
        QTest::newRow("unknown sub-property") << element(S("Pen.Size") + B({2, 1}))
                                              << "Error reading Component0.Pen.Size: Property does not exist";
        // Declared lengths are not trusted. A count far past the remaining bytes, a negative count
        // and an oversized wide-string count all end in a read error tied to `Hint`.
        QTest::newRow("length beyond the end") << element(S("Hint") + B({0x0C}) + Int32(0x7FFFFFF0) + "abc")
                                               << "Error reading Component0.Hint: Stream read error";
        QTest::newRow("negative length") << element(S("Hint") + B({0x0C}) + Int32(-5) + "abc")
                                         << "Error reading Component0.Hint: Stream read error";
        QTest::newRow("wide string beyond the end") << element(S("Hint") + B({0x12}) + Int32(0x40000000) + "ab")
                                                    << "Error reading Component0.Hint: Stream read error";
        QTest::newRow("value cut off") << element(S("Left") + B({4, 1, 2}))
                                       << "Error reading Component0.Left: Stream read error";
        // This message has no "Error reading" prefix. The last property is read whole, so the
        // failure comes after it, while looking for the end of the properties, where no property
        // is being read.
        QTest::newRow("no end of properties") << element(S("Left") + B({2, 1})) << "Stream read error";
        QTest::newRow("children where none may be") << element(B({0, 1}) + kTpf0) << "Invalid stream format";
        QTest::newRow("no list end") << element(B({0, 0})) << "Stream read error";
        // The repeated bytes form a list nested far deeper than a real design. The expected
        // outcome is an invalid value on `Pen`, reported as a message rather than anything worse.
        QTest::newRow("deeply nested list") << element(S("Pen") + B({0x0E, 1}) + S("x") + QByteArray(200, 1))
                                            << "Error reading Component0.Pen: Invalid property value";
    }
    void failures()
    {
        QFETCH(QByteArray, stream);
        QFETCH(QString, message);
        QCOMPARE(ReadError(stream), message);
    }

    // The first record is complete and the second fails on an unknown property. The error names
    // Component1 because the first element already took Component0.
    void elementsReadBeforeAFailureStayWithoutLoaded()
    {
        const QByteArray stream =
            B({1}) + Record("TGLineShape", "A", Base(1, 1, 5, 5)) + kTpf0 + S("TGLineShape") + S("B") + S("Bogus") + B({2, 1});
        QCOMPARE(ReadError(stream), QStringLiteral("Error reading Component1.Bogus: Property does not exist"));
        // One control and one component mean the half-read second element was removed from both
        // the panel and the owner.
        QCOMPARE(panel->Controls().size(), std::size_t(1));
        QCOMPARE(owner.Components().size(), std::size_t(1));
        auto* first = static_cast<TGGraphicControl*>(panel->Controls()[0]);
        QCOMPARE(first->Name(), QStringLiteral("Component0"));
        // A successful read gives every element a context menu, as `DesignFormatTest` checks. A
        // null one here shows that the post-load step never ran, because the read as a whole
        // failed.
        QVERIFY(first->ContextMenu() == nullptr);
    }

    void allComponentNamesTaken()
    {
        // The loop is inclusive, so it takes the 1001 names Component0 to Component1000 and leaves
        // no ComponentN name in that range free.
        for (int n = 0; n <= 1000; ++n)
            (new TComponent(&owner))->SetName(QStringLiteral("Component%1").arg(n));
        // The stored name stays; a taken one is an error.
        auto read = ReadDesignStream(Design(Record("TGLineShape", "Special9", Base(1, 1, 5, 5))), &owner, panel.get());
        QCOMPARE(read.at(0)->Name(), QStringLiteral("Special9"));
        // "component5" collides with "Component5", so name clashes are found regardless of case.
        // The clash comes from outside the filer error type, hence the "other: " prefix.
        QCOMPARE(ReadError(Design(Record("TGLineShape", "component5", Base(1, 1, 5, 5)))),
                 QStringLiteral("other: A component named component5 already exists"));
        // Without a name, errors name the class.
        QCOMPARE(ReadError(B({1}) + kTpf0 + S("TGLineShape") + S("") + S("Nope") + B({2, 1})),
                 QStringLiteral("Error reading TGLineShape.Nope: Property does not exist"));
        // The only control left is Special9 from the successful read. Neither failing read left an
        // element behind.
        QCOMPARE(panel->Controls().size(), std::size_t(1));
    }
};

QTEST_MAIN(DesignErrorsTest)
#include "DesignErrorsTest.moc"
