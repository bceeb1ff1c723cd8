// Feeds arbitrary bytes to the settings reader as PNR.INI. Whatever the file
// holds, reading it never fails, the layout read from it stays within the
// layout's limits, and a value written through the reader reads back as
// written without disturbing the other sections.

#include "app/Preferences.h"
#include "platform/FileAccess.h"
#include "platform/ProfileFile.h"

#include <QCoreApplication>
#include <QDir>

#include <cstdint>
#include <cstdlib>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace pennaro;
    static const QString path = [] {
        const QString folder = QDir::tempPath() + QStringLiteral("/pennaro-ini-fuzz-%1").arg(::getpid());
        QDir().mkpath(folder);
        return folder + QStringLiteral("/PNR.INI");
    }();
    const QByteArray bytes(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    if (!WriteFileAtomically(path, bytes).ok)
        std::abort();

    ProfileFile ini(path);
    const Preferences prefs = LoadPreferences(ini);
    const CardSheetLayout& l = prefs.Layout;
    if (l.Across < 1 || l.Across > 10 || l.Down < 1 || l.Down > 30 || !(l.Height >= 0.3f) || !(l.Width >= 0.5f) ||
        !(l.Height <= 100.0f) || !(l.Width <= 100.0f))
        std::abort();
    const QStringList recent = ReadRecentFiles(ini);
    if (recent.size() > MaxRecentFiles)
        std::abort();

    const QString before = ini.ReadString(u"Personal", u"Name", QStringLiteral("<none>"));
    if (!ini.WriteString(u"Fuzz", u"Key", QStringLiteral(" value = with \"quotes\" ")))
        std::abort();
    if (!ini.Flush())
        return 0; // a file that could not be read is never replaced
    const ProfileFile again(path);
    if (again.ReadString(u"Fuzz", u"Key", QString()) != QStringLiteral(" value = with \"quotes\" "))
        std::abort();
    if (again.ReadString(u"Personal", u"Name", QStringLiteral("<none>")) != before)
        std::abort();
    return 0;
}
