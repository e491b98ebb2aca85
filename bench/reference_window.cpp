// The yardstick for startup_bench: the smallest Qt Widgets program with a main
// window, one label in it, shown, and the event loop running.

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    auto *label = new QLabel(QStringLiteral("Reference window"), &window);
    window.setCentralWidget(label);
    window.show();
    return app.exec();
}
