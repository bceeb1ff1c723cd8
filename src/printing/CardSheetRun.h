#pragma once
// The sheet loop of a printing run: the card drawn on every selected
// position of every sheet, at positions in inches from the paper's top-left
// edge, corrected by the printer fine-tuning.

#include "CardSheetLayout.h"
#include "printengine/BaseReport.h"

#include <QImage>
#include <QString>
#include <functional>
#include <vector>

namespace pennaro {

struct CardRunSettings {
    double Height = 2.0, Width = 3.5;
    int Across = 2, Down = 5;
    double TopMargin = 0.5, LeftMargin = 0.75, HPitch = 3.5, VPitch = 2.0; // corrected
    std::vector<bool> Selected; // Across x Down, row by row; missing entries are not selected
    int SheetCount = 1;
    bool OutlineOnly = false;
    bool Preview = false; // only the first position of the first sheet
};

// The layout's values with the fine-tuning nudges (1/32 inch each) applied.
CardRunSettings MakeRunSettings(const CardSheetLayout& layout, int topMarginNudge, int leftMarginNudge,
                                int verticalSpacing, int horizontalSpacing);

struct CardRunHooks {
    // Draws the design with the card's top-left corner at (x, y) inches.
    std::function<void(TBaseReport&, double x, double y)> PrintElements;
    // Background art, stretched over the card (null image: none).
    QImage Background;
    // Called before each card with its position number (from 1).
    std::function<void(int position)> CardStarted;
    std::function<bool()> StopRequested;
};

// Before the job: who makes the sheets. The driver makes the copies when it
// can make that many; otherwise the loop prints every sheet itself, so the
// user always gets every sheet asked for. Returns the sheets the loop prints.
int PrepareCopies(TBaseReport& report, int sheetCount, bool printerRun);

// The print event: walks the positions row by row, sheet after sheet.
void PrintCardSheets(TBaseReport& report, const CardRunSettings& settings, const CardRunHooks& hooks);

// Background art the run draws: read as the panel reads it, so that what
// shows on screen prints; a picture that cannot be read is none.
QImage LoadRunBackground(const QString& fileName);

// "1,2,5-7" -> positions 1, 2, 5, 6, 7 selected out of count; empty text
// selects every position; false on text that is no such list or names a
// position beyond count.
bool ParsePositionList(const QString& text, int count, std::vector<bool>& selected);

} // namespace pennaro
