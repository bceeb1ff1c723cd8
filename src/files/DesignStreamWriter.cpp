/*
 * Serialises elements into the layout DesignStreamReader parses. WriteDesignStream opens a list,
 * RecordWriter writes one record per element in span order, and a null tag closes the list. A
 * record holds the signature, class name and element name, then the declared properties followed
 * by the custom ones. It ends with two null tags: one for the properties, one for the empty child
 * list. Values equal to their defaults are left out.
 */
#include "DesignStreamWriter.h"

#include "ValueWriter.h"

namespace pennaro {

namespace {

// A property without a declared default counts as having this one.
constexpr qint64 kNoDefault = -2147483648LL;

class RecordWriter {
public:
    explicit RecordWriter(ValueWriter& out) : out_(out) {}

    void WriteElement(const TControl& element)
    {
        out_.WriteByte(kSignature[0]);
        out_.WriteByte(kSignature[1]);
        out_.WriteByte(kSignature[2]);
        out_.WriteByte(kSignature[3]);
        // The class name is what the reader looks up; no flag byte is written before it.
        out_.WriteShortString(QString::fromLatin1(element.ClassType().Name()));
        out_.WriteShortString(element.Name());
        WriteProperties(element, QString());
        out_.WriteTag(ValueTag::Null); // end of properties
        out_.WriteTag(ValueTag::Null); // end of children
    }

private:
    // A property without a stored predicate is always considered; a custom property is written
    // only when it has a hasData predicate and that predicate returns true.
    void WriteProperties(const TPersistent& obj, const QString& prefix)
    {
        const TClassInfo& cls = obj.ClassType();
        for (const PropInfo* p : cls.Properties())
            if (!p->stored || p->stored(obj))
                WriteProperty(obj, *p, prefix);
        for (const CustomPropInfo* c : cls.CustomProperties())
            if (c->hasData && c->hasData(obj))
                WriteCustom(obj, *c, prefix);
    }

    // Writes the full path: the enclosing objects' prefix followed by the name, so A. and B give
    // A.B.
    void Name(const QString& prefix, const char* name) { out_.WriteShortString(prefix + QLatin1String(name)); }

    void WriteProperty(const TPersistent& obj, const PropInfo& p, const QString& prefix)
    {
        switch (p.type) {
        case PropType::Integer: {
            qint64 v = p.getOrd(obj);
            // With no declared default, only the value -2147483648 is left out.
            if (v == p.defaultValue.value_or(kNoDefault))
                return;
            Name(prefix, p.name);
            // A value the ident table can name goes out as that identifier, which the reader maps
            // back through the same table.
            std::optional<QString> ident = p.idents ? p.idents->ToIdent(static_cast<int>(v)) : std::nullopt;
            if (ident)
                out_.WriteIdent(*ident);
            else
                out_.WriteInteger(v);
            return;
        }
        case PropType::Char: {
            qint64 v = p.getOrd(obj);
            if (v == p.defaultValue.value_or(kNoDefault))
                return;
            Name(prefix, p.name);
            out_.WriteString(QString(QChar(static_cast<char16_t>(v))));
            return;
        }
        case PropType::Enumeration: {
            qint64 v = p.getOrd(obj);
            // An ordinal outside the name list has no name to store and is skipped entirely.
            if (v == p.defaultValue.value_or(kNoDefault) || v < 0 || v >= static_cast<qint64>(p.names.size()))
                return;
            Name(prefix, p.name);
            const QLatin1String name(p.names[static_cast<std::size_t>(v)]);
            // The names False and True go out as boolean tags; the reader turns those tags back
            // into these names.
            if (name == QLatin1String("False"))
                out_.WriteBoolean(false);
            else if (name == QLatin1String("True"))
                out_.WriteBoolean(true);
            else
                out_.WriteIdent(QString(name));
            return;
        }
        case PropType::Set: {
            qint64 v = p.getOrd(obj);
            // Unlike the other ordinal kinds, a set with no declared default is always written,
            // even when empty.
            if (p.defaultValue && v == *p.defaultValue)
                return;
            Name(prefix, p.name);
            out_.WriteTag(ValueTag::Set);
            // Bit i stands for names[i], and bits beyond the name count are dropped. The closing
            // zero byte reads back as an empty name, which ends the member list.
            for (std::size_t i = 0; i < p.names.size(); ++i)
                if ((v >> i) & 1)
                    out_.WriteShortString(QString::fromLatin1(p.names[i]));
            out_.WriteByte(0);
            return;
        }
        case PropType::Float: {
            long double v = p.getFloat(obj);
            // Zero is left out whatever the declared default is.
            if (v == 0)
                return;
            Name(prefix, p.name);
            out_.WriteFloat(v);
            return;
        }
        case PropType::String: {
            QString v = p.getString(obj);
            // An empty string is written only when the property asks for it with writeEmptyString.
            if (v.isEmpty() && !p.writeEmptyString)
                return;
            Name(prefix, p.name);
            out_.WriteString(v);
            return;
        }
        case PropType::Object: {
            const TPersistent* sub = p.getObject(obj);
            // An object gets no value of its own: its properties are written with name and a dot
            // added to the prefix, and a null object writes nothing.
            if (sub != nullptr)
                WriteProperties(*sub, prefix + QLatin1String(p.name) + QLatin1Char('.'));
            return;
        }
        }
    }

    void WriteCustom(const TPersistent& obj, const CustomPropInfo& c, const QString& prefix)
    {
        Name(prefix, c.name);
        switch (c.type) {
        case CustomType::Boolean: out_.WriteBoolean(c.getBool(obj)); return;
        case CustomType::Binary: out_.WriteBinary(c.getBinary(obj)); return;
        case CustomType::Strings: out_.WriteStrings(c.getStrings(obj)); return;
        }
    }

    ValueWriter& out_;
};

} // namespace

QByteArray WriteDesignStream(std::span<TControl* const> elements)
{
    ValueWriter out;
    out.WriteTag(ValueTag::List);
    RecordWriter records(out);
    for (const TControl* e : elements)
        records.WriteElement(*e);
    out.WriteTag(ValueTag::Null);
    return out.Data();
}

} // namespace pennaro
