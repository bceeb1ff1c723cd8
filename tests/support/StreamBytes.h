#pragma once
// Builds expected design-stream bytes in tests: S("Left") is the length byte
// and the characters, B(...) raw bytes.

#include <QByteArray>
#include <initializer_list>

namespace pennaro::test {

inline QByteArray S(const char* text)
{
    QByteArray b(text);
    b.prepend(static_cast<char>(b.size()));
    return b;
}

inline QByteArray B(std::initializer_list<int> bytes)
{
    QByteArray b;
    for (int v : bytes)
        b.append(static_cast<char>(v));
    return b;
}

inline QByteArray Int32(qint32 v)
{
    QByteArray b;
    for (int i = 0; i < 4; ++i)
        b.append(static_cast<char>((static_cast<quint32>(v) >> (8 * i)) & 0xFF));
    return b;
}

inline const QByteArray kTpf0("TPF0");

// One element record: signature, class, name, the given properties, the
// two closing zeros.
inline QByteArray Record(const char* cls, const char* name, const QByteArray& props)
{
    return kTpf0 + S(cls) + S(name) + props + B({0, 0});
}

// A design stream of the given records.
inline QByteArray Design(const QByteArray& records)
{
    return B({1}) + records + B({0});
}

// The four always-written geometry properties and the two flags.
inline QByteArray Base(int left, int top, int width, int height)
{
    return S("Left") + B({2, left}) + S("Top") + B({2, top}) + S("Width") + B({2, width}) + S("Height") +
           B({2, height}) + S("Locked") + B({8}) + S("Unselectable") + B({8});
}

} // namespace pennaro::test
