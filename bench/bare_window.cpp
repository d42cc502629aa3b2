// SPDX-License-Identifier: GPL-3.0-or-later
// The yardstick of the start-up benchmark: a bare Qt window (one label) that ends right after
// its first paint, as kestrova does when asked to by the benchmark.

#include <QApplication>
#include <QLabel>
#include <QTimer>

namespace {

class PaintWatch : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !done_) {
            done_ = true;
            QTimer::singleShot(0, qApp, &QCoreApplication::quit);
        }
        return QObject::eventFilter(watched, event);
    }

private:
    bool done_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QLabel label("Kestrova");
    label.resize(642, 482);
    PaintWatch watch;
    label.installEventFilter(&watch);
    label.show();
    return app.exec();
}
