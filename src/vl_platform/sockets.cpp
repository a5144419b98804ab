/*
 * Sets TCP_QUICKACK, which the kernel may drop again, so one call does not cover a whole
 * connection.
 */
#include "vl_platform/sockets.h"

#include <netinet/in.h>
#include <netinet/tcp.h>

namespace vl {

void acknowledgeAtOnce(qintptr descriptor)
{
    const int on = 1;
    setsockopt(static_cast<int>(descriptor), IPPROTO_TCP, TCP_QUICKACK, &on, sizeof on);
}

}  // namespace vl
