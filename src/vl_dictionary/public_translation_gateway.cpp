/*
 * Translates short texts by asking several public services in a fixed order and returning the
 * first usable result. All requests are built up front, each paired with the function that reads
 * its service's answer. One attempt at a time is sent, and a timeout, an HTTP error or an unusable
 * answer leads on to the next. Only when all have failed does the caller get a failure, put
 * together from those of the attempts.
 */
#include "vl_dictionary/public_translation_gateway.h"

#include "vl_async/waiting.h"
#include "vl_core/unicode.h"
#include "vl_core/url.h"
#include "vl_dictionary/translation_answers.h"

#include <QRegularExpression>

namespace vl {
namespace {

// Counted in UTF-16 units, after trimming.
constexpr int kMaxTextLength = 300;
constexpr Duration kLastResortTimeout = 2500ms;

struct Attempt {
    QString base;
    TranslationHttpRequest request;  // its address relative to `base`
    Result<QString> (*readAnswer)(const Json&);
    Duration timeout;
};

bool isChinese(const QString& language)
{
    return language.startsWith("zh", Qt::CaseInsensitive);
}

TranslationHttpRequest post(const QString& path, const Json& body)
{
    const std::string ascii =
        body.dump(-1, ' ', /*ensure_ascii=*/true, Json::error_handler_t::replace);
    return {.url = path,
            .method = "POST",
            .headers = {{"Content-Type", "application/json"}},
            .body = QByteArray::fromStdString(ascii)};
}

TranslationHttpRequest get(const QString& path, const QueryItems& query)
{
    return {.url = path + '?' + encodeQuery(query)};
}

TranslationHttpRequest indexTranslateRequest(const TranslationRequest& request)
{
    // Any language that is not Chinese is named as English.
    const auto nameOf = [](const QString& language) {
        return isChinese(language) ? "中文" : "英语";
    };
    // The arg() overload with several arguments substitutes in one pass, so a "%1" within the
    // user's text stays as it is.
    const QString prompt =
        QString("请将以下%1文本翻译为%2，直接输出翻译结果，不要进行任何解释。\n\n%3")
            .arg(nameOf(request.sourceLanguage), nameOf(request.targetLanguage), request.text);
    const Json body{
        {"model", "Index-Translate-35B-A3B"},
        {"messages", Json::array({{{"role", "user"}, {"content", prompt}}})},
        {"temperature", 0},
        {"max_tokens", 256},
        {"stream", false},
        {"chat_template_kwargs", {{"enable_thinking", false}}},
    };
    TranslationHttpRequest http = post("/chat/completions", body);
    http.headers.emplaceBack("User-Agent", "Index-Translate-Client/1.0");
    return http;
}

std::vector<Attempt> attemptsFor(const TranslationRequest& request,
                                 const TranslationServices& services)
{
    // Bound by position: the order must follow the fields of TranslationRequest.
    const auto& [text, source, target] = request;
    const auto volcengine =
        post("/crx/translate/v1/",
             {{"target_language", isChinese(target) ? "zh" : "en"}, {"text", text}});
    const auto myMemory = get("/get", {{"q", text}, {"langpair", source + '|' + target}});
    const auto google =
        get("/translate_a/single",
            {{"client", "gtx"}, {"sl", source}, {"tl", target}, {"dt", "t"}, {"q", text}});
    // The order is the order of asking. With the default 4 s, the last service gets min(4, 2.5) =
    // 2.5 s, so a run where all time out takes about 14.5 s.
    return {
        {services.volcengine, volcengine, readVolcengineAnswer, services.timeout},
        {services.indexTranslate, indexTranslateRequest(request), readIndexTranslateAnswer,
         services.timeout},
        {services.myMemory, myMemory, readMyMemoryAnswer, services.timeout},
        {services.google, google, readGoogleAnswer, std::min(services.timeout, kLastResortTimeout)},
    };
}

Result<Translation> usableTranslation(const QString& answer)
{
    // Error messages that can arrive in place of a translation. They are matched against the
    // upper-cased text, so new ones must be added in capitals.
    static const QRegularExpression serviceError(
        "MYMEMORY WARNING|QUERY LENGTH LIMIT|NO QUERY SPECIFIED|INVALID SOURCE LANGUAGE|"
        "PLEASE SELECT TWO DISTINCT");
    const QString text = trimWhiteSpace(answer);
    if (text.isEmpty() || text.toUpper().contains(serviceError))
        return Err(NetworkFailure("翻译接口没有给出译文"));
    return Translation{text};
}

Task<Result<Translation>> ask(PublicTranslationGateway::Transport transport, Attempt attempt)
{
    // `attempt` is this coroutine's own copy, so completing the address leaves the caller's list
    // unchanged.
    attempt.request.url.prepend(attempt.base);
    // Two layers to unwrap: the outer is empty on timeout, the inner holds the transport's own
    // failure.
    const auto inTime = co_await withTimeout(transport(attempt.request), attempt.timeout);
    if (!inTime)
        co_return Err(NetworkFailure("连接翻译接口超时"));
    const Result<HttpJsonResponse>& response = *inTime;
    if (!response)
        co_return Err(response.error());
    if (!response->isSuccess())
        co_return Err(NetworkFailure("翻译接口返回 " + QString::number(response->status)));
    // Even a successful response can fail here, when the reader finds no text or the text is empty
    // or an error message.
    co_return attempt.readAnswer(response->json()).and_then(usableTranslation);
}

}  // namespace

Task<Result<Translation>> PublicTranslationGateway::translate(TranslationRequest request) const
{
    // Trimmed before both checks, so blanks around a selection do not count towards its length.
    request.text = trimWhiteSpace(request.text);
    if (request.text.isEmpty())
        co_return Err(NetworkFailure("没有可翻译的内容"));
    if (request.text.size() > kMaxTextLength)
        co_return Err(NetworkFailure("选中的内容太长，在线翻译只支持词或短语"));

    NetworkFailure failure("在线翻译没有连上，请检查网络后重试");
    for (const Attempt& attempt : attemptsFor(request, services_)) {
        if (attempt.base.isEmpty())
            continue;
        const auto translation = co_await ask(transport_, attempt);
        if (translation)
            co_return translation;
        // The cause is that of the first failed attempt; later ones do not overwrite it.
        if (failure.cause.isEmpty())
            failure.cause = translation.error().toString();
        // A message that mentions the quota (额度) replaces the general advice to check the network.
        // If several do, the last one stands.
        if (translation.error().message.contains("额度"))
            failure.message = translation.error().message;
    }
    co_return Err(failure);
}

}  // namespace vl
