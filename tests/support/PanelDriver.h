#pragma once
// Drives a design panel the way a user does: a shown widget, QTest mouse
// and key events, and a clock the test sets instead of waiting.

#include "design/Gbcpanel32.h"
#include "platform/Menu.h"
#include "platform/TickCount.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

namespace pennaro::test {

struct PanelDriver {
    QTemporaryDir home;
    TComponent owner{nullptr};
    std::unique_ptr<TGBusinessCardPanel32> panel;
    std::uint32_t now = 1000;
    // The menus that opened, in order.
    std::vector<TPopupMenu*> opened;

    void Start(QSize size = QSize(336, 192))
    {
        qputenv("PENNARO_HOME", home.path().toLocal8Bit());
        SetTickSourceForTesting([this] { return now; });
        SetPopupHandler([this](TPopupMenu& m, QPoint) { opened.push_back(&m); });
        panel = std::make_unique<TGBusinessCardPanel32>(&owner);
        panel->resize(size);
        panel->show();
        QVERIFY(QTest::qWaitForWindowExposed(panel.get()));
    }

    void Finish()
    {
        panel->ClearSelection();
        while (!owner.Components().empty())
            delete owner.Components().back();
        panel.reset();
        SetTickSourceForTesting({});
        SetPopupHandler({});
        opened.clear();
    }

    template <class E>
    E* Add(QRect r, const std::function<void(E&)>& setup = {})
    {
        auto* e = new E(&owner);
        if (setup)
            setup(*e);
        e->Loaded();
        panel->AddNewElement(e, r);
        // AddNewElement gives at least 10 x 15; the tests want exact boxes.
        e->SetBounds(r.x(), r.y(), r.width(), r.height());
        return e;
    }

    void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mousePress(panel.get(), b, m, p);
    }
    void Move(QPoint p, Qt::MouseButton held = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QMouseEvent e(QEvent::MouseMove, QPointF(p), panel->mapToGlobal(QPointF(p)), Qt::NoButton,
                      held == Qt::NoButton ? Qt::MouseButtons() : Qt::MouseButtons(held), m);
        QApplication::sendEvent(panel.get(), &e);
    }
    void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton, Qt::KeyboardModifiers m = {})
    {
        QTest::mouseRelease(panel.get(), b, m, p);
    }
    void Click(QPoint p, Qt::KeyboardModifiers m = {})
    {
        Press(p, Qt::LeftButton, m);
        Release(p, Qt::LeftButton, m);
    }

    // What the window system sends for a double click: press, release,
    // double-click (in place of the second press), release.
    void DoubleClick(QPoint p)
    {
        Click(p);
        QMouseEvent dbl(QEvent::MouseButtonDblClick, QPointF(p), panel->mapToGlobal(QPointF(p)), Qt::LeftButton,
                        Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(panel.get(), &dbl);
        Release(p);
    }

    // Press, hold past the drag delay, move, release after the quick-click time.
    void Drag(QPoint from, QPoint to, Qt::KeyboardModifiers m = {})
    {
        Press(from, Qt::LeftButton, m);
        now += 20;
        Move(from, Qt::LeftButton, m);
        Move(to, Qt::LeftButton, m);
        now += 300;
        Release(to, Qt::LeftButton, m);
        QCoreApplication::processEvents(); // the posted refit
    }

    void Key(int key, Qt::KeyboardModifiers m = {})
    {
        QTest::keyPress(panel.get(), static_cast<Qt::Key>(key), m);
        QTest::keyRelease(panel.get(), static_cast<Qt::Key>(key), m);
        QCoreApplication::processEvents();
    }
};

} // namespace pennaro::test
