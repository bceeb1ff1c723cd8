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
        delete c; // removes itself from components_
    }
    if (owner_ != nullptr)
        owner_->RemoveComponent(this);
}

void TComponent::SetName(const QString& name)
{
    if (name.compare(name_, Qt::CaseSensitive) == 0)
        return;
    if (!name.isEmpty() && owner_ != nullptr) {
        TComponent* other = owner_->FindComponent(name);
        if (other != nullptr && other != this)
            throw Exception(QStringLiteral("A component named %1 already exists").arg(name));
    }
    name_ = name;
}

TComponent* TComponent::FindComponent(QStringView name) const
{
    if (name.isEmpty())
        return nullptr;
    for (TComponent* c : components_)
        if (name.compare(c->name_, Qt::CaseInsensitive) == 0)
            return c;
    return nullptr;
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
}

void TComponent::RemoveComponent(TComponent* c)
{
    auto it = std::find(components_.begin(), components_.end(), c);
    if (it != components_.end())
        components_.erase(it);
    c->owner_ = nullptr;
}

} // namespace pennaro
