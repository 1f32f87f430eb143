#pragma once

#include <QString>

namespace ekyc {

// The module's own folder under the platform's temporary folder: the card pictures and the face
// recordings live there and nowhere else. The folder is readable by the user only (0700), its
// files too (0600), and it is emptied at start-up and when the module closes, so a recording
// cut off by a crash or a kill does not stay behind. Each running instance of the module (a
// process) has a folder of its own inside the user's, and empties only that one and those of
// instances that have ended.
class TemporaryFiles {
public:
    // The folder, created when missing. Throws std::runtime_error when it cannot be made the
    // user's own (another user's folder or a link in its place): nothing is written then.
    static QString folder();
    // `name` inside the folder.
    static QString filePath(const QString& name);
    // Writes `bytes` to `name` (0600), replacing earlier content, flushed to storage; returns
    // the path. Throws std::runtime_error when the file cannot be written.
    static QString write(const QString& name, const QByteArray& bytes);
    // Creates `name` empty (0600) for a writer that fills it by other means (a recording), so
    // the file is the user's only from its first byte; returns the path. Throws
    // std::runtime_error when the file cannot be created.
    static QString create(const QString& name);
    // Makes a file the module wrote by other means (a recording) the user's only.
    static void restrict(const QString& path);
    // Removes everything in the folder, and what ended instances left, and makes both folders
    // the user's only again; a folder under the module's name that is not the user's own is
    // left as it is.
    static void clear();
};

} // namespace ekyc
