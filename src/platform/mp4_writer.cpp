/*
 * Writes camera pictures into an MP4 file with the FFmpeg libraries. The constructor opens the
 * container, the encoder and the file, then writes the header. write converts each QImage to RGBA,
 * scales it into one reused YUV 4:2:0 frame and encodes it. finish drains the encoder and writes
 * the trailer. All FFmpeg objects live in the private Codec and are freed together when it is
 * destroyed. Every failure becomes CameraException with the code videoRecordingFailed, followed by
 * FFmpeg's own message when an error code is known.
 */
#include "platform/mp4_writer.h"

#include "platform/camera_service.h"

#include <QFile>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/opt.h>
#include <libswscale/swscale.h>
}

namespace ekyc {

namespace {
QString avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return QString::fromUtf8(text);
}

// With code 0 only the caller's text is used; otherwise FFmpeg's message for that code is
// appended.
[[noreturn]] void fail(const QString& what, int code = 0) {
    throw CameraException(QStringLiteral("videoRecordingFailed"),
                          code ? what + QStringLiteral(": ") + avError(code) : what);
}

// FFmpeg reports errors as negative codes; zero and positive results pass.
void check(int code, const char* what) {
    if (code < 0)
        fail(QString::fromLatin1(what), code);
}
} // namespace

struct Mp4Writer::Codec {
    AVFormatContext* format = nullptr;
    AVCodecContext* encoder = nullptr;
    AVStream* stream = nullptr;
    AVFrame* frame = nullptr;
    AVPacket* packet = nullptr;
    SwsContext* scaler = nullptr;
    bool finished = false;
    qint64 lastPts = -1;

    ~Codec() {
        sws_freeContext(scaler);
        av_packet_free(&packet);
        av_frame_free(&frame);
        avcodec_free_context(&encoder);
        if (format) {
            if (format->pb)
                avio_closep(&format->pb);
            avformat_free_context(format);
        }
    }

    // Sends a picture (or, with nullptr, the end of the stream) and writes what comes out.
    void encode(AVFrame* input) {
        check(avcodec_send_frame(encoder, input), "encoding a video frame");
        // One input may yield several packets or none yet; the loop drains them until the encoder
        // wants more input (EAGAIN) or has been fully flushed (EOF).
        for (;;) {
            const int result = avcodec_receive_packet(encoder, packet);
            if (result == AVERROR(EAGAIN) || result == AVERROR_EOF)
                return;
            check(result, "encoding a video frame");
            // The muxer may choose another stream time base when it writes the header, so each
            // millisecond stamp is rescaled to it.
            av_packet_rescale_ts(packet, encoder->time_base, stream->time_base);
            packet->stream_index = stream->index;
            check(av_interleaved_write_frame(format, packet), "writing the video file");
        }
    }
};

Mp4Writer::Mp4Writer(const QString& path, int width, int height, int framesPerSecond)
    : m_path(path)
    , m_codec(std::make_unique<Codec>()) {
    // Clearing the lowest bit rounds odd sizes down, because 4:2:0 halves each dimension for
    // chroma: 641×481 becomes 640×480.
    width &= ~1;
    height &= ~1;
    if (width <= 0 || height <= 0)
        fail(QStringLiteral("The video size is empty"));
    av_log_set_level(AV_LOG_ERROR); // the encoder's statistics are no concern of the console
    Codec& c = *m_codec;
    const QByteArray file = QFile::encodeName(path);
    check(avformat_alloc_output_context2(&c.format, nullptr, "mp4", file.constData()),
          "creating the MP4 container");

    const AVCodec* codec = avcodec_find_encoder_by_name("libx264");
    if (!codec)
        codec = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    if (!codec)
        fail(QStringLiteral("No video encoder is available"));
    c.stream = avformat_new_stream(c.format, nullptr);
    c.encoder = avcodec_alloc_context3(codec);
    c.frame = av_frame_alloc();
    c.packet = av_packet_alloc();
    if (!c.stream || !c.encoder || !c.frame || !c.packet)
        fail(QStringLiteral("Out of memory"));

    // Pictures are stamped in milliseconds: the camera's frames do not come at an exact rate.
    c.encoder->width = width;
    c.encoder->height = height;
    c.encoder->pix_fmt = AV_PIX_FMT_YUV420P;
    c.encoder->time_base = AVRational{1, 1000};
    c.encoder->framerate = AVRational{qMax(1, framesPerSecond), 1};
    c.encoder->gop_size = qMax(1, framesPerSecond);
    // Four bits per pixel each second: 640×480 gives 1,228,800 bits per second.
    c.encoder->bit_rate = qint64(width) * height * 4;
    if (c.format->oformat->flags & AVFMT_GLOBALHEADER)
        c.encoder->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    // These options belong to libx264 only; the MPEG-4 fallback is opened without them.
    if (codec->id == AV_CODEC_ID_H264) {
        av_opt_set(c.encoder->priv_data, "preset", "ultrafast", 0);
        av_opt_set(c.encoder->priv_data, "tune", "zerolatency", 0);
    }
    check(avcodec_open2(c.encoder, codec, nullptr), "opening the video encoder");
    check(avcodec_parameters_from_context(c.stream->codecpar, c.encoder),
          "describing the video stream");
    c.stream->time_base = c.encoder->time_base;

    c.frame->format = AV_PIX_FMT_YUV420P;
    c.frame->width = width;
    c.frame->height = height;
    check(av_frame_get_buffer(c.frame, 0), "allocating a video frame");

    check(avio_open(&c.format->pb, file.constData(), AVIO_FLAG_WRITE), "creating the video file");
    // The object is never built if this throws, so its destructor will not run: the writer frees
    // the codec here, which closes the file, and then deletes the partial file.
    try {
        check(avformat_write_header(c.format, nullptr), "writing the video file");
    } catch (...) {
        m_codec.reset();
        QFile::remove(m_path);
        throw;
    }
}

Mp4Writer::~Mp4Writer() {
    // Freeing the codec closes the file handle before the unfinished file is deleted.
    if (m_codec && !m_codec->finished) {
        m_codec.reset();
        QFile::remove(m_path);
    }
}

void Mp4Writer::write(const QImage& picture, qint64 timestampMs) {
    Codec& c = *m_codec;
    if (c.finished)
        fail(QStringLiteral("The recording has ended"));
    // This also drops any picture stamped earlier than the last one.
    if (timestampMs <= c.lastPts)
        return; // two pictures in the same millisecond: the first one stands
    QImage rgba = picture.convertToFormat(QImage::Format_RGBA8888);
    // The cached context is rebuilt only when the source size changes; a picture of another size
    // is scaled to the video's size.
    c.scaler = sws_getCachedContext(c.scaler, rgba.width(), rgba.height(), AV_PIX_FMT_RGBA,
                                    c.frame->width, c.frame->height, AV_PIX_FMT_YUV420P,
                                    SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!c.scaler)
        fail(QStringLiteral("Cannot convert the picture for the video"));
    // The encoder may still hold the frame's buffers; the frame gets its own buffers before its
    // pixels are overwritten.
    check(av_frame_make_writable(c.frame), "preparing a video frame");
    const uint8_t* source[] = {rgba.constBits()};
    const int sourceStride[] = {int(rgba.bytesPerLine())};
    sws_scale(c.scaler, source, sourceStride, 0, rgba.height(), c.frame->data, c.frame->linesize);
    c.frame->pts = timestampMs;
    c.lastPts = timestampMs;
    c.encode(c.frame);
    ++m_frames;
}

void Mp4Writer::finish() {
    Codec& c = *m_codec;
    if (c.finished)
        return;
    // A null frame flushes the encoder so that it writes the pictures it still holds.
    c.encode(nullptr);
    check(av_write_trailer(c.format), "closing the video file");
    check(avio_closep(&c.format->pb), "closing the video file");
    // This is set only after the file has closed: if any step above fails, the writer stays
    // unfinished and its destructor removes the file.
    c.finished = true;
}

} // namespace ekyc
