#pragma once
// Published properties: every persistent class declares its properties once,
// in order, with their stream defaults. The design-file reader and writer walk
// these declarations; no class stores itself.

#include "IdentTable.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <span>
#include <vector>

namespace pennaro {

class TPersistent;
class TComponent;

enum class PropType {
    Integer,     // 8/16/32-bit integers, colours, cursors
    Char,        // a single character
    Enumeration, // Booleans included (value names "False", "True")
    Set,         // bit i set = member i
    Float,       // extended precision
    String,
    Object,      // an owned sub-object stored under a dotted path
};

// Value names of an enumeration or members of a set, by ordinal.
using NameList = std::span<const char* const>;

struct PropInfo {
    const char* name = "";
    PropType type = PropType::Integer;
    // Ordinal types: the declared default. None means the property is always
    // written (it counts as having the default -2147483648).
    std::optional<qint64> defaultValue;
    const IdentTable* idents = nullptr; // identifiers of integer values
    NameList names;                     // enumeration values or set members
    // A string whose constructor value is not empty: the empty string must be
    // written, or reading would bring the constructor value back.
    bool writeEmptyString = false;

    std::function<qint64(const TPersistent&)> getOrd;
    std::function<void(TPersistent&, qint64)> setOrd;
    std::function<long double(const TPersistent&)> getFloat;
    std::function<void(TPersistent&, long double)> setFloat;
    std::function<QString(const TPersistent&)> getString;
    std::function<void(TPersistent&, const QString&)> setString;
    std::function<TPersistent*(const TPersistent&)> getObject;
    // Storage condition; empty means always stored.
    std::function<bool(const TPersistent&)> stored;
};

// Properties a class stores itself after its published ones ("Data",
// "Strings", "IsControl").
enum class CustomType { Boolean, Binary, Strings };

struct CustomPropInfo {
    const char* name = "";
    CustomType type = CustomType::Boolean;
    std::function<bool(const TPersistent&)> hasData; // written only when true
    std::function<bool(const TPersistent&)> getBool;
    std::function<void(TPersistent&, bool)> setBool;
    std::function<QByteArray(const TPersistent&)> getBinary;
    std::function<void(TPersistent&, const QByteArray&)> setBinary;
    std::function<QStringList(const TPersistent&)> getStrings;
    std::function<void(TPersistent&, const QStringList&)> setStrings;
};

// What the program knows of a class at run time: its name, its base, how to
// construct it and its properties.
class TClassInfo {
public:
    using Factory = TPersistent* (*)(TComponent* owner);

    TClassInfo(const char* name, const TClassInfo* parent, Factory create, std::vector<PropInfo> props,
               std::vector<CustomPropInfo> custom = {});
    TClassInfo(const TClassInfo&) = delete;
    TClassInfo& operator=(const TClassInfo&) = delete;

    const char* Name() const { return name_; }
    const TClassInfo* Parent() const { return parent_; }
    bool InheritsFrom(const TClassInfo& other) const;
    bool CanCreate() const { return create_ != nullptr; }
    TPersistent* Create(TComponent* owner) const { return create_ ? create_(owner) : nullptr; }

    // Inherited properties first, then this class's, in declaration order.
    const std::vector<const PropInfo*>& Properties() const { return all_; }
    const std::vector<const CustomPropInfo*>& CustomProperties() const { return allCustom_; }
    // Property names compare without regard to letter case.
    const PropInfo* FindProperty(QStringView name) const;
    const CustomPropInfo* FindCustomProperty(QStringView name) const;

private:
    const char* name_;
    const TClassInfo* parent_;
    Factory create_;
    std::vector<PropInfo> own_;
    std::vector<CustomPropInfo> ownCustom_;
    std::vector<const PropInfo*> all_;
    std::vector<const CustomPropInfo*> allCustom_;
};

class TPersistent {
public:
    virtual ~TPersistent() = default;
    virtual const TClassInfo& ClassType() const = 0;
    bool InheritsFrom(const TClassInfo& cls) const { return ClassType().InheritsFrom(cls); }
};

} // namespace pennaro
