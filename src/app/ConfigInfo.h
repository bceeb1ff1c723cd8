#pragma once
// The "Configuration Information" dialog: a plain-text report of the
// program's version, the computer it runs on and the program's own settings,
// for support requests, with a button that copies it to the clipboard.
//
// The report is built from ConfigurationFacts by a pure function, so that
// tests can hand in any machine; GatherConfigurationFacts reads the real
// one (/etc/os-release, /proc/cpuinfo, /proc/meminfo, the screen, the
// locales).

#include "app/Preferences.h"

#include <QDate>
#include <QDialog>
#include <QLocale>
#include <QSize>
#include <QStringList>
#include <functional>

class QPlainTextEdit;

namespace pennaro {

// The program's version as the about box and the report show it.
QString ProgramVersionText();

// Memory sizes in bytes.
struct MemoryFacts {
    int LoadPercent = 0; // physical memory in use
    quint64 PhysicalTotal = 0;
    quint64 PhysicalAvailable = 0;
    quint64 SwapTotal = 0;
    quint64 SwapAvailable = 0;
    // What the system will still commit: the commit limit and what is left
    // of it (never below zero; Linux may commit more than its limit).
    quint64 VirtualTotal = 0;
    quint64 VirtualAvailable = 0;
};

struct ConfigurationFacts {
    QDate Today;
    // The user's locale names the date and number formats of the report.
    QLocale UserLocale = QLocale::c();
    QLocale SystemLocale = QLocale::c();
    QString SystemText;    // SystemVersionText
    QString ProcessorText; // ProcessorText
    QSize ScreenSize;      // in device pixels
    int BitsPerPixel = 0;
    int PixelsPerInch = 96;
    MemoryFacts Memory;
    QString PreferencesPath;
    DefaultFontSetting DefaultFont;
    PrintNudges Nudges;
};

// The report, one entry per line; an empty entry is an empty line.
QStringList ConfigurationReport(const ConfigurationFacts& facts);

// The pieces of the report read from system files, given the files' text.

// NAME (default "Linux"), then " version " and VERSION (or VERSION_ID) when
// there is one, then " kernel:" and the kernel release.
QString SystemVersionText(const QString& osRelease, const QString& kernelRelease);
// "Processor:  " + architecture + " " + the processor's model as
// /proc/cpuinfo names it (empty when it names none).
QString ProcessorText(const QString& cpuinfo, const QString& architecture);
// /proc/meminfo: MemTotal and MemAvailable (or, from older kernels, free plus
// buffers plus page cache), SwapTotal and SwapFree, CommitLimit and
// Committed_AS.
MemoryFacts MemoryFactsFromMeminfo(const QString& meminfo);
// The LANG of /etc/default/locale or /etc/locale.conf; "C" when none.
QString SystemLocaleName(const QString& localeFile);
// The colour count shown for a colour depth; a depth without a count of its
// own shows as the bit count itself.
qint64 ColorCount(int bitsPerPixel);

// The facts of this computer, with the settings the main window holds.
ConfigurationFacts GatherConfigurationFacts(const DefaultFontSetting& defaultFont, const PrintNudges& nudges);

class TConfigurationInfo : public QDialog {
    Q_OBJECT
public:
    static const QString kCopiedMessage;

    explicit TConfigurationInfo(QWidget* parent = nullptr);

    void SetReport(const QStringList& lines);
    QString Report() const;

    // Shows a message box (text, caption) after the copy. Unset: an
    // information box.
    std::function<void(const QString& text, const QString& caption)> ShowMessage;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void FormCreate();
    void FormActivate();
    void Button1Click();

    QPlainTextEdit* memo_ = nullptr;
    QPlainTextEdit* copyPasteMemo_ = nullptr;
};

// The Help menu's "Configuration Information": gathers the facts, fills the
// dialog, centres it over the main window and shows it modally.
void ShowConfigurationInformation(const DefaultFontSetting& defaultFont, const PrintNudges& nudges);

} // namespace pennaro
