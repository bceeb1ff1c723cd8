/*
 * Builds the editing window: a card panel inside a scroll area, plus a toolbar with drawing tools,
 * grid and snap toggles, zoom, open and save. The tool buttons share an exclusive action group, so
 * only one is checked at a time. SetTool both switches the panel's state and checks the matching
 * button, which lets the panel's drop event return to Select. The destructor deletes the elements
 * held by owner_ before the panel goes, and both open and save show failures in a message box.
 */
#include "DesignWindow.h"

#include "platform/Exception.h"
#include "platform/Numeric.h"
#include "platform/Screen.h"

#include <QAction>
#include <QActionGroup>
#include <QFileDialog>
#include <QMessageBox>
#include <QScrollArea>
#include <QToolBar>

namespace pennaro {

namespace {
constexpr double kCardWidthInches = 3.5;
constexpr double kCardHeightInches = 2.0;
} // namespace

DesignWindow::DesignWindow(QWidget* parent) : QMainWindow(parent)
{
    setWindowTitle(QStringLiteral("Pennaro"));
    auto* scroll = new QScrollArea(this);
    auto* host = new QWidget;
    panel_ = new TGBusinessCardPanel32(&owner_, host);
    panel_->move(10, 8);
    // Card size in pixels: at 96 pixels per inch, 3.5 by 2 inches gives 336 by 192.
    panel_->resize(Round(PixelsPerInch() * kCardWidthInches), Round(PixelsPerInch() * kCardHeightInches));
    panel_->SetDrawOutline(true);
    panel_->SetShape(lsRectangle);
    // The host is kept 40 pixels larger than the panel so its edges stay reachable, and each zoom
    // step resizes it again.
    host->resize(panel_->width() + 40, panel_->height() + 40);
    scroll->setWidget(host);
    setCentralWidget(scroll);

    QToolBar* bar = addToolBar(QStringLiteral("Tools"));
    tools_ = new QActionGroup(this);
    auto tool = [&](const QString& text, TLPanelState state) {
        QAction* a = bar->addAction(text, [this, state] { SetTool(state); });
        a->setCheckable(true);
        tools_->addAction(a);
        // The state is stored in the action so SetTool can find the button for a state.
        a->setData(int(state));
        if (state == psPointing)
            a->setChecked(true);
    };
    tool(QStringLiteral("Select"), psPointing);
    tool(QStringLiteral("Line"), psLine);
    tool(QStringLiteral("Rectangle"), psRectangle);
    tool(QStringLiteral("Rounded"), psRoundRectangle);
    tool(QStringLiteral("Ellipse"), psEllipse);
    bar->addSeparator();
    QAction* grid = bar->addAction(QStringLiteral("Grid"), [this](bool on) { panel_->SetShowGrid(on); });
    grid->setCheckable(true);
    QAction* snap = bar->addAction(QStringLiteral("Snap"), [this](bool on) { panel_->SetSnapToGrid(on); });
    snap->setCheckable(true);
    bar->addSeparator();
    bar->addAction(QStringLiteral("Zoom In"), [this, host] {
        // The scale moves in steps of 0.1 and is held between 0.5 and 3.0.
        panel_->SetScale(std::min(3.0f, panel_->Scale() + 0.1f));
        host->resize(panel_->width() + 40, panel_->height() + 40);
    });
    bar->addAction(QStringLiteral("Zoom Out"), [this, host] {
        panel_->SetScale(std::max(0.5f, panel_->Scale() - 0.1f));
        host->resize(panel_->width() + 40, panel_->height() + 40);
    });
    bar->addSeparator();
    bar->addAction(QStringLiteral("Open"), [this] {
        const QString f = QFileDialog::getOpenFileName(this, QStringLiteral("Open"), QString(),
                                                       QStringLiteral("Designs (*.pnr *.PNR)"));
        if (!f.isEmpty())
            OpenDesign(f);
    });
    bar->addAction(QStringLiteral("Save"), [this] { SaveDesign(); });

    // After each dropped element the tool goes back to Select.
    panel_->DroppedObjectEvent = [this](QRect) { SetTool(psPointing); };
    resize(std::max(720, panel_->width() + 80), panel_->height() + 160);
}

DesignWindow::~DesignWindow()
{
    // The selection is emptied before the selected elements are deleted.
    panel_->ClearSelection();
    // The elements go before the panel they sit on.
    while (!owner_.Components().empty())
        delete owner_.Components().back();
}

void DesignWindow::SetTool(TLPanelState state)
{
    panel_->SetPanelState(state);
    for (QAction* a : tools_->actions())
        if (a->data().toInt() == int(state))
            a->setChecked(true);
}

void DesignWindow::OpenDesign(const QString& fileName)
{
    panel_->ClearAll();
    try {
        panel_->LoadFromFile(fileName);
        fileName_ = fileName;
        setWindowTitle(QStringLiteral("Pennaro - %1").arg(fileName));
    } catch (const Exception& e) {
        // A failed load is cleared again, so the panel shows nothing rather than part of a design;
        // the name and title change only on success.
        panel_->ClearAll();
        QMessageBox::information(this, QStringLiteral("Pennaro"), e.Message());
    }
}

void DesignWindow::SaveDesign()
{
    QString f = fileName_;
    if (f.isEmpty())
        f = QFileDialog::getSaveFileName(this, QStringLiteral("Save"), QString(), QStringLiteral("Designs (*.pnr)"));
    if (f.isEmpty())
        return;
    try {
        panel_->RemoveStrayElements();
        panel_->SaveToFile(f);
        // The name is kept only after a successful save, so later saves go to the same file
        // without asking.
        fileName_ = f;
    } catch (const Exception& e) {
        QMessageBox::information(this, QStringLiteral("Pennaro"), e.Message());
    }
}

} // namespace pennaro
