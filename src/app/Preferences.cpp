/*
 * Keeps the program's lasting settings in a profile file at PreferencesFilePath. LoadPreferences
 * reads the Printer, Personal, Layout and Default Font sections, with a fixed default for each
 * missing key, then clamps the layout. WritePreferences sets the same keys back. Layout lengths
 * are float inches in memory and integer thousandths on disk, converted by ReadInches and
 * WriteInches. SavePreferences and StoreRecentFiles both open the file, write to it and flush
 * through FlushPreferences, which passes only the first failure of a run to the registered
 * handler.
 */
#include "Preferences.h"

#include "platform/Font.h"
#include "platform/Numeric.h"
#include "platform/ProgramFolder.h"
#include "platform/Screen.h"
#include "printing/PredefinedLayouts.h"

#include <algorithm>

namespace pennaro {

namespace {

const QString kPrinter = QStringLiteral("Printer");
const QString kPersonal = QStringLiteral("Personal");
const QString kLayout = QStringLiteral("Layout");
const QString kDefaultFont = QStringLiteral("Default Font");
const QString kRecent = QStringLiteral("MRU");

// Layout lengths are stored as whole thousandths of an inch.
float ReadInches(const ProfileFile& ini, const QString& key, int defaultThousandths)
{
    // Divides in long double before narrowing to float: a stored 750 gives 0.75 inches, and the
    // default 2000 gives 2.0.
    return static_cast<float>(ini.ReadInteger(kLayout, key, defaultThousandths) / 1000.0L);
}

void WriteInches(ProfileFile& ini, const QString& key, float inches)
{
    // The reverse of ReadInches: 0.75 inches is scaled to 750 in long double before Round makes it
    // the stored integer.
    ini.WriteInteger(kLayout, key, Round(static_cast<long double>(inches) * 1000));
}

std::function<void(const QString&)>& WriteFailureHandler()
{
    // Function-local static, built on first use and empty until SetPreferencesWriteFailureHandler
    // assigns it; FlushPreferences tests it before calling.
    static std::function<void(const QString&)> handler;
    return handler;
}

// Longest card, margin or pitch that makes sense on any sheet.
constexpr float kMaxLayoutInches = 100.0f;

float ClampInches(float value, float low)
{
    // Every comparison with NaN is false, so NaN and anything below low become low; larger values
    // are capped at kMaxLayoutInches. With low 0.3, for example, 0.1 becomes 0.3 and 250 becomes
    // 100.
    if (!(value >= low)) // NaN too
        return low;
    return std::min(value, kMaxLayoutInches);
}

} // namespace

void ClampLayout(CardSheetLayout& l)
{
    l.Across = std::clamp(l.Across, 1, 10);
    l.Down = std::clamp(l.Down, 1, 30);
    l.Height = ClampInches(l.Height, 0.3f);
    l.Width = ClampInches(l.Width, 0.5f);
    // Margins may be negative; the low bound is minus kMaxLayoutInches, so a NaN margin becomes
    // -100.
    l.TopMargin = ClampInches(l.TopMargin, -kMaxLayoutInches);
    l.LeftMargin = ClampInches(l.LeftMargin, -kMaxLayoutInches);
    // With two or more columns the pitch is raised to at least the already clamped card width:
    // Across 3, Width 3.5 and HPitch 2 give HPitch 3.5. With one column, any pitch from 0 up is
    // kept.
    l.HPitch = ClampInches(l.HPitch, l.Across >= 2 ? l.Width : 0.0f);
    l.VPitch = ClampInches(l.VPitch, l.Down >= 2 ? l.Height : 0.0f);
    if (l.PredefLayout < 0 || l.PredefLayout >= kPredefinedLayoutCount)
        l.PredefLayout = 0;
}

bool FlushPreferences(ProfileFile& ini)
{
    if (ini.Flush())
        return true;
    // Static, so a run reports at most once. It is set only when a handler exists, so a failure
    // before any handler is registered does not use up the report.
    static bool reported = false;
    if (!reported && WriteFailureHandler()) {
        reported = true;
        WriteFailureHandler()(QStringLiteral("Cannot create file %1: %2").arg(ini.Path(), ini.ErrorString()));
    }
    return false;
}

void SetPreferencesWriteFailureHandler(std::function<void(const QString& message)> handler)
{
    WriteFailureHandler() = std::move(handler);
}

const std::array<QString, 10>& PersonalInfoKeys()
{
    // Built once; the order must match PersonalInfoTexts, because loading and writing pair keys
    // and texts by index.
    static const std::array<QString, 10> keys = {
        QStringLiteral("Name"),     QStringLiteral("Company"),  QStringLiteral("Title"),
        QStringLiteral("Address1"), QStringLiteral("Address2"), QStringLiteral("Address3"),
        QStringLiteral("Phone1"),   QStringLiteral("Phone2"),   QStringLiteral("Email"),
        QStringLiteral("Fax"),
    };
    return keys;
}

QString PreferencesFilePath()
{
    return ProgramFolder() + QStringLiteral("PNR.INI");
}

Preferences LoadPreferences(const ProfileFile& ini)
{
    Preferences p;
    p.Nudges.TopMarginNudge = ini.ReadInteger(kPrinter, u"TopMarginNudge", 0);
    p.Nudges.LeftMarginNudge = ini.ReadInteger(kPrinter, u"LeftMarginNudge", 0);
    p.Nudges.VerticalSpacing = ini.ReadInteger(kPrinter, u"VerticalSpacing", 0);
    p.Nudges.HorizontalSpacing = ini.ReadInteger(kPrinter, u"HorizontalSpacing", 0);
    p.ShowBottomMarginWarning = ini.ReadBool(kPrinter, u"ShowBottomMarginWarning", true);

    for (std::size_t i = 0; i < p.PersonalInfo.size(); ++i)
        p.PersonalInfo[i] = ini.ReadString(kPersonal, PersonalInfoKeys()[i], QString());

    CardSheetLayout& l = p.Layout;
    // Defaults in thousandths: a 2.0 by 3.5 inch card, margins of 0.5 and 0.75 inch, and pitches
    // equal to the card size.
    l.Height = ReadInches(ini, QStringLiteral("Height"), 2000);
    l.Width = ReadInches(ini, QStringLiteral("Width"), 3500);
    l.TopMargin = ReadInches(ini, QStringLiteral("TopMargin"), 500);
    l.LeftMargin = ReadInches(ini, QStringLiteral("LeftMargin"), 750);
    l.HPitch = ReadInches(ini, QStringLiteral("HPitch"), 3500);
    l.VPitch = ReadInches(ini, QStringLiteral("VPitch"), 2000);
    l.PredefLayout = ini.ReadInteger(kLayout, u"PredefLayout", 0);
    l.Papersize = ini.ReadInteger(kLayout, u"Papersize", 1);
    l.Across = ini.ReadInteger(kLayout, u"Across", 2);
    l.Down = ini.ReadInteger(kLayout, u"Down", 5);
    l.UseMM = ini.ReadBool(kLayout, u"UseMM", false);
    // Runs only after every layout key is read, since the pitch bounds depend on Across, Down,
    // Width and Height.
    ClampLayout(l);

    DefaultFontSetting& f = p.DefaultFont;
    f.Name = ini.ReadString(kDefaultFont, u"Name", QStringLiteral("Arial"));
    f.Size = ini.ReadInteger(kDefaultFont, u"Size", 10);
    f.Bold = ini.ReadBool(kDefaultFont, u"Bold", false);
    f.Italic = ini.ReadBool(kDefaultFont, u"Italic", false);
    f.Underline = ini.ReadBool(kDefaultFont, u"Underline", false);
    return p;
}

Preferences LoadPreferences()
{
    return LoadPreferences(ProfileFile(PreferencesFilePath()));
}

void WritePreferences(const Preferences& p, ProfileFile& ini)
{
    ini.WriteInteger(kPrinter, u"TopMarginNudge", p.Nudges.TopMarginNudge);
    ini.WriteInteger(kPrinter, u"LeftMarginNudge", p.Nudges.LeftMarginNudge);
    ini.WriteInteger(kPrinter, u"VerticalSpacing", p.Nudges.VerticalSpacing);
    ini.WriteInteger(kPrinter, u"HorizontalSpacing", p.Nudges.HorizontalSpacing);

    // The personal texts come from single-line fields; a pasted line break
    // becomes a blank instead of splitting the file's line.
    for (std::size_t i = 0; i < p.PersonalInfo.size(); ++i) {
        QString text = p.PersonalInfo[i];
        // Replacing the CR LF pair before the lone characters turns it into one blank rather than
        // two.
        text.replace(QLatin1String("\r\n"), QLatin1String(" "));
        text.replace(QLatin1Char('\r'), QLatin1Char(' '));
        text.replace(QLatin1Char('\n'), QLatin1Char(' '));
        ini.WriteString(kPersonal, PersonalInfoKeys()[i], text);
    }

    ini.WriteBool(kPrinter, u"ShowBottomMarginWarning", p.ShowBottomMarginWarning);

    const DefaultFontSetting& f = p.DefaultFont;
    ini.WriteString(kDefaultFont, u"Name", f.Name);
    ini.WriteInteger(kDefaultFont, u"Size", f.Size);
    ini.WriteBool(kDefaultFont, u"Bold", f.Bold);
    ini.WriteBool(kDefaultFont, u"Italic", f.Italic);
    ini.WriteBool(kDefaultFont, u"Underline", f.Underline);

    const CardSheetLayout& l = p.Layout;
    WriteInches(ini, QStringLiteral("Height"), l.Height);
    WriteInches(ini, QStringLiteral("Width"), l.Width);
    WriteInches(ini, QStringLiteral("TopMargin"), l.TopMargin);
    WriteInches(ini, QStringLiteral("LeftMargin"), l.LeftMargin);
    WriteInches(ini, QStringLiteral("HPitch"), l.HPitch);
    WriteInches(ini, QStringLiteral("VPitch"), l.VPitch);
    ini.WriteInteger(kLayout, u"PredefLayout", l.PredefLayout);
    ini.WriteInteger(kLayout, u"Papersize", l.Papersize);
    ini.WriteInteger(kLayout, u"Across", l.Across);
    ini.WriteInteger(kLayout, u"Down", l.Down);
    ini.WriteBool(kLayout, u"UseMM", l.UseMM);
}

bool SavePreferences(const Preferences& prefs)
{
    ProfileFile ini(PreferencesFilePath());
    WritePreferences(prefs, ini);
    return FlushPreferences(ini);
}

void ApplyDefaultFont(const DefaultFontSetting& setting, TFont& font)
{
    font.SetName(setting.Name);
    font.SetSize(setting.Size);
    TFontStyles style = font.Style();
    // Sets or clears one style bit, 1 shifted by the style's value, and leaves every other bit of
    // the font's styles as it was.
    const auto Switch = [&style](TFontStyle s, bool on) {
        if (on)
            style |= 1u << s;
        else
            style &= ~(1u << s);
    };
    Switch(fsBold, setting.Bold);
    Switch(fsItalic, setting.Italic);
    Switch(fsUnderline, setting.Underline);
    font.SetStyle(style);
}

DefaultFontSetting DefaultFontOf(const TFont& font)
{
    DefaultFontSetting s;
    s.Name = font.Name();
    s.Size = font.Size();
    s.Bold = (font.Style() & (1u << fsBold)) != 0;
    s.Italic = (font.Style() & (1u << fsItalic)) != 0;
    s.Underline = (font.Style() & (1u << fsUnderline)) != 0;
    return s;
}

QStringList ReadRecentFiles(const ProfileFile& ini)
{
    QStringList files;
    for (const ProfileEntry& e : ini.ReadSection(kRecent)) {
        // Stops once MaxRecentFiles paths are taken. Empty values are skipped and do not count, so
        // the entries "", a, b give [a, b].
        if (files.size() == MaxRecentFiles)
            break;
        if (!e.Value.isEmpty())
            files.append(e.Value);
    }
    return files;
}

QStringList LoadRecentFiles()
{
    return ReadRecentFiles(ProfileFile(PreferencesFilePath()));
}

void WriteRecentFiles(const QStringList& files, ProfileFile& ini)
{
    // Erasing first keeps entries of a longer old list, such as F4, from surviving a shorter new
    // one.
    ini.EraseSection(kRecent);
    int written = 0;
    for (const QString& path : files) {
        if (written == MaxRecentFiles)
            break;
        // The key number counts only paths actually written, so an empty path or a failed write
        // leaves no gap: F0, F1 and so on stay contiguous.
        if (!path.isEmpty() && ini.WriteString(kRecent, QStringLiteral("F%1").arg(written), path))
            ++written;
    }
}

bool StoreRecentFiles(const QStringList& files)
{
    ProfileFile ini(PreferencesFilePath());
    WriteRecentFiles(files, ini);
    return FlushPreferences(ini);
}

void AddRecentFile(QStringList& files, const QString& path)
{
    // Removes exact matches, inserts at the front, then trims: [a,b,c,d,e] plus c gives
    // [c,a,b,d,e], and adding f to that gives [f,c,a,b,d].
    files.removeAll(path);
    files.prepend(path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
}

QString PlacementSection(const QString& windowClassName, int pixelsPerInch)
{
    QString section = windowClassName + QStringLiteral("_Placement");
    // At 96 or below the name has no suffix, e.g. Main_Placement; at 120 it becomes
    // Main_Placement120.
    if (pixelsPerInch > 96)
        section += QString::number(pixelsPerInch);
    return section;
}

QString PlacementSection(const QString& windowClassName)
{
    return PlacementSection(windowClassName, PixelsPerInch());
}

} // namespace pennaro
