// A bare Qt widgets window, the yardstick for the programs' memory: a
// QApplication and one empty top-level widget, shown until it is ended.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QWidget window;
    window.resize(200, 100);
    window.show();
    return QApplication::exec();
}
