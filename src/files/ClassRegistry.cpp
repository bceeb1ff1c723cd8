/*
 * Keeps one program-wide list of class descriptors, created on first use by Instance. Register
 * appends a pointer only when it is not already there, Unregister drops it, and Find returns the
 * first entry whose name matches in any letter case.
 */
#include "ClassRegistry.h"

#include <algorithm>

namespace pennaro {

ClassRegistry& ClassRegistry::Instance()
{
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::Register(const TClassInfo& cls)
{
    if (std::find(classes_.begin(), classes_.end(), &cls) == classes_.end())
        classes_.push_back(&cls);
}

void ClassRegistry::Unregister(const TClassInfo& cls)
{
    classes_.erase(std::remove(classes_.begin(), classes_.end(), &cls), classes_.end());
}

const TClassInfo* ClassRegistry::Find(QStringView name) const
{
    for (const TClassInfo* c : classes_)
        if (name.compare(QLatin1String(c->Name()), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace pennaro
