#pragma once
// Decodes a design stream into elements of the given owner on the given
// parent. Elements completely read before a failure stay (without their
// Loaded step); the element being read when it fails is destroyed.

#include "platform/Control.h"

#include <QByteArray>
#include <vector>

namespace pennaro {

struct DesignReadOptions {
    bool pasteMode = false; // move every element 15 pixels down, then right
    // Keep each stored name that is still free, instead of naming the
    // elements "Component" N (a file rewritten as it is keeps its names).
    bool keepStoredNames = false;
};

// Returns the elements read, in stream order; throws EFilerError.
std::vector<TControl*> ReadDesignStream(const QByteArray& data, TComponent* owner, TControlContainer* parent,
                                        DesignReadOptions options = {});

} // namespace pennaro
