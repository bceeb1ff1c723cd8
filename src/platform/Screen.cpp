/*
 * Answers the resolution from a test override first, then from a value read once from the primary
 * screen and kept; without an application or screen it answers 96 and keeps nothing.
 */
#include "Screen.h"

#include "Numeric.h"

#include <QGuiApplication>
#include <QScreen>

namespace pennaro {

namespace {
int g_override = 0;
int g_cached = 0;
} // namespace

int PixelsPerInch()
{
    if (g_override > 0)
        return g_override;
    if (g_cached > 0)
        return g_cached;
    auto* app = qobject_cast<QGuiApplication*>(QCoreApplication::instance());
    if (app == nullptr || QGuiApplication::primaryScreen() == nullptr)
        return 96; // not cached: a screen may come later
    g_cached = Round(QGuiApplication::primaryScreen()->logicalDotsPerInchY());
    // A screen that reports zero or less still caches 96.
    if (g_cached <= 0)
        g_cached = 96;
    return g_cached;
}

void SetPixelsPerInchForTesting(int ppi)
{
    g_override = ppi;
}

} // namespace pennaro
