#pragma once
// The screen's logical resolution: one design pixel at zoom 1.0 is
// 1/PixelsPerInch of an inch. One source for the whole program.

namespace pennaro {

// Logical pixels per inch of the primary screen (96 on a standard display,
// and without any screen at all).
int PixelsPerInch();

// For tests: a fixed value instead of the screen's (0 goes back to the screen).
void SetPixelsPerInchForTesting(int ppi);

} // namespace pennaro
