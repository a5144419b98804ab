#pragma once

#include "vl_core/result.h"

#include <QByteArrayList>

#include <map>
#include <span>
#include <string_view>
#include <vector>

namespace vl {

// One decoded value: a view of the input, which must outlive it. Asking for what it does not hold
// answers nothing, so `root["r"]["values"].items()` needs no checks on the way.
class BencodeNode {
public:
    // The value as it stood in the input.
    QByteArrayView raw() const { return raw_; }

    bool isList() const { return raw_.startsWith('l'); }
    bool isDict() const { return raw_.startsWith('d'); }

    std::optional<std::int64_t> integer() const;
    std::optional<QByteArrayView> bytes() const;
    std::optional<QString> text() const;
    std::span<const BencodeNode> items() const;

    // Of a key that occurs twice, the later value.
    const BencodeNode& operator[](std::string_view key) const;

    // The value at the front of `input`; what follows is ignored. Malformed input, and input that
    // nests or branches beyond any honest document, is a ParseFailure.
    static Result<BencodeNode> decode(QByteArrayView input);

private:
    class Decoder;

    QByteArrayView raw_;
    std::vector<BencodeNode> children_;  // of a dictionary, keys and values in turn
};

// Encoding. Lists and dictionaries take values that are already encoded.
namespace bencode {

QByteArray integer(std::int64_t value);
QByteArray bytes(QByteArrayView value);
QByteArray list(const QByteArrayList& items);
QByteArray dict(const std::map<QByteArray, QByteArray>& entries);

}  // namespace bencode

constexpr int kSha1Bytes = 20;

// Every downloaded byte passes through this, so it takes the processor's own instructions.
QByteArray sha1(QByteArrayView bytes);

}  // namespace vl
