#pragma once
// Registers the element classes that design files may name.

namespace pennaro {

void RegisterElementClasses();

} // namespace pennaro
