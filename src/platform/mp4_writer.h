#pragma once

#include <QImage>
#include <QString>

#include <memory>

namespace ekyc {

// Encodes pictures into an H.264 MP4 file (MPEG-4 Part 2 where no H.264 encoder is present),
// stamped with the time each picture was taken. Failures throw CameraException; a writer
// that is destroyed without finish() removes its unfinished file.
class Mp4Writer {
public:
    // Even sizes only (4:2:0); odd sizes are rounded down.
    Mp4Writer(const QString& path, int width, int height, int framesPerSecond);
    ~Mp4Writer();
    Mp4Writer(const Mp4Writer&) = delete;
    Mp4Writer& operator=(const Mp4Writer&) = delete;

    // Pictures of another size are scaled to the video's; timestamps must increase.
    void write(const QImage& picture, qint64 timestampMs);
    // Flushes the encoder and closes the file.
    void finish();

    const QString& path() const { return m_path; }
    int framesWritten() const { return m_frames; }

private:
    struct Codec;
    QString m_path;
    std::unique_ptr<Codec> m_codec;
    int m_frames = 0;
};

} // namespace ekyc
