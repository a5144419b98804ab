/*
 * Parses the input as JSON once and gives that value to the token, login and drive readers, while
 * the file readers get the items of its "list" and "items" arrays.
 */
#include "vl_netsource/netdrive/aliyun_drive_connector.h"
#include "vl_netsource/netdrive/baidu_netdisk_connector.h"

using namespace vl;

// One answer, read as each thing a net drive answers.
extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    const Json answer = parseJson(QByteArrayView(data, size));
    readNetDriveToken(answer, "former").isAboutToExpire();
    readBaiduDeviceLogin(answer);
    for (const Json& item : jsonArray(answer, "list"))
        readBaiduFile(item).looksLikeVideo();
    readAliyunDrives(answer);
    for (const Json& item : jsonArray(answer, "items"))
        readAliyunFile(item, "drive").looksLikeVideo();
    return 0;
}
