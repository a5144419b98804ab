/*
 * Ties one side of a named channel to the messenger. Serving wraps a function that answers at
 * once, while invoking sends to the opposite side and turns the reply into a future.
 */
#include "vl_platform/method_channel.h"

namespace vl {

MethodChannel::MethodChannel(Messenger& messenger, QString name, Messenger::Side side)
    : messenger_(messenger), name_(std::move(name)), side_(side)
{}

MethodChannel::~MethodChannel()
{
    // An end that only invokes must not clear the handler that another end set for the same side
    // and name.
    if (serving_)
        messenger_.setHandler(side_, name_, {});
}

void MethodChannel::serve(std::function<MethodResult(const MethodCall&)> answer)
{
    serving_ = true;
    messenger_.setHandler(
        side_, name_,
        [answer = std::move(answer)](const MethodCall& call, const MethodReply& reply) {
            reply(answer(call));
        });
}

Future<MethodResult> MethodChannel::invoke(const QString& method, const QVariant& argument) const
{
    using enum Messenger::Side;
    // The reply holds its own copy of the promise, so an answer may arrive after this call has
    // returned.
    const Promise<MethodResult> answer;
    messenger_.send(side_ == Native ? Application : Native, name_, {method, argument},
                    [answer](MethodResult result) { answer.resolve(std::move(result)); });
    return answer.future();
}

}  // namespace vl
