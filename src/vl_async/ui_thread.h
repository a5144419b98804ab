#pragma once

#include <QCoreApplication>

namespace vl {

// Calls `function` from the UI thread's event loop. Callable from any thread; once the application
// is gone, `function` is dropped.
template <class Function>
void postToUiThread(Function function)
{
    if (auto* application = QCoreApplication::instance())
        QMetaObject::invokeMethod(application, std::move(function), Qt::QueuedConnection);
}

}  // namespace vl
