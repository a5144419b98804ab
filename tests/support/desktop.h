#pragma once

#include <QProcess>

namespace vl::test {

// A private X server with a window manager. While it lives, DISPLAY and QT_QPA_PLATFORM lead the
// programs that the test starts to it. It needs no QApplication.
class Desktop {
public:
    Desktop();
    ~Desktop();

    // Called by a static initialiser: the test program's own windows then open on a desktop too,
    // instead of off screen.
    static bool useForWholeProgram();
    static bool isUsedForWholeProgram();

private:
    QProcess server_;
    QProcess windowManager_;
};

}  // namespace vl::test
