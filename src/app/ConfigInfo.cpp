/*
 * Builds the support report and the dialog that shows it. GatherConfigurationFacts reads the real
 * machine from system files, the primary screen and the locales, and adds the settings it is
 * handed. ConfigurationReport turns those facts into text lines and SetReport joins them into the
 * visible memo. The small parsers for shell-style and /proc files take the files' text, not paths,
 * so each can be fed any text. The copy button copies the report through a hidden second memo and
 * then shows a message, through ShowMessage when it is set.
 */
#include "ConfigInfo.h"

#include "controls/ShellDialogs.h"
#include "platform/Screen.h"

#include <QFile>
#include <QFont>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QSysInfo>
#include <QVBoxLayout>
#include <cmath>

namespace pennaro {

namespace {

// The dialog's fixed size, set in FormCreate; the layout has to fit inside it.
constexpr int kClientWidth = 420;
constexpr int kClientHeight = 373;

// Serves both as the window title and as the caption of the message shown after a copy.
const QString kCaption = QStringLiteral("Configuration Information");

// Memory and colour counts carry the thousands separator of the user's
// locale and no decimals, also in locales that would leave it out.
QString Thousands(const QLocale& locale, quint64 value)
{
    QLocale l = locale;
    // The copy only clears the omit flag, so the separator is the one the locale uses: 16777216 in
    // a US English locale gives "16,777,216".
    l.setNumberOptions(l.numberOptions() & ~QLocale::OmitGroupSeparator);
    return l.toString(qulonglong(value));
}

QString TotalAndAvailable(const QLocale& locale, quint64 total, quint64 available)
{
    return QStringLiteral("Total: ") + Thousands(locale, total) + QStringLiteral(";    Available: ") +
           Thousands(locale, available);
}

// A locale for German in Switzerland gives "German (Switzerland)"; with no territory only the
// language name is shown.
QString LanguageName(const QLocale& l)
{
    QString name = QLocale::languageToString(l.language());
    if (l.territory() != QLocale::AnyTerritory)
        name += QStringLiteral(" (") + QLocale::territoryToString(l.territory()) + QLatin1Char(')');
    return name;
}

QString CountryCode(const QLocale& l)
{
    // Gives the territory's code, such as "CH", or an empty string when the locale names no
    // territory.
    return l.territory() == QLocale::AnyTerritory ? QString() : QLocale::territoryToCode(l.territory());
}

QString FontText(int pixelsPerInch)
{
    // Only 96 and 120 pixels per inch have names of their own; any other value, such as 144,
    // counts as a custom size.
    if (pixelsPerInch == 96)
        return QStringLiteral("Small Fonts in use");
    if (pixelsPerInch == 120)
        return QStringLiteral("Large Fonts in use");
    return QStringLiteral("Custom font size in use");
}

// A value of an os-release or locale file: blanks around it go, and a value
// in quotes loses them; inside double quotes a backslash escapes the next
// character.
QString ShellValue(QStringView raw)
{
    const QString v = raw.trimmed().toString();
    // Single quotes are only stripped; escapes are not processed inside them.
    if (v.size() >= 2 && v.front() == QLatin1Char('\'') && v.back() == QLatin1Char('\''))
        return v.mid(1, v.size() - 2);
    if (v.size() >= 2 && v.front() == QLatin1Char('"') && v.back() == QLatin1Char('"')) {
        QString out;
        for (qsizetype i = 1; i + 1 < v.size(); ++i) {
            // Tracing "a\"b" in double quotes: the backslash at index 2 skips to the quote at 3,
            // which is copied, giving a"b. A backslash right before the closing quote fails the
            // test and is kept as it is.
            if (v[i] == QLatin1Char('\\') && i + 2 < v.size())
                ++i;
            out += v[i];
        }
        return out;
    }
    return v;
}

// Assignments KEY=VALUE of a shell-style file, later ones winning.
QString ShellAssignment(const QString& text, QStringView key)
{
    // Stays empty when no line assigns the key, which callers treat as absent.
    QString value;
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        line = line.trimmed();
        if (line.startsWith(QLatin1String("export ")))
            line = line.mid(7).trimmed();
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // The name before '=' must equal the key exactly, so NAME does not match PRETTY_NAME, and
        // a commented-out "#NAME=" line does not match either; eq > 0 also skips lines that start
        // with '='.
        if (eq > 0 && line.left(eq) == key)
            value = ShellValue(line.mid(eq + 1));
    }
    return value;
}

// "key<blanks>: value" lines of /proc files; the first line of the key.
bool ProcField(const QString& text, QStringView key, QString& value)
{
    for (QStringView line : QStringView(text).split(QLatin1Char('\n'))) {
        const qsizetype colon = line.indexOf(QLatin1Char(':'));
        // The key is trimmed, so "model name\t: X" matches "model name". A match counts even when
        // its value is empty, and the search stops there.
        if (colon > 0 && line.left(colon).trimmed() == key) {
            value = line.mid(colon + 1).trimmed().toString();
            return true;
        }
    }
    return false;
}

QString ReadTextFile(const QString& path)
{
    QFile f(path);
    // An unreadable or missing file gives an empty string, which GatherConfigurationFacts takes as
    // the cue to try its fallback file.
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QString::fromUtf8(f.readAll());
}

} // namespace

QString ProgramVersionText()
{
    return QStringLiteral("3.2e");
}

QStringList ConfigurationReport(const ConfigurationFacts& f)
{
    const QLocale& user = f.UserLocale;
    const MemoryFacts& m = f.Memory;
    const DefaultFontSetting& font = f.DefaultFont;
    // Font flags print as 1 or 0.
    const auto flag = [](bool b) { return b ? QStringLiteral("1") : QStringLiteral("0"); };

    QStringList r;
    // The first line is today's date in the user's long format; each empty QString entry becomes a
    // blank line once SetReport joins the lines.
    r << user.toString(f.Today, QLocale::LongFormat);
    r << QString() << QStringLiteral("[Product]");
    r << QStringLiteral("Program:     \tPennaro");
    r << QStringLiteral("Version:     \t") + ProgramVersionText();
    r << QString() << QStringLiteral("[Environment]");
    r << QStringLiteral("System:      \t") + f.SystemText;
    r << QStringLiteral("CPU:         \t") + f.ProcessorText;
    // A 1920 by 1080 screen at depth 24 reads "1920 x 1080 x 16,777,216 colors".
    r << QStringLiteral("Video:       \t") + QString::number(f.ScreenSize.width()) + QStringLiteral(" x ") +
             QString::number(f.ScreenSize.height()) + QStringLiteral(" x ") +
             Thousands(user, quint64(ColorCount(f.BitsPerPixel))) + QStringLiteral(" colors");
    r << QStringLiteral("Font:        \t") + FontText(f.PixelsPerInch);
    r << QStringLiteral("Memory Load: \t") + QString::number(m.LoadPercent) + QLatin1Char('%');
    r << QStringLiteral("Phys Memory: \t") + TotalAndAvailable(user, m.PhysicalTotal, m.PhysicalAvailable);
    r << QStringLiteral("Swap:        \t") + TotalAndAvailable(user, m.SwapTotal, m.SwapAvailable);
    r << QStringLiteral("Virt Memory: \t") + TotalAndAvailable(user, m.VirtualTotal, m.VirtualAvailable);
    r << QStringLiteral("Language:    \tUser: ") + LanguageName(user) + QStringLiteral(";    System: ") +
             LanguageName(f.SystemLocale);
    r << QStringLiteral("Country:     \tUser: ") + CountryCode(user) + QStringLiteral(";    System: ") +
             CountryCode(f.SystemLocale);
    r << QStringLiteral("Date Format: \tShort: ") + user.dateFormat(QLocale::ShortFormat) +
             QStringLiteral(";    Long: ") + user.dateFormat(QLocale::LongFormat);
    r << QStringLiteral("Time Format: \tShort: ") + user.timeFormat(QLocale::ShortFormat) +
             QStringLiteral(";    Long: ") + user.timeFormat(QLocale::LongFormat);
    // The preferences path heads the settings section in brackets, with a blank line before and
    // after it.
    r << QString() << QLatin1Char('[') + f.PreferencesPath + QLatin1Char(']') << QString();
    r << QStringLiteral("DeFFont      \t") + font.Name + QLatin1Char(',') + QString::number(font.Size) +
             QLatin1Char(',') + flag(font.Bold) + QLatin1Char(',') + flag(font.Italic) + QLatin1Char(',') +
             flag(font.Underline);
    r << QStringLiteral("Nudges:      \tTop:") + QString::number(f.Nudges.TopMarginNudge) +
             QStringLiteral(",Left:") + QString::number(f.Nudges.LeftMarginNudge) + QStringLiteral(",Vert:") +
             QString::number(f.Nudges.VerticalSpacing) + QStringLiteral(",Horz:") +
             QString::number(f.Nudges.HorizontalSpacing);
    return r;
}

QString SystemVersionText(const QString& osRelease, const QString& kernelRelease)
{
    QString name = ShellAssignment(osRelease, u"NAME");
    if (name.isEmpty())
        name = QStringLiteral("Linux");
    QString version = ShellAssignment(osRelease, u"VERSION");
    if (version.isEmpty())
        version = ShellAssignment(osRelease, u"VERSION_ID");
    // NAME=Foo with VERSION_ID=1 and no VERSION gives "Foo version 1 kernel:" followed by the
    // release, with no space after the colon.
    QString text = name;
    if (!version.isEmpty())
        text += QStringLiteral(" version ") + version;
    return text + QStringLiteral(" kernel:") + kernelRelease;
}

QString ProcessorText(const QString& cpuinfo, const QString& architecture)
{
    // Each architecture names its model under a key of its own: x86, ARM
    // boards, MIPS, POWER, older ARM, RISC-V, ARM systems that only name
    // the board.
    static const char16_t* const keys[] = {u"model name", u"Model",    u"cpu model", u"cpu",
                                           u"Processor",  u"uarch",    u"Hardware"};
    QString text = QStringLiteral("Processor:  ") + architecture;
    // The keys are tried in order and the first one with a non-empty value wins, so a "model name"
    // line is preferred over a "cpu" line. Keys match exactly, so "cpu" never picks up a "cpu
    // model" line.
    for (const char16_t* key : keys) {
        QString model;
        if (ProcField(cpuinfo, key, model) && !model.isEmpty())
            return text + QLatin1Char(' ') + model;
    }
    return text;
}

MemoryFacts MemoryFactsFromMeminfo(const QString& meminfo)
{
    // Turns "16384 kB" into 16777216 bytes; a number with no unit is returned as it is, and a
    // missing key or one whose value starts with a non-number gives 0.
    const auto bytes = [&meminfo](QStringView key, bool* found = nullptr) -> quint64 {
        QString value;
        const bool present = ProcField(meminfo, key, value);
        if (found != nullptr)
            *found = present;
        if (!present)
            return 0;
        const QStringList parts = value.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        bool ok = false;
        const quint64 n = parts.isEmpty() ? 0 : parts[0].toULongLong(&ok);
        if (!ok)
            return 0;
        if (parts.size() > 1 && parts[1].compare(QLatin1String("kB"), Qt::CaseInsensitive) == 0)
            return n * 1024;
        return n;
    };

    MemoryFacts m;
    m.PhysicalTotal = bytes(u"MemTotal");
    bool hasAvailable = false;
    m.PhysicalAvailable = bytes(u"MemAvailable", &hasAvailable);
    // Without MemAvailable the sum of free memory, buffers and cache stands in for it.
    if (!hasAvailable)
        m.PhysicalAvailable = bytes(u"MemFree") + bytes(u"Buffers") + bytes(u"Cached");
    // Clamping keeps the unsigned subtraction below from wrapping when the summed fallback exceeds
    // the total.
    m.PhysicalAvailable = std::min(m.PhysicalAvailable, m.PhysicalTotal);
    if (m.PhysicalTotal > 0) {
        const quint64 used = m.PhysicalTotal - m.PhysicalAvailable;
        // Rounds to the nearest percent: a total of 1000 with 333 available gives used 667 and
        // (66700 + 500) / 1000 = 67.
        m.LoadPercent = int((used * 100 + m.PhysicalTotal / 2) / m.PhysicalTotal);
    }
    m.SwapTotal = bytes(u"SwapTotal");
    m.SwapAvailable = bytes(u"SwapFree");
    m.VirtualTotal = bytes(u"CommitLimit");
    const quint64 committed = bytes(u"Committed_AS");
    // Committed_AS can exceed CommitLimit, so what is left stops at zero instead of wrapping.
    m.VirtualAvailable = committed < m.VirtualTotal ? m.VirtualTotal - committed : 0;
    return m;
}

QString SystemLocaleName(const QString& localeFile)
{
    const QString lang = ShellAssignment(localeFile, u"LANG");
    return lang.isEmpty() ? QStringLiteral("C") : lang;
}

qint64 ColorCount(int bitsPerPixel)
{
    switch (bitsPerPixel) {
    case 1:
        return 2;
    case 4:
        return 16;
    case 8:
        return 256;
    case 15:
        return 32768;
    case 16:
        return 65536;
    case 24:
    case 32:
        // 24 and 32 bits both show 16,777,216 colours; any other depth, such as 30, is returned
        // unchanged.
        return 16777216;
    default:
        return bitsPerPixel;
    }
}

ConfigurationFacts GatherConfigurationFacts(const DefaultFontSetting& defaultFont, const PrintNudges& nudges)
{
    ConfigurationFacts f;
    f.Today = QDate::currentDate();
    f.UserLocale = QLocale::system();

    QString localeFile = ReadTextFile(QStringLiteral("/etc/default/locale"));
    // Debian-style systems keep LANG in /etc/default/locale and others in /etc/locale.conf; the
    // second is read only when the first gives no text.
    if (localeFile.isEmpty())
        localeFile = ReadTextFile(QStringLiteral("/etc/locale.conf"));
    QString systemName = SystemLocaleName(localeFile);
    // "en_US.UTF-8@euro": the language and territory are all a QLocale takes.
    systemName = systemName.left(systemName.indexOf(QLatin1Char('.'))).section(QLatin1Char('@'), 0, 0);
    // When there is no '.', indexOf gives -1 and left(-1) keeps the whole name, so "C" or
    // "de_CH@euro" still reach the section split.
    f.SystemLocale = QLocale(systemName);

    QString osRelease = ReadTextFile(QStringLiteral("/etc/os-release"));
    if (osRelease.isEmpty())
        osRelease = ReadTextFile(QStringLiteral("/usr/lib/os-release"));
    f.SystemText = SystemVersionText(osRelease, QSysInfo::kernelVersion());
    f.ProcessorText =
        ProcessorText(ReadTextFile(QStringLiteral("/proc/cpuinfo")), QSysInfo::currentCpuArchitecture());

    // Without a primary screen the size stays an invalid QSize and the depth stays 0.
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const qreal ratio = screen->devicePixelRatio();
        const QSize logical = screen->geometry().size();
        // The logical geometry is scaled by the device pixel ratio, so 1280 by 720 at a ratio of
        // 1.5 is reported as 1920 by 1080.
        f.ScreenSize = QSize(int(std::lround(logical.width() * ratio)), int(std::lround(logical.height() * ratio)));
        f.BitsPerPixel = screen->depth();
    }
    f.PixelsPerInch = PixelsPerInch();
    f.Memory = MemoryFactsFromMeminfo(ReadTextFile(QStringLiteral("/proc/meminfo")));
    f.PreferencesPath = PreferencesFilePath();
    f.DefaultFont = defaultFont;
    f.Nudges = nudges;
    return f;
}

const QString TConfigurationInfo::kCopiedMessage = QStringLiteral("Information copied to the clipboard");

TConfigurationInfo::TConfigurationInfo(QWidget* parent) : QDialog(parent)
{
    FormCreate();
}

void TConfigurationInfo::FormCreate()
{
    setWindowTitle(kCaption);
    // Asks for a title bar only, without the default window buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    setModal(true);
    setFont(QFont(QStringLiteral("Arial"), 8));
    setFixedSize(kClientWidth, kClientHeight);

    auto* layout = new QVBoxLayout(this);
    auto* intro = new QLabel(
        QStringLiteral("The information below helps technical support to answer your questions. "
                       "\"Copy to Clipboard\" copies it, so that you can paste it with Ctrl+V into an "
                       "e-mail or a document."),
        this);
    intro->setObjectName(QStringLiteral("Label1"));
    intro->setWordWrap(true);
    layout->addWidget(intro);

    memo_ = new QPlainTextEdit(this);
    memo_->setObjectName(QStringLiteral("Memo1"));
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo_->setTabChangesFocus(false);
    memo_->setWhatsThis(QStringLiteral("The report about this program and your computer."));
    // Stretch factor 1 lets the memo take all the height the fixed-size dialog has left.
    layout->addWidget(memo_, 1);

    copyPasteMemo_ = new QPlainTextEdit(this);
    copyPasteMemo_->setObjectName(QStringLiteral("CopyPasteMemo"));
    // Never shown; it exists only to carry the text to the clipboard in Button1Click.
    copyPasteMemo_->hide();

    auto* okButton = new QPushButton(QStringLiteral("OK"), this);
    okButton->setObjectName(QStringLiteral("Button2"));
    okButton->setDefault(true);
    okButton->setWhatsThis(QStringLiteral("Closes this window."));
    auto* copyButton = new QPushButton(QStringLiteral("Copy to Clipboard"), this);
    copyButton->setObjectName(QStringLiteral("Button1"));
    // With autoDefault off, focusing the copy button does not make it the default, so Enter still
    // presses OK.
    copyButton->setAutoDefault(false);
    copyButton->setWhatsThis(QStringLiteral("Copies the report, ready to be pasted with Ctrl+V."));
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(okButton);
    buttons->addWidget(copyButton);
    buttons->addStretch();
    layout->addLayout(buttons);

    connect(okButton, &QPushButton::clicked, this, &QDialog::accept);
    // Button1Click is private and not a slot, so it is reached through a lambda.
    connect(copyButton, &QPushButton::clicked, this, [this] { Button1Click(); });
}

void TConfigurationInfo::SetReport(const QStringList& lines)
{
    memo_->setPlainText(lines.join(QLatin1Char('\n')));
}

QString TConfigurationInfo::Report() const
{
    return memo_->toPlainText();
}

void TConfigurationInfo::showEvent(QShowEvent* event)
{
    // The base class runs first, then the memo is scrolled to the top on every showing.
    QDialog::showEvent(event);
    FormActivate();
}

void TConfigurationInfo::FormActivate()
{
    memo_->moveCursor(QTextCursor::Start);
    // Moving the cursor alone might leave the view scrolled, so the scroll bar is also reset to
    // the first line.
    memo_->verticalScrollBar()->setValue(0);
}

void TConfigurationInfo::Button1Click()
{
    // Copying through the hidden memo leaves the visible memo's cursor and selection as the user
    // left them.
    copyPasteMemo_->setPlainText(memo_->toPlainText());
    copyPasteMemo_->selectAll();
    copyPasteMemo_->copy();
    // ShowMessage lets a caller, such as a test, replace the modal message box.
    if (ShowMessage)
        ShowMessage(kCopiedMessage, kCaption);
    else
        QMessageBox::information(this, kCaption, kCopiedMessage);
}

void ShowConfigurationInformation(const DefaultFontSetting& defaultFont, const PrintNudges& nudges)
{
    // The dialog lives on the stack with the main window as parent; exec blocks until it closes,
    // and the dialog is destroyed on return.
    TConfigurationInfo dialog(MainWindow());
    dialog.SetReport(ConfigurationReport(GatherConfigurationFacts(defaultFont, nudges)));
    CenterForm(&dialog);
    dialog.exec();
}

} // namespace pennaro
