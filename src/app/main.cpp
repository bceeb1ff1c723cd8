// Pennaro: business card designer.

#include "DesignWindow.h"

#include <QApplication>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    pennaro::DesignWindow window;
    const QStringList args = QCoreApplication::arguments();
    if (args.size() > 1)
        window.OpenDesign(args[1]);
    window.show();
    return app.exec();
}
