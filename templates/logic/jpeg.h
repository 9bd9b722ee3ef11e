#pragma once
// JPEG pictures through libjpeg (libjpeg-turbo): decoding the cycle pictures
// of the Dialog assistant, and encoding the pictures the build draws.
//
// Decoding takes any bytes: a file that is not a JPEG, is cut short, holds
// corrupt data, is larger than the limit or uses a colour space other than
// grey or YCbCr/RGB gives no picture and a reason, never a partial picture.
#include <QByteArray>
#include <QByteArrayView>
#include <QString>

namespace velmora {

struct RgbPicture {
    int width = 0;
    int height = 0;
    QByteArray rgb; // rows top to bottom, 3 bytes (R, G, B) per pixel, no padding
};

enum class JpegProblem {
    None,
    Corrupt,     // not a JPEG, or data libjpeg cannot decode
    Truncated,   // the data ends early or holds recoverable damage (libjpeg warned)
    TooLarge,    // more pixels than the limit
    Unsupported, // a colour space that cannot be shown as RGB (CMYK, YCCK)
};

struct JpegDecodeResult {
    JpegProblem problem = JpegProblem::None;
    QString detail; // libjpeg's own message, when it gave one
    RgbPicture picture;
    bool ok() const { return problem == JpegProblem::None; }
};

// The largest picture decoded: 5000 × 5000 pixels.
constexpr qint64 kMaxJpegPixels = 25'000'000;

JpegDecodeResult decodeJpeg(QByteArrayView bytes, qint64 maxPixels = kMaxJpegPixels);

// Encodes RGB pixels (as RgbPicture holds them) at a quality of 1 to 100;
// empty with a reason when the picture is empty or the sizes disagree.
QByteArray encodeJpeg(const RgbPicture &picture, int quality, QString *error = nullptr);

} // namespace velmora
