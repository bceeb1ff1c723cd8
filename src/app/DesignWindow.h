#pragma once
// A plain window around the card panel with a row of tool buttons: enough to
// compose a card until the main window arrives.

#include "design/Gbcpanel32.h"
#include "platform/Component.h"

#include <QMainWindow>

class QActionGroup;

namespace pennaro {

class DesignWindow : public QMainWindow {
public:
    explicit DesignWindow(QWidget* parent = nullptr);
    ~DesignWindow() override;

    TGBusinessCardPanel32& Panel() { return *panel_; }
    void OpenDesign(const QString& fileName);

private:
    void SaveDesign();
    void SetTool(TLPanelState state);

    TComponent owner_{nullptr};
    TGBusinessCardPanel32* panel_;
    QActionGroup* tools_;
    QString fileName_;
};

} // namespace pennaro
