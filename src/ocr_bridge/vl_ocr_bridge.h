#pragma once

#include <cstdint>

// Text recognition behind a C interface, for loading at run time. Every call blocks. Any thread may
// call; threads share nothing, and each keeps its engines until it ends.
//
// A `char*` result is UTF-8 and the caller's, to release with vl_ocr_free; null is a failure. Text
// that was recognised has one line per line found, joined by LF: top, 0x1F, height, 0x1F, left,
// 0x1F, width, 0x1F, text, where top and height are fractions of the bitmap's or band's height,
// left and width of its width. Where a band shows no line that can be
// trusted, the lines read from its outlined ink without confidence follow, each with a fourth
// field: 0x1F and "?". Over a busy picture a subtitle is often read so, and its neighbours in time
// can tell it from scenery.
//
// `png` is an image file of any common format. `bandTop` is the fraction of its height above the
// band to read. `language` is a BCP 47 tag; null or empty means the user's own languages.
extern "C" {
#pragma GCC visibility push(default)

// The tags of the installed languages, joined by LF.
char* vl_ocr_languages();

// These two read subtitles: light text over a picture.
char* vl_ocr_recognize_png(const uint8_t* png, int32_t length, const char* language);
char* vl_ocr_recognize_band_png(const uint8_t* png, int32_t length, double bandTop,
                                const char* language);

// Reads text on a plain background, light or dark. Rows have no padding.
char* vl_ocr_recognize_rgba(const uint8_t* rgba, int32_t width, int32_t height,
                            const char* language);

// A fingerprint of the band's bright pixels. Answers 0, or 1 for a null `outHash`, 2 for an
// unreadable image, 3 and 4 for other failures.
int32_t vl_ocr_hash_band_png(const uint8_t* png, int32_t length, double bandTop, uint64_t* outHash);

// Why this thread's last call failed, else empty. The bridge's own, valid until the next call.
const char* vl_ocr_last_error();

void vl_ocr_free(char* text);

#pragma GCC visibility pop
}
