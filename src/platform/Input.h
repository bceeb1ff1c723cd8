#pragma once
// Mouse buttons and the shift state as the design surface's handlers take them.

#include <Qt>

namespace pennaro {

enum TMouseButton { mbLeft, mbRight, mbMiddle };

struct TShiftState {
    bool shift = false, ctrl = false, alt = false;
    bool left = false, right = false, middle = false; // buttons held

    static TShiftState From(Qt::KeyboardModifiers mods, Qt::MouseButtons buttons)
    {
        TShiftState s;
        s.shift = mods.testFlag(Qt::ShiftModifier);
        s.ctrl = mods.testFlag(Qt::ControlModifier);
        s.alt = mods.testFlag(Qt::AltModifier);
        s.left = buttons.testFlag(Qt::LeftButton);
        s.right = buttons.testFlag(Qt::RightButton);
        s.middle = buttons.testFlag(Qt::MiddleButton);
        return s;
    }
};

inline TMouseButton FromQtButton(Qt::MouseButton b)
{
    return b == Qt::RightButton ? mbRight : b == Qt::LeftButton ? mbLeft : mbMiddle;
}

} // namespace pennaro
