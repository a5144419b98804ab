#pragma once

#include "ocr_bridge/words.h"

#include <vector>

namespace vl {

// In small serif print over a busy picture, or where blur dims its hairline, the tail of a y fades
// below the line with the ground behind it, and what is left is read as a v: "vellow", "dav". A
// word that a y in place of one of its v makes known is read with the y where English does not
// write it with the v: the dictionary does not know it so, or it is one of the groups of letters
// that the dictionary passes but no film's subtitles hold, as "dav", "mv" and "anv" are ("Kev"
// and "Trav" are names, and keep their v where they have their capital). Of the
// 40,000 commonest words of films' subtitles, only "guv" and "slaver" are unknown with their v and
// known with a y, and so are taken for "guy" and "slayer".
void mendTailsLostFromY(std::vector<Word>& words, const IsWord& isWord);

}  // namespace vl
