/*
 * Builds PropInfo and CustomPropInfo records from a class's getters and setters. Each is wrapped
 * in a lambda that takes the base TPersistent and casts it to C. The ordinal kinds (integer, char,
 * enumeration, Boolean and set) share Ordinal, which moves values as qint64; floats travel as long
 * double and strings as QString. Every wrapper casts its object to C without checking, so a record
 * must only be used with objects of class C.
 */
#pragma once
// Helpers that turn a class's getters and setters into property declarations:
//
//   Published<TPen>::Integer("Width", &TPen::Width, &TPen::SetWidth, 1)
//
// The getter's return type gives the value type; ordinal values travel as
// 64-bit integers and are cast back to it.

#include "Persistent.h"

#include <functional>
#include <type_traits>

namespace pennaro {

// The index matches the ordinal that Boolean stores: 0 names False and 1 names True.
inline constexpr const char* kBooleanNames[] = {"False", "True"};

template <class C>
struct Published {
    template <class G, class S>
    static PropInfo Integer(const char* name, G get, S set, std::optional<qint64> def = std::nullopt,
                            const IdentTable* idents = nullptr)
    {
        PropInfo p = Ordinal(name, PropType::Integer, get, set);
        p.defaultValue = def;
        // Only Integer assigns idents; the other builders leave that field as PropInfo makes it.
        p.idents = idents;
        return p;
    }

    template <class G, class S>
    static PropInfo Char(const char* name, G get, S set, std::optional<qint64> def = std::nullopt)
    {
        PropInfo p = Ordinal(name, PropType::Char, get, set);
        p.defaultValue = def;
        return p;
    }

    // E comes from the getter's return type. type_identity_t keeps def out of deduction, so a
    // default written as an enumerator still converts to optional<E>.
    template <class G, class S, class E = std::invoke_result_t<G, const C&>>
    static PropInfo Enum(const char* name, G get, S set, NameList names, std::type_identity_t<std::optional<E>> def = std::nullopt)
    {
        PropInfo p = Ordinal(name, PropType::Enumeration, get, set);
        p.names = names;
        // The default is stored as the enumerator's ordinal, the same number that getOrd yields.
        if (def)
            p.defaultValue = static_cast<qint64>(*def);
        return p;
    }

    template <class G, class S>
    static PropInfo Boolean(const char* name, G get, S set, std::optional<bool> def = std::nullopt)
    {
        // A Boolean is an enumeration over kBooleanNames, with true travelling as 1 and false as
        // 0.
        PropInfo p = Ordinal(name, PropType::Enumeration, get, set);
        p.names = kBooleanNames;
        if (def)
            p.defaultValue = *def ? 1 : 0;
        return p;
    }

    // A set travels as a bit mask: bit i stands for member i.
    template <class G, class S>
    static PropInfo Set(const char* name, G get, S set, NameList members, std::optional<qint64> def = std::nullopt)
    {
        // For example, with members 0 and 2 present the mask is 1 + 4 = 5.
        PropInfo p = Ordinal(name, PropType::Set, get, set);
        p.names = members;
        p.defaultValue = def;
        return p;
    }

    template <class G, class S>
    static PropInfo Float(const char* name, G get, S set)
    {
        PropInfo p;
        p.name = name;
        p.type = PropType::Float;
        p.getFloat = [get](const TPersistent& o) {
            // The value is widened to long double here and narrowed back in the setter to the
            // getter's own type, so a float getter's setter receives a float.
            return static_cast<long double>(std::invoke(get, static_cast<const C&>(o)));
        };
        p.setFloat = [set](TPersistent& o, long double v) {
            using V = std::invoke_result_t<G, const C&>;
            std::invoke(set, static_cast<C&>(o), static_cast<V>(v));
        };
        return p;
    }

    // constructorValue: what the constructor sets. When it is not empty, an
    // empty value is written so that it survives a save and load.
    template <class G, class S>
    static PropInfo String(const char* name, G get, S set, const QString& constructorValue = {})
    {
        PropInfo p;
        p.name = name;
        p.type = PropType::String;
        // Without this, an empty value would be left out, and loading would bring back the
        // constructor's non-empty value.
        p.writeEmptyString = !constructorValue.isEmpty();
        // The getter's result goes through a QString conversion, so getters returning another
        // string type convertible to QString also fit.
        p.getString = [get](const TPersistent& o) { return QString(std::invoke(get, static_cast<const C&>(o))); };
        p.setString = [set](TPersistent& o, const QString& v) { std::invoke(set, static_cast<C&>(o), v); };
        return p;
    }

    template <class G>
    static PropInfo Object(const char* name, G get, std::function<bool(const C&)> stored = {})
    {
        PropInfo p;
        p.name = name;
        p.type = PropType::Object;
        // No setter is recorded: the record only reaches the object through the pointer the getter
        // returns.
        p.getObject = [get](const TPersistent& o) -> TPersistent* {
            return std::invoke(get, static_cast<const C&>(o));
        };
        // Without a predicate, p.stored is left as PropInfo makes it.
        if (stored)
            p.stored = [stored](const TPersistent& o) { return stored(static_cast<const C&>(o)); };
        return p;
    }

    // A Boolean stored by the class itself, written only when true.
    template <class G, class S>
    static CustomPropInfo CustomBoolean(const char* name, G get, S set)
    {
        CustomPropInfo c;
        c.name = name;
        c.type = CustomType::Boolean;
        c.getBool = [get](const TPersistent& o) { return bool(std::invoke(get, static_cast<const C&>(o))); };
        // hasData is the getter itself, so the flag is written only when it is true.
        c.hasData = c.getBool;
        c.setBool = [set](TPersistent& o, bool v) { std::invoke(set, static_cast<C&>(o), v); };
        return c;
    }

    // Binary data stored by the class itself, written only when not empty.
    template <class G, class S>
    static CustomPropInfo CustomBinary(const char* name, G get, S set)
    {
        CustomPropInfo c;
        c.name = name;
        c.type = CustomType::Binary;
        c.getBinary = [get](const TPersistent& o) { return QByteArray(std::invoke(get, static_cast<const C&>(o))); };
        // hasData calls the getter again and checks whether the result is empty.
        c.hasData = [get](const TPersistent& o) { return !std::invoke(get, static_cast<const C&>(o)).isEmpty(); };
        c.setBinary = [set](TPersistent& o, const QByteArray& v) { std::invoke(set, static_cast<C&>(o), v); };
        return c;
    }

    // A list of strings, written only when not empty.
    template <class G, class S>
    static CustomPropInfo CustomStrings(const char* name, G get, S set)
    {
        CustomPropInfo c;
        c.name = name;
        c.type = CustomType::Strings;
        c.getStrings = [get](const TPersistent& o) { return QStringList(std::invoke(get, static_cast<const C&>(o))); };
        c.hasData = [get](const TPersistent& o) { return !std::invoke(get, static_cast<const C&>(o)).isEmpty(); };
        c.setStrings = [set](TPersistent& o, const QStringList& v) { std::invoke(set, static_cast<C&>(o), v); };
        return c;
    }

private:
    template <class G, class S>
    static PropInfo Ordinal(const char* name, PropType type, G get, S set)
    {
        PropInfo p;
        p.name = name;
        p.type = type;
        p.getOrd = [get](const TPersistent& o) {
            // The getter's result, whether an enum, bool, char or integer, is cast to qint64; true
            // becomes 1.
            return static_cast<qint64>(std::invoke(get, static_cast<const C&>(o)));
        };
        p.setOrd = [set](TPersistent& o, qint64 v) {
            using V = std::invoke_result_t<G, const C&>;
            // V is the getter's return type, so the setter receives the value cast back to it; 1
            // becomes true for a bool getter.
            std::invoke(set, static_cast<C&>(o), static_cast<V>(v));
        };
        return p;
    }
};

} // namespace pennaro
