/*
 * Decodes JPEG bytes into tightly packed RGB rows and encodes such rows back to JPEG through
 * libjpeg, with libjpeg's error reporting turned into setjmp/longjmp jumps. decodeJpeg and
 * encodeJpeg put all codec state in one heap context, zero the codec struct, and hand it to
 * decodeInto or encodeInto, which set the jump point before creating the codec. libjpeg errors and
 * warnings, the scan-count monitor and the code's own checks all jump back to that point after
 * recording a JpegProblem and a message in the ErrorManager. The public functions then turn the
 * recorded problem and message into a result or an error text.
 */
#include "templates/logic/jpeg.h"

#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

extern "C" {
#include <jpeglib.h>
}

namespace velmora {

namespace {

// A progressive file with thousands of scans decodes slowly for nothing: a
// real picture has a dozen or so.
constexpr int kMaxScans = 1000;

// libjpeg reports errors by calling error_exit, which must not return: it
// jumps back to the call that set `jump`. Warnings (data cut short, corrupt
// data that libjpeg would paper over) end the decoding the same way.
struct ErrorManager {
    // pub must stay the first member, because the callbacks receive only the jpeg_error_mgr
    // pointer that libjpeg holds and cast it back to the whole ErrorManager.
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    // Holds the last formatted libjpeg message or the text given to stopAt; the public functions
    // copy it into the result's detail or the error string.
    char message[JMSG_LENGTH_MAX];
    // Stays None until the first failure; errorExit does not overwrite a problem that was already
    // set.
    JpegProblem problem;
};

// libjpeg needs error_exit never to return, so the message is formatted, Corrupt is set only if
// nothing more specific was recorded, and control jumps back to decodeInto or encodeInto.
void errorExit(j_common_ptr cinfo) {
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    if (err->problem == JpegProblem::None)
        err->problem = JpegProblem::Corrupt;
    std::longjmp(err->jump, 1);
}

// libjpeg passes level -1 for a recoverable corrupt-data warning and 0 or more for trace output. A
// warning, such as data that ends early, therefore ends decoding as Truncated rather than letting
// libjpeg fill in a damaged picture.
void emitMessage(j_common_ptr cinfo, int level) {
    if (level >= 0)
        return; // trace messages
    auto *err = reinterpret_cast<ErrorManager *>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, err->message);
    err->problem = JpegProblem::Truncated;
    std::longjmp(err->jump, 1);
}

// Replacing output_message keeps libjpeg from printing anything; messages only reach the caller
// through err->message.
void outputMessage(j_common_ptr) {} // nothing is printed

// Lets the code's own checks end the run like a libjpeg error, with a chosen problem; snprintf
// cuts the text to JMSG_LENGTH_MAX. It never returns.
void stopAt(ErrorManager *err, JpegProblem problem, const char *message) {
    err->problem = problem;
    std::snprintf(err->message, sizeof err->message, "%s", message);
    std::longjmp(err->jump, 1);
}

// Everything that changes between setjmp and a jump lives in this one heap object, so no local
// variable of decodeInto has to keep its value across the longjmp.
struct DecodeContext {
    jpeg_decompress_struct cinfo;
    ErrorManager err;
    jpeg_progress_mgr progress;
    // Filled row by row in place; cleared after a jump so a failed decode never hands out part of
    // a picture.
    QByteArray pixels;
};

// libjpeg calls the monitor from time to time while reading. is_decompressor is tested before
// input_scan_number is read, so the decompress view of the struct is used only when it is one;
// scan 1001 and beyond stop the decode as Corrupt.
void progressMonitor(j_common_ptr cinfo) {
    auto *d = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (cinfo->is_decompressor && d->input_scan_number > kMaxScans)
        stopAt(reinterpret_cast<ErrorManager *>(cinfo->err), JpegProblem::Corrupt, "Too many scans");
}

// Fills in the standard error manager and then replaces three of its callbacks. It must run before
// jpeg_create_decompress or jpeg_create_compress, which use cinfo->err.
void setUpErrors(ErrorManager &err) {
    jpeg_std_error(&err.pub);
    err.pub.error_exit = errorExit;
    err.pub.emit_message = emitMessage;
    err.pub.output_message = outputMessage;
    err.problem = JpegProblem::None;
    err.message[0] = '\0';
}

// Runs the decoder; returns by a normal return or through the error jump.
// Only the context is changed between setjmp and a jump, and it lives on the heap.
JpegProblem decodeInto(DecodeContext *c, QByteArrayView bytes, qint64 maxPixels) {
    // The error manager is attached before setjmp and before the codec is created, so even a
    // failing create lands in the jump handler.
    setUpErrors(c->err);
    c->cinfo.err = &c->err.pub;
    // setjmp returns nonzero only after a jump. The decoder is then destroyed and the pixels
    // dropped, and the recorded problem is returned; DecodeContext on the heap keeps its values
    // across the jump.
    if (setjmp(c->err.jump)) {
        jpeg_destroy_decompress(&c->cinfo);
        c->pixels.clear();
        return c->err.problem;
    }
    // jpeg_create_decompress clears the struct apart from its error manager, so the progress
    // monitor is attached only after it.
    jpeg_create_decompress(&c->cinfo);
    c->progress.progress_monitor = progressMonitor;
    c->cinfo.progress = &c->progress;
    // libjpeg reads straight from the caller's bytes, so they must stay valid until decoding ends.
    jpeg_mem_src(&c->cinfo, reinterpret_cast<const unsigned char *>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    // With TRUE, a stream that holds tables but no image counts as an error and jumps.
    jpeg_read_header(&c->cinfo, TRUE);
    // CMYK and YCCK are refused right after the header, before any pixel memory is allocated.
    if (c->cinfo.jpeg_color_space == JCS_CMYK || c->cinfo.jpeg_color_space == JCS_YCCK)
        stopAt(&c->err, JpegProblem::Unsupported, "CMYK pictures are not supported");
    // The product is taken in qint64, so it cannot overflow for any JPEG size. 5000 × 5000 =
    // 25,000,000 equals the default limit and passes; 5001 × 5000 = 25,005,000 stops as TooLarge.
    if (qint64(c->cinfo.image_width) * qint64(c->cinfo.image_height) > maxPixels)
        stopAt(&c->err, JpegProblem::TooLarge, "The picture is too large");
    // libjpeg converts grey and YCbCr sources to RGB on output.
    c->cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&c->cinfo);
    // output_components is known only after jpeg_start_decompress; any count other than 3 would
    // not fit the three-byte rows below.
    if (c->cinfo.output_components != 3)
        stopAt(&c->err, JpegProblem::Unsupported, "The picture has no RGB form");
    // For example, a 640 × 480 picture has a stride of 1920 bytes and needs 921,600 bytes in all.
    const qsizetype stride = qsizetype(c->cinfo.output_width) * 3;
    c->pixels.resize(stride * qsizetype(c->cinfo.output_height));
    while (c->cinfo.output_scanline < c->cinfo.output_height) {
        // Each scanline is decoded directly into its own place in pixels; output_scanline grows by
        // one per successful read.
        JSAMPROW row = reinterpret_cast<JSAMPROW>(c->pixels.data() + stride * qsizetype(c->cinfo.output_scanline));
        // A read that yields no line leaves the picture incomplete, so it ends as Truncated
        // instead of looping.
        if (jpeg_read_scanlines(&c->cinfo, &row, 1) != 1)
            stopAt(&c->err, JpegProblem::Truncated, "The picture ends early");
    }
    // jpeg_finish_decompress can still warn about trailing damage, which jumps like any other
    // warning.
    jpeg_finish_decompress(&c->cinfo);
    jpeg_destroy_decompress(&c->cinfo);
    return JpegProblem::None;
}

// jpeg_mem_dest stores a libjpeg-allocated output buffer and its size in buffer and size;
// encodeJpeg copies the bytes out and frees the buffer with std::free.
struct EncodeContext {
    jpeg_compress_struct cinfo;
    ErrorManager err;
    unsigned char *buffer;
    unsigned long size;
};

// Follows the same pattern as decodeInto, but only reports success or failure; the reason stays in
// err.message.
bool encodeInto(EncodeContext *c, const RgbPicture &picture, int quality) {
    setUpErrors(c->err);
    c->cinfo.err = &c->err.pub;
    if (setjmp(c->err.jump)) {
        jpeg_destroy_compress(&c->cinfo);
        return false;
    }
    jpeg_create_compress(&c->cinfo);
    // The destination writes through pointers into the heap context, so buffer and size are still
    // valid after a jump.
    jpeg_mem_dest(&c->cinfo, &c->buffer, &c->size);
    c->cinfo.image_width = JDIMENSION(picture.width);
    c->cinfo.image_height = JDIMENSION(picture.height);
    c->cinfo.input_components = 3;
    c->cinfo.in_color_space = JCS_RGB;
    // jpeg_set_defaults depends on in_color_space, so the colour space and component count are set
    // first. jpeg_set_quality then scales the tables, with TRUE keeping them within baseline
    // limits.
    jpeg_set_defaults(&c->cinfo);
    jpeg_set_quality(&c->cinfo, quality, TRUE);
    jpeg_start_compress(&c->cinfo, TRUE);
    const qsizetype stride = qsizetype(picture.width) * 3;
    // Rows are passed one at a time from the picture's bytes; the const_cast is needed only
    // because the libjpeg API takes non-const row pointers.
    while (c->cinfo.next_scanline < c->cinfo.image_height) {
        auto *row = const_cast<JSAMPROW>(reinterpret_cast<const JSAMPLE *>(picture.rgb.constData() +
                                                                          stride * qsizetype(c->cinfo.next_scanline)));
        jpeg_write_scanlines(&c->cinfo, &row, 1);
    }
    jpeg_finish_compress(&c->cinfo);
    jpeg_destroy_compress(&c->cinfo);
    return true;
}

} // namespace

// Empty input is refused before libjpeg is involved and is reported as Corrupt with the text
// "Empty file".
JpegDecodeResult decodeJpeg(QByteArrayView bytes, qint64 maxPixels) {
    JpegDecodeResult result;
    if (bytes.isEmpty()) {
        result.problem = JpegProblem::Corrupt;
        result.detail = QStringLiteral("Empty file");
        return result;
    }
    // The context is allocated on the heap so that decodeInto's state survives a longjmp. cinfo
    // and progress are zeroed because libjpeg does not initialise all of their fields.
    auto context = std::make_unique<DecodeContext>();
    std::memset(&context->cinfo, 0, sizeof context->cinfo);
    std::memset(&context->progress, 0, sizeof context->progress);
    result.problem = decodeInto(context.get(), bytes, maxPixels);
    // On failure, detail carries libjpeg's message or the stopAt text, and the picture stays
    // empty.
    if (!result.ok()) {
        result.detail = QString::fromLatin1(context->err.message);
        return result;
    }
    result.picture.width = int(context->cinfo.output_width);
    result.picture.height = int(context->cinfo.output_height);
    // The decoded pixels are moved out of the context rather than copied.
    result.picture.rgb = std::move(context->pixels);
    return result;
}

// The size check compares the byte count with width × height × 3; a 400 × 300 picture must hold
// exactly 360,000 bytes.
QByteArray encodeJpeg(const RgbPicture &picture, int quality, QString *error) {
    if (picture.width <= 0 || picture.height <= 0 ||
        picture.rgb.size() != qsizetype(picture.width) * picture.height * 3) {
        if (error)
            *error = QStringLiteral("The picture is empty or its size does not match its pixels");
        return {};
    }
    auto context = std::make_unique<EncodeContext>();
    std::memset(&context->cinfo, 0, sizeof context->cinfo);
    context->buffer = nullptr;
    context->size = 0;
    // quality is clamped first: 0 becomes 1 and 150 becomes 100.
    const bool ok = encodeInto(context.get(), picture, qBound(1, quality, 100));
    QByteArray out;
    // Bytes are copied out only when encoding finished and libjpeg produced a buffer; otherwise
    // the caller gets an empty array and, if it asked for one, the recorded message.
    if (ok && context->buffer)
        out = QByteArray(reinterpret_cast<const char *>(context->buffer), qsizetype(context->size));
    else if (error)
        *error = QString::fromLatin1(context->err.message);
    // The libjpeg buffer is freed on every path; std::free does nothing when the buffer is null.
    std::free(context->buffer);
    return out;
}

} // namespace velmora
