/*
 * Parses a design stream record by record into new elements. ReadAll expects a list tag, reads
 * elements until a zero byte, then calls Loaded on each and consumes the end byte. Each record is
 * checked against the signature, and its class is looked up in ClassRegistry and then among the
 * owner's field classes. The element is then created, named through ComponentNames and given its
 * properties one dotted path at a time. ComponentNames is filled from the owner's components once
 * and marked as each name is given, so a generated name skips every ComponentN already present or
 * given earlier in the read.
 */
#include "DesignStreamReader.h"

#include "ClassRegistry.h"
#include "FilerError.h"
#include "ValueReader.h"

#include <bitset>

namespace pennaro {

namespace {

// Pixels added to Top and Left of each pasted element after its properties are read.
constexpr int kPasteOffset = 15;
// Highest N for generated names; taken_ holds one bit for each N from 0 to this value, 1001 in
// all.
constexpr int kMaxComponentNumber = 1000;

// Numbers N for which the owner already has a component "ComponentN";
// collected once per read, so naming stays linear in the design's size.
class ComponentNames {
public:
    // A null owner leaves every number free, so the first generated name is Component0.
    explicit ComponentNames(const TComponent* owner)
    {
        if (owner == nullptr)
            return;
        for (const TComponent* c : owner->Components())
            Take(c->Name());
    }

    // The smallest free "ComponentN", or nothing when all are taken.
    std::optional<QString> Next()
    {
        // next_ only moves forward, because numbers are only ever marked taken. Next marks nothing
        // itself, so without the Take that follows it would return the same name again. Example:
        // with Component0 and Component1 owned, the first call gives Component2, and after Take
        // the next gives Component3.
        while (next_ <= kMaxComponentNumber && taken_[static_cast<std::size_t>(next_)])
            ++next_;
        if (next_ > kMaxComponentNumber)
            return std::nullopt;
        return QStringLiteral("Component%1").arg(next_);
    }

    void Take(const QString& name)
    {
        static const QLatin1String prefix("Component");
        // The prefix matches in any letter case, so component12 marks 12, and a bare prefix
        // carries no number.
        if (!name.startsWith(prefix, Qt::CaseInsensitive) || name.size() == prefix.size())
            return;
        QStringView digits = QStringView(name).mid(prefix.size());
        bool ok = false;
        int n = digits.toInt(&ok);
        // Only the canonical spelling is the same name ("Component07" is not "Component7").
        if (ok && n >= 0 && n <= kMaxComponentNumber && QString::number(n) == digits)
            taken_[static_cast<std::size_t>(n)] = true;
    }

private:
    // Bit N is set when ComponentN is in use by the owner or was given during this read.
    std::bitset<kMaxComponentNumber + 1> taken_;
    int next_ = 0;
};

// Holds the read position, the target owner and parent, the options and the naming state for one
// stream; one is built per ReadDesignStream call.
class RecordReader {
public:
    RecordReader(const QByteArray& data, TComponent* owner, TControlContainer* parent, DesignReadOptions options)
        : in_(data), owner_(owner), parent_(parent), options_(options), names_(owner)
    {
    }

    std::vector<TControl*> ReadAll()
    {
        std::vector<TControl*> read;
        // A stream must open with a list tag; anything else is rejected as not a design stream.
        if (in_.ReadTag() != ValueTag::List)
            throw filer_errors::InvalidFormat();
        while (in_.PeekByte() != 0)
            read.push_back(ReadElement());
        // Loaded runs only once every record has been read. If any record throws, this loop is
        // never reached.
        for (TControl* e : read)
            e->Loaded();
        in_.ReadByte(); // list end
        return read;
    }

private:
    TControl* ReadElement()
    {
        // Every record starts with the four signature bytes; a mismatch means the position is not
        // at a record.
        QByteArray signature = in_.ReadBytes(4);
        if (signature != QByteArray(kSignature, 4))
            throw filer_errors::InvalidFormat();
        // The optional flag byte is consumed here so that the next byte read is the class name's
        // length.
        ReadPrefix();
        const QString className = in_.ReadShortString();
        const QString fileName = in_.ReadShortString();

        // The class must be found, be creatable and derive from TControl. That last check is what
        // makes the static_cast below valid.
        const TClassInfo* cls = ClassRegistry::Instance().Find(className);
        if (cls == nullptr && owner_ != nullptr)
            cls = owner_->FindFieldClass(className);
        if (cls == nullptr || !cls->CanCreate() || !cls->InheritsFrom(TControl::StaticClass()))
            throw filer_errors::ClassNotFound(className);

        TControl* element = static_cast<TControl*>(cls->Create(owner_));
        try {
            // csLoading is set before the parent and name are assigned. csReading covers only the
            // property loop and is cleared once both end bytes have checked out.
            element->SetState(csLoading);
            element->SetParent(parent_);
            GiveName(*element, fileName);
            element->SetState(csReading);
            // Properties run until a zero byte, which is then consumed; a second zero byte must
            // follow for the empty child list.
            while (in_.PeekByte() != 0)
                ReadProperty(*element);
            in_.ReadByte();
            // Elements have no children: the child list is empty.
            if (in_.ReadByte() != 0)
                throw filer_errors::InvalidFormat();
            element->ClearState(csReading);
            // The offset is added to the values just read, so a stored Top of 40 becomes 55.
            if (options_.pasteMode) {
                element->SetTop(element->Top() + kPasteOffset);
                element->SetLeft(element->Left() + kPasteOffset);
            }
        } catch (...) {
            delete element;
            throw;
        }
        return element;
    }

    // 0xF0 + flags; flag 2: a child position follows. Never written by us.
    void ReadPrefix()
    {
        // A first byte without all four high bits set is left in place as the class name's length.
        // 0xF0 is consumed alone. 0xF2 is consumed and the integer after it is read and discarded.
        std::uint8_t b = in_.PeekByte();
        if ((b & 0xF0) != 0xF0)
            return;
        in_.ReadByte();
        if (b & 0x02)
            in_.ReadIntegerAfter(in_.ReadTag());
    }

    // A stored name is kept only when the option is on, the name is non-empty and the owner has no
    // component by that name. Otherwise the next free ComponentN is given. When all 1001 numbers
    // are taken, the stored name is set as it is, even if it is empty.
    void GiveName(TControl& element, const QString& fileName)
    {
        if (options_.keepStoredNames && !fileName.isEmpty() &&
            (owner_ == nullptr || owner_->FindComponent(fileName) == nullptr)) {
            element.SetName(fileName);
            // Marking a kept name stops a later generated name from repeating it.
            names_.Take(fileName);
            return;
        }
        if (std::optional<QString> name = names_.Next()) {
            element.SetName(*name);
            names_.Take(*name);
        } else {
            element.SetName(fileName);
        }
    }

    void ReadProperty(TControl& element)
    {
        // The message is rewritten on the caught object and that object is rethrown, so its type
        // is kept. Example: Error reading Label1.A.B: Invalid property value. An unnamed element
        // shows its class name instead.
        const QString path = in_.ReadShortString();
        try {
            ReadPropertyPath(element, path);
        } catch (Exception& e) {
            const QString who = element.Name().isEmpty() ? QLatin1String(element.ClassType().Name()) : element.Name();
            e.SetMessage(QStringLiteral("Error reading %1.%2: %3").arg(who, path, e.Message()));
            throw;
        }
    }

    void ReadPropertyPath(TPersistent& root, const QString& path)
    {
        // Every part but the last must be an Object property whose getter returns a non-null
        // object, and the walk steps into that object. For A.B, the walk enters the object A
        // returns and sets B there.
        TPersistent* obj = &root;
        const QList<QStringView> parts = QStringView(path).split(QLatin1Char('.'));
        for (qsizetype i = 0; i + 1 < parts.size(); ++i) {
            const PropInfo* p = obj->ClassType().FindProperty(parts[i]);
            if (p == nullptr)
                throw filer_errors::UnknownProperty();
            TPersistent* sub = p->type == PropType::Object ? p->getObject(*obj) : nullptr;
            if (sub == nullptr)
                throw filer_errors::InvalidPath();
            obj = sub;
        }
        const QStringView last = parts.back();
        // The last part is tried as a declared property before a custom one, so a declared
        // property hides a custom one of the same name.
        if (const PropInfo* p = obj->ClassType().FindProperty(last)) {
            ReadValue(*obj, *p);
            return;
        }
        if (const CustomPropInfo* c = obj->ClassType().FindCustomProperty(last)) {
            ReadCustom(*obj, *c);
            return;
        }
        throw filer_errors::UnknownProperty();
    }

    // Case-insensitive linear search; the position found is the ordinal, and -1 means absent.
    static qint64 NameIndex(NameList names, QStringView name)
    {
        for (std::size_t i = 0; i < names.size(); ++i)
            if (name.compare(QLatin1String(names[i]), Qt::CaseInsensitive) == 0)
                return static_cast<qint64>(i);
        return -1;
    }

    void ReadValue(TPersistent& obj, const PropInfo& p)
    {
        const ValueTag tag = in_.ReadTag();
        switch (p.type) {
        case PropType::Integer: {
            // An identifier is mapped through the property's ident table, and it is invalid
            // without a table or a match. Any other tag must be an integer tag, or
            // ReadIntegerAfter throws InvalidValue.
            if (tag == ValueTag::Ident) {
                const QString ident = in_.ReadShortString();
                std::optional<int> v = p.idents ? p.idents->ToValue(ident) : std::nullopt;
                if (!v)
                    throw filer_errors::InvalidValue();
                p.setOrd(obj, *v);
                return;
            }
            p.setOrd(obj, in_.ReadIntegerAfter(tag));
            return;
        }
        case PropType::Char: {
            if (tag != ValueTag::String && tag != ValueTag::LString && tag != ValueTag::Utf8String &&
                tag != ValueTag::WString)
                throw filer_errors::InvalidValue();
            // Exactly one UTF-16 unit is accepted, and its code becomes the ordinal.
            const QString s = in_.ReadStringAfter(tag);
            if (s.size() != 1)
                throw filer_errors::InvalidValue();
            p.setOrd(obj, s[0].unicode());
            return;
        }
        case PropType::Enumeration: {
            QString name;
            // The boolean tags stand for the enumeration names False and True, which is how the
            // writer stores those two names.
            if (tag == ValueTag::False)
                name = QStringLiteral("False");
            else if (tag == ValueTag::True)
                name = QStringLiteral("True");
            else if (tag == ValueTag::Ident)
                name = in_.ReadShortString();
            else
                throw filer_errors::InvalidValue();
            const qint64 v = NameIndex(p.names, name);
            if (v < 0)
                throw filer_errors::InvalidValue();
            p.setOrd(obj, v);
            return;
        }
        case PropType::Set: {
            if (tag != ValueTag::Set)
                throw filer_errors::InvalidValue();
            // Each member sets the bit at its ordinal, and the list ends at an empty name. With
            // names a, b, c, d, the members b and d give 0b1010 = 10. A repeated member sets the
            // same bit again.
            qint64 bits = 0;
            for (;;) {
                const QString member = in_.ReadShortString();
                if (member.isEmpty())
                    break;
                const qint64 i = NameIndex(p.names, member);
                if (i < 0)
                    throw filer_errors::InvalidValue();
                bits |= qint64(1) << i;
            }
            p.setOrd(obj, bits);
            return;
        }
        // Accepts the extended tag or any integer tag; ReadFloatAfter converts the integer.
        case PropType::Float: p.setFloat(obj, in_.ReadFloatAfter(tag)); return;
        case PropType::String: p.setString(obj, in_.ReadStringAfter(tag)); return;
        case PropType::Object:
            // Owned sub-objects are stored under dotted paths; an empty
            // reference, a collection or a component name is accepted and
            // leaves the object as it is.
            if (tag != ValueTag::Nil && tag != ValueTag::Collection && tag != ValueTag::Ident)
                throw filer_errors::InvalidValue();
            // The value is consumed only to keep the position aligned with the next property.
            in_.SkipValueAfter(tag);
            return;
        }
    }

    // Each custom kind accepts only its own tag and throws InvalidValue for any other.
    void ReadCustom(TPersistent& obj, const CustomPropInfo& c)
    {
        const ValueTag tag = in_.ReadTag();
        switch (c.type) {
        case CustomType::Boolean:
            if (tag != ValueTag::False && tag != ValueTag::True)
                throw filer_errors::InvalidValue();
            c.setBool(obj, tag == ValueTag::True);
            return;
        case CustomType::Binary:
            if (tag != ValueTag::Binary)
                throw filer_errors::InvalidValue();
            // The length is a 32-bit count; a negative or oversized count fails inside ReadBytes
            // with a read error.
            c.setBinary(obj, in_.ReadBytes(in_.ReadInt32()));
            return;
        case CustomType::Strings: {
            if (tag != ValueTag::List)
                throw filer_errors::InvalidValue();
            QStringList list;
            // Each item carries its own string tag; the list ends at a null tag, whose byte is
            // consumed afterwards.
            while (in_.PeekTag() != ValueTag::Null)
                list.append(in_.ReadStringAfter(in_.ReadTag()));
            in_.ReadByte();
            c.setStrings(obj, list);
            return;
        }
        }
    }

    ValueReader in_;
    TComponent* owner_;
    TControlContainer* parent_;
    DesignReadOptions options_;
    // Filled from the owner only at construction; after that it changes only through Take.
    ComponentNames names_;
};

} // namespace

// Each call gets a fresh reader, so naming state never carries over between streams.
std::vector<TControl*> ReadDesignStream(const QByteArray& data, TComponent* owner, TControlContainer* parent,
                                        DesignReadOptions options)
{
    RecordReader reader(data, owner, parent, options);
    return reader.ReadAll();
}

} // namespace pennaro
