#pragma once
// A table of named integer values (colour and cursor identifiers). Look-ups by
// name ignore letter case, as the design-file reader does.

#include <QString>
#include <optional>
#include <span>

namespace pennaro {

struct IdentEntry {
    int value;
    const char* name;
};

class IdentTable {
public:
    constexpr explicit IdentTable(std::span<const IdentEntry> entries) : entries_(entries) {}

    std::optional<QString> ToIdent(int value) const
    {
        for (const IdentEntry& e : entries_)
            if (e.value == value)
                return QString::fromLatin1(e.name);
        return std::nullopt;
    }

    std::optional<int> ToValue(QStringView ident) const
    {
        for (const IdentEntry& e : entries_)
            if (ident.compare(QLatin1String(e.name), Qt::CaseInsensitive) == 0)
                return e.value;
        return std::nullopt;
    }

    std::span<const IdentEntry> Entries() const { return entries_; }

private:
    std::span<const IdentEntry> entries_;
};

} // namespace pennaro
