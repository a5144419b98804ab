#include "vl_platform/graphics.h"

#include <QDir>

namespace vl {

bool hasGraphicsCard()
{
    static const bool found = QFile::exists("/dev/nvidiactl")
                              || !QDir("/dev/dri").entryList({"renderD*"}, QDir::System).isEmpty();
    return found;
}

}  // namespace vl
