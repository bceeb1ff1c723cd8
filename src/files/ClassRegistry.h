#pragma once
// The element classes a design stream may name: one table for the program.

#include "platform/Persistent.h"

#include <vector>

namespace pennaro {

class ClassRegistry {
public:
    static ClassRegistry& Instance();

    // Registering the same class again keeps its first place.
    void Register(const TClassInfo& cls);
    void Unregister(const TClassInfo& cls);
    // Class names compare without regard to letter case.
    const TClassInfo* Find(QStringView name) const;
    const std::vector<const TClassInfo*>& Classes() const { return classes_; }

private:
    std::vector<const TClassInfo*> classes_;
};

} // namespace pennaro
