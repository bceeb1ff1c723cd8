/*
 * Builds the about dialog: a bold title label, the version passed in, a label with the build's
 * word size from QSysInfo, and one OK button wired to accept. All are stacked top to bottom in a
 * vertical layout.
 */
#include "Splash.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace pennaro {

TSplashform::TSplashform(const QString& version, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("About Pennaro"));
    auto* layout = new QVBoxLayout(this);
    auto* title = new QLabel(QStringLiteral("<b>Pennaro</b><br>Business card designer"), this);
    auto* versionLabel = new QLabel(QStringLiteral("Version ") + version, this);
    // The object names let these labels be found with findChild.
    versionLabel->setObjectName(QStringLiteral("VersionLabel"));
    // The original named its word size here; this build's is 64 bits.
    auto* bits = new QLabel(QStringLiteral("%1-bit version").arg(QSysInfo::WordSize), this);
    bits->setObjectName(QStringLiteral("BitsLabel"));
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setDefault(true);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    // The casts give the braced list a single element type, QWidget*, so the loop can deduce it.
    for (QWidget* w : {static_cast<QWidget*>(title), static_cast<QWidget*>(versionLabel), static_cast<QWidget*>(bits)})
        layout->addWidget(w);
    layout->addWidget(buttons);
}

} // namespace pennaro
