#include "support/http_server.h"
#include "support/test.h"
#include "vl_core/endpoints.h"
#include "vl_netsource/netdrive/aliyun_drive_connector.h"
#include "vl_netsource/netdrive/baidu_netdisk_connector.h"
#include "vl_storage/sqlite_local_storage.h"

namespace vl::test {
namespace {

TEST(NetDriveConnector, AnOutsideDriveCannotSendPlaybackToThisMachine)
{
    const TempFolder folder;
    const auto storage = must(await(SqliteLocalStorage::openAt(folder.path())));
    const SettingsNetDriveTokenStore store(storage->settings());
    HttpServer drive;
    // Set before the connectors are made, so that their requests go to the test server. The name
    // is not a local one, so the drive counts as an outside host.
    for (const Endpoint& endpoint : {endpoints::kAliyunDrive, endpoints::kBaiduNetdisk})
        qputenv(endpoint.variable, "http://drive.test");
    const OutsideHosts outside(drive.port());
    AliyunDriveConnector aliyun(store);
    BaiduNetdiskConnector baidu(store);
    // Each message says that the drive gave no playback address for the file, so a refused address
    // is reported like a missing one.
    const std::pair<NetDriveConnector*, const char*> drives[] = {
        {&aliyun, "阿里云盘没有给出这个文件的播放地址"},
        {&baidu, "百度网盘没有给出这个文件的播放地址"},
    };
    for (const auto& [connector, refusal] : drives)
        must(await(store.writeToken(connector->provider().id, {.accessToken = "token"})));

    for (const QString address :
         {"http://cdn.test/film.mp4", "http://127.0.0.1:8/film.mp4", "http://[::1]/film.mp4"}) {
        SCOPED_TRACE(address.toStdString());
        // The same address goes into both answers, in the form each drive uses: a plain field
        // here, and an entry of a list below.
        drive.answer("/adrive/v1.0/openFile/getDownloadUrl", toJsonBytes({{"url", address}}));
        drive.answer("/rest/2.0/xpan/multimedia",
                     toJsonBytes({{"errno", 0}, {"list", Json::array({{{"dlink", address}}})}}));
        for (const auto& [connector, refusal] : drives) {
            const auto played = await(connector->streamOf("7:8"));
            // Only the beginning is compared, which leaves a connector free to add to the address.
            if (address.contains("cdn.test"))
                EXPECT_TRUE(must(played).uri.startsWith(address));
            else
                EXPECT_THAT(played, FailsWith(refusal));
        }
    }
    EXPECT_THAT(await(storage->close()), IsOk());
}

}  // namespace
}  // namespace vl::test
