#pragma once

#include <QString>
#include <QVariant>

#include <tl/expected.hpp>

#include <functional>
#include <map>

// How the application and the native side (the runner and its plug-ins) call each other by name,
// on the UI thread. All of this is inline, so that a plug-in needs to link nothing.
namespace vl {

struct MethodCall {
    QString method;
    QVariant argument;
};

struct MethodError {
    static constexpr auto kMissingPlugin = "missingPlugin";  // nobody serves the channel
    static constexpr auto kNotImplemented = "notImplemented";

    QString code;
    QString message;
};

using MethodResult = tl::expected<QVariant, MethodError>;

inline MethodResult methodError(QString code, QString message = {})
{
    return tl::unexpected(MethodError{std::move(code), std::move(message)});
}

// A handler calls `reply` once, at once or later.
using MethodReply = std::function<void(MethodResult)>;
using MethodHandler = std::function<void(const MethodCall&, MethodReply reply)>;

class Messenger {
public:
    enum class Side { Native, Application };

    // Serves the calls that reach `side` on `channel`. An empty handler ends that.
    void setHandler(Side side, const QString& channel, MethodHandler handler)
    {
        handlers_[{side, channel}] = std::move(handler);
    }

    void send(Side to, const QString& channel, const MethodCall& call, MethodReply reply)
    {
        if (const MethodHandler handler = handlers_[{to, channel}])
            handler(call, std::move(reply));
        else
            reply(methodError(MethodError::kMissingPlugin));
    }

private:
    std::map<std::pair<Side, QString>, MethodHandler> handlers_;
};

namespace channels {

inline constexpr auto kWindowControls = "vantrel/window_controls";
inline constexpr auto kFileDialog = "vl_file_dialog_windows";

}  // namespace channels
}  // namespace vl
