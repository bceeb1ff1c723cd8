/*
 * Checks the integer helpers in Numeric.h against fixed cases. Round sends exact halves to the
 * even neighbour. Trunc and Div drop the fraction toward zero. MulDiv rounds halves away from
 * zero, keeps its product wider than int, and gives -1 for a zero divisor.
 */
#include "platform/Numeric.h"

#include <QtTest>

using namespace pennaro;

class NumericTest : public QObject {
    Q_OBJECT
private slots:
    void roundTiesToEven_data()
    {
        QTest::addColumn<double>("value");
        QTest::addColumn<int>("expected");
        QTest::newRow("0.5") << 0.5 << 0;
        QTest::newRow("1.5") << 1.5 << 2;
        QTest::newRow("2.5") << 2.5 << 2;
        QTest::newRow("4.5") << 4.5 << 4;
        QTest::newRow("-0.5") << -0.5 << 0;
        QTest::newRow("-1.5") << -1.5 << -2;
        QTest::newRow("-2.5") << -2.5 << -2;
        // Only an exact half goes to even: 2.5000001 lies just above the tie, so it rounds up to
        // 3.
        QTest::newRow("2.5000001") << 2.5000001 << 3;
        QTest::newRow("1.3") << 1.3 << 1;
    }
    void roundTiesToEven()
    {
        QFETCH(double, value);
        QFETCH(int, expected);
        QCOMPARE(Round(value), expected);
    }

    void truncAndDivGoTowardZero()
    {
        QCOMPARE(Trunc(2.9), 2);
        QCOMPARE(Trunc(-2.9), -2);
        QCOMPARE(Div(7, 2), 3);
        QCOMPARE(Div(-7, 2), -3);
        // Each division truncates on its own: 191/2 gives 95 and 20/2 gives 10, so the difference
        // is 85.
        QCOMPARE(Div(191, 2) - Div(20, 2), 85);
    }

    void mulDiv_data()
    {
        QTest::addColumn<int>("a");
        QTest::addColumn<int>("b");
        QTest::addColumn<int>("c");
        QTest::addColumn<int>("expected");
        QTest::newRow("exact") << 10 << 6 << 3 << 20;
        QTest::newRow("rounds half up") << 5 << 1 << 2 << 3;
        QTest::newRow("rounds half away from zero") << -5 << 1 << 2 << -3;
        QTest::newRow("below half") << 4 << 1 << 3 << 1;
        // 2000000000 × 3 is 6000000000, beyond 32 bits, yet divided by 4 it gives 1500000000,
        // which fits; the row passes only if the product is held wider than int.
        QTest::newRow("64-bit intermediate") << 2000000000 << 3 << 4 << 1500000000;
        // 7 × 2 / -4 is -3.5, which rounds away from zero to -4.
        QTest::newRow("negative divisor") << 7 << 2 << -4 << -4;
        QTest::newRow("zero divisor") << 7 << 2 << 0 << -1;
    }
    void mulDiv()
    {
        QFETCH(int, a);
        QFETCH(int, b);
        QFETCH(int, c);
        QFETCH(int, expected);
        QCOMPARE(MulDiv(a, b, c), expected);
    }
};

QTEST_APPLESS_MAIN(NumericTest)
#include "NumericTest.moc"
