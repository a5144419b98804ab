#pragma once

#include "vl_async/future.h"
#include "vl_platform/messenger.h"

namespace vl {

// One end of a named channel. The messenger must outlive it.
class MethodChannel {
public:
    MethodChannel(Messenger& messenger, QString name, Messenger::Side side);
    MethodChannel(const MethodChannel&) = delete;
    MethodChannel& operator=(const MethodChannel&) = delete;
    ~MethodChannel();

    // Answers the other end's calls for as long as this end lives.
    void serve(std::function<MethodResult(const MethodCall&)> answer);

    // The other end handles the call at once; its answer may come later.
    Future<MethodResult> invoke(const QString& method, const QVariant& argument = {}) const;

private:
    Messenger& messenger_;
    QString name_;
    Messenger::Side side_;
    bool serving_ = false;
};

}  // namespace vl
