// The least a Qt Widgets program does to show the splash picture in a window
// without a frame: what bench/startup.py holds the program's start-up against.
#include <QApplication>
#include <QLabel>
#include <QPixmap>

int main(int argc, char** argv) {
    QApplication application(argc, argv);
    QLabel picture;
    picture.setWindowFlags(Qt::FramelessWindowHint);
    picture.setPixmap(QPixmap(":/kestrane/splash_bitmap.bmp"));
    picture.show();
    return QApplication::exec();
}
