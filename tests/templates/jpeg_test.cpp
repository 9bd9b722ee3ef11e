// JPEG pictures through libjpeg: what is decoded, and what is refused without a partial picture.
#include "templates/logic/jpeg.h"

#include <gtest/gtest.h>

#include <cstdlib>

using namespace velmora;

namespace {

// A picture with a horizontal red ramp, a vertical green ramp and constant blue.
RgbPicture ramp(int width, int height) {
    RgbPicture p;
    p.width = width;
    p.height = height;
    // Casting to qsizetype before multiplying keeps width * height * 3 from overflowing int. The
    // rows are packed at three bytes per pixel, with no padding.
    p.rgb.resize(qsizetype(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            char *px = p.rgb.data() + (qsizetype(y) * width + x) * 3;
            // qMax(1, width - 1) keeps a one-pixel-wide picture from dividing by zero. For width
            // 40, x = 39 gives 39 * 255 / 39 = 255 and x = 0 gives 0, so the ramp spans the full
            // byte range.
            px[0] = char(x * 255 / qMax(1, width - 1));
            px[1] = char(y * 255 / qMax(1, height - 1));
            px[2] = char(96);
        }
    return p;
}

// Gives the mean absolute difference per byte, walking a's size. Casting through uchar makes bytes
// above 127 count as 128 to 255 rather than as negative values.
double meanDifference(const RgbPicture &a, const RgbPicture &b) {
    double sum = 0;
    for (qsizetype i = 0; i < a.rgb.size(); ++i)
        sum += std::abs(int(uchar(a.rgb[i])) - int(uchar(b.rgb[i])));
    return sum / double(a.rgb.size());
}

} // namespace

TEST(Jpeg, EncodedPictureDecodesToTheSamePixelsWithinJpegLoss) {
    // 17x5 and 1x1 are not multiples of JPEG's 8-pixel blocks, so edge blocks must be cropped back
    // to the stated size. 600x400 is a larger picture.
    for (const auto &[w, h] : {std::pair{40, 30}, std::pair{17, 5}, std::pair{1, 1}, std::pair{600, 400}}) {
        const RgbPicture original = ramp(w, h);
        QString error;
        // At quality 95 the ramp's loss stays under the mean-difference bound of 10 checked at the
        // end of the loop.
        const QByteArray file = encodeJpeg(original, 95, &error);
        ASSERT_FALSE(file.isEmpty()) << error.toStdString();
        EXPECT_TRUE(file.startsWith("\xFF\xD8")) << "SOI marker";
        const JpegDecodeResult r = decodeJpeg(file);
        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
        EXPECT_EQ(r.picture.width, w);
        EXPECT_EQ(r.picture.height, h);
        // This is an ASSERT because meanDifference indexes the decoded buffer by the original's
        // size, so a shorter result must stop the iteration before it is read.
        ASSERT_EQ(r.picture.rgb.size(), qsizetype(w) * h * 3);
        EXPECT_LT(meanDifference(original, r.picture), 10.0) << w << "x" << h;
    }
}

TEST(Jpeg, BrokenFilesGiveAReasonAndNoPicture) {
    const QByteArray good = encodeJpeg(ramp(64, 48), 90);
    ASSERT_FALSE(good.isEmpty());
    QByteArray badMarker = good;
    badMarker[1] = char(0x00); // no start of image
    QByteArray badHeader = good;
    // Overwriting bytes 2 to 59 keeps the first two bytes but destroys the tables after them. The
    // decoder must then report Corrupt, not Truncated.
    for (qsizetype i = 2; i < 60 && i < badHeader.size(); ++i)
        badHeader[i] = char(0xFF);
    const struct {
        const char *what;
        QByteArray bytes;
        JpegProblem problem;
    } cases[] = {
        {"empty", QByteArray(), JpegProblem::Corrupt},
        {"text", QByteArray("Tohle neni obrazek JPEG."), JpegProblem::Corrupt},
        {"no start marker", badMarker, JpegProblem::Corrupt},
        {"header only", good.left(20), JpegProblem::Truncated},
        {"cut in the middle", good.left(good.size() / 2), JpegProblem::Truncated},
        {"last bytes missing", good.chopped(2), JpegProblem::Truncated},
        {"damaged tables", badHeader, JpegProblem::Corrupt},
    };
    // Every refused input must leave the result wholly empty, with no pixels and zero width, and
    // still give a non-empty reason.
    for (const auto &c : cases) {
        const JpegDecodeResult r = decodeJpeg(c.bytes);
        EXPECT_EQ(r.problem, c.problem) << c.what;
        EXPECT_FALSE(r.ok()) << c.what;
        EXPECT_TRUE(r.picture.rgb.isEmpty()) << c.what;
        EXPECT_EQ(r.picture.width, 0) << c.what;
        EXPECT_FALSE(r.detail.isEmpty()) << c.what;
    }
}

TEST(Jpeg, PicturesAboveTheLimitAreRefusedBeforeDecoding) {
    const QByteArray file = encodeJpeg(ramp(50, 40), 80);
    // 50 x 40 is 2000 pixels. A limit of 1999 refuses the picture as TooLarge and 2000 admits it,
    // so the limit is a pixel count and is inclusive.
    EXPECT_EQ(decodeJpeg(file, 1999).problem, JpegProblem::TooLarge);
    EXPECT_TRUE(decodeJpeg(file, 2000).ok());
}

TEST(Jpeg, EncodingRefusesPixelsThatDoNotMatchTheSize) {
    RgbPicture p = ramp(10, 10);
    // One byte short of 10 * 10 * 3 = 300 makes the buffer disagree with the stated size.
    // encodeJpeg must then return nothing and fill the error text.
    p.rgb.chop(1);
    QString error;
    EXPECT_TRUE(encodeJpeg(p, 90, &error).isEmpty());
    EXPECT_FALSE(error.isEmpty());
    // A default RgbPicture is refused too, with no error pointer passed.
    EXPECT_TRUE(encodeJpeg(RgbPicture(), 90).isEmpty());
}
