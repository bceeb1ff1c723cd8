#pragma once
// The settings that outlive a run, kept in PNR.INI in the program folder:
// the printer fine-tuning values and the bottom-margin warning switch
// ("Printer"), the personal information ("Personal"), the card sheet layout
// ("Layout", whole thousandths of an inch), the default font of new elements
// ("Default Font"), the recently used designs ("MRU") and the window
// placements. A missing file or key gives the default below.

#include "platform/ProfileFile.h"
#include "printing/CardSheetLayout.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>

namespace pennaro {

class TFont;

// Printer fine-tuning, each in steps of 1/32 inch.
struct PrintNudges {
    int TopMarginNudge = 0;    // moves every card down
    int LeftMarginNudge = 0;   // moves every card right
    int VerticalSpacing = 0;   // added to the vertical pitch
    int HorizontalSpacing = 0; // added to the horizontal pitch

    bool operator==(const PrintNudges&) const = default;
};

// Name, Company, Title, Address1, Address2, Address3, Phone1, Phone2, Email,
// Fax: the order in which they are stored, shown and handed to the panel.
using PersonalInfoTexts = std::array<QString, 10>;
// The keys of the ten texts in section "Personal", in that order.
const std::array<QString, 10>& PersonalInfoKeys();

struct DefaultFontSetting {
    QString Name = QStringLiteral("Arial");
    int Size = 10; // points
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;

    bool operator==(const DefaultFontSetting&) const = default;
};

struct Preferences {
    PrintNudges Nudges;
    bool ShowBottomMarginWarning = true;
    PersonalInfoTexts PersonalInfo;
    CardSheetLayout Layout;
    DefaultFontSetting DefaultFont;
};

// PNR.INI in the program folder.
QString PreferencesFilePath();

// Sections "Printer", "Personal", "Layout" and "Default Font".
Preferences LoadPreferences(const ProfileFile& ini);
Preferences LoadPreferences();
// Every key of the four sections in the program's fixed order: the four
// nudges, the ten personal texts, ShowBottomMarginWarning, the five font
// keys, the eleven layout keys. WritePreferences only changes ini;
// SavePreferences writes PNR.INI at once (false when it could not).
void WritePreferences(const Preferences& prefs, ProfileFile& ini);
bool SavePreferences(const Preferences& prefs);

// Brings a layout read from outside within what the layout dialog accepts
// (1 to 10 across, 1 to 30 down, card, margin and pitch lengths within the
// sheet sizes people print on), so that a damaged file cannot make a print
// run loop for ever or overflow the position count.
void ClampLayout(CardSheetLayout& layout);

// Writes the changes of a settings file. The first failure of a run is
// reported once through the handler (the main window shows it); the old
// file always stays as it was.
bool FlushPreferences(ProfileFile& ini);
void SetPreferencesWriteFailureHandler(std::function<void(const QString& message)> handler);

// The default font as the design panel's font carries it, both ways. Only
// bold, italic and underline are switched; other styles of font stay.
void ApplyDefaultFont(const DefaultFontSetting& setting, TFont& font);
DefaultFontSetting DefaultFontOf(const TFont& font);

// Recently used design files, newest first.
constexpr int MaxRecentFiles = 5;
// The values of section "MRU" in file order, empty ones left out, at most
// MaxRecentFiles.
QStringList ReadRecentFiles(const ProfileFile& ini);
QStringList LoadRecentFiles();
// Empties section "MRU", then writes the list as F0, F1, ... (at most
// MaxRecentFiles entries). A path that cannot be written as one line is
// left out rather than breaking the file.
void WriteRecentFiles(const QStringList& files, ProfileFile& ini);
bool StoreRecentFiles(const QStringList& files);
// Puts path on top of the list, drops its older entry, and keeps the
// MaxRecentFiles newest.
void AddRecentFile(QStringList& files, const QString& path);

// The section of a window's placement: its class name, "_Placement", and the
// screen's pixels per inch when they exceed 96, so that each resolution
// keeps its own placement.
QString PlacementSection(const QString& windowClassName, int pixelsPerInch);
QString PlacementSection(const QString& windowClassName);

} // namespace pennaro
