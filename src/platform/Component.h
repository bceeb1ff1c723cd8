#pragma once
// Named components with an owner. The owner destroys what it owns and finds
// its components by name, without regard to letter case.

#include "Persistent.h"

#include <QHash>
#include <QString>
#include <vector>

namespace pennaro {

enum ComponentStateFlag : unsigned {
    csLoading = 1u << 0,   // constructed by a reader; Loaded has not run yet
    csReading = 1u << 1,   // its properties are being read
    csDesigning = 1u << 2, // in design mode: no run-time extras such as menus
    csDestroying = 1u << 3,
};

class TComponent : public TPersistent {
public:
    explicit TComponent(TComponent* owner);
    ~TComponent() override;
    TComponent(const TComponent&) = delete;
    TComponent& operator=(const TComponent&) = delete;

    static const TClassInfo& StaticClass();
    const TClassInfo& ClassType() const override { return StaticClass(); }

    const QString& Name() const { return name_; }
    // Throws "A component named %s already exists" when the owner has
    // another component of that name.
    void SetName(const QString& name);

    TComponent* Owner() const { return owner_; }
    const std::vector<TComponent*>& Components() const { return components_; }
    TComponent* FindComponent(QStringView name) const;

    unsigned ComponentState() const { return state_; }
    bool HasState(unsigned flags) const { return (state_ & flags) != 0; }
    void SetState(unsigned flags) { state_ |= flags; }
    void ClearState(unsigned flags) { state_ &= ~flags; }

    // Runs once construction is complete (after a reader read every
    // component); clears the loading mark.
    virtual void Loaded();

    // Classes of the owner's own fields that a stream may name besides the
    // registered element classes.
    virtual const TClassInfo* FindFieldClass(QStringView className) const;

private:
    void InsertComponent(TComponent* c);
    void RemoveComponent(TComponent* c);

    QString name_;
    TComponent* owner_ = nullptr;
    std::vector<TComponent*> components_;
    // Owned components by case-folded name, so look-ups stay cheap in large designs.
    QHash<QString, TComponent*> byName_;
    unsigned state_ = 0;
};

} // namespace pennaro
