// Cycle pictures on any bytes: decoding either gives a whole picture of the
// size it reports or a reason and no pixels, never both; the same bytes decode
// the same way again; and a decoded picture survives encoding and decoding
// with its size.
#include "fuzz/fuzz_check.h"
#include "templates/logic/jpeg.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    using namespace velmora;
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    // A small limit keeps each run quick; the limit itself is checked before decoding.
    const qint64 limit = 1 << 20;
    const JpegDecodeResult r = decodeJpeg(bytes, limit);
    if (!r.ok()) {
        FUZZ_CHECK(r.picture.rgb.isEmpty() && r.picture.width == 0 && r.picture.height == 0);
        FUZZ_CHECK(!r.detail.isEmpty());
        return 0;
    }
    FUZZ_CHECK(r.picture.width > 0 && r.picture.height > 0);
    FUZZ_CHECK(qint64(r.picture.width) * r.picture.height <= limit);
    FUZZ_CHECK(r.picture.rgb.size() == qsizetype(r.picture.width) * r.picture.height * 3);
    const JpegDecodeResult again = decodeJpeg(bytes, limit);
    FUZZ_CHECK(again.ok() && again.picture.rgb == r.picture.rgb);
    QString error;
    const QByteArray encoded = encodeJpeg(r.picture, 75, &error);
    FUZZ_CHECK(!encoded.isEmpty());
    const JpegDecodeResult back = decodeJpeg(encoded, limit);
    FUZZ_CHECK(back.ok() && back.picture.width == r.picture.width && back.picture.height == r.picture.height);
    return 0;
}
