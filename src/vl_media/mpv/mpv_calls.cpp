/*
 * Wraps libmpv's client calls so that callers deal in Qt types and Result. CStrings lends the
 * arguments for the length of a call, Reply owns what a command answers, and check turns a status
 * into a Result. No state is kept here between calls.
 */
#include "vl_media/mpv/mpv_calls.h"

#include <QScopeGuard>

#include <mpv/client.h>

namespace vl::mpv {
namespace {

// Texts as the null-terminated array that libmpv takes.
class CStrings {
public:
    // The pointers lead into the arrays' own buffers, which stay put when bytes_ grows and moves
    // the arrays. They are valid as long as this object lives.
    explicit CStrings(const QStringList& texts)
    {
        for (const QString& text : texts)
            pointers_.push_back(bytes_.emplace_back(text.toUtf8()).constData());
        pointers_.push_back(nullptr);
    }

    const char** data() { return pointers_.data(); }

private:
    std::vector<QByteArray> bytes_;
    std::vector<const char*> pointers_;
};

// The map that a command answers.
class Reply {
public:
    Reply(mpv_handle* handle, const QStringList& words)
        : status_(mpv_command_ret(handle, CStrings(words).data(), &node_))
    {}
    // A copy would free the same node contents twice.
    Reply(const Reply&) = delete;
    Reply& operator=(const Reply&) = delete;
    ~Reply() { mpv_free_node_contents(&node_); }

    Result<> status() const { return check(status_); }

    // Null when the answer is no map, lacks the key or holds it in another format, so a caller may
    // read the union member of `format` unchecked.
    const mpv_node* find(std::string_view key, mpv_format format) const
    {
        const int count = node_.format == MPV_FORMAT_NODE_MAP ? node_.u.list->num : 0;
        for (int i = 0; i < count; ++i) {
            if (node_.u.list->keys[i] == key && node_.u.list->values[i].format == format)
                return &node_.u.list->values[i];
        }
        return nullptr;
    }

    std::int64_t integer(std::string_view key) const
    {
        const mpv_node* value = find(key, MPV_FORMAT_INT64);
        return value ? value->u.int64 : 0;
    }

private:
    // Must stay declared before status_: members are initialised in this order, and the command
    // fills node_ while status_ is being set.
    mpv_node node_{};
    int status_;
};

}  // namespace

Result<> check(int status)
{
    if (status < 0)
        return Err(PlaybackFailure("播放内核拒绝了请求", mpv_error_string(status)));
    return Ok();
}

Result<> setProperty(mpv_handle* handle, const QString& name, const QString& value)
{
    return check(mpv_set_property_string(handle, name.toUtf8(), value.toUtf8()));
}

Result<> setList(mpv_handle* handle, const char* name, const QStringList& values)
{
    CStrings texts(values);
    std::vector<mpv_node> items;
    // The span has the length of `values` and so leaves out the closing null pointer. An empty
    // list becomes an empty array, which clears the option.
    for (const char* text : std::span(texts.data(), values.size()))
        items.push_back({.u = {.string = const_cast<char*>(text)}, .format = MPV_FORMAT_STRING});
    mpv_node_list list{.num = static_cast<int>(items.size()), .values = items.data()};
    mpv_node node{.u = {.list = &list}, .format = MPV_FORMAT_NODE_ARRAY};
    return check(mpv_set_property(handle, name, MPV_FORMAT_NODE, &node));
}

QString property(mpv_handle* handle, const QString& name)
{
    char* text = mpv_get_property_string(handle, name.toUtf8());
    // For an unavailable property the pointer is null, which both mpv_free and fromUtf8 accept.
    const auto release = qScopeGuard([&] { mpv_free(text); });
    return QString::fromUtf8(text);
}

Result<> command(mpv_handle* handle, const QStringList& words)
{
    return Reply(handle, words).status();
}

Result<std::int64_t> loadFile(mpv_handle* handle, const QString& address)
{
    const Reply reply(handle, {"loadfile", address, "replace"});
    return reply.status().map([&] { return reply.integer("playlist_entry_id"); });
}

QImage screenshot(mpv_handle* handle)
{
    const Reply reply(handle, {"screenshot-raw", "video"});
    const mpv_node* pixels = reply.find("data", MPV_FORMAT_BYTE_ARRAY);
    // A failed command leaves no "data" entry either, so this covers it without a look at the
    // status.
    if (!pixels)
        return {};
    // The fourth byte is arbitrary; converting to RGB32 makes it opaque, in a copy of our own.
    return QImage(static_cast<const uchar*>(pixels->u.ba->data),
                  static_cast<int>(reply.integer("w")), static_cast<int>(reply.integer("h")),
                  reply.integer("stride"), QImage::Format_ARGB32)
        .convertToFormat(QImage::Format_RGB32);
}

}  // namespace vl::mpv
