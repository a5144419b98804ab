#pragma once

#include "vl_async/scope.h"
#include "vl_core/time.h"
#include "vl_platform/method_channel.h"

#include <QObject>

namespace vl {

// The application's end of the window-controls channel. A command that fails is ignored.
class WindowFrameController : public QObject {
    Q_OBJECT

public:
    using ShutdownCallback = std::function<Future<>(Duration limit)>;

    WindowFrameController(Messenger& messenger, ShutdownCallback onShutdown);

    bool maximized() const { return maximized_; }

    // False for good once the runner has proved not to serve the channel.
    bool available() const { return available_; }

    int accessoryWidth() const { return accessoryWidth_; }
    void reserveAccessory(int width) { change(accessoryWidth_, width); }

    void minimize() { send("minimize"); }
    void maximize() { send("maximize"); }
    void restore() { send("restore"); }
    void toggleMaximize() { maximized_ ? restore() : maximize(); }
    void startDrag() { send("startDrag"); }

    // Hides the window, runs the shutdown callback and lets the window close.
    void close();

signals:
    void changed();

private:
    template <class T>
    void change(T& field, T value)
    {
        if (std::exchange(field, value) != value)
            emit changed();
    }

    void send(const QString& method) { scope_.start(invoke(method)); }
    Task<QVariant> invoke(QString method);
    Task<> runCloseSequence();

    MethodChannel channel_;
    ShutdownCallback onShutdown_;
    bool maximized_ = false;
    bool available_ = true;
    int accessoryWidth_ = 0;
    bool closing_ = false;
    Scope scope_;
};

}  // namespace vl
