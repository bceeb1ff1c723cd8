/*
 * Describes the published properties of two test classes, then registers them with three shape
 * classes. TTestPayload publishes an integer Level, and Data and Strings through custom binary and
 * string-list accessors. TTestAllKinds publishes integers, a char, an enum, a boolean, sets, a
 * float, strings and an object, many with defaults. Each StaticClass builds its TClassInfo once,
 * as a function-local static.
 */
#include "TestElements.h"

#include "elements/graphics/Gbcshape.h"
#include "elements/graphics/Glines.h"
#include "elements/graphics/Glshapes.h"
#include "files/ClassRegistry.h"
#include "platform/Published.h"

namespace pennaro::test {

namespace {
// These are the names used by Kind, Styles and Options.
constexpr const char* kKinds[] = {"tkAlpha", "tkBeta", "tkGamma"};
}

const TClassInfo& TTestPayload::StaticClass()
{
    using P = Published<TTestPayload>;
    // There is no parent info and no factory. Level goes in the first list with default 0; Data
    // and Strings go in the second, and Strings reads and writes through Lines and SetLines.
    static const TClassInfo info("TTestPayload", nullptr, nullptr,
                                 {P::Integer("Level", &TTestPayload::Level, &TTestPayload::SetLevel, 0)},
                                 {
                                     P::CustomBinary("Data", &TTestPayload::Data, &TTestPayload::SetData),
                                     P::CustomStrings("Strings", &TTestPayload::Lines, &TTestPayload::SetLines),
                                 });
    return info;
}

// The payload is created with every element, so Payload has an object to return from the start.
// The bounds start at 0, 0, 30 by 20.
TTestAllKinds::TTestAllKinds(TComponent* owner) : TGGraphicControl(owner), payload_(std::make_unique<TTestPayload>())
{
    SetBounds(0, 0, 30, 20);
}

const TClassInfo& TTestAllKinds::StaticClass()
{
    using P = Published<TTestAllKinds>;
    using T = TTestAllKinds;
    // The factory lambda lets the registry build the class from its name. Anything, Ratio and Note
    // have no default, unlike the other scalars. Options defaults to the tkBeta bit alone.
    // Payload's store test is left to StorePayload.
    static const TClassInfo info(
        "TTestAllKinds", &TGGraphicControl::StaticClass(),
        [](TComponent* owner) -> TPersistent* { return new TTestAllKinds(owner); },
        {
            P::Integer("Count", &T::Count, &T::SetCount, 7),
            P::Integer("Anything", &T::Anything, &T::SetAnything),
            P::Integer("Color", &T::Color, &T::SetColor, clWhite, &ColorIdents()),
            P::Char("Letter", &T::Letter, &T::SetLetter, 'A'),
            P::Enum("Kind", &T::Kind, &T::SetKind, kKinds, tkAlpha),
            P::Boolean("Flag", &T::Flag, &T::SetFlag, true),
            P::Set("Styles", &T::Styles, &T::SetStyles, kKinds),
            P::Set("Options", &T::Options, &T::SetOptions, kKinds, 1 << tkBeta),
            P::Float("Ratio", &T::Ratio, &T::SetRatio),
            P::String("Caption", &T::Caption, &T::SetCaption, QStringLiteral("Caption")),
            P::String("Note", &T::Note, &T::SetNote),
            P::Object("Payload", &T::Payload, [](const T& t) { return t.StorePayload(); }),
        });
    return info;
}

// Registers the four classes so the registry can find them by name.
void RegisterTestClasses()
{
    ClassRegistry& r = ClassRegistry::Instance();
    r.Register(TGLineShape::StaticClass());
    r.Register(TGLabelShapes::StaticClass());
    r.Register(TBCShapes::StaticClass());
    r.Register(TTestAllKinds::StaticClass());
}

} // namespace pennaro::test
