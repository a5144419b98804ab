#pragma once

// What nearly every test needs.
#include "support/files.h"
#include "support/matchers.h"
#include "support/waiting.h"
