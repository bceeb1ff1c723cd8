/*
 * Keeps owned components in insertion order and in a hash keyed by case-folded name. A component
 * joins its owner in its constructor and leaves it in its destructor. An owner's destructor
 * deletes what it owns, newest first.
 */
#include "Component.h"

#include "Exception.h"

#include <algorithm>

namespace pennaro {

const TClassInfo& TComponent::StaticClass()
{
    static const TClassInfo info("TComponent", nullptr, nullptr, {});
    return info;
}

TComponent::TComponent(TComponent* owner)
{
    if (owner != nullptr)
        owner->InsertComponent(this);
}

TComponent::~TComponent()
{
    state_ |= csDestroying;
    while (!components_.empty()) {
        TComponent* c = components_.back();
        // The child's destructor calls RemoveComponent on this owner, which erases it from
        // components_, so the loop ends.
        delete c; // removes itself from components_
    }
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

void TComponent::SetName(const QString& name)
{
    // The comparison is case-sensitive so that a case-only rename such as button1 to Button1 goes
    // through; the owner's look-up then finds this component, and other == this allows it.
    if (name.compare(name_, Qt::CaseSensitive) == 0)
        return;
    if (owner_ != nullptr) {
        TComponent* other = owner_->FindComponent(name);
        if (other != nullptr && other != this)
            throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
        owner_->byName_.remove(name_.toCaseFolded());
        if (!name.isEmpty())
            owner_->byName_.insert(name.toCaseFolded(), this);
    }
    name_ = name;
}

TComponent* TComponent::FindComponent(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    return byName_.value(name.toString().toCaseFolded(), nullptr);
}

void TComponent::Loaded()
{
    state_ &= ~csLoading;
}

const TClassInfo* TComponent::FindFieldClass(QStringView) const
{
    return nullptr;
}

void TComponent::InsertComponent(TComponent* c)
{
    c->owner_ = this;
    components_.push_back(c);
    if (!c->name_.isEmpty())
        byName_.insert(c->name_.toCaseFolded(), c);
}

void TComponent::RemoveComponent(TComponent* c)
{
    // Components are mostly destroyed newest first: search from the back.
    auto it = std::find(components_.rbegin(), components_.rend(), c);
    if (it != components_.rend())
        components_.erase(std::next(it).base());
    if (!c->name_.isEmpty()) {
        auto named = byName_.find(c->name_.toCaseFolded());
        // The entry is erased only while the hash still maps to c, so another component under the
        // same folded name keeps its entry.
        if (named != byName_.end() && named.value() == c)
            byName_.erase(named);
    }
    c->owner_ = nullptr;
}

} // namespace pennaro
