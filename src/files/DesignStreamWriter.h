#pragma once
// Encodes elements as a design stream: list begin, one record per element,
// list end. Properties are written from the classes' declarations.

#include "platform/Control.h"

#include <QByteArray>
#include <span>

namespace pennaro {

QByteArray WriteDesignStream(std::span<TControl* const> elements);

} // namespace pennaro
