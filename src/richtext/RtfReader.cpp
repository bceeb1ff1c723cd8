#include "RtfReader.h"

#include "RichFormat.h"
#include "platform/SymbolMaps.h"
#include "platform/Windows1252.h"

#include <QHash>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <cstdint>
#include <map>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace pennaro {

namespace {

// Code page numbers of our own: bytes that are their own code (symbol faces).
constexpr int kIdentityCodePage = -1;

// Control words are at most this long; a longer one is no word we know.
constexpr int kMaxWordLength = 32;
// Digits of a parameter that count; more are read and dropped.
constexpr int kMaxParamDigits = 10;
constexpr int kMaxFontNameLength = 256;

// Character properties as a group sets them; two equal sets give the same QTextCharFormat, which
// the run and format caches rely on.
struct CharProps {
    int font = -1; // font number; -1: the document's default font
    // Half points, so 24 is 12 points; \plain and a bare \fs come back to it.
    int halfPoints = 24;
    bool bold = false, italic = false, strike = false, hidden = false;
    int underline = QTextCharFormat::NoUnderline;
    int color = 0;     // colour table index, 0 = automatic
    int highlight = 0; // colour table index, 0 = none
    int vertical = QTextCharFormat::AlignNormal;
    bool operator==(const CharProps&) const = default;
};

struct ParaProps {
    // Index into the alignment table of BlockFormatFor; values outside 0 to 3 are clamped there.
    int align = 0; // left, centre, right, justified
    int leftIndent = 0, rightIndent = 0, firstIndent = 0; // twips
    int spaceBefore = 0, spaceAfter = 0;                  // twips
    int lineSpacing = 0;                                  // twips, \sl
    bool lineMultiple = false;
    bool operator==(const ParaProps&) const = default;
};

// Where a group's text goes: into the document, nowhere, or into the font or colour table being
// read.
enum class Dest : std::uint8_t { Text, Skip, FontTable, ColorTable };

struct GroupState {
    CharProps ch;
    ParaProps para;
    Dest dest = Dest::Text;
    int uc = 1;
};

struct FontEntry {
    QString name;
    int codePage = 0; // 0: the document's code page
    const SymbolMap* symbols = nullptr;
};

enum class Kw {
    Unknown,
    // document
    Ansi, Mac, Pc, Pca, AnsiCpg, Deff, FontTable, ColorTable, SkipDest, Bin,
    // font table
    F, FCharset, Cpg, Red, Green, Blue,
    // characters
    Plain, Fs, B, I, Ul, UlNone, UlDot, UlDash, UlDashDot, UlDashDotDot, UlWave, Strike, Cf, Highlight, Cb, Sub,
    Super, NoSuperSub, Hidden, U, Uc,
    // paragraphs
    Pard, Ql, Qc, Qr, Qj, Li, Ri, Fi, Sb, Sa, Sl, SlMult, Par, Line, Tab, Cell, Row, Page, Sect,
    // symbols
    Symbol,
};

struct KwInfo {
    Kw kw;
    char16_t symbol = 0;
};

const std::unordered_map<std::string_view, KwInfo>& Keywords()
{
    // Built once on first use; the keys view string literals, so they live for the whole program.
    static const std::unordered_map<std::string_view, KwInfo> table = [] {
        std::unordered_map<std::string_view, KwInfo> t = {
            {"ansi", {Kw::Ansi}}, {"mac", {Kw::Mac}}, {"pc", {Kw::Pc}}, {"pca", {Kw::Pca}},
            {"ansicpg", {Kw::AnsiCpg}}, {"deff", {Kw::Deff}}, {"fonttbl", {Kw::FontTable}},
            {"colortbl", {Kw::ColorTable}}, {"bin", {Kw::Bin}},
            {"f", {Kw::F}}, {"fcharset", {Kw::FCharset}}, {"cpg", {Kw::Cpg}}, {"red", {Kw::Red}},
            {"green", {Kw::Green}}, {"blue", {Kw::Blue}},
            {"plain", {Kw::Plain}}, {"fs", {Kw::Fs}}, {"b", {Kw::B}}, {"i", {Kw::I}}, {"ul", {Kw::Ul}},
            {"ulnone", {Kw::UlNone}}, {"uld", {Kw::UlDot}}, {"ulth", {Kw::Ul}}, {"ulw", {Kw::Ul}},
            {"uldb", {Kw::Ul}}, {"ulthd", {Kw::UlDot}}, {"uldash", {Kw::UlDash}}, {"ulthdash", {Kw::UlDash}},
            {"ulldash", {Kw::UlDash}}, {"ulthldash", {Kw::UlDash}}, {"uldashd", {Kw::UlDashDot}},
            {"ulthdashd", {Kw::UlDashDot}}, {"uldashdd", {Kw::UlDashDotDot}}, {"ulthdashdd", {Kw::UlDashDotDot}},
            {"ulwave", {Kw::UlWave}}, {"ulhwave", {Kw::UlWave}}, {"ululdbwave", {Kw::UlWave}},
            {"strike", {Kw::Strike}}, {"striked", {Kw::Strike}}, {"cf", {Kw::Cf}}, {"highlight", {Kw::Highlight}},
            {"cb", {Kw::Cb}}, {"chcbpat", {Kw::Cb}}, {"sub", {Kw::Sub}}, {"super", {Kw::Super}},
            {"nosupersub", {Kw::NoSuperSub}}, {"v", {Kw::Hidden}}, {"u", {Kw::U}}, {"uc", {Kw::Uc}},
            {"pard", {Kw::Pard}}, {"ql", {Kw::Ql}}, {"qc", {Kw::Qc}}, {"qr", {Kw::Qr}}, {"qj", {Kw::Qj}},
            {"qd", {Kw::Qj}}, {"li", {Kw::Li}}, {"lin", {Kw::Li}}, {"ri", {Kw::Ri}}, {"rin", {Kw::Ri}},
            {"fi", {Kw::Fi}}, {"sb", {Kw::Sb}}, {"sa", {Kw::Sa}}, {"sl", {Kw::Sl}}, {"slmult", {Kw::SlMult}},
            {"par", {Kw::Par}}, {"line", {Kw::Line}}, {"tab", {Kw::Tab}}, {"cell", {Kw::Cell}},
            {"nestcell", {Kw::Cell}}, {"row", {Kw::Row}}, {"nestrow", {Kw::Row}}, {"page", {Kw::Page}},
            {"sect", {Kw::Sect}},
            {"bullet", {Kw::Symbol, 0x2022}}, {"endash", {Kw::Symbol, 0x2013}}, {"emdash", {Kw::Symbol, 0x2014}},
            {"lquote", {Kw::Symbol, 0x2018}}, {"rquote", {Kw::Symbol, 0x2019}},
            {"ldblquote", {Kw::Symbol, 0x201C}}, {"rdblquote", {Kw::Symbol, 0x201D}},
            {"emspace", {Kw::Symbol, 0x2003}}, {"enspace", {Kw::Symbol, 0x2002}},
            {"qmspace", {Kw::Symbol, 0x2005}}, {"zwj", {Kw::Symbol, 0x200D}}, {"zwnj", {Kw::Symbol, 0x200C}},
            {"ltrmark", {Kw::Symbol, 0x200E}}, {"rtlmark", {Kw::Symbol, 0x200F}},
        };
        // Destinations whose content is not part of the text.
        for (const char* d :
             {"stylesheet", "info", "pict", "header", "headerl", "headerr", "headerf", "footer", "footerl", "footerr",
              "footerf", "footnote", "fldinst", "object", "objdata", "listtable", "listoverridetable", "revtbl",
              "rsidtbl", "filetbl", "pgdsctbl", "themedata", "colorschememapping", "latentstyles", "datastore",
              "xmlnstbl", "generator", "docvar", "template", "pn", "pntxta", "pntxtb", "bkmkstart", "bkmkend",
              "annotation", "atnid", "atnauthor", "atndate", "atnref", "xe", "tc", "txe", "rxe", "nonshppict", "shp",
              "shpinst", "sp", "sn", "sv", "comment", "title", "subject", "author", "operator", "keywords",
              "doccomm", "company", "creatim", "revtim", "printim", "buptim", "userprops", "fchars", "lchars",
              "ftnsep", "ftnsepc", "aftnsep", "aftnsepc", "ftncn", "aftncn", "mmathPr", "wgrffmtfilter",
              "defchp", "defpap", "passwordhash", "formfield", "datafield", "background", "falt", "panose",
              "fname", "category", "manager", "hlinkbase", "propname", "staticval"})
            t.emplace(d, KwInfo{Kw::SkipDest});
        return t;
    }();
    return table;
}

// Maps an RTF font charset to the code page its bytes are decoded with; charsets not listed fall
// back to the document's code page.
int CodePageOfCharset(int charset, int documentCodePage)
{
    switch (charset) {
    case 0: return 1252;
    case 1: return documentCodePage;
    case 2: return kIdentityCodePage;
    case 77: return 10000;
    case 128: return 932;
    case 129: return 949;
    case 130: return 1361;
    case 134: return 936;
    case 136: return 950;
    case 161: return 1253;
    case 162: return 1254;
    case 163: return 1258;
    case 177: return 1255;
    case 178: return 1256;
    case 186: return 1257;
    case 204: return 1251;
    case 222: return 874;
    case 238: return 1250;
    case 254: return 437;
    case 255: return 850;
    default: return documentCodePage;
    }
}

// Turns text bytes into a string for a code page, keeping one decoder per code page for the whole
// read.
class Decoders {
public:
    QString Decode(const QByteArray& bytes, int codePage)
    {
        // Identity code pages map each byte to the character of the same code, as Latin-1 does.
        if (codePage == kIdentityCodePage)
            return QString::fromLatin1(bytes);
        if (codePage == 1252 || codePage <= 0)
            return DecodeWindows1252(bytes);
        QStringDecoder* d = Find(codePage);
        if (d == nullptr)
            return DecodeWindows1252(bytes);
        // The state is reset so a multibyte character cut off at the end of one call does not run
        // into the next.
        d->resetState();
        return d->decode(bytes);
    }

private:
    QStringDecoder* Find(int codePage)
    {
        auto it = decoders_.find(codePage);
        if (it != decoders_.end())
            return it->second.get();
        // Each code page tries its names in order and takes the first decoder Qt accepts.
        std::unique_ptr<QStringDecoder> d;
        QList<QByteArray> names;
        switch (codePage) {
        case 10000: names = {"macintosh"}; break;
        case 932: names = {"windows-31j", "Shift_JIS"}; break;
        case 936: names = {"GBK", "windows-936"}; break;
        case 949: names = {"windows-949", "EUC-KR"}; break;
        case 950: names = {"windows-950", "Big5"}; break;
        case 1361: names = {"johab"}; break;
        case 437: names = {"IBM437", "cp437"}; break;
        case 850: names = {"IBM850", "cp850"}; break;
        default:
            names = {"windows-" + QByteArray::number(codePage), "cp" + QByteArray::number(codePage)};
            break;
        }
        for (const QByteArray& name : names) {
            auto candidate = std::make_unique<QStringDecoder>(name.constData());
            if (candidate->isValid()) {
                d = std::move(candidate);
                break;
            }
        }
        // A code page we cannot decode is remembered as such.
        QStringDecoder* result = d.get();
        // A code page with no valid decoder is stored as null, so its names are not tried again
        // and Decode falls back to Windows-1252.
        decoders_.emplace(codePage, std::move(d));
        return result;
    }

    std::map<int, std::unique_ptr<QStringDecoder>> decoders_;
};

bool IsLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int HexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

class Reader {
public:
    // The input is held by reference, so it must outlive the reader; the cursor starts at the
    // start of the document.
    Reader(const QByteArray& in, QTextDocument& doc) : in_(in), doc_(doc), cursor_(&doc) {}

    RtfReadResult Run()
    {
        qsizetype pos = 0;
        while (pos < in_.size() && (in_[pos] == ' ' || in_[pos] == '\t' || in_[pos] == '\r' || in_[pos] == '\n'))
            ++pos;
        // Run relies on its caller having checked the opening brace: the document's own group is
        // the first state pushed, not one pushed by a brace.
        pos_ = pos + 1; // past the opening brace, which LooksLikeRtf saw
        stack_.reserve(32);
        stack_.push_back(GroupState{});
        // One edit: the document lays itself out once, when it is used.
        cursor_.beginEditBlock();
        while (pos_ < in_.size() && !done_) {
            const char c = in_[pos_];
            if (c == '{') {
                ++pos_;
                EndOfToken();
                // The depth is checked before the push, so the stack never grows past kRtfMaxDepth
                // entries.
                if (static_cast<int>(stack_.size()) >= kRtfMaxDepth)
                    return Fail(QStringLiteral("The document nests its groups more than %1 deep.").arg(kRtfMaxDepth));
                skip_ = 0;
                // A new group starts with a copy of the enclosing group's properties, and closing
                // it restores them.
                stack_.push_back(stack_.back());
            } else if (c == '}') {
                ++pos_;
                EndOfToken();
                skip_ = 0;
                CloseGroup();
            } else if (c == '\\') {
                ControlWord();
            } else if (c == '\r' || c == '\n' || c == '\0') {
                ++pos_;
            } else if (c == '\t') {
                ++pos_;
                if (!Skipped())
                    AppendText(QStringLiteral("\t"));
            } else {
                ++pos_;
                TextByte(c);
            }
        }
        Finish();
        cursor_.endEditBlock();
        return RtfReadResult{true, QString()};
    }

private:
    RtfReadResult Fail(const QString& why)
    {
        cursor_.endEditBlock();
        // A failed read leaves the document empty, not half filled.
        doc_.clear();
        return RtfReadResult{false, why};
    }

    GroupState& State() { return stack_.back(); }

    // Each token counts once against the characters that follow \uN.
    bool Skipped()
    {
        if (skip_ > 0) {
            --skip_;
            return true;
        }
        return false;
    }

    void EndOfToken() { FlushBytes(); }

    void CloseGroup()
    {
        // Closing the font table group commits an entry still being read even when its name has no
        // closing semicolon.
        const Dest closing = State().dest;
        if (closing == Dest::FontTable)
            CommitFont();
        // The document's own group ends the document; what it set last
        // still holds for its last paragraph.
        if (stack_.size() == 1)
            done_ = true;
        else
            stack_.pop_back();
    }

    void ControlWord()
    {
        ++pos_; // the backslash
        if (pos_ >= in_.size())
            return;
        const char c = in_[pos_];
        if (IsLetter(c)) {
            const qsizetype start = pos_;
            while (pos_ < in_.size() && IsLetter(in_[pos_]))
                ++pos_;
            // A word longer than kMaxWordLength becomes an empty view below, which Word treats as
            // unknown while its parameter is still read and dropped.
            const qsizetype length = pos_ - start;
            bool negative = false;
            bool hasParam = false;
            std::int64_t param = 0;
            // A minus counts as the parameter's sign only when a digit follows it.
            if (pos_ + 1 < in_.size() && in_[pos_] == '-' && IsDigit(in_[pos_ + 1])) {
                negative = true;
                ++pos_;
            }
            int digits = 0;
            while (pos_ < in_.size() && IsDigit(in_[pos_])) {
                // Ten digits fit the 64-bit value, so it cannot overflow before the clamp to the
                // 32-bit range; any further digits are consumed and ignored.
                if (digits < kMaxParamDigits)
                    param = param * 10 + (in_[pos_] - '0');
                ++digits;
                ++pos_;
                hasParam = true;
            }
            // One space after a control word is part of the word, not text.
            if (pos_ < in_.size() && in_[pos_] == ' ')
                ++pos_;
            param = std::clamp<std::int64_t>(negative ? -param : param, INT32_MIN, INT32_MAX);
            const std::string_view word =
                length <= kMaxWordLength ? std::string_view(in_.constData() + start, static_cast<std::size_t>(length))
                                         : std::string_view();
            Word(word, hasParam, static_cast<int>(param));
        } else if (c == '\'') {
            ++pos_;
            const int hi = pos_ < in_.size() ? HexValue(in_[pos_]) : -1;
            const int lo = pos_ + 1 < in_.size() ? HexValue(in_[pos_ + 1]) : -1;
            if (hi < 0 || lo < 0)
                return; // a broken escape stands for nothing
            pos_ += 2;
            // Example: \'e9 gives hi 14 and lo 9, so the byte 14 * 16 + 9 = 233 goes to TextByte
            // as text.
            TextByte(static_cast<char>(hi * 16 + lo));
        } else {
            ++pos_;
            ControlSymbol(c);
        }
    }

    void ControlSymbol(char c)
    {
        switch (c) {
        case '\\':
        case '{':
        case '}':
            TextByte(c);
            return;
        case '*':
            // Text before the \* belongs to the enclosing destination, so it is flushed before the
            // group's destination becomes Skip.
            FlushBytes();
            State().dest = Dest::Skip;
            return;
        case '\r':
        case '\n':
            // An escaped line end works like \par.
            FlushBytes();
            if (!Skipped())
                Paragraph();
            return;
        case '~':
            Unicode(0x00A0);
            return;
        case '-':
            Unicode(0x00AD);
            return;
        case '_':
            Unicode(0x2011);
            return;
        default:
            FlushBytes();
            Skipped();
            return;
        }
    }

    void Unicode(char16_t u)
    {
        FlushBytes();
        if (!Skipped())
            AppendText(QString(QChar(u)));
    }

    void Word(std::string_view word, bool hasParam, int param)
    {
        // Pending bytes are decoded under the properties in force before this word changes them.
        FlushBytes();
        const auto& table = Keywords();
        const auto found = word.empty() ? table.end() : table.find(word);
        const KwInfo info = found == table.end() ? KwInfo{Kw::Unknown} : found->second;
        if (info.kw == Kw::Bin) {
            // Binary data: its bytes are no text, whatever they look like.
            if (hasParam && param > 0)
                pos_ += std::min<qsizetype>(param, in_.size() - pos_);
            return;
        }
        if (info.kw == Kw::U) {
            // A code unit, negative above 32767; anything else stands for nothing.
            const bool valid = param >= -32768 && param <= 65535;
            const char16_t unit = static_cast<char16_t>(param < 0 ? param + 65536 : param);
            if (!Skipped() && valid) {
                if (State().dest == Dest::Text) {
                    AppendText(QString(QChar(unit)));
                } else if (State().dest == Dest::FontTable && inFont_ &&
                           fontName_.size() + fontBytes_.size() < kMaxFontNameLength) {
                    fontName_ += decoders_.Decode(fontBytes_, FontCodePage());
                    fontBytes_.clear();
                    fontName_ += QChar(unit);
                }
            }
            // The fallback count is set even when the code unit was dropped or invalid.
            skip_ = State().uc;
            return;
        }
        if (Skipped())
            return;
        GroupState& s = State();
        // In skipped destinations no word takes effect, so their formatting never leaks into the
        // text.
        if (s.dest == Dest::Skip)
            return;
        // Toggle words without a parameter turn on; a parameter of 0 turns off, as in \b0.
        const int on = hasParam ? param : 1;
        CharProps& ch = s.ch;
        ParaProps& para = s.para;
        switch (info.kw) {
        case Kw::Unknown: return;
        case Kw::Ansi: codePage_ = 1252; return;
        case Kw::Mac: codePage_ = 10000; return;
        case Kw::Pc: codePage_ = 437; return;
        case Kw::Pca: codePage_ = 850; return;
        case Kw::AnsiCpg:
            if (hasParam && param > 0)
                codePage_ = param;
            return;
        case Kw::Deff: defaultFont_ = param; return;
        case Kw::FontTable: s.dest = Dest::FontTable; return;
        case Kw::ColorTable:
            s.dest = Dest::ColorTable;
            // A new colour table restarts the indices and drops cached formats, which hold colours
            // from the old table.
            colors_.clear();
            formats_.clear();
            return;
        case Kw::SkipDest: s.dest = Dest::Skip; return;
        case Kw::F:
            if (s.dest == Dest::FontTable) {
                // A new \f in the font table commits the previous entry, so entries separated by
                // braces but not semicolons are each kept.
                CommitFont();
                fontNumber_ = param;
                fontCharset_ = -1;
                fontCpg_ = 0;
                inFont_ = true;
            } else {
                ch.font = param;
            }
            return;
        case Kw::FCharset: fontCharset_ = param; return;
        case Kw::Cpg: fontCpg_ = param; return;
        case Kw::Red: color_.setRed(std::clamp(param, 0, 255)); colorSet_ = true; return;
        case Kw::Green: color_.setGreen(std::clamp(param, 0, 255)); colorSet_ = true; return;
        case Kw::Blue: color_.setBlue(std::clamp(param, 0, 255)); colorSet_ = true; return;
        case Kw::Plain: ch = CharProps{}; return;
        case Kw::Fs:
            // The size is bounded by kMinHalfPoints and kMaxHalfPoints.
            ch.halfPoints = hasParam ? std::clamp(param, kMinHalfPoints, kMaxHalfPoints) : 24;
            return;
        case Kw::B: ch.bold = on != 0; return;
        case Kw::I: ch.italic = on != 0; return;
        case Kw::Ul: ch.underline = on != 0 ? QTextCharFormat::SingleUnderline : QTextCharFormat::NoUnderline; return;
        case Kw::UlNone: ch.underline = QTextCharFormat::NoUnderline; return;
        case Kw::UlDot: ch.underline = on != 0 ? QTextCharFormat::DotLine : QTextCharFormat::NoUnderline; return;
        case Kw::UlDash: ch.underline = on != 0 ? QTextCharFormat::DashUnderline : QTextCharFormat::NoUnderline; return;
        case Kw::UlDashDot: ch.underline = on != 0 ? QTextCharFormat::DashDotLine : QTextCharFormat::NoUnderline; return;
        case Kw::UlDashDotDot:
            ch.underline = on != 0 ? QTextCharFormat::DashDotDotLine : QTextCharFormat::NoUnderline;
            return;
        case Kw::UlWave: ch.underline = on != 0 ? QTextCharFormat::WaveUnderline : QTextCharFormat::NoUnderline; return;
        case Kw::Strike: ch.strike = on != 0; return;
        case Kw::Cf: ch.color = std::max(0, param); return;
        case Kw::Highlight:
        case Kw::Cb: ch.highlight = std::max(0, param); return;
        case Kw::Sub: ch.vertical = on != 0 ? QTextCharFormat::AlignSubScript : QTextCharFormat::AlignNormal; return;
        case Kw::Super:
            ch.vertical = on != 0 ? QTextCharFormat::AlignSuperScript : QTextCharFormat::AlignNormal;
            return;
        case Kw::NoSuperSub: ch.vertical = QTextCharFormat::AlignNormal; return;
        case Kw::Hidden: ch.hidden = on != 0; return;
        case Kw::Uc: s.uc = std::clamp(param, 0, kRtfMaxUnicodeSkip); return;
        case Kw::Pard: para = ParaProps{}; return;
        case Kw::Ql: para.align = 0; return;
        case Kw::Qc: para.align = 1; return;
        case Kw::Qr: para.align = 2; return;
        case Kw::Qj: para.align = 3; return;
        case Kw::Li: para.leftIndent = param; return;
        case Kw::Ri: para.rightIndent = param; return;
        case Kw::Fi: para.firstIndent = param; return;
        case Kw::Sb: para.spaceBefore = param; return;
        case Kw::Sa: para.spaceAfter = param; return;
        case Kw::Sl: para.lineSpacing = hasParam ? param : 0; return;
        case Kw::SlMult: para.lineMultiple = on != 0; return;
        case Kw::Par: Paragraph(); return;
        case Kw::Line: AppendText(QString(QChar(QChar::LineSeparator))); return;
        case Kw::Tab: AppendText(QStringLiteral("\t")); return;
        // A cell end becomes a tab before the next text of the row, so a row reads as one
        // tab-separated paragraph with no tab after its last cell.
        case Kw::Cell:
            if (s.dest == Dest::Text)
                cellPending_ = true;
            return;
        case Kw::Row:
            if (s.dest == Dest::Text) {
                cellPending_ = false;
                Paragraph();
            }
            return;
        case Kw::Page:
        case Kw::Sect:
            // Page and section breaks end the paragraph only when it has text, so they never leave
            // empty paragraphs behind.
            if (s.dest == Dest::Text && (!run_.isEmpty() || !cursor_.block().text().isEmpty()))
                Paragraph();
            return;
        case Kw::Symbol: AppendText(QString(QChar(info.symbol))); return;
        case Kw::Bin:
        case Kw::U: return; // handled above
        }
    }

    void TextByte(char c)
    {
        if (Skipped())
            return;
        switch (State().dest) {
        case Dest::Text:
            // Hidden text is dropped here already, before decoding.
            if (!State().ch.hidden)
                bytes_.append(c);
            return;
        case Dest::Skip: return;
        case Dest::FontTable:
            // In the font table a semicolon ends the entry; name bytes stop being kept at
            // kMaxFontNameLength.
            if (c == ';') {
                CommitFont();
            } else if (inFont_ && fontName_.size() + fontBytes_.size() < kMaxFontNameLength) {
                fontBytes_.append(c);
            }
            return;
        case Dest::ColorTable:
            if (c == ';') {
                if (static_cast<int>(colors_.size()) < kRtfMaxColors)
                    colors_.push_back(colorSet_ ? color_ : QColor());
                formats_.clear();
                // Each entry starts from black with no component set.
                color_ = QColor(0, 0, 0);
                colorSet_ = false;
            }
            return;
        }
    }

    int CodePageOf(int fontNumber) const
    {
        const auto it = fonts_.constFind(fontNumber);
        // Fonts not in the table, and those with no code page of their own, use the document's
        // code page.
        if (it == fonts_.constEnd() || it->codePage == 0)
            return codePage_;
        return it->codePage;
    }

    void FlushBytes()
    {
        if (bytes_.isEmpty())
            return;
        // Text without an \f uses the \deff font.
        const int font = State().ch.font < 0 ? defaultFont_ : State().ch.font;
        QString text = decoders_.Decode(bytes_, CodePageOf(font));
        bytes_.clear();
        AppendText(text);
    }

    // The code page of the font table entry being read.
    int FontCodePage() const
    {
        // An explicit \cpg wins over the charset, which wins over the document's code page.
        if (fontCpg_ > 0)
            return fontCpg_;
        if (fontCharset_ >= 0)
            return CodePageOfCharset(fontCharset_, codePage_);
        return codePage_;
    }

    void CommitFont()
    {
        if (!inFont_)
            return;
        int codePage = 0;
        // Unlike FontCodePage, codePage stays 0 when the entry gives neither \cpg nor \fcharset,
        // so it follows the document's code page as it stands later.
        if (fontCpg_ > 0)
            codePage = fontCpg_;
        else if (fontCharset_ >= 0)
            codePage = CodePageOfCharset(fontCharset_, codePage_);
        QString name = fontName_ + decoders_.Decode(fontBytes_, FontCodePage());
        // A face name is one line of printable characters.
        name.removeIf([](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F || c == QLatin1Char(';'); });
        name = name.trimmed();
        FontEntry entry;
        entry.symbols = SymbolMapForFace(name);
        // A face with a symbol map decodes its bytes as their own codes, which AppendText then
        // maps to the characters they stand for.
        if (entry.symbols != nullptr)
            codePage = kIdentityCodePage;
        entry.name = name;
        entry.codePage = codePage;
        // Past kRtfMaxFonts entries, new font numbers are dropped while known ones can still be
        // redefined.
        if (fonts_.contains(fontNumber_) || fonts_.size() < kRtfMaxFonts)
            fonts_.insert(fontNumber_, entry);
        // Cached formats hold font names, so they are dropped after any change to the font table.
        formats_.clear();
        fontName_.clear();
        fontBytes_.clear();
        inFont_ = false;
    }

    void AppendText(const QString& text)
    {
        if (State().dest != Dest::Text || State().ch.hidden || text.isEmpty())
            return;
        // The tab owed to a cell end comes before this text, in the run of the properties in force
        // here.
        if (cellPending_) {
            cellPending_ = false;
            AppendText(QStringLiteral("\t"));
        }
        // A change of character properties closes the current run, so each inserted run has one
        // format.
        if (!runOpen_ || !(runProps_ == State().ch)) {
            FlushRun();
            runProps_ = State().ch;
            runOpen_ = true;
        }
        const int font = runProps_.font < 0 ? defaultFont_ : runProps_.font;
        const auto it = fonts_.constFind(font);
        const SymbolMap* symbols = it != fonts_.constEnd() ? it->symbols : nullptr;
        for (const QChar ch : text) {
            const char16_t u = ch.unicode();
            // Control characters and embedded objects show nothing; a
            // paragraph separator inside text would split the paragraph
            // where the document has a line break.
            if ((u < 0x20 && u != '\t') || u == 0x7F || u == QChar::ObjectReplacementCharacter)
                continue;
            if (u == QChar::ParagraphSeparator) {
                run_ += QChar(QChar::LineSeparator);
                continue;
            }
            // A pictogram face's codes become the characters they stand for.
            const char32_t mapped = symbols != nullptr ? symbols->Lookup(u) : 0;
            // A code the symbol map does not know keeps its own character.
            if (mapped != 0)
                run_ += QString::fromUcs4(&mapped, 1);
            else
                run_ += ch;
            // Only a character actually kept counts as text after the last paragraph mark.
            afterParagraph_ = false;
        }
    }

    QTextCharFormat FormatFor(const CharProps& p)
    {
        // Documents use a handful of formats over and over.
        for (const auto& [props, format] : formats_)
            if (props == p)
                return format;
        QTextCharFormat f;
        const int font = p.font < 0 ? defaultFont_ : p.font;
        const auto it = fonts_.constFind(font);
        QString name = QStringLiteral("Arial");
        // A font with no name, or one not in the table, shows in Arial; a symbol face shows in the
        // first family of its map.
        if (it != fonts_.constEnd() && !it->name.isEmpty())
            name = it->symbols != nullptr ? it->symbols->Families().value(0, name) : it->name;
        SetRichFont(f, name, p.halfPoints);
        f.setFontWeight(p.bold ? QFont::Bold : QFont::Normal);
        f.setFontItalic(p.italic);
        if (p.underline != QTextCharFormat::NoUnderline)
            f.setUnderlineStyle(static_cast<QTextCharFormat::UnderlineStyle>(p.underline));
        if (p.strike)
            f.setFontStrikeOut(true);
        // Colour indices outside the table, or entries left invalid, leave the format's colour
        // unset.
        if (p.color > 0 && p.color < static_cast<int>(colors_.size()) && colors_[p.color].isValid())
            f.setForeground(colors_[p.color]);
        if (p.highlight > 0 && p.highlight < static_cast<int>(colors_.size()) && colors_[p.highlight].isValid())
            f.setBackground(colors_[p.highlight]);
        if (p.vertical != QTextCharFormat::AlignNormal)
            f.setVerticalAlignment(static_cast<QTextCharFormat::VerticalAlignment>(p.vertical));
        constexpr std::size_t kMostCachedFormats = 64;
        // At 64 entries the cache is emptied and starts over rather than evicting one entry.
        if (formats_.size() >= kMostCachedFormats)
            formats_.clear();
        formats_.emplace_back(p, f);
        return f;
    }

    QTextBlockFormat BlockFormatFor(const ParaProps& p)
    {
        QTextBlockFormat f;
        static constexpr Qt::Alignment kAlign[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight,
                                                   Qt::AlignJustify};
        // AlignAbsolute keeps left and right from swapping in right-to-left text.
        f.setAlignment(kAlign[std::clamp(p.align, 0, 3)] | Qt::AlignAbsolute);
        if (p.leftIndent != 0)
            f.setLeftMargin(TwipsToPixels(p.leftIndent));
        if (p.rightIndent != 0)
            f.setRightMargin(TwipsToPixels(p.rightIndent));
        if (p.firstIndent != 0)
            f.setTextIndent(TwipsToPixels(p.firstIndent));
        if (p.spaceBefore != 0)
            f.setTopMargin(TwipsToPixels(p.spaceBefore));
        if (p.spaceAfter != 0)
            f.setBottomMargin(TwipsToPixels(p.spaceAfter));
        if (p.lineSpacing != 0) {
            // With \slmult, 240 means single spacing: \sl360\slmult1 gives 360 * 100 / 240 = 150
            // percent, and the cap of 4800 keeps it at most 2000 percent.
            if (p.lineMultiple && p.lineSpacing > 0)
                f.setLineHeight(std::min(p.lineSpacing, 240 * 20) * 100.0 / 240.0,
                                QTextBlockFormat::ProportionalHeight);
            else if (p.lineSpacing > 0)
                f.setLineHeight(TwipsToPixels(std::min(p.lineSpacing, 1440 * 20)), QTextBlockFormat::MinimumHeight);
            else
                f.setLineHeight(TwipsToPixels(std::min(-static_cast<std::int64_t>(p.lineSpacing), std::int64_t(1440) * 20)),
                                QTextBlockFormat::FixedHeight);
        }
        return f;
    }

    // The paragraph's formats as they stand at its end; only what differs
    // from the formats it started with costs an edit.
    void ApplyBlockFormats()
    {
        // Formats are compared by the properties last applied, so a run of paragraphs with the
        // same properties sets each format only once.
        if (!blockFormatsSet_ || !(blockPara_ == State().para)) {
            blockFormat_ = BlockFormatFor(State().para);
            cursor_.setBlockFormat(blockFormat_);
            blockPara_ = State().para;
        }
        if (!blockFormatsSet_ || !(blockChar_ == State().ch)) {
            blockCharFormat_ = FormatFor(State().ch);
            cursor_.setBlockCharFormat(blockCharFormat_);
            blockChar_ = State().ch;
        }
        blockFormatsSet_ = true;
    }

    void FlushRun()
    {
        if (!run_.isEmpty())
            cursor_.insertText(run_, FormatFor(runProps_));
        run_.clear();
        runOpen_ = false;
    }

    void Paragraph()
    {
        // Marks inside the font, colour or skipped tables open no paragraph.
        if (State().dest != Dest::Text)
            return;
        // The order matters: text still pending must be inserted into this block before its
        // formats are applied and a new block opened.
        FlushBytes();
        FlushRun();
        cellPending_ = false;
        ApplyBlockFormats();
        // The new paragraph starts with this one's formats, as most do.
        cursor_.insertBlock(blockFormat_, blockCharFormat_);
        afterParagraph_ = true;
    }

    void Finish()
    {
        FlushBytes();
        FlushRun();
        // The last paragraph mark ends the last paragraph; it opens none.
        if (afterParagraph_ && doc_.blockCount() > 1) {
            cursor_.deletePreviousChar();
        } else {
            // Without a trailing mark the last paragraph gets its formats here, and the document
            // is marked with SetRichOpenEnd.
            ApplyBlockFormats();
            SetRichOpenEnd(doc_, true);
        }
    }

    const QByteArray& in_;
    QTextDocument& doc_;
    QTextCursor cursor_;
    qsizetype pos_ = 0;
    std::vector<GroupState> stack_;
    bool done_ = false;
    int skip_ = 0;

    int codePage_ = 1252;
    int defaultFont_ = 0;
    QHash<int, FontEntry> fonts_;
    std::vector<QColor> colors_;
    Decoders decoders_;

    // The font table entry being read.
    bool inFont_ = false;
    // The font table entry being read: its number, and -1 or 0 meaning no charset or \cpg was
    // given.
    int fontNumber_ = 0, fontCharset_ = -1, fontCpg_ = 0;
    QString fontName_;
    QByteArray fontBytes_;
    // The colour table entry being read.
    QColor color_{0, 0, 0};
    bool colorSet_ = false;

    QByteArray bytes_; // text bytes not decoded yet
    QString run_;      // text of one format not inserted yet
    CharProps runProps_;
    bool runOpen_ = false;
    bool cellPending_ = false;
    bool afterParagraph_ = false;
    // Formats already built, keyed by their character properties.
    std::vector<std::pair<CharProps, QTextCharFormat>> formats_;
    // The paragraph and character properties last applied to a block, and the formats built from
    // them, which the next paragraph starts with.
    ParaProps blockPara_;
    CharProps blockChar_;
    QTextBlockFormat blockFormat_;
    QTextCharFormat blockCharFormat_;
    bool blockFormatsSet_ = false;
};

} // namespace

bool LooksLikeRtf(const QByteArray& bytes)
{
    qsizetype pos = 0;
    while (pos < bytes.size() && (bytes[pos] == ' ' || bytes[pos] == '\t' || bytes[pos] == '\r' || bytes[pos] == '\n'))
        ++pos;
    // Only the start is checked: leading whitespace, then the five bytes of {\rtf; the rest is
    // left to Reader.
    return bytes.mid(pos, 5) == "{\\rtf";
}

RtfReadResult ReadRtf(const QByteArray& rtf, QTextDocument& doc)
{
    // Undo is switched off for the read and restored after, so the read never adds to the
    // document's undo history.
    const bool undo = doc.isUndoRedoEnabled();
    doc.setUndoRedoEnabled(false);
    // The document is cleared first, so a failed or rejected read leaves it empty.
    doc.clear();
    RtfReadResult result;
    if (!LooksLikeRtf(rtf)) {
        result.error = QStringLiteral("The file is no RTF document: it does not begin with {\\rtf.");
    } else {
        Reader reader(rtf, doc);
        result = reader.Run();
    }
    doc.setUndoRedoEnabled(undo);
    return result;
}

} // namespace pennaro
