/*
 * Sends a response body from a file or from a transfer that is still running. Both ways end in
 * write, which sends the head only with the first bytes, so a source that fails before that leaves
 * the exchange open for another answer. Spans count their end as excluded, while the HTTP range
 * headers include it, hence the conversions in requestedSpan and rangeHeaders.
 */
#include "vl_netsource/proxy/body_sender.h"

#include "vl_async/worker.h"

namespace vl {

Task<bool> BodySender::send(FilePiece piece)
{
    // Kept open, so that a cut or a removal does not change the bytes under this response.
    const auto file = std::make_shared<QFile>(piece.path);
    const auto readFrom = [&](std::int64_t at) {
        // The worker holds the file by shared pointer and the numbers by value, so it does not
        // depend on this coroutine's frame. Opening happens there too, on the first read.
        return runOnWorker([file, at, size = std::min(kMiB, piece.span.end - at)] {
            const bool open = file->isOpen() || file->open(QFile::ReadOnly | QFile::Unbuffered);
            return open && file->seek(at) ? file->read(size) : QByteArray();
        });
    };
    Future<QByteArray> reading = readFrom(piece.span.start);
    for (std::int64_t at = piece.span.start; at < piece.span.end;) {
        const QByteArray bytes = co_await reading;
        // Empty means that the file could not be opened or read, or ended before the span did.
        if (bytes.isEmpty())
            co_return false;
        at += bytes.size();
        // The next read starts before this write, so disk and network work overlap. The former
        // read is done by then, so the file serves one read at a time.
        if (at < piece.span.end)
            reading = readFrom(at);
        co_await write(bytes);
    }
    co_return true;
}

Task<bool> BodySender::follow(std::shared_ptr<Transfer> transfer, ByteSpan wanted)
{
    std::int64_t at = 0;
    for (qsizetype next = 0; at < wanted.end;) {
        if (next == transfer->pieces.size()) {
            // All pieces so far are sent. A transfer that ended without being received in full
            // gives false; otherwise wait, then check again.
            if (transfer->received || transfer->stored.isDone())
                co_return transfer->received;
            co_await transfer->progressed.future();
            continue;
        }
        // Must come before the first write, which sends the headers.
        if (transfer->contentType && !headerValue(headers_, "content-type"))
            headers_.emplace_back("content-type", *transfer->contentType);
        const QByteArray piece = transfer->pieces[next++];
        // Cuts the piece to the wanted span. With pieces of 100 bytes and 150 to 250 wanted, the
        // first gives nothing, the second its last 50 bytes and the third its first 50.
        const QByteArray part =
            piece.left(wanted.end - at).mid(std::max<qint64>(wanted.start - at, 0));
        at += piece.size();
        if (!part.isEmpty())
            co_await write(part);
    }
    co_return true;
}

Task<> BodySender::write(QByteArray bytes)
{
    if (!exchange_->headSent()) {
        // The exchange empties the hook, so it runs at most once, just before the head.
        if (const auto hook = std::exchange(beforeHead_, {}))
            hook();
        exchange_->start(status_, headers_, length_);
    }
    sent_ += bytes.size();
    return exchange_->write(std::move(bytes));
}

ByteSpan requestedSpan(const HttpExchange& exchange, std::int64_t total)
{
    const auto range = parseRange(exchange.request().header("range"), total);
    // "bytes=0-99" becomes the span 0 to 100. A missing or unsatisfiable range gives the whole
    // body.
    return range && range->isSatisfiable() ? ByteSpan{range->first, range->last + 1}
                                           : ByteSpan{0, total};
}

HttpHeaders rangeHeaders(ByteSpan span, std::int64_t total)
{
    return {
        {"accept-ranges", "bytes"},
        {"content-range", QString("bytes %1-%2/%3").arg(span.start).arg(span.end - 1).arg(total)}};
}

Task<bool> serveFilePiece(HttpExchange* exchange, FilePiece piece)
{
    // The piece is presented as a complete resource, so ranges count from its start. For a piece
    // at 1000 to 3000, a request for bytes 500-999 reads the file from 1500 to 2000.
    const std::int64_t total = piece.span.size();
    const ByteSpan span = requestedSpan(*exchange, total);
    const bool whole = span.size() == total;
    BodySender body(exchange, whole ? 200 : 206,
                    whole ? HttpHeaders{{"accept-ranges", "bytes"}} : rangeHeaders(span, total),
                    span.size());
    co_await body.send({piece.path, {piece.span.start + span.start, piece.span.start + span.end}});
    // False means that nothing was sent, as with an unreadable file or an empty piece, and the
    // caller can still answer. True says only that the head went out, even if the file then ended
    // early.
    co_return exchange->headSent();
}

}  // namespace vl
