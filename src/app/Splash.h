#pragma once
// The about box.

#include <QDialog>

namespace pennaro {

class TSplashform : public QDialog {
public:
    explicit TSplashform(const QString& version, QWidget* parent = nullptr);
};

} // namespace pennaro
