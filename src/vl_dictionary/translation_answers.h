#pragma once

#include "vl_core/json.h"
#include "vl_core/result.h"

// What each translation service's answer says: its text, which may be empty, or a NetworkFailure.
namespace vl {

Result<QString> readVolcengineAnswer(const Json& body);
Result<QString> readIndexTranslateAnswer(const Json& body);
Result<QString> readMyMemoryAnswer(const Json& body);
Result<QString> readGoogleAnswer(const Json& body);

}  // namespace vl
