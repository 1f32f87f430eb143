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
    // Makes a file the module wrote by other means (a recording) the user's only.
    static void restrict(const QString& path);
    // Removes everything in the folder, and what ended instances left.
    static void clear();
};

} // namespace ekyc
