/*
 * Decodes the input as bencode and reads the items under the root's key "a".
 */
#include "vl_torrent/format/bencode.h"

extern "C" int LLVMFuzzerTestOneInput(const char* data, std::size_t size)
{
    if (const auto root = vl::BencodeNode::decode(QByteArrayView(data, size))) {
        // The integer is tried only where the text is missing.
        for (const vl::BencodeNode& item : (*root)["a"].items())
            std::ignore = item.text() || item.integer();
    }
    return 0;
}
