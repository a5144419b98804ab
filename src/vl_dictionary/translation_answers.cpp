/*
 * Turns the parsed JSON replies of four translation services into plain text or a failure that the
 * learner can read. Each reader first refuses a body of the wrong shape, then checks the error
 * fields it knows of, if any, and only then takes the text. A missing text field gives an empty
 * text, not a failure.
 */
#include "vl_dictionary/translation_answers.h"

namespace vl {
namespace {

constexpr char kUnrecognised[] = "翻译接口返回的内容无法识别";
constexpr char kUnavailable[] = "公共翻译接口暂时不可用，请稍后重试";

// The services write their codes as numbers or as texts.
bool isCode(const Json& value, int code)
{
    return jsonNumber(value) == code || jsonText(value) == QString::number(code);
}

const Json& firstOf(const Json& array)
{
    // Static, because the reference handed out must outlive the call.
    static const Json none;
    return array.is_array() && !array.empty() ? array.front() : none;
}

}  // namespace

Result<QString> readVolcengineAnswer(const Json& body)
{
    if (!body.is_object())
        return Err(NetworkFailure(kUnrecognised));
    const Json& status = jsonAt(body, "base_resp");
    if (status.is_object() && !isCode(jsonAt(status, "status_code"), 0))
        return Err(NetworkFailure(kUnavailable));
    return jsonText(body, "translation").value_or("");
}

Result<QString> readIndexTranslateAnswer(const Json& body)
{
    if (!body.is_object())
        return Err(NetworkFailure(kUnrecognised));
    const Json& message = jsonAt(firstOf(jsonAt(body, "choices")), "message");
    // Keeps what follows the last mark: "a</think>b" gives "b", and a text without the mark comes
    // back whole.
    return jsonText(message, "content").value_or("").section("</think>", -1);
}

Result<QString> readMyMemoryAnswer(const Json& body)
{
    if (!body.is_object())
        return Err(NetworkFailure(kUnrecognised));
    if (!jsonText(body, "responseDetails").value_or("").trimmed().isEmpty())
        return Err(NetworkFailure(kUnavailable));
    if (jsonFlag(body, "quotaFinished") == true)
        return Err(NetworkFailure("公共翻译接口的额度已用完，请稍后再试"));
    // An absent status passes; one that is there must be 200, as number or text.
    if (const Json& status = jsonAt(body, "responseStatus");
        !status.is_null() && !isCode(status, 200))
        return Err(NetworkFailure(kUnavailable));
    return jsonText(jsonAt(body, "responseData"), "translatedText").value_or("");
}

Result<QString> readGoogleAnswer(const Json& body)
{
    const Json& segments = firstOf(body);
    if (!segments.is_array())
        return Err(NetworkFailure(kUnrecognised));
    QString text;
    // A segment's first element is its text, so [["Good "], ["day"]] gives "Good day".
    for (const Json& segment : segments)
        text += jsonText(firstOf(segment)).value_or("");
    return text;
}

}  // namespace vl
