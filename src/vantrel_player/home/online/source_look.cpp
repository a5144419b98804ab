/*
 * Gives each kind of online source its icon, label and colour from a fixed table, so the reference
 * returned stays valid for the whole run.
 */
#include "vantrel_player/home/online/source_look.h"

#include "vl_design/theme.h"

#include <array>

namespace vl {

const SourceLook& lookOf(OnlineSourceKind kind)
{
    // The rows are found by position and must stand in the order of OnlineSourceKind, so a new
    // kind needs its row at the same place.
    static constexpr std::array<SourceLook, 12> kLooks{{
        {Icon::Movie, "视频直链", VlTheme::kGreen},
        {Icon::LiveTv, "HLS 流媒体", VlTheme::kGreen},
        {Icon::LiveTv, "DASH 流媒体", VlTheme::kGreen},
        {Icon::Subtitles, "字幕文件", VlTheme::kPrimary},
        {Icon::Cloud, "网盘链接 · 需要登录", VlTheme::kAmber},
        {Icon::Cloud, "网盘文件", VlTheme::kGreen},
        {Icon::Public, "网页地址", VlTheme::kError},
        {Icon::Link, "磁力链", VlTheme::kGreen},
        {Icon::InsertDriveFile, "种子文件", VlTheme::kGreen},
        {Icon::HelpOutline, "看不出格式", VlTheme::kAmber},
        {Icon::Block, "不支持的协议", VlTheme::kError},
        {Icon::ErrorOutline, "不是有效地址", VlTheme::kError},
    }};
    // at() throws std::out_of_range for a kind beyond the last row, index 11, instead of reading
    // past the table.
    return kLooks.at(static_cast<size_t>(kind));
}

}  // namespace vl
