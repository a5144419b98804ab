#include "vl_platform/graphics.h"

#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QOpenGLContext>

// Qt's own setter of the shared context, exported but not among its public headers.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace vl {
namespace {

// Runs while the application object is destroyed, when the display is still there.
void destroySharedOpenGl()
{
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    qt_gl_set_global_share_context(nullptr);
    delete shared;
}

}  // namespace

bool hasGraphicsCard()
{
    static const bool found = QFile::exists("/dev/nvidiactl")
                              || !QDir("/dev/dri").entryList({"renderD*"}, QDir::System).isEmpty();
    return found;
}

void deferSharedOpenGl()
{
    QCoreApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    if (QOpenGLContext::globalShareContext())
        return;
    qt_gl_set_global_share_context(new QOpenGLContext);
    qAddPostRoutine(destroySharedOpenGl);
}

void createSharedOpenGl()
{
    QOpenGLContext* shared = QOpenGLContext::globalShareContext();
    if (!shared || shared->isValid())
        return;
    shared->setScreen(QGuiApplication::primaryScreen());
    shared->setFormat(QSurfaceFormat::defaultFormat());
    shared->create();
}

}  // namespace vl
