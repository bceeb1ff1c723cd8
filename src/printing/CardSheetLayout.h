#pragma once
// How cards sit on a sheet of card stock: the card size, the grid of Across x
// Down cards from the top-left margins, and the pitch between them. Lengths
// are single-precision inches.

namespace pennaro {

struct CardSheetLayout {
    float Height = 2.0f;
    float Width = 3.5f;
    int Across = 2;
    int Down = 5;
    float TopMargin = 0.5f;
    float LeftMargin = 0.75f;
    float HPitch = 3.5f;
    float VPitch = 2.0f;
    int PredefLayout = 0;
    int Papersize = 1; // printer paper code: 1 Letter, 9 A4
    bool UseMM = false;
};

} // namespace pennaro
