// A stand-in for a game: one small top-level Qt window (the platform sets
// its _NET_WM_PID), open until the process is killed.

#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("tiny game"));
  window.resize(120, 80);
  window.show();
  return app.exec();
}
