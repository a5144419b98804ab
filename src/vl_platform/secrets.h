#pragma once

#include "vl_core/result.h"

// Protects keys and tokens before they are stored. They are encrypted under a key that only this
// user can read and that lies outside the data root, so a copied database gives none away.
namespace vl {

// The text to store in place of `secret`. Fails when the key can be neither read nor made.
Result<QString> protectSecret(const QString& secret);

// Whether `stored` came from `protectSecret`, rather than being a secret in the clear.
bool isProtectedSecret(const QString& stored);

// The secret behind `stored`; a text in the clear is answered as it is. Absent when `stored` was
// altered or protected under another key.
std::optional<QString> revealSecret(const QString& stored);

}  // namespace vl
