#pragma once
// The predefined card stocks, the rules a card sheet layout must keep, and the
// size of one card on the design panel. No widgets: the batch tool and the
// settings use them as well as the layout dialog.

#include "CardSheetLayout.h"
#include "platform/Exception.h"

#include <QSize>
#include <array>

namespace pennaro {

// A layout that breaks one of the rules of ValidCard.
class EValid : public Exception {
public:
    using Exception::Exception;
};

// One entry of the predefined layouts list. Every one is 2 across, 5 down.
struct PredefinedCardLayout {
    const char* Text;
    float Height;
    float Width;
    float TopMargin;
    float LeftMargin;
    float HPitch;
    float VPitch;
    int Papersize;
};

inline constexpr int kPredefinedLayoutCount = 14;
const std::array<PredefinedCardLayout, kPredefinedLayoutCount>& PredefinedLayoutTable();

// Sets the card size, grid, margins, pitches and paper of entry index (0 to
// 13); any other index changes nothing.
void ApplyPredefinedLayout(CardSheetLayout& layout, int index);

// Throws EValid with the message of the first rule the layout breaks: card
// height, card width, horizontal pitch, vertical pitch. A pitch only matters
// when there are at least two cards in its direction.
void ValidCard(const CardSheetLayout& layout);

// The design panel's size for one card at zoom 1.0: pixelsPerInch times the
// card's width and height, rounded to the nearest integer (halves to even).
QSize CardPanelSize(const CardSheetLayout& layout, int pixelsPerInch);

} // namespace pennaro
