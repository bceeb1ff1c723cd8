/*
 * Builds each class's flattened property lists when its TClassInfo is constructed, with the
 * parent's properties first, and looks properties up by name in those lists.
 */
#include "Persistent.h"

namespace pennaro {

TClassInfo::TClassInfo(const char* name, const TClassInfo* parent, Factory create, std::vector<PropInfo> props,
                       std::vector<CustomPropInfo> custom)
    : name_(name), parent_(parent), create_(create), own_(std::move(props)), ownCustom_(std::move(custom))
{
    if (parent_ != nullptr) {
        // The parent's already flattened lists are copied, so a chain of any depth costs one copy
        // per class; the parent must be constructed first.
        all_ = parent_->all_;
        allCustom_ = parent_->allCustom_;
    }
    // These pointers into own_ stay valid because own_ is never changed after this point and the
    // class cannot be copied.
    for (const PropInfo& p : own_)
        all_.push_back(&p);
    for (const CustomPropInfo& c : ownCustom_)
        allCustom_.push_back(&c);
}

bool TClassInfo::InheritsFrom(const TClassInfo& other) const
{
    for (const TClassInfo* c = this; c != nullptr; c = c->parent_)
        if (c == &other)
            return true;
    return false;
}

const PropInfo* TClassInfo::FindProperty(QStringView name) const
{
    // The first case-insensitive match wins, and inherited entries come before this class's own.
    for (const PropInfo* p : all_)
        if (name.compare(QLatin1String(p->name), Qt::CaseInsensitive) == 0)
            return p;
    return nullptr;
}

const CustomPropInfo* TClassInfo::FindCustomProperty(QStringView name) const
{
    for (const CustomPropInfo* c : allCustom_)
        if (name.compare(QLatin1String(c->name), Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
}

} // namespace pennaro
