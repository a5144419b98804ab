/*
 * Turns bencoded bytes into a tree of nodes, and builds bencoded bytes from plain values. A
 * Decoder consumes its view from the front; each value it reads leaves its exact span in the node,
 * and containers recurse for their children. Numbers and strings are checked while decoding but
 * taken from that span again whenever they are asked for, so nodes store no converted values. The
 * encoding functions share no state with the decoder.
 */
#include "vl_torrent/format/bencode.h"

#include "vl_core/unicode.h"

#include <openssl/evp.h>

#include <charconv>

namespace vl {
namespace {

constexpr int kMaxDepth = 64;
constexpr int kMaxValues = 2'000'000;

// The whole text must be one number: "12x", an empty view and a value beyond 64 bits all give
// nothing. A leading minus and leading zeros are accepted.
std::optional<std::int64_t> decimalOf(QByteArrayView digits)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.begin(), digits.end(), value);
    return error == std::errc() && end == digits.end() ? std::optional(value) : std::nullopt;
}

}  // namespace

class BencodeNode::Decoder {
public:
    explicit Decoder(QByteArrayView input) : rest_(input) {}

    Result<> readValue(BencodeNode& node, int depth)
    {
        if (rest_.isEmpty())
            return Err(ParseFailure("读到末尾但值还没结束"));
        // The counter spans the whole document, because one Decoder reads all of it, and
        // dictionary keys count as values too. The root has depth 1.
        if (depth > kMaxDepth || ++values_ > kMaxValues)
            return Err(ParseFailure("结构过于复杂"));
        const char* start = rest_.begin();
        Result<> read = readContent(node, depth);
        // The span runs from the mark to the end of the value, as in all 6 bytes of "4:spam".
        // readChildren relies on it being set when it checks a key.
        node.raw_ = QByteArrayView(start, rest_.begin());
        return read;
    }

private:
    Result<> readContent(BencodeNode& node, int depth)
    {
        const char mark = rest_.front();
        if (isAsciiDigit(mark))
            return readString();
        if (mark == 'i')
            return readInteger();
        if (mark == 'l' || mark == 'd')
            return readChildren(node, mark == 'd', depth + 1);
        return Err(ParseFailure("看不懂的标记"));
    }

    Result<> readString()
    {
        const qsizetype colon = rest_.indexOf(':');
        if (colon < 0)
            return Err(ParseFailure("字符串长度没有冒号"));
        const auto length = decimalOf(rest_.first(colon));
        if (!length)
            return Err(ParseFailure("字符串长度不合法"));
        // Comparing before adding keeps a huge length from overflowing. "4:spam" passes, as 4 is
        // below 6 - 1; "5:spam" fails.
        if (*length >= rest_.size() - colon)
            return Err(ParseFailure("字符串声明长度超过实际字节"));
        rest_ = rest_.sliced(colon + 1 + *length);
        return Ok();
    }

    Result<> readInteger()
    {
        const qsizetype end = rest_.indexOf('e');
        if (end < 0)
            return Err(ParseFailure("整数没有结束符"));
        if (!decimalOf(rest_.sliced(1, end - 1)))
            return Err(ParseFailure("整数格式不对"));
        rest_ = rest_.sliced(end + 1);
        return Ok();
    }

    Result<> readChildren(BencodeNode& node, bool keyed, int depth)
    {
        rest_ = rest_.sliced(1);
        while (!rest_.startsWith('e')) {
            if (rest_.isEmpty())
                return Err(ParseFailure(keyed ? "字典没有结束符" : "列表没有结束符"));
            if (keyed) {
                // The reference from emplace_back stays valid during the recursion, which appends
                // to the child's own vector and not to this one. A key without a value fails
                // below, since readContent rejects 'e' as a mark, so a decoded dictionary holds
                // complete pairs.
                if (auto key = readValue(node.children_.emplace_back(), depth); !key)
                    return key;
                if (!node.children_.back().bytes())
                    return Err(ParseFailure("字典的键必须是字符串"));
            }
            if (auto value = readValue(node.children_.emplace_back(), depth); !value)
                return value;
        }
        rest_ = rest_.sliced(1);
        return Ok();
    }

    QByteArrayView rest_;
    int values_ = 0;
};

Result<BencodeNode> BencodeNode::decode(QByteArrayView input)
{
    BencodeNode root;
    if (const auto read = Decoder(input).readValue(root, 1); !read)
        return Err(read.error());
    return root;
}

std::optional<std::int64_t> BencodeNode::integer() const
{
    return raw_.startsWith('i') ? decimalOf(raw_.sliced(1).chopped(1)) : std::nullopt;
}

std::optional<QByteArrayView> BencodeNode::bytes() const
{
    if (raw_.isEmpty() || !isAsciiDigit(raw_.front()))
        return std::nullopt;
    return raw_.sliced(raw_.indexOf(':') + 1);
}

std::optional<QString> BencodeNode::text() const
{
    const auto utf8 = bytes();
    return utf8 ? std::optional(QString::fromUtf8(*utf8)) : std::nullopt;
}

std::span<const BencodeNode> BencodeNode::items() const
{
    return isList() ? children_ : std::span<const BencodeNode>();
}

const BencodeNode& BencodeNode::operator[](std::string_view key) const
{
    static const BencodeNode kNothing;
    // Walking the pairs from the back lets the later duplicate win. Decoding has made sure that
    // keys are strings, hence the unchecked dereference.
    for (std::size_t end = isDict() ? children_.size() : 0; end > 0; end -= 2) {
        if (*children_[end - 2].bytes() == QByteArrayView(key))
            return children_[end - 1];
    }
    return kNothing;
}

namespace bencode {

QByteArray integer(std::int64_t value)
{
    return 'i' + QByteArray::number(qint64{value}) + 'e';
}

QByteArray bytes(QByteArrayView value)
{
    return QByteArray::number(value.size()).append(':').append(value);
}

QByteArray list(const QByteArrayList& items)
{
    return 'l' + items.join() + 'e';
}

QByteArray dict(const std::map<QByteArray, QByteArray>& entries)
{
    QByteArray encoded = "d";
    // The map iterates in byte order, which bencode demands of keys. "a" with the encoded value
    // "i1e" gives "d1:ai1ee".
    for (const auto& [key, value] : entries)
        encoded += bytes(key) + value;
    return encoded + 'e';
}

}  // namespace bencode

QByteArray sha1(QByteArrayView bytes)
{
    QByteArray digest(kSha1Bytes, Qt::Uninitialized);
    EVP_Digest(bytes.data(), static_cast<std::size_t>(bytes.size()),
               reinterpret_cast<unsigned char*>(digest.data()), nullptr, EVP_sha1(), nullptr);
    return digest;
}

}  // namespace vl
